/*
 * Tests JournalWriter, which holds journal events as callbacks on a MeetingJournal and writes them
 * later in one batch: shortly after posting, on Flush, or when the writer is destroyed. Step,
 * Speech and End build such callbacks with fixed times on one day. Each is posted with a kind
 * number, which the failure listener receives when the database refuses that event. Every test
 * runs against both engines.
 */
#include "storage/journal_writer.h"

#include "data_test_support.h"
#include "storage/db_connection.h"
#include "wait_until.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace murmex {
namespace {

QDateTime At(const char* time) {
  // A fixed date keeps stored times comparable as fixed strings such as 2026-12-13T10:01:00.
  return QDateTime(QDate(2026, 12, 13), QTime::fromString(QString::fromLatin1(time)));
}

JournalWriter::Event Step(const char* order, const char* matter, const char* at) {
  return [order, matter, at](MeetingJournal& journal) {
    return journal.StepMatter(QString::fromLatin1(order), QString::fromLatin1(matter), At(at));
  };
}

// The delegate number also fills the fifth field, and 100 plus it fills the sixth; Speeches reads
// back only delegate, channel and times.
JournalWriter::Event Speech(int channel, int delegate, const char* at) {
  return [channel, delegate, at](MeetingJournal& journal) {
    return journal.SpeechStarted({channel, false, delegate, QStringLiteral("D%1").arg(delegate),
                                  delegate, 100 + delegate, At(at)});
  };
}

JournalWriter::Event End(int channel, const char* at) {
  return [channel, at](MeetingJournal& journal) {
    // false ends the speech as not interrupted.
    return journal.SpeechEnded(channel, At(at), false);
  };
}

// Kind numbers mean nothing to the writer beyond being handed back to the failure listener, which
// lets a test tell which event was refused.
constexpr int kStepKind = 1;
constexpr int kSpeechKind = 2;

// The writer holds journal events back and writes them together, in their order, with their own
// times; what the database refuses reaches the listener without taking the rest with it.
class JournalWriterTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // The base SetUp may skip the test for an unavailable engine; nothing is built then.
    if (IsSkipped())
      return;
    writer_ = std::make_unique<JournalWriter>(f.Dm().Connection());
    writer_->SetFailureListener(
        [this](int kind, const JournalResult&) { failures_.push_back(kind); });
    // The meeting is begun straight through the writer's journal, not posted, so it already exists
    // before any queued event.
    ASSERT_TRUE(writer_->Journal().BeginMeeting({At("10:00:00"), QStringLiteral("DB"), {}}).ok);
  }

  // "matter|delegate|channel|start|end" per speech, in the order written.
  QStringList Speeches() {
    // NULL values, such as a speech still running or one without a step, are shown as "-"; the
    // LEFT JOIN keeps speeches whose step is missing.
    QStringList rows;
    QSqlQuery query(f.Dm().Connection().Database());
    EXPECT_TRUE(query.exec(QStringLiteral(
        "SELECT s.\"Matter\", p.\"DelegateID\", p.\"Channel\", p.\"StartedAt\", p.\"EndedAt\" "
        "FROM \"MeetingSpeech\" p LEFT JOIN \"MeetingStep\" s ON s.\"StepID\" = p.\"StepID\" "
        "ORDER BY p.\"SpeechID\"")));
    while (query.next()) {
      QStringList row;
      for (int i = 0; i < 5; ++i)
        row << (query.value(i).isNull() ? QStringLiteral("-") : query.value(i).toString());
      rows << row.join(u'|');
    }
    return rows;
  }

  // Six events: two steps, three speech starts and one end, which is the 6 that Waiting reports.
  void PostAMorning() {
    writer_->Post(kStepKind, Step("1", "Budget", "10:00:05"));
    writer_->Post(kSpeechKind, Speech(1, 7, "10:01:00"));
    writer_->Post(kSpeechKind, Speech(2, 8, "10:02:00"));
    writer_->Post(kSpeechKind, End(1, "10:03:00"));
    writer_->Post(kStepKind, Step("2", "Roads", "10:04:00"));
    writer_->Post(kSpeechKind, Speech(1, 9, "10:05:00"));
  }

  std::unique_ptr<JournalWriter> writer_;
  std::vector<int> failures_;
};

