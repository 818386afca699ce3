// A meeting run through the console's windows against the in-process simulated central unit with
// the demo delegate database, the console started twice more afterwards: the journal lists the
// meeting's events, keeps no delegate's choice of the closed vote, verifies, and names the meeting
// when any of its rows changes.
#include "app/demo_profile.h"
#include "app/list_table_model.h"
#include "app/prompt_message_sink.h"
#include "app/vote_dash_adapter.h"
#include "main_form_fixture.h"
#include "reports/minutes_report.h"
#include "rules/meeting/vote_session.h"
#include "storage/delegate_database.h"
#include "storage/meeting_archive.h"
#include "storage/meeting_journal.h"
#include "storage/seating_commands.h"
#include "storage/table.h"
#include "storage/table_def.h"
#include "ui_test_support.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/prompt_time_form.h"
#include "windows/meeting/roll_call_dash_form.h"
#include "windows/meeting/vote_dash_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

namespace murmex {
namespace {

using testing::WaitUntil;

class MeetingRecordEndToEndTest : public testing::MainFormTest {
 protected:
  void SetUp() override {
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    settings->WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), 0);
    // Replies wait in their own list, from which the operator gives the floor.
    settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
    StartSimulator();
    CreateForm();
  }

  TConferenceDashForm& Conference() { return *form->ConferenceDashboard(); }
  TVoteDashForm& Vote() { return form->VoteHost()->Dashboard(); }
  VoteDashState VoteState() { return form->VoteHost()->Session().View().state; }
  DbConnection& Db() { return form->DataModule().Connection(); }

  void AnswerTimePrompt(QPushButton* button) {
    test::AnswerModal<TDialogPromptTimeForm>(
        [button] { button->click(); }, [](TDialogPromptTimeForm& p) { p.OKButton()->click(); });
  }
  bool ChannelBusy(int channel) { return form->FreeButton(channel)->isEnabled(); }
  void Speak(int unit, int channel) {
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    ASSERT_TRUE(WaitUntil([&] { return ChannelBusy(channel); })) << unit;
  }
  void Free(int channel) {
    form->FreeButton(channel)->click();
    ASSERT_TRUE(WaitUntil([&] { return !ChannelBusy(channel); })) << channel;
  }
  // A vote of the five present units: the first yes units say yes, the others no.
  void TakeVote(bool closed, int yes) {
    ASSERT_TRUE(form->VoteMenuClick());
    ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Waiting; }));
    Vote().VoteTypeItem(closed ? 1 : 0)->click();
    const auto opened = record.Frames().count(QStringLiteral("30"));
    Vote().StartVoteButton()->click();
    ASSERT_EQ(VoteState(), VoteDashState::Voting);
    // The keys count once the units have been told that the vote is open.
    ASSERT_TRUE(WaitUntil([&] { return record.Frames().count(QStringLiteral("30")) > opened; }));
    for (int unit = 101; unit <= 105; ++unit)
      simulator->PostScriptLine(
          QStringLiteral("vote %1 %2").arg(unit).arg(unit - 100 <= yes ? "yes" : "no"));
    ASSERT_TRUE(WaitUntil([&] { return Vote().NumberOfVotesMadeShow()->text().toInt() == 5; }));
    Vote().VoteDoneButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Finished; }));
    prompts.answers = {UserPrompts::kResultYes};
    Vote().ExitVoteButton()->click();
    ASSERT_FALSE(Vote().isVisible());
  }
  qint64 Count(const QString& sql) {
    QSqlQuery query(Db().Database());
    EXPECT_TRUE(query.exec(sql) && query.next()) << sql.toStdString();
    return query.value(0).toLongLong();
  }
};

