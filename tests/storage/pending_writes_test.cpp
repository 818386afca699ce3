/*
 * Checks how PendingWrites groups recorded statements into posts and how those posts and the link
 * events are shown to the operator. Statements build up in an open post until FinishPost. It keeps
 * the post on true and drops it on false, and a post with no statements leaves nothing. The second
 * test checks the exact text LinkNewsText gives for each kind of link event.
 */
#include "storage/pending_writes.h"
#include "data_test_support.h"
#include "storage/link_news.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The statement carries fixed SQL text and no bound values; only the table, change and key feed
// DescribePosts.
PendingStatement Statement(const char* table, PendingStatement::Change change, qint64 key) {
  return {QStringLiteral("statement"), {}, QString::fromLatin1(table), change, key};
}

// Trace: the Log and Seating statements form post 1, the Delegate update is rolled back, the empty
// finish adds nothing, and Agenda and the emptying of DelegateLog become posts 2 and 3.
TEST(PendingWritesTest, PostsWaitWholeInTheOrderMadeAndRolledBackPostsAreDropped) {
  test::EnsureCoreApplication();
  using Change = PendingStatement::Change;
  PendingWrites pending;
  pending.Record(Statement("DelegateLog", Change::Insert, 7));
  pending.Record(Statement("Seating", Change::Update, 3));
  // A post counts as open from its first recorded statement until FinishPost.
  EXPECT_TRUE(pending.PostOpen());
  pending.FinishPost(true);
  pending.Record(Statement("Delegate", Change::Update, 5));
  pending.FinishPost(false);
  pending.FinishPost(true);  // a post without statements leaves nothing
  pending.Record(Statement("Agenda", Change::Delete, 2));
  pending.FinishPost(true);
  pending.Record(Statement("DelegateLog", Change::EmptyTable, 0));
  pending.FinishPost(true);

  EXPECT_FALSE(pending.PostOpen());
  ASSERT_EQ(pending.PostCount(), 3);
  EXPECT_EQ(pending.Posts()[0].size(), 2u);
  // Statements of one post are joined with "; " and each table is shown by its display title, not
  // its name.
  EXPECT_EQ(DescribePosts(pending.Posts()),
            (QStringList{QStringLiteral("Журнал присутствия: новая запись 7; Места: изменение "
                                        "записи 3"),
                         QStringLiteral("Повестка дня: удаление записи 2"),
                         QStringLiteral("Журнал присутствия: удаление всех записей")}));
  pending.Clear();
  EXPECT_TRUE(pending.IsEmpty());
}

TEST(PendingWritesTest, TheOperatorReadsWhatHappenedToTheWaitingPosts) {
  test::EnsureCoreApplication();
  const QStringList posts{QStringLiteral("Места: изменение записи 3")};
  struct Case {
    LinkNews news;
    const char* text;
  };
  // Lost and TakenByAnother carry no count. Restored prints its count and, when posts were
  // refused, lists them after a newline. GivenUp and TakenByAnother list the posts that were not
  // written.
  const Case cases[] = {
      {{LinkNews::Kind::Lost, 0, {}},
       "Связь с сервером базы данных потеряна. Изменения сохраняются в консоли и будут записаны "
       "на сервер, как только связь восстановится."},
      {{LinkNews::Kind::Restored, 12, {}},
       "Связь с сервером базы данных восстановлена. Записано изменений: 12."},
      {{LinkNews::Kind::Restored, 11, posts},
       "Связь с сервером базы данных восстановлена. Записано изменений: 11.\nСервер не принял "
       "эти изменения, они не записаны:\nМеста: изменение записи 3"},
      {{LinkNews::Kind::TakenByAnother, 0, posts},
       "Базу данных на сервере заняла другая консоль. Изменения, сделанные без связи, не "
       "записаны:\nМеста: изменение записи 3"},
      {{LinkNews::Kind::GivenUp, 0, posts},
       "База данных закрыта до восстановления связи с сервером. Эти изменения не записаны:\n"
       "Места: изменение записи 3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LinkNewsText(c.news), QString::fromUtf8(c.text));
}

}  // namespace
}  // namespace murmex