// Speeches 7 and 8 fall under Budget, and End(1) closes 7 at 10:03; 9 starts on channel 1 after
// the Roads step; 8 and 9 are still running.
const QStringList kMorning{
    QStringLiteral("Budget|7|1|2026-12-13T10:01:00|2026-12-13T10:03:00"),
    QStringLiteral("Budget|8|2|2026-12-13T10:02:00|-"),
    QStringLiteral("Roads|9|1|2026-12-13T10:05:00|-"),
};

TEST_P(JournalWriterTest, PostedEventsWaitAndAreWrittenInTheirOrderShortlyAfter) {
  PostAMorning();
  EXPECT_EQ(writer_->Waiting(), 6);
  // Right after posting nothing is written yet; WaitUntil then polls until the queue is empty.
  EXPECT_TRUE(Speeches().isEmpty());
  ASSERT_TRUE(testing::WaitUntil([this] { return writer_->Waiting() == 0; }));
  EXPECT_EQ(Speeches(), kMorning);
  EXPECT_TRUE(failures_.empty());
  // The journal goes on from the batch: the stop ends the speeches still running.
  ASSERT_TRUE(writer_->Journal().StopMeeting(At("11:00:00"), {}, {}).ok);
  EXPECT_EQ(Speeches().last(), QStringLiteral("Roads|9|1|2026-12-13T10:05:00|2026-12-13T11:00:00"));
}

TEST_P(JournalWriterTest, ClosingTheWriterWritesWhatWaits) {
  PostAMorning();
  // Destroying the writer must write the six queued events before it is gone.
  writer_.reset();
  EXPECT_EQ(Speeches(), kMorning);
}

TEST_P(JournalWriterTest, ARefusedEventIsToldAndTheOthersAreKept) {
  writer_->Post(kStepKind, Step("1", "Budget", "10:00:05"));
  // The first step is written before the table is dropped, so the later speeches have a step to
  // join while Roads cannot be stored.
  ASSERT_TRUE(writer_->Flush().ok);
  // The agenda steps can no longer be written; speeches can.
  ASSERT_TRUE(f.Dm().Connection().Exec(QStringLiteral("DROP TABLE \"MeetingStep\"")));
  writer_->Post(kSpeechKind, Speech(1, 7, "10:01:00"));
  writer_->Post(kStepKind, Step("2", "Roads", "10:02:00"));
  writer_->Post(kSpeechKind, End(1, "10:03:00"));
  writer_->Post(kSpeechKind, Speech(1, 9, "10:05:00"));
  const JournalResult result = writer_->Flush();
  // Flush reports failure when any one event is refused, yet the other three are written and the
  // refused one is not kept waiting.
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(failures_, std::vector<int>{kStepKind});
  EXPECT_EQ(writer_->Waiting(), 0);
  QSqlQuery query(f.Dm().Connection().Database());
  ASSERT_TRUE(
      query.exec(QStringLiteral("SELECT \"DelegateID\", \"StartedAt\", \"EndedAt\" FROM "
                                "\"MeetingSpeech\" ORDER BY \"SpeechID\"")));
  QStringList rows;
  while (query.next())
    rows << query.value(0).toString() + u' ' + query.value(1).toString() + u' ' +
                (query.value(2).isNull() ? QStringLiteral("-") : query.value(2).toString());
  EXPECT_EQ(rows, (QStringList{QStringLiteral("7 2026-12-13T10:01:00 2026-12-13T10:03:00"),
                               QStringLiteral("9 2026-12-13T10:05:00 -")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, JournalWriterTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