TEST_F(MeetingRecordEndToEndTest, AMeetingThroughTheWindowsIsKeptSealedAndVerified) {
  // A roll call by free arrival before the meeting: five delegates answer, and only they are
  // present and vote.
  TRollCallDashForm* rollCall = form->RollCallDashboard();
  ASSERT_NE(rollCall, nullptr);
  rollCall->show();
  rollCall->MethodButton(RollCallMethod::FreeArrival)->setChecked(true);
  rollCall->StartButton()->click();
  ASSERT_TRUE(rollCall->Core().Running());
  for (int unit = 101; unit <= 105; ++unit)
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  ASSERT_TRUE(WaitUntil([&] { return rollCall->NumberOfPresentEdit()->text().toInt() == 5; }))
      << rollCall->NumberOfPresentEdit()->text().toStdString();
  rollCall->StartButton()->click();  // finish
  ASSERT_FALSE(rollCall->Core().Running());
  rollCall->CloseButton()->click();

  Conference().show();
  AnswerTimePrompt(Conference().StartConferenceButton());
  ASSERT_EQ(form->ConferenceState(), 1);

  // First matter: speeches on two channels at once, one taken by the operator, and a reply
  // given the floor from the reply list.
  ASSERT_NO_FATAL_FAILURE(Speak(101, 1));
  ASSERT_NO_FATAL_FAILURE(Speak(102, 2));
  simulator->PostScriptLine(QStringLiteral("reply 104"));
  ASSERT_TRUE(WaitUntil([&] { return form->ListModel(ListKind::Reply)->rowCount() == 1; }));
  form->ReplyListArea()->findChild<QTableView*>()->selectRow(0);
  ASSERT_TRUE(WaitUntil(
      [&] { return form->ActionButton(ListKind::Reply, TMainForm::kTalk)->isEnabled(); }));
  form->ActionButton(ListKind::Reply, TMainForm::kTalk)->click();
  ASSERT_TRUE(WaitUntil([&] { return ChannelBusy(3); }));
  ASSERT_NO_FATAL_FAILURE(Free(1));
  ASSERT_NO_FATAL_FAILURE(Free(2));
  ASSERT_NO_FATAL_FAILURE(Free(3));
  Conference().NextMatterButton()->click();
  // Second matter: an open and a closed vote.
  ASSERT_NO_FATAL_FAILURE(TakeVote(false, 3));
  ASSERT_NO_FATAL_FAILURE(TakeVote(true, 1));
  Conference().NextMatterButton()->click();
  ASSERT_NO_FATAL_FAILURE(Speak(103, 1));
  ASSERT_NO_FATAL_FAILURE(Free(1));
  // The delegate of seat 5 leaves early.
  SeatingCommands seating(
      form->DataModule(), form->DataMessages(), [] { return true; },
      [this] { return Conference().Session().CurrentClockText(); });
  ASSERT_TRUE(form->DataModule().SeatingTable().Locate(QStringLiteral("SeatNumber"), 5));
  ASSERT_TRUE(seating.TogglePresent());
  AnswerTimePrompt(Conference().StopConferenceButton());
  ASSERT_EQ(form->ConferenceState(), 3);
  prompts.answers = {UserPrompts::kResultYes};
  Conference().CloseButton()->click();
  ASSERT_EQ(form->ConferenceState(), 0);

  // The console is closed and started again, twice.
  for (int restart = 0; restart < 2; ++restart) {
    form.reset();
    CreateForm();
  }

  const std::optional<QList<ArchivedMeeting>> meetings = ListArchivedMeetings(Db());
  ASSERT_TRUE(meetings);
  ASSERT_EQ(meetings->size(), 1);
  const qint64 id = meetings->front().id;
  EXPECT_TRUE(meetings->front().sealed);
  EXPECT_EQ(meetings->front().matters.size(), 3);
  EXPECT_EQ(meetings->front().votes, 2);
  const std::optional<MeetingRecord> record = ReadMeetingRecord(Db(), id);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->speeches.size(), 4);
  const int units[] = {101, 102, 104, 103};
  const int channels[] = {1, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record->speeches[i].unitId, units[i]);
    EXPECT_EQ(record->speeches[i].channel, channels[i]);
    EXPECT_EQ(record->speeches[i].reply, i == 2);
    EXPECT_FALSE(record->speeches[i].endedAt.isEmpty());
    EXPECT_LE(record->speeches[i].startedAt, record->speeches[i].endedAt);
  }
  EXPECT_TRUE(record->speeches[0].interrupted);
  ASSERT_EQ(record->rollCalls.size(), 1);
  EXPECT_EQ(record->rollCalls[0].presentSeats, (QList<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(record->votes.size(), 2);
  EXPECT_TRUE(record->votes[0].open);
  EXPECT_EQ(record->votes[0].yesCount, 3);
  EXPECT_EQ(record->votes[0].noCount, 2);
  EXPECT_EQ(record->votes[0].keys.size(), 5);
  EXPECT_FALSE(record->votes[1].open);
  EXPECT_EQ(record->votes[1].yesCount, 1);
  EXPECT_EQ(record->votes[1].noCount, 4);
  EXPECT_TRUE(record->votes[1].keys.isEmpty());
  EXPECT_FALSE(record->votes[0].verdict.isEmpty());
  EXPECT_FALSE(record->votes[1].verdict.isEmpty());

  // The minutes show every speech and vote at its time, the closed vote with totals alone.
  const ReportDocument minutes = MinutesReport(*record, {QString(), QDateTime::currentDateTime()});
  QStringList lines;
  for (const ReportRow& row : minutes.rows)
    lines << row.cells.join(u'|');
  const QString text = lines.join(u'\n');
  for (const MeetingRecord::Speech& s : record->speeches)
    EXPECT_TRUE(text.contains(s.startedAt.mid(11, 8) + u'|')) << s.startedAt.toStdString();
  for (const MeetingRecord::Vote& v : record->votes)
    EXPECT_TRUE(text.contains(v.takenAt.mid(11, 8) + u'|')) << v.takenAt.toStdString();
  EXPECT_TRUE(text.contains(record->rollCalls[0].takenAt.mid(11, 8) + u'|'));
  int keyLines = 0;
  for (const QString& line : lines)
    keyLines +=
        line.startsWith(QStringLiteral("|    ")) && line.contains(QStringLiteral(", место ")) ? 1
                                                                                              : 0;
  EXPECT_EQ(keyLines, 5);
  int leftEarly = 0;
  for (const MeetingRecord::Stay& stay : record->stays)
    leftEarly += stay.seatNumber == 5 && !stay.departedAt.isEmpty() ? 1 : 0;
  EXPECT_EQ(leftEarly, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("Ушли раньше: "))) << text.toStdString();

  // No delegate's choice of the closed vote anywhere in the journal.
  EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"MeetingVoteKey\" k JOIN \"MeetingVote\" "
                                 "v ON v.\"VoteID\" = k.\"VoteID\" WHERE v.\"OpenVote\" = 0")),
            0);

  ChainCheck check = VerifyJournalChain(Db());
  EXPECT_TRUE(check.readable);
  EXPECT_EQ(check.sealedMeetings, 1);
  EXPECT_FALSE(check.firstBroken);
  // One changed value in a row of any journal table names the meeting.
  for (const TableDef* def : JournalTableDefs()) {
    SCOPED_TRACE(def->name.toStdString());
    if (Count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"MeetingID\" = %2")
                  .arg(QuotedIdentifier(def->name))
                  .arg(id)) == 0)
      continue;
    // The first column after the key and the meeting: its last character or its number changed.
    const FieldDef& field = def->fields[2];
    const QString column = QuotedIdentifier(field.name);
    const QString changed =
        field.type == FieldType::String
            ? QStringLiteral(
                  "CASE WHEN %1 IS NULL OR %1 = '' THEN 'x' ELSE SUBSTR(%1, 1, "
                  "LENGTH(%1) - 1) || CASE WHEN SUBSTR(%1, LENGTH(%1), 1) = 'x' THEN "
                  "'y' ELSE 'x' END END")
                  .arg(column)
            : QStringLiteral("COALESCE(%1, 0) + 1").arg(column);
    DbConnection::Transaction tx(Db());
    ASSERT_TRUE(Db().Exec(
        QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = (SELECT MIN(%4) FROM "
                       "%1 WHERE \"MeetingID\" = %5)")
            .arg(QuotedIdentifier(def->name), column, changed, QuotedIdentifier(def->keyField))
            .arg(id)));
    check = VerifyJournalChain(Db());
    EXPECT_EQ(check.firstBroken, id);
  }
  EXPECT_FALSE(VerifyJournalChain(Db()).firstBroken);
}

}  // namespace
}  // namespace murmex
