/*
 * Drives a ConferenceSession wired to a MeetingRecorder over a test delegate database, then checks
 * the journal tables by SQL. Both objects read the same now_: the session gets only its time, and
 * the recorder gets the full date and time. Each test therefore advances the clock by assigning
 * now_ between calls. One test runs a whole meeting to a sealed journal chain. The other drops a
 * table to show that a failed write is reported once and that later writes still succeed.
 */
#include "rules/meeting/meeting_recorder.h"

#include "data_test_support.h"
#include "fake_dash_host.h"
#include "rules/meeting/conference_session.h"
#include "storage/meeting_journal.h"
#include "storage/seating_commands.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The conference session and the main window's channel events journal a meeting through the
// recorder: start, matters, speeches, a departure, stop with stays and fees, and the seal.
class MeetingRecorderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Two delegates sit on seats 1 and 2 with units 101 and 102, both present. The two matters
    // become the meeting's steps in order.
    data_.Start();
    anna_ = data_.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    boris_ = data_.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    data_.AddSeat(1, 101, anna_, true);
    data_.AddSeat(2, 102, boris_, true);
    data_.AddMatter(QStringLiteral("1"), QStringLiteral("Budget"));
    data_.AddMatter(QStringLiteral("2"), QStringLiteral("Elections"));
    session_ = std::make_unique<ConferenceSession>(data_.Dm(), data_.Sink(), host_,
                                                   [this] { return now_.time(); });
    recorder_ =
        std::make_unique<MeetingRecorder>(data_.Dm(), data_.Sink(), [this] { return now_; });
    // The context supplies the database and hall names that end up in the Meeting row.
    recorder_->SetContextSource([] {
      return MeetingRecorder::Context{QStringLiteral("DB"), QStringLiteral("Hall"), 0};
    });
    // With the recorder attached, the session's start, matter changes and stop are journaled by
    // it.
    session_->SetRecorder(recorder_.get());
  }

  // Returns one string per row with its columns joined by spaces and NULL shown as "-". Columns
  // are read until query.value(i) is no longer valid, that is, past the last column.
  QStringList Column(const QString& sql) {
    QStringList values;
    QSqlQuery query(data_.Dm().Connection().Database());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) {
      QStringList row;
      for (int i = 0; query.value(i).isValid(); ++i)
        row << (query.value(i).isNull() ? QStringLiteral("-") : query.value(i).toString());
      values << row.join(u' ');
    }
    return values;
  }

  test::DataFixture data_;
  test::FakeDashHost host_;
  QDateTime now_{QDate(2026, 12, 13), QTime(9, 0, 0)};
  std::unique_ptr<ConferenceSession> session_;
  std::unique_ptr<MeetingRecorder> recorder_;
  int anna_ = 0, boris_ = 0;
};

