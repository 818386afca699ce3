/*
 * Checks that DatabaseLinkWatch, on the connection of data opened from a scratch database on a
 * server the suite can halt and restart, tells the operator of a lost link once and of its return
 * once. Each notice goes both as a message through the prompts and as a call to the status
 * callback. Posts made while the server is down are counted in the return notice and leave none
 * pending. The test is skipped when no such server folder is configured.
 */
#include "app/database_link_watch.h"
#include "data_test_support.h"
#include "outage_server.h"
#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "storage/server_address.h"
#include "windows/config/user_prompts.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Records every message text and answers OK; text questions are always declined.
class MessagesShown : public UserPrompts {
 public:
  int ShowMessage(const QString& text, int /*icon*/, int /*defaultButton*/,
                  int /*buttonSet*/) override {
    texts << text;
    return kResultOk;
  }
  std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
    return std::nullopt;
  }
  QStringList texts;
};

// Pumps events in waits of up to 50 ms until the condition holds or the deadline passes. The
// condition is tested once more at the end, so one that becomes true at expiry still counts.
bool WaitFor(const std::function<bool()>& condition, int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!condition() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return condition();
}

TEST(DatabaseLinkWatchTest, TheOperatorHearsOnceOfTheLossAndOnceOfTheReturnWithThePostsWritten) {
  test::EnsureCoreApplication();
  if (test::OutageServer::Folder().isEmpty())
    GTEST_SKIP() << "no server of the suite's own (MURMEX_TEST_PG_OUTAGE_DIR)";
  ASSERT_TRUE(test::OutageServer::Start());
  {
    test::ScratchServerDatabase scratch(test::OutageServer::Address());
    ASSERT_FALSE(scratch.Location().isEmpty());
    test::DataFixture f;
    f.Start();
    ASSERT_TRUE(f.Catalog().AddServerDatabase(QStringLiteral("Зал 4"),
                                              *ServerAddress::Parse(scratch.Location())));
    // Selects the server entry just added before OpenTables, so the tables open on the scratch
    // database.
    f.Catalog().SetSelected(1);
    ASSERT_TRUE(f.Dm().OpenTables());
    MessagesShown prompts;
    std::vector<bool> statusLost;
    DatabaseLinkWatch watch(f.Dm().Connection(), prompts,
                            [&statusLost](bool lost) { statusLost.push_back(lost); });
    // This delegate is posted while the server runs, so it is not among the two posts the return
    // notice counts.
    f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));

    ASSERT_TRUE(test::OutageServer::Halt());
    f.AddDelegate(QStringLiteral("Пётр"), QStringLiteral("Иванов"));
    f.AddDelegate(QStringLiteral("Ольга"), QStringLiteral("Сидорова"));
    // Shown after the post, never in the middle of it.
    EXPECT_TRUE(prompts.texts.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return !prompts.texts.isEmpty(); }, 2000));
    EXPECT_EQ(prompts.texts, QStringList{LinkNewsText({LinkNews::Kind::Lost, 0, {}})});
    EXPECT_EQ(statusLost, std::vector<bool>{true});

    ASSERT_TRUE(test::OutageServer::Start());
    ASSERT_TRUE(
        WaitFor([&] { return prompts.texts.size() >= 2; }, 3 * DbConnection::kRetryIntervalMs));
    EXPECT_EQ(prompts.texts.size(), 2);
    // The 2 is the two delegates posted during the outage.
    EXPECT_EQ(prompts.texts.back(), LinkNewsText({LinkNews::Kind::Restored, 2, {}}));
    EXPECT_EQ(statusLost, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.Dm().Connection().PendingPostCount(), 0);
  }
  // The server's data is removed only after the block, once the watch, fixture and scratch
  // database have been destroyed.
  test::OutageServer::Remove();
}

}  // namespace
}  // namespace murmex