TEST_F(MeetingRecorderTest, AMeetingThroughTheSessionIsJournaledAndSealed) {
  // Timeline: start 09:00:00; Anna speaks 09:01:00–09:02:30 and is interrupted; the next matter
  // starts at 09:02:30; Boris replies 09:03:00–09:04:00.
  session_->Start(QTime(9, 0, 0));
  now_ = now_.addSecs(60);
  recorder_->SpeakerChanged(1, 101, {anna_, QStringLiteral("Anna Zorina"), 1});
  now_ = now_.addSecs(90);
  recorder_->SpeakerInterrupted(1);
  // Unit 0 with empty speaker data ends the speech on channel 1.
  recorder_->SpeakerChanged(1, 0, {});
  session_->NextMatter();
  now_ = now_.addSecs(30);
  recorder_->ReplyGranted();
  recorder_->SpeakerChanged(2, 102, {boris_, QStringLiteral("Boris Arbatov"), 2});
  now_ = now_.addSecs(60);
  recorder_->SpeakerChanged(2, 0, {});
  // Anna leaves early: her seat is marked absent.
  now_ = QDateTime(now_.date(), QTime(9, 30, 0));
  // The seating editor takes its departure time from the session's clock text, which is 09:30:00
  // here.
  SeatingCommands seatingEditor(
      data_.Dm(), data_.Sink(), [] { return true; },
      [this] { return session_->CurrentClockText(); });
  ASSERT_TRUE(data_.Dm().SeatingTable().Locate(QStringLiteral("SeatNumber"), 1));
  // Marking Anna absent ends her stay at 09:30 after 30 minutes. Boris stays until the stop at
  // 10:00 for 60 minutes.
  ASSERT_TRUE(seatingEditor.TogglePresent());
  now_ = QDateTime(now_.date(), QTime(10, 0, 0));
  session_->Stop(QTime(10, 0, 0));
  ASSERT_TRUE(session_->Close());

  EXPECT_EQ(Column(QStringLiteral("SELECT \"StartedAt\", \"StoppedAt\", \"DatabaseName\", "
                                  "\"HallName\" FROM \"Meeting\"")),
            QStringList{QStringLiteral("2026-12-13T09:00:00 2026-12-13T10:00:00 DB Hall")});
  EXPECT_EQ(Column(QStringLiteral("SELECT \"MatterOrderNumber\", \"Matter\", \"StartedAt\" FROM "
                                  "\"MeetingStep\" ORDER BY \"StepID\"")),
            (QStringList{QStringLiteral("1 Budget 2026-12-13T09:00:00"),
                         QStringLiteral("2 Elections 2026-12-13T09:02:30")}));
  EXPECT_EQ(
      Column(QStringLiteral("SELECT \"Kind\", \"DelegateName\", \"SeatNumber\", "
                            "\"StartedAt\", \"EndedAt\", \"Interrupted\" FROM "
                            "\"MeetingSpeech\" ORDER BY \"SpeechID\"")),
      (QStringList{
          QStringLiteral("speech Anna Zorina 1 2026-12-13T09:01:00 2026-12-13T09:02:30 1"),
          QStringLiteral("reply Boris Arbatov 2 2026-12-13T09:03:00 2026-12-13T09:04:00 0")}));
  EXPECT_EQ(Column(QStringLiteral("SELECT \"DelegateID\", \"ArrivedAt\", \"DepartedAt\", "
                                  "\"Minutes\" FROM \"MeetingStay\" ORDER BY \"DelegateID\"")),
            (QStringList{QStringLiteral("%1 09:00:00 09:30:00 30").arg(anna_),
                         QStringLiteral("%1 09:00:00 10:00:00 60").arg(boris_)}));
  // After Close, the chain holds one sealed meeting and no open one.
  const ChainCheck check = VerifyJournalChain(data_.Dm().Connection());
  EXPECT_EQ(check.sealedMeetings, 1);
  EXPECT_FALSE(check.openMeeting);
  // Only the question of the closing dashboard: nothing failed.
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{1037});
}

TEST_F(MeetingRecorderTest, AFailedWriteIsToldOnceAndTheMeetingGoesOn) {
  session_->Start(QTime(9, 0, 0));
  // The journal's speech table is gone: every speech fails, the operator hears it once.
  ASSERT_TRUE(data_.Dm().Connection().Exec(QStringLiteral("DROP TABLE \"MeetingSpeech\"")));
  recorder_->SpeakerChanged(1, 101, {anna_, QStringLiteral("Anna Zorina"), 1});
  recorder_->SpeakerChanged(2, 102, {boris_, QStringLiteral("Boris Arbatov"), 2});
  // Speeches are written a moment later, together.
  EXPECT_TRUE(data_.Sink().Ids().empty());
  // Flush writes the pending speeches. Both fail, yet the sink receives a single message, 22701.
  EXPECT_FALSE(recorder_->Flush().ok);
  ASSERT_EQ(data_.Sink().Ids(), std::vector<int>{22701});
  session_->NextMatter();
  // The step written by NextMatter after the failure still succeeds, so the journal keeps both
  // matters.
  EXPECT_TRUE(recorder_->Flush().ok);
  EXPECT_EQ(Column(QStringLiteral("SELECT \"Matter\" FROM \"MeetingStep\" ORDER BY \"StepID\"")),
            (QStringList{QStringLiteral("Budget"), QStringLiteral("Elections")}));
}

}  // namespace
}  // namespace murmex
