// The vote dashboard on the main window, against the in-process simulated central unit with the
// demo delegate database (40 seats, units 101-140): the units press their vote keys.
#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/list_table_model.h"
#include "app/prompt_message_sink.h"
#include "app/vote_dash_adapter.h"
#include "app/vote_report_adapter.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "common/vote_result.h"
#include "common/vote_time_text.h"
#include "link/conference_hooks.h"
#include "main_form_fixture.h"
#include "readback.h"
#include "rules/display/display_state.h"
#include "rules/display/seat_look.h"
#include "rules/display/seat_views.h"
#include "settings/program_settings.h"
#include "storage/delegate_database.h"
#include "storage/seat_info.h"
#include "storage/table.h"
#include "windows/display/display_form.h"
#include "windows/display/seating_paint_box.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/vote_dash_form.h"
#include "windows/meeting/vote_decision_panel.h"
#include "windows/reports/report_service.h"
#include "windows/units/handle_bad_readings_form.h"
#include "windows/widgets/time_edit.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <thread>

namespace murmex {
namespace {

using testing::WaitUntil;

// The demo profile's weights: mostly 1, seats 5, 15, 25, 35 weigh 2, seats 18 and 34 a half.
float DemoWeight(int unit) {
  // Unit 101 becomes index 0, so the index is the seat number minus one. For example, unit 105
  // gives 4, and 4 % 10 == 4 gives weight 2. Unit 118 gives 17 and weight 0.5. Over units 101..140
  // the weights are 34 × 1 + 4 × 2 + 2 × 0.5, which sums to 43, the total the open-vote test
  // expects.
  const int i = unit - 101;
  return i % 10 == 4 ? 2.0f : (i == 17 || i == 33 ? 0.5f : 1.0f);
}

// Printing and the asked-for print and export all return false. Only the automatic RTF export
// succeeds, and it leaves a trace the test can compare after the vote ends.
class RecordingReports : public VoteReports {
 public:
  bool Print(bool, bool) override { return false; }
  bool PrintAsked(bool, bool) override { return false; }
  bool ExportAsked(bool, bool) override { return false; }
  bool ExportRtf(const QString& path, bool full, bool closed) override {
    // The two bools go through QString::arg's int overload and come out as 0 or 1. A short, open
    // export therefore reads "<path> 0 0".
    exports << QStringLiteral("%1 %2 %3").arg(path).arg(full).arg(closed);
    return true;
  }
  // Holds one entry per ExportRtf call, in call order. An empty list means no automatic export
  // happened.
  QStringList exports;
};

// Answers the save dialog with a file chosen beforehand; the print dialog is cancelled.
class ChosenFileDialogs : public ReportDialogs {
 public:
  bool RunPrintDialog(QWidget*, PrintSettings&) override { return false; }
  std::optional<ExportChoice> RunSaveDialog(QWidget*, const QString&, const QString&,
                                            const QString&,
                                            const QList<ReportFormat>& formats) override {
    // Counts how many times the save dialog was run, so a test can check that one export item
    // opened it exactly once.
    ++saveDialogs;
    // Returns the preset path with the first format offered. QList::value gives a
    // default-constructed format if the list is empty.
    return ExportChoice{saveAs, formats.value(0)};
  }
  QString saveAs;
  int saveDialogs = 0;
};

// Whether a report's text has the line "caption<tab>value".
bool HasTally(const QString& text, int caption, const char* value) {
  // Matches a whole line exactly, so the value must be the complete cell text. "3" does not match
  // "3.000", and a caption with a different value is not found. The caption is a string-table id
  // resolved through Str in the console's language.
  return text.split(QLatin1Char('\n'))
      .contains(Str(caption) + QLatin1Char('\t') + QLatin1String(value));
}

// Each test starts on a fresh demo profile in the fixture's directory, with a running simulator
// and a main form in conference state 1. The helpers below go through the form each time they are
// called, so they always read current state.
class VoteMainWindowTest : public testing::MainFormTest {
 protected:
  void SetUp() override {
    recordOperations = false;
    // The profile lives under the fixture's directory, so every test gets its own database.
    dataBase = dir.filePath(QStringLiteral("profile"));
    // Messages raised while the demo profile is built go to the same prompt recorder the tests
    // inspect. The ASSERT ends SetUp if the profile cannot be created.
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    // A zero delay lets EndVote reach Finished without the result-delay progress window. Tests
    // that need that window set Program().VoteResultDisplayDelayTime to 1 themselves, after
    // StartVote.
    settings->WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), 0);
    StartSimulator();
    CreateForm();
    form->SetConferenceState(1);
  }

  TVoteDashForm& Dash() { return form->VoteHost()->Dashboard(); }
  VoteSession& Session() { return form->VoteHost()->Session(); }
  // Reads the session's view afresh on each call, so it can be polled inside WaitUntil predicates.
  VoteDashState State() { return Session().View().state; }
  THandleBadReadingsForm& BadReadings() { return form->VoteHost()->BadReadings(); }

  // The precondition is that the vote command is enabled and VoteMenuClick returns true. The
  // helper then waits for the unit preparation to end in Waiting. Like any gtest helper, an ASSERT
  // failure here returns only from this function, not from the calling test.
  void OpenDashboard() {
    ASSERT_TRUE(form->Commands().IsEnabled(MainCommand::Vote));
    ASSERT_TRUE(form->VoteMenuClick());
    ASSERT_TRUE(Dash().isVisible());
    ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  }
  // Counts recorded frames that equal the given text exactly. A frame with extra bytes after "30"
  // is not counted.
  int Sent(const QString& frame) { return static_cast<int>(record.Frames().count(frame)); }
  void StartVote() {
    // The count is taken before the click, so the wait below looks for one more "30" frame than
    // before. That also works for a second vote on the same dashboard, where the count is already
    // 1.
    const int opened = Sent(QStringLiteral("30"));
    Dash().StartVoteButton()->click();
    // The state must change synchronously inside the click. Only the frame to the central unit is
    // awaited.
    ASSERT_EQ(State(), VoteDashState::Voting);
    ASSERT_TRUE(WaitUntil([&] { return Sent(QStringLiteral("30")) > opened; }));
  }
  void Press(int unit, const char* key) {
    // Queues a script line for the simulator. The key arrives asynchronously, so callers wait on
    // the votes-made count before checking anything.
    simulator->PostScriptLine(QStringLiteral("vote %1 %2").arg(unit).arg(QLatin1String(key)));
  }
  void WaitForVotesMade(int n) {
    // Polls the dashboard's votes-made label parsed as an int. A failed wait prints the label's
    // last text.
    ASSERT_TRUE(WaitUntil([&] { return Dash().NumberOfVotesMadeShow()->text().toInt() == n; }))
        << Dash().NumberOfVotesMadeShow()->text().toStdString();
  }
  void EndVote() {
    // With SetUp's zero delay, Finished follows the controller's end of the vote without a delay
    // window.
    Dash().VoteDoneButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  }
  // VoteResult of every marked delegate by seat number, as stored (a code).
  QMap<int, QString> StoredResults() {
    // Walks the delegate table under whatever filter it currently has, and keeps only rows with a
    // VoteResultSeatNumber. A repeated seat number would overwrite the earlier entry.
    QMap<int, QString> results;
    Table& delegates = form->DataModule().DelegateTable();
    for (delegates.First(); !delegates.Eof(); delegates.Next()) {
      if (!delegates.IsNull(QStringLiteral("VoteResultSeatNumber")))
        results.insert(delegates.IntValue(QStringLiteral("VoteResultSeatNumber")),
                       delegates.Value(QStringLiteral("VoteResult")).toString());
    }
    return results;
  }
  // The same as a report prints them in the console's language; a value that is no result
  // (an empty one before the vote ends) as it stands.
  QMap<int, QString> Results() {
    // Codes that ParseVoteResult understands become words in the console language. Anything else,
    // including the empty value stored before a vote ends, is kept as it is.
    QMap<int, QString> results = StoredResults();
    for (QString& result : results) {
      const std::optional<VoteResult> parsed = ParseVoteResult(result);
      if (parsed)
        result = VoteResultWords(*parsed, ConsoleLanguage());
    }
    return results;
  }
  // Counts rows that still carry either a seat mark or a result, across the whole table. The
  // filter is switched off for the count and then restored. Zero after leaving vote mode shows
  // that every mark was removed.
  int MarkedRecords() {
    Table& delegates = form->DataModule().DelegateTable();
    const bool filtered = delegates.Filtered();
    delegates.SetFiltered(false);
    int marked = 0;
    for (delegates.First(); !delegates.Eof(); delegates.Next())
      marked += delegates.IsNull(QStringLiteral("VoteResultSeatNumber")) &&
                        delegates.IsNull(QStringLiteral("VoteResult"))
                    ? 0
                    : 1;
    delegates.SetFiltered(filtered);
    return marked;
  }
  QStringList VoteListTexts() {
    QStringList texts;
    // Reads the rows the vote list mirror currently shows, in display order. Index 39 is the row
    // of the fortieth voter.
    for (const showdelegateintable& row : form->Hooks().Votes().VoteListMirror().ShownRows())
      texts << QString::fromUtf8(row.VoteText());
    return texts;
  }
  DisplayState& Display() { return form->Display().State(); }
  // The vote texts the public display's vote grid shows.
  QStringList DisplayVoteTexts() {
    QStringList texts;
    showdelegateintable row;
    // Row fills the reused row and returns false once i passes the last row, which ends the loop.
    for (int i = 0; Display().Row(DisplayList::Vote, i, row); ++i)
      texts << QString::fromUtf8(row.VoteText());
    return texts;
  }
  // Sets every seated delegate's weight from the map. A seat missing from the map gets 0.0. For
  // example, SetWeights({{1, 1.5}, {2, 2.0}}) leaves 38 seats at weight zero, and the dashboard
  // then counts only 2 voters.
  void SetWeights(const QMap<int, double>& weightBySeat) {
    DelegateDatabase& dm = form->DataModule();
    Table& seating = dm.SeatingTable();
    Table& delegates = dm.DelegateTable();
    for (seating.First(); !seating.Eof(); seating.Next()) {
      const int seat = seating.IntValue(QStringLiteral("SeatNumber"));
      // Each seating row must name an existing delegate. Otherwise the helper stops there and
      // leaves the remaining seats unchanged.
      ASSERT_TRUE(delegates.GotoKey(seating.IntValue(QStringLiteral("DelegateID"))));
      delegates.SetValue(QStringLiteral("VoteWeight"), weightBySeat.value(seat, 0.0));
      ASSERT_TRUE(delegates.Post());
    }
    // The form's seat information is rebuilt so that the dashboard and the rules see the new
    // weights.
    form->RebuildSeatInformation();
  }
  // Voters of the register who are not in the hall: seats without units, nobody present.
  void AddAbsentVoters(int count) {
    DelegateDatabase& dm = form->DataModule();
    // The seating check is switched off before posting seating rows that have no unit.
    dm.SetCheckSeating(false);
    Table& delegates = dm.DelegateTable();
    Table& seating = dm.SeatingTable();
    // The added seats are numbered from 41, after the demo profile's 40. For example, count 20
    // makes seats 41..60, and the register then holds 60 voters with 40 present.
    for (int i = 0; i < count; ++i) {
      delegates.Insert();
      delegates.SetValue(QStringLiteral("FirstName"), QStringLiteral("Член"));
      delegates.SetValue(QStringLiteral("LastName"), QStringLiteral("Отсутствующий %1").arg(i));
      delegates.SetValue(QStringLiteral("VoteWeight"), 1.0);
      ASSERT_TRUE(delegates.Post());
      seating.Insert();
      seating.SetValue(QStringLiteral("SeatNumber"), 41 + i);
      // Takes the DelegateID of the delegate row just posted, linking the new seat to that new
      // member.
      seating.SetValue(QStringLiteral("DelegateID"),
                       delegates.IntValue(QStringLiteral("DelegateID")));
      // Not present but entitled to vote, with unit 0: the member counts in the register but can
      // never press a key.
      seating.SetValue(QStringLiteral("Present"), dm.NoText());
      seating.SetValue(QStringLiteral("Voting"), dm.YesText());
      seating.SetValue(QStringLiteral("DelegateUnitID"), 0);
      ASSERT_TRUE(seating.Post());
    }
    form->RebuildSeatInformation();
  }
  // One vote of the 40 units in the hall: the first yes units say yes, the others no.
  void VoteYes(int yes) {
    StartVote();
    for (int unit = 101; unit <= 140; ++unit)
      Press(unit, unit - 100 <= yes ? "yes" : "no");
    WaitForVotesMade(40);
    EndVote();
  }
  VoteDecisionPanel& Decision() { return *Dash().DecisionPanel(); }
};

// The units report their preparation one by one; the controller is held so that the test
// gives the reports itself.
TEST_F(VoteMainWindowTest, ThePreparationProgressStaysUntilTheLastPresentVoterIsPrepared) {
  // The controller is held so preparation reports never arrive on their own. The test feeds each
  // position to the session directly.
  form->Link().controller().Pause();
  ASSERT_TRUE(form->VoteMenuClick());
  // The progress window is looked up by object name because it is a child of the form, not of the
  // dashboard.
  auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("VotePrepareProgress"));
  ASSERT_NE(progress, nullptr);
  const int voters = form->Seats().Read()->PresentVoterTotal;
  ASSERT_GT(voters, 1);
  // The window's range is the number of present voters.
  EXPECT_EQ(progress->maximum(), voters);
  // Each position from 0 to voters - 1 must leave the window open and the state in Preparing. With
  // 40 voters, positions 0..39 keep it open.
  for (int position = 0; position < voters; ++position) {
    Session().VotePrepareProgress(position);
    ASSERT_TRUE(progress->isVisible()) << position;
    ASSERT_EQ(State(), VoteDashState::Preparing) << position;
  }
  // Only the position equal to the number of voters closes the window and moves the dashboard to
  // Waiting.
  Session().VotePrepareProgress(voters);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(State(), VoteDashState::Waiting);
  form->Link().controller().Resume();
}

TEST_F(VoteMainWindowTest, ACompleteOpenVoteCountsTheKeysAndStoresEachResult) {
  OpenDashboard();
  // Opening the dashboard puts the form in vote mode and opens the controller's vote window.
  EXPECT_TRUE(form->Commands().State().voteMode);
  EXPECT_TRUE(form->Link().controller().IsVoteWindowOpen());
  EXPECT_EQ(Dash().NumberOfVotersShow()->text(), QStringLiteral("40"));
  // Before a vote starts, the status line shows string 1851. After Start it shows 1901, and after
  // the end 1907.
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(1851));
  EXPECT_EQ(Results().size(), 40);  // every voter marked, no result yet
  EXPECT_TRUE(Results().value(1).isEmpty());
  EXPECT_FALSE(Dash().ClearVoteSystemButton()->isEnabled());
  EXPECT_FALSE(Dash().PrintVoteResultButton()->isEnabled());

  StartVote();
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(1901));
  EXPECT_TRUE(Dash().VoteDoneButton()->isEnabled());
  EXPECT_TRUE(Dash().CancelVoteButton()->isEnabled());
  EXPECT_FALSE(Dash().YesVoteDescriptionEdit()->isEnabled());
  float yesWeight = 0.0f;
  for (int unit = 101; unit <= 140; ++unit) {
    // Units 101..120 press yes (20 keys), 121..130 no (10), 131..135 abstain (5), and 136..140 get
    // "none".
    const char* key = unit <= 120 ? "yes" : unit <= 130 ? "no" : unit <= 135 ? "abstain" : "none";
    if (unit <= 120)
      yesWeight += DemoWeight(unit);
    // The "none" units are never pressed, so 35 votes are made and five voters are left with no
    // key.
    if (unit <= 135)
      Press(unit, key);
  }
  WaitForVotesMade(35);
  EndVote();

  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(1907));
  EXPECT_EQ(Dash().YesVotesShow()->text(), QStringLiteral("20"));
  EXPECT_EQ(Dash().NoVotesShow()->text(), QStringLiteral("10"));
  EXPECT_EQ(Dash().AbstainVotesShow()->text(), QStringLiteral("5"));
  // In the default configuration, the five who did not vote are not counted as absent (compare the
  // NonVotingVotersAreAbsent test).
  EXPECT_EQ(Dash().AbsentVotesShow()->text(), QStringLiteral("0"));
  // All weights sum to 43, but seat 18's half makes the yes weight 21.5: every weight is shown
  // with its decimals, the total too.
  EXPECT_EQ(yesWeight, 21.5f);
  EXPECT_EQ(Session().Figures().totalWeight, QStringLiteral("43.000"));
  EXPECT_EQ(Session().Figures().yesWeight, QStringLiteral("21.500"));
  // 21.5 / 43 * 100 is exactly 50, and the cast truncates. Any fraction in the session's
  // percentage would be dropped in the same way.
  EXPECT_EQ(Session().Figures().yesPercent, static_cast<int>(yesWeight / 43.0f * 100.0f));
  EXPECT_TRUE(Dash().ClearVoteSystemButton()->isEnabled());
  EXPECT_FALSE(Dash().StartVoteButton()->isEnabled());
  // A completed vote gets the serial number 1. Only votes that end, not ones called off, are
  // numbered.
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 1);

  const QMap<int, QString> results = Results();
  ASSERT_EQ(results.size(), 40);
  for (int seat = 1; seat <= 40; ++seat) {
    // Seats map to units by adding 100, so each seat's expected word follows the key its unit
    // pressed. Seats 36..40 never pressed and expect Str(50).
    const QString expected = seat <= 20   ? Str(51)
                             : seat <= 30 ? Str(53)
                             : seat <= 35 ? Str(52)
                                          : Str(50);
    EXPECT_EQ(results.value(seat), expected) << seat;
  }
  // Exactly one "30" frame and one "31" frame were sent over the whole vote.
  EXPECT_EQ(Sent(QStringLiteral("30")), 1);
  EXPECT_EQ(Sent(QStringLiteral("31")), 1);

  // Leaving with the result neither printed nor exported asks first; then vote mode ends.
  Dash().ExitVoteButton()->click();
  // Str(198) is the question about an unsaved result. Str(197) is the question asked when leaving
  // during a running vote, which does not apply here.
  EXPECT_TRUE(prompts.messages.contains(Str(198)));
  EXPECT_FALSE(prompts.messages.contains(Str(197)));
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Commands().State().voteMode);
  EXPECT_FALSE(form->Link().controller().IsVoteWindowOpen());
  // Leaving vote mode removes every seat mark and result, switches the delegate table's result
  // filter off, and records a "10 00" frame.
  EXPECT_EQ(MarkedRecords(), 0);
  EXPECT_FALSE(form->DataModule().VoteResultFilter());
  EXPECT_TRUE(record.Frames().contains(QStringLiteral("10 00")));
}

TEST_F(VoteMainWindowTest, AClosedVoteShowsClosedEverywhereAndStoresNoDelegatesChoice) {
  OpenDashboard();
  // Item 1 of the vote type selects type 1, which the controller takes at once.
  Dash().VoteTypeItem(1)->click();
  EXPECT_EQ(form->Link().controller().GetVoteType(), 1);
  StartVote();
  Press(101, "yes");
  Press(102, "no");
  WaitForVotesMade(2);
  // The hall never sees a delegate's choice, neither during the vote nor after it.
  for (const QString& text : DisplayVoteTexts()) {
    EXPECT_NE(text, Str(51));
    EXPECT_NE(text, Str(53));
  }
  EndVote();
  const QStringList texts = VoteListTexts();
  ASSERT_EQ(texts.size(), 40);
  // After the end, every one of the 40 rows carries Str(3361), whatever key its unit pressed.
  for (const QString& text : texts)
    EXPECT_EQ(text, Str(3361));
  EXPECT_EQ(DisplayVoteTexts(), texts);
  // The secret ballot is kept in the register too: nobody's key, only that the vote was closed.
  const QMap<int, QString> results = Results();
  ASSERT_EQ(results.size(), 40);
  for (const QString& result : results)
    EXPECT_EQ(result, Str(3361));
  // The stored code is "closed" for every seat; Results shows it as Str(3361).
  EXPECT_EQ(StoredResults().value(1), QStringLiteral("closed"));
}

TEST_F(VoteMainWindowTest, TheDisplayShowsOnlyDuringTheVoteAndFollowsItsFiguresAndTime) {
  // Every checkable main-display action is checked. The display must still stay hidden below,
  // because it is limited to vote time.
  for (QAction* item : form->Commands().Actions(MainCommand::MainDisplay))
    if (item->isCheckable())
      item->setChecked(true);
  form->Program().OnlyShowMainDisplayDuringVote = true;
  form->Display().SetOnlyShowDuringVote(true);
  EXPECT_FALSE(form->Display().Form().isVisible());

  OpenDashboard();
  EXPECT_TRUE(form->Display().Form().isVisible());
  // Any of the three vote-result pages is accepted; which one the display chooses is not fixed
  // here.
  EXPECT_TRUE(Display().Page() == DisplayPage::VoteResult ||
              Display().Page() == DisplayPage::VoteResultTime ||
              Display().Page() == DisplayPage::VoteResultSummary);
  EXPECT_EQ(Display().RowCount(DisplayList::Vote), 40);
  // The display takes its countdown text from the same value the dashboard shows.
  EXPECT_EQ(Display().VoteTime(), Dash().VoteTimeLeftShow()->text());
  Dash().YesVoteDescriptionEdit()->setText(QStringLiteral("For the budget"));
  Dash().NoVoteDescriptionEdit()->setText(QStringLiteral("Against it"));
  Dash().VoteTimeEdit()->setTime(QTime(0, 1, 30));
  // VoteTimeEditExit returns true only when the controller accepts the time. 1:30 is within range
  // (see the vote-time test).
  ASSERT_TRUE(Dash().VoteTimeEditExit());
  // Execute applies the descriptions and the time together. The display then shows the 90 seconds
  // of 0:01:30.
  Dash().VoteExecuteButton()->click();
  EXPECT_EQ(Display().YesDescription(), QStringLiteral("For the budget"));
  EXPECT_EQ(Display().NoDescription(), QStringLiteral("Against it"));
  EXPECT_EQ(Display().VoteTime(), VoteTimeText(90));

  StartVote();
  Press(101, "yes");
  Press(102, "yes");
  Press(103, "no");
  WaitForVotesMade(3);
  // Units 101 and 102 weigh 1 each and 103 weighs 1, so yes is "2" and no is "1". The strings are
  // whole numbers because every weight in the sum is whole.
  ASSERT_TRUE(WaitUntil([&] { return Display().YesWeight() == QStringLiteral("2"); }))
      << Display().YesWeight().toStdString();
  EXPECT_EQ(Display().NoWeight(), QStringLiteral("1"));
  EXPECT_GT(Display().MeterPercent(0), Display().MeterPercent(2));
  // Waiting until the countdown has moved off 90 shows that the display follows the running time,
  // not just the value set before Start.
  ASSERT_TRUE(WaitUntil([&] { return Display().VoteTime() != VoteTimeText(90); }));
  EXPECT_EQ(Display().VoteTime(), Dash().VoteTimeLeftShow()->text());
  EndVote();
  EXPECT_EQ(Display().TotalWeight(), Session().Figures().totalWeight);
  const QStringList texts = DisplayVoteTexts();
  ASSERT_EQ(texts.size(), 40);
  // Index 0 is seat 1, which pressed yes. Index 2 is seat 3, which pressed no.
  EXPECT_EQ(texts[0], Str(51));
  EXPECT_EQ(texts[2], Str(53));

  // Clear resets the display's figures and descriptions along with the dashboard.
  Dash().ClearVoteSystemButton()->click();
  EXPECT_EQ(Display().YesWeight(), QStringLiteral("0"));
  EXPECT_TRUE(Display().YesDescription().isEmpty());
  Dash().ExitVoteButton()->click();
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Display().Form().isVisible());
  // Exit hides the display again, because it is limited to vote time, and returns it to the
  // speaker queue page.
  EXPECT_EQ(Display().Page(), DisplayPage::SpeakerQueue);
}

TEST_F(VoteMainWindowTest, WeightsOfOneAndAHalfAndTwoAreShownWithThreeDecimals) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  // The automatic export writes into this temporary folder. The file name is "<matter> -
  // Short_<serial>.rtf".
  settings->WriteStringSetting(QStringLiteral("ReportExportDir"), out.path());
  // All seats other than 1 and 2 get weight 0, which leaves two voters.
  SetWeights({{1, 1.5}, {2, 2.0}});
  OpenDashboard();
  EXPECT_EQ(Dash().NumberOfVotersShow()->text(), QStringLiteral("2"));
  Dash().ResultItems()[6]->setChecked(true);  // export the short report automatically
  Dash().MatterEdit()->setText(QStringLiteral("Weights"));
  StartVote();
  Press(101, "yes");
  Press(102, "no");
  WaitForVotesMade(2);
  EndVote();
  const DisplayVoteFigures& f = Session().Figures();
  // The total is 1.5 + 2.0 = 3.5, and every weight is written with three decimals.
  EXPECT_EQ(f.totalWeight, QStringLiteral("3.500"));
  EXPECT_EQ(f.yesWeight, QStringLiteral("1.500"));
  EXPECT_EQ(f.noWeight, QStringLiteral("2.000"));
  EXPECT_EQ(f.abstainWeight, QStringLiteral("0.000"));
  // 1.5 / 3.5 = 42.86 % and 2 / 3.5 = 57.14 %. Both are truncated, so the two percentages add up
  // to 99, not 100.
  EXPECT_EQ(f.yesPercent, 42);  // 42.86 truncated
  EXPECT_EQ(f.noPercent, 57);
  EXPECT_EQ(Results().size(), 2);
  // The report prints the weights as the dashboard showed them.
  QFile report(out.filePath(QStringLiteral("Weights - Short_1.rtf")));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString text = test::RtfText(report.readAll());
  // Caption 194 carries the yes weight and 195 the no weight, in the same three-decimal form as
  // the dashboard.
  EXPECT_TRUE(HasTally(text, 194, "1.500")) << text.toStdString();
  EXPECT_TRUE(HasTally(text, 195, "2.000")) << text.toStdString();
}

TEST_F(VoteMainWindowTest, NonVotingVotersCountAsAbsentOnlyWhenConfigured) {
  OpenDashboard();
  // Both settings run on one open dashboard. Clear at the end of the first pass prepares the units
  // for the second.
  for (const bool absent : {true, false}) {
    SCOPED_TRACE(absent);
    // The setting is read when the vote ends, so changing it before StartVote is enough.
    form->Program().NonVotingVotersAreAbsent = absent;
    StartVote();
    Press(101, "yes");
    WaitForVotesMade(1);
    EndVote();
    EXPECT_EQ(Dash().AbsentVotesShow()->text(),
              absent ? QStringLiteral("39") : QStringLiteral("0"));
    EXPECT_EQ(Session().Figures().absent, absent ? 39 : 0);
    EXPECT_EQ(Results().value(1), Str(51));
    // Seat 2 did not vote. With the setting on it stores the absent word Str(3360); with it off it
    // stores Str(50), the same as in the open-vote test.
    EXPECT_EQ(Results().value(2), absent ? Str(3360) : Str(50));
    // Clear asks for the unsaved result and prepares the units again.
    Dash().ClearVoteSystemButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  }
  // Neither result was printed or exported, so each Clear asked Str(198) once.
  EXPECT_EQ(prompts.messages.count(Str(198)), 2);
  // Both votes ended, so the serial number reached 2.
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 2);
}

TEST_F(VoteMainWindowTest, ASilentUnitIsSettledByHandAndTheVoteFinishes) {
  // Unit 140 is scripted never to answer, before the dashboard opens and prepares the units.
  simulator->PostScriptLine(QStringLiteral("silent 140"));
  OpenDashboard();
  // The silent unit is never prepared; the preparation goes on past it.
  StartVote();
  for (int unit = 101; unit <= 139; ++unit)
    Press(unit, "yes");
  // A reading that fails enables the bad-readings button. The count and the model's first cell
  // name seat 40.
  ASSERT_TRUE(WaitUntil([&] { return Dash().HandleBadReadingsButton()->isEnabled(); }));
  EXPECT_EQ(Dash().BadVoteReadingsShow()->text(), QStringLiteral("1"));
  THandleBadReadingsForm& bad = BadReadings();
  EXPECT_EQ(bad.Model()->HasEntries(), 1);
  EXPECT_EQ(bad.Model()->data(bad.Model()->index(0, 0), Qt::DisplayRole).toString(),
            QStringLiteral("40"));
  EXPECT_FALSE(bad.FinishVoteButton()->isEnabled());  // not before the final sweep
  // The 39 units that answer are counted. The silent one is not.
  WaitForVotesMade(39);

  Dash().VoteDoneButton()->click();
  // Done starts the final sweep. The summary's finalSweep flag turns non-zero once the controller
  // reports it.
  ASSERT_TRUE(WaitUntil([&] { return Session().Summary().finalSweep != 0; }));
  EXPECT_EQ(State(), VoteDashState::FinalSweep);
  bad.show();
  // Finish is offered only during the final sweep, which the earlier check before the sweep
  // showed.
  ASSERT_TRUE(bad.FinishVoteButton()->isEnabled());
  bad.YesButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return bad.YesButton()->isEnabled(); }));  // VoteResultChanged
  // A result settled by hand is shown in upper case, which marks it apart from the units' own
  // keys.
  EXPECT_EQ(bad.Model()->data(bad.Model()->index(0, 2), Qt::DisplayRole).toString(),
            Str(51).toUpper());
  EXPECT_EQ(State(), VoteDashState::FinalSweep);  // the bad reading still holds the sweep

  bad.FinishVoteButton()->click();
  EXPECT_TRUE(prompts.messages.contains(Str(16001)));
  EXPECT_FALSE(bad.isVisible());
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  EXPECT_EQ(Session().Summary().result, VotePolling::kComplete);
  EXPECT_FALSE(Dash().HandleBadReadingsButton()->isEnabled());
  // The hand-set yes brings the yes count to all 40 voters.
  EXPECT_EQ(Dash().YesVotesShow()->text(), QStringLiteral("40"));
  // Seat 40 was settled by hand and stores the upper-case word. Seat 39 pressed its key and keeps
  // the normal word, so the two remain distinguishable.
  EXPECT_EQ(Results().value(40), Str(51).toUpper());
  EXPECT_EQ(VoteListTexts().value(39), Str(51).toUpper());  // the controller emphasises too
  EXPECT_EQ(Results().value(39), Str(51));
}

TEST_F(VoteMainWindowTest, TryAgainOnTheFirstOfTwoBadReadingsLeavesTheSecond) {
  // Both units 139 and 140 stay silent, so two bad readings appear.
  simulator->PostScriptLine(QStringLiteral("silent 139"));
  simulator->PostScriptLine(QStringLiteral("silent 140"));
  OpenDashboard();
  StartVote();
  ASSERT_TRUE(WaitUntil([&] { return Dash().BadVoteReadingsShow()->text() == "2"; }));
  THandleBadReadingsForm& bad = BadReadings();
  BadReadingModel& model = *bad.Model();
  ASSERT_EQ(model.rowCount(), 2);
  // Row 0 is selected before Try Again, which then retries only that row's unit.
  bad.BadReadingShowStringGrid()->setCurrentIndex(model.index(0, 0));
  bad.TryAgainButtonClick();
  // The retried row leaves the model. The remaining row is seat 40, so the retried one was seat
  // 39.
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.HasEntries(), 1);
  EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("40"));
  // The retried unit is still silent: it is reported again.
  ASSERT_TRUE(WaitUntil([&] { return Session().BadReadingList().size() == 2; }));
  // The entry added again at the back is one less than the entry left at the front, which fits
  // seat 39 behind seat 40.
  EXPECT_EQ(Session().BadReadingList().back(), Session().BadReadingList().front() - 1);

  // Cancel asks the controller to call the vote off; its end clears the dashboard.
  Dash().CancelVoteButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  // The end of the vote empties the model's content but keeps one empty row. HasEntries then
  // reports 0, and the first cell holds no data.
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.HasEntries(), 0);
  EXPECT_TRUE(model.data(model.index(0, 0), Qt::DisplayRole).isNull());
}

TEST_F(VoteMainWindowTest, CancelAbortsAndTheNextVoteOpensVotingAgain) {
  // Connected before the dashboard opens, so every status text from preparation onward is
  // collected.
  QStringList statuses;
  QObject::connect(Dash().VoteInfoEdit(), &QLineEdit::textChanged,
                   [&](const QString& text) { statuses << text; });
  OpenDashboard();
  StartVote();
  Press(101, "yes");
  WaitForVotesMade(1);
  Dash().CancelVoteButton()->click();
  // Cancel moves to Cancelling at once and disables Cancel and Done until the controller confirms
  // that the vote is off.
  EXPECT_EQ(State(), VoteDashState::Cancelling);
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(22001));
  EXPECT_FALSE(Dash().CancelVoteButton()->isEnabled());
  EXPECT_FALSE(Dash().VoteDoneButton()->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  // Both statuses must have appeared at some point between the cancel and the return to Waiting.
  // Their order is not checked.
  EXPECT_TRUE(statuses.contains(Str(1905)));
  EXPECT_TRUE(statuses.contains(Str(1902)));
  EXPECT_EQ(Dash().NumberOfVotesMadeShow()->text(), QStringLiteral("0"));
  // Back in Waiting, the descriptions can be edited again.
  EXPECT_TRUE(Dash().YesVoteDescriptionEdit()->isEnabled());
  EXPECT_FALSE(Dash().CancelVoteButton()->isEnabled());
  EXPECT_EQ(Sent(QStringLiteral("31")), 0);  // cancelled with time left

  StartVote();  // sends 30 again
  EXPECT_EQ(Sent(QStringLiteral("30")), 2);
  Press(102, "no");
  WaitForVotesMade(1);
  EndVote();
  EXPECT_EQ(Dash().NoVotesShow()->text(), QStringLiteral("1"));
  EXPECT_EQ(Dash().YesVotesShow()->text(), QStringLiteral("0"));
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 1);  // the cancelled vote is not counted
  // Seat 1 voted only in the cancelled vote, so in the vote that counted it has either no stored
  // value yet or the not-voted word.
  EXPECT_TRUE(Results().value(1).isEmpty() || Results().value(1) == Str(50));
}

TEST_F(VoteMainWindowTest, ExitDuringAVoteAsksFirst) {
  OpenDashboard();
  StartVote();
  // The queued answer No is consumed by the question that the first Exit asks.
  prompts.answers.push_back(UserPrompts::kResultNo);
  Dash().ExitVoteButton()->click();
  // The first Exit asks Str(197), and the No keeps the vote running with the dashboard open.
  EXPECT_EQ(prompts.messages.count(Str(197)), 1);
  EXPECT_TRUE(Dash().isVisible());
  EXPECT_EQ(State(), VoteDashState::Voting);
  EXPECT_TRUE(Dash().ExitVoteButton()->isEnabled());

  // No answer is queued for this second question; the test expects it to act as Yes, as the
  // comment says.
  Dash().ExitVoteButton()->click();  // Yes: the vote is cancelled and the dashboard closes
  EXPECT_EQ(prompts.messages.count(Str(197)), 2);
  // A cancelled vote leaves no result, so the unsaved-result question Str(198) is never asked.
  EXPECT_FALSE(prompts.messages.contains(Str(198)));
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Commands().State().voteMode);
  // Every seat mark and result is removed even though the vote never finished.
  EXPECT_EQ(MarkedRecords(), 0);
}

TEST_F(VoteMainWindowTest, LeavingTheDashboardKeepsTheWaitingSpeakers) {
  // Three on the channels, two waiting in the speaker list.
  for (int unit = 101; unit <= 105; ++unit)
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  // A channel counts as busy when its Free button is enabled, which happens only while someone
  // holds the channel.
  const auto busyChannels = [&] {
    int busy = 0;
    for (int channel = 1; channel <= 3; ++channel)
      busy += form->FreeButton(channel)->isEnabled() ? 1 : 0;
    return busy;
  };
  // Five requests give three channels taken and two speakers waiting in the list.
  ASSERT_TRUE(WaitUntil(
      [&] { return form->ListModel(ListKind::Speaker)->Count() == 2 && busyChannels() == 3; }));
  // Preparing the units for a vote switches every microphone off; that is the vote's own step.
  OpenDashboard();
  // Frames are counted from here, so the checks below cover only what leaving the dashboard sends.
  // The microphone switch-off of the preparation is left out.
  const qsizetype sent = record.Frames().size();
  Dash().ExitVoteButton()->click();
  ASSERT_FALSE(Dash().isVisible());
  // Leaving resets nothing: the two who were waiting are not dropped but get the free channels.
  EXPECT_TRUE(WaitUntil([&] {
    // Both waiting speakers leave the list. The channel count is 2, not 3, because the preparation
    // switched the earlier three off.
    return form->ListModel(ListKind::Speaker)->Count() == 0 && busyChannels() == 2;
  })) << form->ListModel(ListKind::Speaker)->Count()
      << " waiting, " << busyChannels() << " speaking";
  const QStringList afterExit = record.Frames().mid(sent);
  EXPECT_FALSE(afterExit.contains(QStringLiteral("01 00 01"))) << "no microphone was switched off";
  EXPECT_FALSE(afterExit.contains(QStringLiteral("09"))) << "no request was cleared";
}

TEST_F(VoteMainWindowTest, TheFirstVoteIsNumberOneAndItsAutomaticExportIsNamedAfterTheMatter) {
  RecordingReports reports;
  // Every report call of the vote host goes to the recorder until the end of the test, where it is
  // detached again.
  form->VoteHost()->SetReports(&reports);
  // The export folder ends with a backslash, and the recorded path joins the file name straight
  // onto it.
  settings->WriteStringSetting(QStringLiteral("ReportExportDir"), QStringLiteral("C:\\"));
  OpenDashboard();
  Dash().ResultItems()[6]->setChecked(true);  // export the short report automatically
  Dash().MatterEdit()->setText(QStringLiteral("Budget: 2005/06"));
  // Typing the matter enables Apply.
  EXPECT_TRUE(Dash().VoteExecuteButton()->isEnabled());
  StartVote();
  // Starting the vote copies the matter to the conference dashboard.
  EXPECT_EQ(form->ConferenceDashboard()->MatterEdit()->text(), QStringLiteral("Budget: 2005/06"));
  // The result waits a second under its progress window before it is stored.
  form->Program().VoteResultDisplayDelayTime = 1;
  QString delayCaption;
  QTimer watch;
  // Polls every 20 ms and remembers the label of a visible delay window. The window is found by
  // object name among the dashboard's children.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (auto* p : Dash().findChildren<QProgressDialog*>(QStringLiteral("VoteResultDelayProgress")))
      if (p->isVisible())
        delayCaption = p->labelText();
  });
  watch.start(20);
  EndVote();
  watch.stop();
  EXPECT_EQ(delayCaption, Str(1912));
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 1);
  // The ':' and '/' of the matter become '_', so "Budget: 2005/06" gives "Budget_ 2005_06 -
  // Short_1.rtf". The two zeros mean a short, open report.
  EXPECT_EQ(reports.exports, QStringList{QStringLiteral("C:\\Budget_ 2005_06 - Short_1.rtf 0 0")});
  // Exported: leaving asks nothing.
  Dash().ExitVoteButton()->click();
  EXPECT_FALSE(prompts.messages.contains(Str(198)));
  // The recorder is a local variable, so it is detached before it goes out of scope.
  form->VoteHost()->SetReports(nullptr);
}

TEST_F(VoteMainWindowTest, TheReportsOfAFinishedVoteReadBackWithItsTallies) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  settings->WriteStringSetting(QStringLiteral("ReportExportDir"), out.path());
  OpenDashboard();
  EXPECT_TRUE(Dash().ExportVoteResultButton()->isEnabled());
  // Print is enabled exactly when the form sees a printer, so the check holds on machines with or
  // without one.
  EXPECT_EQ(Dash().PrintVoteResultButton()->isEnabled(), form->PrinterAvailable());
  // Item 4 has nothing to export before a vote.
  EXPECT_FALSE(Dash().ResultItems()[4]->isEnabled());  // nothing to export before the vote
  Dash().ResultItems()[6]->setChecked(true);           // export the short report automatically
  Dash().MatterEdit()->setText(QStringLiteral("Budget"));
  Dash().YesVoteDescriptionEdit()->setText(QStringLiteral("For the budget"));
  StartVote();
  for (const int unit : {101, 102, 103})
    Press(unit, "yes");
  Press(104, "no");
  Press(105, "abstain");  // weighs 2
  WaitForVotesMade(5);
  EndVote();

  // The serial number 1 of this first vote ends the automatic file's name.
  QFile automatic(out.filePath(QStringLiteral("Budget - Short_1.rtf")));
  ASSERT_TRUE(automatic.open(QIODevice::ReadOnly));
  const QString text = test::RtfText(automatic.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Budget"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("For the budget"))) << text.toStdString();
  // The tallies carry weights: three yes units of weight 1 give 3, and the abstaining unit 105
  // gives 2.
  EXPECT_TRUE(HasTally(text, 194, "3")) << text.toStdString();
  EXPECT_TRUE(HasTally(text, 195, "1")) << text.toStdString();
  EXPECT_TRUE(HasTally(text, 196, "2")) << text.toStdString();

  // The full report through the export item and its save dialog, as comma-separated text.
  ChosenFileDialogs dialogs;
  // The save dialog answers with this path, so the full report lands next to the automatic one.
  dialogs.saveAs = out.filePath(QStringLiteral("full.rtf"));
  PromptMessageSink sink(prompts);
  // A real report service and adapter replace the form's reports. The callback gives the vote
  // host's current vote for the closed flag passed in.
  ReportService service(dialogs, *settings, sink);
  VoteReportAdapter reports(service, form->DataModule(), &Dash(),
                            [&](bool closed) { return form->VoteHost()->CurrentVote(closed); });
  form->VoteHost()->SetReports(&reports);
  // Once the vote has ended, item 5 is enabled. Triggering it runs the save dialog once and writes
  // the full report.
  ASSERT_TRUE(Dash().ResultItems()[5]->isEnabled());
  Dash().ResultItems()[5]->trigger();
  EXPECT_EQ(dialogs.saveDialogs, 1);
  QFile full(dialogs.saveAs);
  ASSERT_TRUE(full.open(QIODevice::ReadOnly));
  const QString fullText = test::RtfText(full.readAll());
  EXPECT_TRUE(HasTally(fullText, 194, "3")) << fullText.toStdString();
  EXPECT_TRUE(HasTally(fullText, 196, "2")) << fullText.toStdString();
  // Detached before the adapter, service and dialogs, which are all local, are destroyed.
  form->VoteHost()->SetReports(nullptr);
}

TEST_F(VoteMainWindowTest, TheVoteTimeFieldTakesOnlyTimesTheControllerAccepts) {
  OpenDashboard();
  DurationEdit* time = Dash().VoteTimeEdit();
  struct Case {
    QTime time;
    // 0 marks an accepted time; any other value is the string id of the message that the refusal
    // must raise.
    int message;  // 0: accepted
  };
  for (const Case& c :
       {Case{QTime(5, 0), 171}, Case{QTime(0, 30, 1), 171}, Case{QTime(0, 1, 30), 0}}) {
    SCOPED_TRACE(c.time.toString().toStdString());
    prompts.messages.clear();
    time->setTime(c.time);
    EXPECT_EQ(Dash().VoteTimeEditExit(), c.message == 0);
    EXPECT_EQ(prompts.messages, c.message == 0 ? QStringList() : QStringList{Str(c.message)});
  }
  // The field shows the last time set, 1:30, which is also the accepted one.
  EXPECT_EQ(time->text(), QStringLiteral("00:01:30"));
  Dash().VoteExecuteButton()->click();
  // Execute applies 1:30 as 90 seconds.
  EXPECT_EQ(form->Link().controller().GetDelegateVoteTime(), 90);
  // The time left is shown in minutes and seconds, not in the field's hh:mm:ss form.
  EXPECT_EQ(Dash().VoteTimeLeftShow()->text(), QStringLiteral("1 Мин 30 Сек"));
  // Once applied, Apply is disabled until the time is edited again.
  EXPECT_FALSE(Dash().VoteExecuteButton()->isEnabled());
}

TEST_F(VoteMainWindowTest, TheVoteTimeIsEditedByFieldsAndAppliedWithOneClick) {
  OpenDashboard();
  DurationEdit* time = Dash().VoteTimeEdit();
  time->setFocus();
  // Digits replace the field's value; they never go in beside the text.
  time->setSelectedSection(QDateTimeEdit::MinuteSection);
  // Typing "45" into the minute section replaces the minutes and keeps the text at eight
  // characters (hh:mm:ss).
  QTest::keyClicks(time, QStringLiteral("45"));
  EXPECT_EQ(time->text().size(), 8) << time->text().toStdString();
  EXPECT_EQ(time->time().minute(), 45);
  // Ctrl+A and Delete act on the field as in any editor.
  time->setSelectedSection(QDateTimeEdit::SecondSection);
  // Ctrl+A must select the inner line edit's whole text, not just the selected section.
  QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
  auto* text = time->findChild<QLineEdit*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->selectedText(), time->text());
  time->setSelectedSection(QDateTimeEdit::MinuteSection);
  // Delete clears the minute section, and "02" then sets the minutes to 2.
  QTest::keyClick(time, Qt::Key_Delete);
  QTest::keyClicks(time, QStringLiteral("02"));
  EXPECT_EQ(time->time().minute(), 2);
  // Edited, Apply is offered at once: one click applies the time.
  ASSERT_TRUE(Dash().VoteExecuteButton()->isEnabled());
  QTest::mouseClick(Dash().VoteExecuteButton(), Qt::LeftButton);
  // Only the minutes were changed after the initial value, so the controller gets 2 × 60 plus the
  // unchanged seconds.
  EXPECT_EQ(form->Link().controller().GetDelegateVoteTime(), time->time().second() + 120);
  EXPECT_FALSE(Dash().VoteExecuteButton()->isEnabled());
}

TEST_F(VoteMainWindowTest, TheVoteCommandRefusesASeatingThatCannotVote) {
  DelegateDatabase& dm = form->DataModule();
  Table& seating = dm.SeatingTable();
  // The seating check is switched off so that the seating rows can be posted as not present.
  dm.SetCheckSeating(false);
  for (seating.First(); !seating.Eof(); seating.Next()) {
    seating.SetValue(QStringLiteral("Present"), dm.NoText());
    ASSERT_TRUE(seating.Post());
  }
  form->RebuildSeatInformation();
  // With nobody present, the vote command refuses and returns false.
  EXPECT_FALSE(form->VoteMenuClick());
  // A present voter without a unit is named before anything else.
  seating.First();
  seating.SetValue(QStringLiteral("Present"), dm.YesText());
  seating.SetValue(QStringLiteral("DelegateUnitID"), 0);
  ASSERT_TRUE(seating.Post());
  form->RebuildSeatInformation();
  EXPECT_FALSE(form->VoteMenuClick());
  // The prompts are collected across both refused clicks, in the order they were raised.
  EXPECT_EQ(prompts.messages, (QStringList{Str(166), Str(1903)}));
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Commands().State().voteMode);
}

TEST_F(VoteMainWindowTest, TheSeatingPageNeedsASeatingView) {
  OpenDashboard();
  // Page 2 is accepted. Page 4 is the seating page, which Str(1911) refuses because no seating
  // view has been stored for the display in this test.
  Dash().DuringItem(2)->click();
  Dash().DuringItem(4)->click();
  EXPECT_EQ(prompts.messages, QStringList{Str(1911)});
  // The refused choice leaves the earlier choice, page 2, selected.
  EXPECT_TRUE(Dash().DuringItem(2)->isChecked());
  Dash().AfterItem(4)->click();
  EXPECT_EQ(prompts.messages.count(Str(1911)), 2);
  // A refused after-vote page falls back to item 0, while the during-vote page keeps 2.
  EXPECT_TRUE(Dash().AfterItem(0)->isChecked());
  EXPECT_EQ(Session().DuringPage(), 2);
  EXPECT_EQ(Session().AfterPage(), 0);
}

TEST_F(VoteMainWindowTest, TheHallViewFollowsTheVoteOnTheDisplaysSeatingPage) {
  // The demo profile stores the hall; the display configuration selects it.
  int hall = 0;
  // The demo hall is found by its view name. A ViewID of 0 means that no view matched.
  for (const SeatingViewEntry& view : form->Views().views) {
    if (view.ViewName == Str(20700))
      hall = view.ViewID;
  }
  ASSERT_NE(hall, 0);
  form->Display().StoreSelectedViewID(hall);
  const VrsSeatingPage& page = form->Display().SeatingView().Page();
  // The seating page opens only with the dashboard and closes again when it is left.
  EXPECT_FALSE(page.IsOpen());

  OpenDashboard();
  ASSERT_TRUE(page.IsOpen());
  Dash().DuringItem(4)->click();
  EXPECT_TRUE(prompts.messages.isEmpty());
  EXPECT_EQ(Session().DuringPage(), 4);
  // The voters in list order are the seats 1 ... 40 with units 101 ... 140.
  ASSERT_NE(page.SeatAt(39), nullptr);
  for (int position : {0, 1, 2, 3})
    EXPECT_FALSE(page.SeatAt(position)->Object(kVrsPresent).on);

  StartVote();
  Press(101, "yes");
  Press(102, "no");
  Press(103, "abstain");
  WaitForVotesMade(3);
  // Unit 103's abstain was the last key sent, so the test waits for it before checking the other
  // seats.
  ASSERT_TRUE(WaitUntil([&] { return page.SeatAt(2)->Object(kVrsAbstain).on; }));
  EXPECT_TRUE(page.SeatAt(0)->Object(kVrsYes).on);
  EXPECT_FALSE(page.SeatAt(0)->Object(kVrsNo).on);
  EXPECT_TRUE(page.SeatAt(1)->Object(kVrsNo).on);
  EXPECT_TRUE(page.SeatAt(0)->Object(kVrsPresent).on);
  // A present voter who has not voted is lit as present, with no vote.
  EXPECT_TRUE(page.SeatAt(3)->Object(kVrsPresent).on);
  EXPECT_FALSE(page.SeatAt(3)->Object(kVrsYes).on);

  // A changed key moves the seat's look.
  Press(101, "no");
  // The changed key lights no and puts out yes on the same seat.
  ASSERT_TRUE(WaitUntil([&] { return page.SeatAt(0)->Object(kVrsNo).on; }));
  EXPECT_FALSE(page.SeatAt(0)->Object(kVrsYes).on);
  EndVote();

  // Clearing for the next vote puts every seat out.
  Dash().ClearVoteSystemButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  // Clear puts out the vote and present marks of every seat until the next vote lights them again.
  EXPECT_FALSE(page.SeatAt(1)->Object(kVrsNo).on);
  EXPECT_FALSE(page.SeatAt(0)->Object(kVrsPresent).on);

  Dash().ExitVoteButton()->click();
  EXPECT_FALSE(Dash().isVisible());
  // Leaving the dashboard closes the seating page.
  EXPECT_FALSE(page.IsOpen());
}

TEST_F(VoteMainWindowTest, AClosedVoteLightsNoChoiceOnTheSeatingPage) {
  // The demo hall is stored for the display when its name matches. Unlike the previous test, this
  // does not check that it was found.
  for (const SeatingViewEntry& view : form->Views().views) {
    if (view.ViewName == Str(20700))
      form->Display().StoreSelectedViewID(view.ViewID);
  }
  const VrsSeatingPage& page = form->Display().SeatingView().Page();
  OpenDashboard();
  ASSERT_TRUE(page.IsOpen());
  Dash().DuringItem(4)->click();
  Dash().VoteTypeItem(1)->click();
  StartVote();
  Press(101, "yes");
  Press(102, "no");
  Press(103, "abstain");
  WaitForVotesMade(3);
  // Present still lights during a closed vote, so waiting for it shows that the page has taken the
  // keys.
  ASSERT_TRUE(WaitUntil([&] { return page.SeatAt(0)->Object(kVrsPresent).on; }));
  for (int position = 0; position < 40; ++position) {
    // During a closed vote, no seat may light or blink yes, no or abstain.
    for (int object : {kVrsYes, kVrsNo, kVrsAbstain}) {
      EXPECT_FALSE(page.SeatAt(position)->Object(object).on) << position << " " << object;
      EXPECT_FALSE(page.SeatAt(position)->Object(object).blink) << position << " " << object;
    }
  }
  EndVote();
  EXPECT_FALSE(page.SeatAt(0)->Object(kVrsYes).on);
  EXPECT_FALSE(page.SeatAt(1)->Object(kVrsNo).on);
}

// The result of a vote is decided once its final sweep has ended: the operator's Cancel, Exit,
// Clear, the close box and Escape in the result's delay leave it as the units gave it.
TEST_F(VoteMainWindowTest, EveryWayOutDuringTheResultDelayLeavesTheStoredResultAsTheUnitsGaveIt) {
  OpenDashboard();
  StartVote();
  Press(101, "yes");
  Press(102, "no");
  Press(103, "abstain");
  WaitForVotesMade(3);
  // A one-second delay keeps the delay window up long enough for the watch to act within it.
  form->Program().VoteResultDisplayDelayTime = 1;
  bool tried = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (auto* p :
         Dash().findChildren<QProgressDialog*>(QStringLiteral("VoteResultDelayProgress"))) {
      // `tried` runs the checks only once, on the first tick that sees the delay window.
      if (!p->isVisible() || tried)
        continue;
      tried = true;
      EXPECT_EQ(State(), VoteDashState::Delay);
      // All four buttons are disabled while the delay window is up.
      for (QPushButton* b : {Dash().CancelVoteButton(), Dash().ExitVoteButton(),
                             Dash().ClearVoteSystemButton(), Dash().StartVoteButton()})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
      // The handlers themselves refuse too, whatever reaches them.
      Dash().CancelVoteButtonClick();
      Dash().ExitVoteButtonClick();
      Dash().ClearVoteSystemButtonClick();
      Dash().close();
      QTest::keyClick(&Dash(), Qt::Key_Escape);
    }
  });
  watch.start(20);
  // Done starts the delay from which the watch runs. The wait returns only once the result is
  // stored.
  Dash().VoteDoneButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  watch.stop();
  EXPECT_TRUE(tried);
  // None of the attempts in the delay took effect: the dashboard stays open in vote mode, with the
  // result as the units gave it.
  EXPECT_TRUE(Dash().isVisible());
  EXPECT_TRUE(form->Commands().State().voteMode);
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(1907));
  EXPECT_EQ(Dash().YesVotesShow()->text(), QStringLiteral("1"));
  EXPECT_EQ(Dash().NoVotesShow()->text(), QStringLiteral("1"));
  EXPECT_EQ(Dash().AbstainVotesShow()->text(), QStringLiteral("1"));
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 1);
  const QMap<int, QString> results = Results();
  EXPECT_EQ(results.value(1), Str(51));
  EXPECT_EQ(results.value(2), Str(53));
  EXPECT_EQ(results.value(3), Str(52));
  // Seat 4 did not press a key and stores the not-voted word.
  EXPECT_EQ(results.value(4), Str(50));
  // Neither the running-vote question nor the unsaved-result question was asked during the delay.
  EXPECT_FALSE(prompts.messages.contains(Str(197)));
  EXPECT_FALSE(prompts.messages.contains(Str(198)));
}

// Cancel pressed after the controller ended the final sweep, before its event is handled.
TEST_F(VoteMainWindowTest, ACancelLandingAfterTheControllerFinishedKeepsTheResultAndSaysSo) {
  OpenDashboard();
  StartVote();
  Press(101, "yes");
  Press(102, "no");
  WaitForVotesMade(2);
  // Done hands the final sweep to the controller. The dashboard learns of its end only through a
  // queued event.
  Dash().VoteDoneButton()->click();
  // No event is handled meanwhile: VoteFinished waits in the queue.
  VotePolling& votes = form->Hooks().Votes();
  VoteSummary counts;
  const auto finished = [&] {
    // Finished means that the controller is idle and reports its counts with a complete result.
    return votes.GetVoteState() == VotePolling::kIdle && votes.GetVoteCounts(counts) &&
           counts.result == VotePolling::kComplete;
  };
  // The test thread sleeps up to 1000 × 10 ms without running Qt's event loop. The controller
  // finishes, but its event stays unhandled.
  for (int i = 0; i < 1000 && !finished(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(finished());
  // The dashboard has not seen the end, so it is still in FinalSweep when Cancel arrives.
  ASSERT_EQ(State(), VoteDashState::FinalSweep);
  Dash().CancelVoteButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  // The late Cancel keeps the controller's result and tells the operator so with Str(22000).
  EXPECT_TRUE(prompts.messages.contains(Str(22000)));
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(1907));
  EXPECT_EQ(Dash().YesVotesShow()->text(), QStringLiteral("1"));
  EXPECT_EQ(form->VoteHost()->VoteSerialNumber(), 1);
  EXPECT_EQ(Results().value(1), Str(51));
  EXPECT_EQ(Results().value(2), Str(53));
  // Seat 3 pressed nothing and stores the not-voted word.
  EXPECT_EQ(Results().value(3), Str(50));
}

// One action at a time: the close box and Escape while Clear's question is open wait their turn;
// the close box otherwise leaves as Exit does, with its question.
TEST_F(VoteMainWindowTest, TheCloseBoxWaitsForTheActionUnderWayAndOtherwiseAsksAsExitDoes) {
  OpenDashboard();
  StartVote();
  Press(101, "yes");
  WaitForVotesMade(1);
  EndVote();
  int closes = 0;
  // The hook runs on the first unsaved-result question only: `closes++ > 0` turns away every later
  // call. Inside it, the close box, Escape and Exit are tried while Clear's question is still
  // open.
  prompts.onMessage = [&](const QString& text) {
    if (text != Str(198) || closes++ > 0)
      return;
    Dash().close();
    QTest::keyClick(&Dash(), Qt::Key_Escape);
    Dash().ExitVoteButtonClick();
  };
  Dash().ClearVoteSystemButton()->click();
  // The hook is removed so that later questions are answered normally.
  prompts.onMessage = nullptr;
  // The question was asked once and the dashboard stayed open, so none of the three tries inside
  // it acted.
  EXPECT_EQ(prompts.messages.count(Str(198)), 1);
  EXPECT_TRUE(Dash().isVisible());
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Waiting; }));
  // The preparation after Clear has ended, so its progress window is hidden.
  auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("VotePrepareProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible());

  StartVote();
  // The queued No answers the question the close box raises.
  prompts.answers.push_back(UserPrompts::kResultNo);
  Dash().close();
  EXPECT_EQ(prompts.messages.count(Str(197)), 1);
  EXPECT_TRUE(Dash().isVisible());
  EXPECT_EQ(State(), VoteDashState::Voting);
  // With no answer queued, the question Escape raises is taken as Yes.
  QTest::keyClick(&Dash(), Qt::Key_Escape);  // Yes: the vote is called off and the window closes
  EXPECT_EQ(prompts.messages.count(Str(197)), 2);
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Commands().State().voteMode);
  // Leaving vote mode also hides the preparation window.
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(MarkedRecords(), 0);
}

// The central unit falls silent while the units are prepared. The console must not wait for it:
// it comes back only long after every click below has been answered.
TEST_F(VoteMainWindowTest, ACentralUnitGoneSilentWhilePreparingLeavesEveryButtonAnswering) {
  OpenDashboard();
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::atomic<bool> cameBack{false};
  // The helper thread brings the simulator back after 60 s, or earlier once the test says it has
  // finished. cameBack is true only if the 60 s ran out first.
  std::thread comeBack([&] {
    std::unique_lock lock(mutex);
    done.wait_for(lock, std::chrono::seconds(60), [&] { return finished; });
    cameBack.store(!finished);
    simulator->PostScriptLine(QStringLiteral("fault silent off"));
  });
  // The guard runs on every way out of the test, including a failed ASSERT. It signals the thread
  // and joins it, so the thread never outlives the locals it uses.
  const auto bringBack = qScopeGuard([&] {
    {
      const std::lock_guard lock(mutex);
      finished = true;
    }
    done.notify_all();
    comeBack.join();
  });
  QStringList answered;
  // Times each click. The EXPECT fails if the simulator had already come back, which would mean
  // that the click waited for the central unit.
  const auto click = [&](QPushButton* button) {
    QElapsedTimer clock;
    clock.start();
    button->click();
    answered << QStringLiteral("%1 %2 ms").arg(button->objectName()).arg(clock.elapsed());
    EXPECT_FALSE(cameBack.load()) << button->objectName().toStdString();
  };
  // The fault is switched on only once the helper thread is waiting, so it is always switched off
  // again.
  simulator->PostScriptLine(QStringLiteral("fault silent on"));

  // The preparation gives up and says so; Start is offered again.
  ASSERT_TRUE(
      WaitUntil([&] { return State() == VoteDashState::Failed; }, std::chrono::seconds(40)));
  EXPECT_EQ(Dash().VoteInfoEdit()->text(), Str(22002));
  auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("VotePrepareProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(Dash().StartVoteButton()->isEnabled());
  // A picture of the failed state is saved only when the snapshot folder is set.
  const QString folder = qEnvironmentVariable("MURMEX_SNAPSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(Dash().grab().save(folder + QStringLiteral("/vote-dash-prepare-failed.png")));
  }

  // A vote against the silent unit is called off; the dashboard prepares again.
  click(Dash().StartVoteButton());
  EXPECT_EQ(State(), VoteDashState::Voting);
  click(Dash().CancelVoteButton());
  // Cancel leads back to a new preparation within 20 s, with the progress window shown.
  ASSERT_TRUE(
      WaitUntil([&] { return State() == VoteDashState::Preparing; }, std::chrono::seconds(20)));
  EXPECT_TRUE(progress->isVisible());
  // Exit during that preparation leaves vote mode with Str(22004), hides the window and removes
  // every mark.
  click(Dash().ExitVoteButton());
  EXPECT_FALSE(Dash().isVisible());
  EXPECT_FALSE(form->Commands().State().voteMode);
  EXPECT_FALSE(progress->isVisible());
  EXPECT_TRUE(prompts.messages.contains(Str(22004)));
  EXPECT_EQ(MarkedRecords(), 0);
  // Prints each button's response time to stdout for the test log.
  std::cout << answered.join(QStringLiteral(", ")).toStdString() << "\n";
}

// Finish belongs to the final sweep: an open bad-readings window offers it once the sweep starts,
// and a finish the controller cannot take keeps the window open and says so.
TEST_F(VoteMainWindowTest, FinishWithBadReadingsComesWithTheSweepAndIsRefusedOpenly) {
  // Unit 140 stays silent, so a bad reading remains when the sweep starts.
  simulator->PostScriptLine(QStringLiteral("silent 140"));
  OpenDashboard();
  StartVote();
  Press(101, "yes");
  ASSERT_TRUE(WaitUntil([&] { return Dash().HandleBadReadingsButton()->isEnabled(); }));
  THandleBadReadingsForm& bad = BadReadings();
  bad.show();
  // The window is shown before the sweep, with Finish disabled until the sweep starts.
  EXPECT_FALSE(bad.FinishVoteButton()->isEnabled());
  Dash().VoteDoneButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return bad.FinishVoteButton()->isEnabled(); }));

  // While the controller is held it cannot take the finish. The window stays open, Finish stays
  // enabled, and Str(22005) says why.
  form->Link().controller().Pause();
  bad.FinishVoteButton()->click();
  EXPECT_TRUE(prompts.messages.contains(Str(22005)));
  EXPECT_TRUE(bad.isVisible());
  EXPECT_TRUE(bad.FinishVoteButton()->isEnabled());
  form->Link().controller().Resume();

  // After Resume, the same button finishes the vote and closes the window.
  bad.FinishVoteButton()->click();
  EXPECT_FALSE(bad.isVisible());
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  EXPECT_EQ(Results().value(1), Str(51));
  // Seat 40 was never settled, so it stores the not-voted word.
  EXPECT_EQ(Results().value(40), Str(50));
}

// Ten voters of 1.5 split 3 / 3 / 4: the total is whole, its parts are not.
TEST_F(VoteMainWindowTest, PartialWeightsShowDecimalsOnTheDashboardTheDisplayAndTheReport) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  settings->WriteStringSetting(QStringLiteral("ReportExportDir"), out.path());
  QMap<int, double> weights;
  // Seats 1..10 weigh 1.5. SetWeights gives every other seat 0, which leaves ten voters.
  for (int seat = 1; seat <= 10; ++seat)
    weights.insert(seat, 1.5);
  SetWeights(weights);
  OpenDashboard();
  Dash().ResultItems()[6]->setChecked(true);  // export the short report automatically
  Dash().MatterEdit()->setText(QStringLiteral("Parts"));
  StartVote();
  for (int unit = 101; unit <= 110; ++unit)
    Press(unit, unit <= 103 ? "yes" : unit <= 106 ? "no" : "abstain");
  WaitForVotesMade(10);
  EndVote();
  const DisplayVoteFigures& f = Session().Figures();
  EXPECT_EQ(f.yesWeight, QStringLiteral("4.500"));
  EXPECT_EQ(f.noWeight, QStringLiteral("4.500"));
  EXPECT_EQ(f.abstainWeight, QStringLiteral("6.000"));
  EXPECT_EQ(f.totalWeight, QStringLiteral("15.000"));
  // The display formats with the system locale's decimal point, while the session's figures and
  // the report always use '.'.
  const QString point = QLocale::system().decimalPoint();
  EXPECT_EQ(Display().YesWeight(), QStringLiteral("4") + point + QStringLiteral("500"));
  EXPECT_EQ(Display().AbstainWeight(), QStringLiteral("6") + point + QStringLiteral("000"));
  EXPECT_EQ(Display().TotalWeight(), QStringLiteral("15") + point + QStringLiteral("000"));
  QFile report(out.filePath(QStringLiteral("Parts - Short_1.rtf")));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const QString text = test::RtfText(report.readAll());
  // Captions 194, 195 and 196 carry the yes, no and abstain weights with their three decimals.
  EXPECT_TRUE(HasTally(text, 194, "4.500")) << text.toStdString();
  EXPECT_TRUE(HasTally(text, 195, "4.500")) << text.toStdString();
  EXPECT_TRUE(HasTally(text, 196, "6.000")) << text.toStdString();
}

TEST_F(VoteMainWindowTest, TheRuleDecidesOnTheDashboardTheDisplayAndInTheReport) {
  QTemporaryDir out;
  ASSERT_TRUE(out.isValid());
  settings->WriteStringSetting(QStringLiteral("ReportExportDir"), out.path());
  QMap<int, double> ones;
  for (int seat = 1; seat <= 40; ++seat)
    ones.insert(seat, 1.0);
  // Every one of the 40 seats gets weight 1, replacing the demo weights that sum to 43, so counts
  // and weights agree.
  SetWeights(ones);
  form->Program().MajorityRule = QStringLiteral("present>1/2;abstain=against;weighted");
  form->Program().QuorumRule = QStringLiteral("present>1/2");
  // Both reason texts join two strings with a space. They are passed as the first argument of the
  // reason format Str(22542).
  const QString ofPresent = Str(22530) + u' ' + Str(22539);
  const QString twoThirdsOfAll = Str(22533) + u' ' + Str(22540);
  struct Case {
    const char* what;
    int absentVoters;  // added to the register before the dashboard opens
    const char* rule;  // typed on the dashboard before Start; empty: the default
    int yes;
    bool carried;
    QString reason;
    QString quorum;
  };
  // Str(22542)'s arguments are the rule text, the number needed and the yes count. For example,
  // more than half of 40 present needs 21, and two thirds of all 60 needs 40.
  const Case cases[] = {
      {"of present, more than half: 21 yes", 0, "", 21, true,
       Str(22542).arg(ofPresent, QStringLiteral("21"), QStringLiteral("21")),
       Str(22510).arg(40).arg(40)},
      {"of present, more than half: 20 yes", 0, "", 20, false,
       // 20 for and 20 against: the rule names the tie.
       Str(22542).arg(ofPresent, QStringLiteral("21"), QStringLiteral("20")) +
           QStringLiteral("; ") + Str(22543),
       Str(22510).arg(40).arg(40)},
      {"of all members, two thirds, 60 in the register", 20, "all>=2/3", 21, false,
       Str(22542).arg(twoThirdsOfAll, QStringLiteral("40"), QStringLiteral("21")),
       Str(22510).arg(40).arg(60)},
  };
  // The serial number carries on across the dashboard openings of the loop, so the three reports
  // end in _1, _2 and _3.
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The absent voters are added only once, in the third case. The helper also rebuilds the seat
    // information when the count is 0.
    AddAbsentVoters(c.absentVoters);
    OpenDashboard();
    Dash().ResultItems()[6]->setChecked(true);  // export the short report automatically
    Dash().MatterEdit()->setText(QStringLiteral("Устав"));
    EXPECT_EQ(Decision().QuorumShow()->text(), c.quorum);
    // An empty rule keeps the program's MajorityRule.
    if (*c.rule != 0) {
      Decision().RuleEdit()->setText(QString::fromLatin1(c.rule));
      Decision().ApplyRule();
      EXPECT_TRUE(Decision().RuleFault()->text().isEmpty());
      // The typed rule is completed with the rest of the program rule,
      // ";abstain=against;weighted".
      EXPECT_EQ(Decision().RuleEdit()->text(),
                QString::fromLatin1(c.rule) + QStringLiteral(";abstain=against;weighted"));
    }
    // Every one of the 40 present voters keys yes or no, so no abstentions affect the count.
    VoteYes(c.yes);
    const QString verdict = Str(c.carried ? 22500 : 22501);
    // The full line is the verdict, a spaced dash, and then the reason.
    const QString line = verdict + QStringLiteral(" — ") + c.reason;
    // The dashboard.
    EXPECT_EQ(Decision().DecisionShow()->text(), line);
    EXPECT_EQ(Session().View().carried, c.carried);
    // The hall display: its state and the line of its result page.
    EXPECT_EQ(Display().DecisionVerdict(), verdict);
    EXPECT_EQ(Display().DecisionReason(), c.reason);
    // The display's decision label carries the whole line as its accessible name.
    EXPECT_EQ(form->Display().Form().Label("VoteDecisionLabel")->accessibleName(), line);
    // The report exported when the vote ended.
    QFile report(out.filePath(QStringLiteral("Устав - Short_%1.rtf").arg(++serial)));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = test::RtfText(report.readAll());
    // The report holds the line under caption Str(22502), separated by a tab.
    EXPECT_TRUE(text.split(QLatin1Char('\n')).contains(Str(22502) + QLatin1Char('\t') + line))
        << text.toStdString();
    // Clearing takes the decision away everywhere; leaving closes the dashboard.
    Dash().ClearVoteSystemButton()->click();
    EXPECT_TRUE(Decision().DecisionShow()->text().isEmpty());
    EXPECT_FALSE(Display().HasDecision());
    // Exit closes the dashboard, so the next case opens it afresh with its own added voters.
    Dash().ExitVoteButton()->click();
    ASSERT_FALSE(Dash().isVisible());
  }
}

TEST_F(VoteMainWindowTest, StartWithoutQuorumAsksAndTheDecisionSaysSo) {
  form->Program().QuorumRule = QStringLiteral("present>=3/4");
  // Forty of 60 are present, and 3/4 of 60 needs 45, so the quorum text Str(22511) reports a
  // missing quorum.
  AddAbsentVoters(20);  // 40 of 60 present: three quarters would be 45
  OpenDashboard();
  EXPECT_EQ(Decision().QuorumShow()->text(), Str(22511).arg(40).arg(60));
  // The queued No refuses the question Start asks, so the dashboard stays in Waiting.
  prompts.answers.push_back(UserPrompts::kResultNo);
  Dash().StartVoteButton()->click();
  EXPECT_EQ(prompts.messages, QStringList{Str(22503)});
  EXPECT_EQ(State(), VoteDashState::Waiting);
  // A rule that is not one is refused with its fault; the rule before it stays.
  Decision().RuleEdit()->setText(QStringLiteral("present>2/5"));
  Decision().ApplyRule();
  // The fault text names the refused part, and the edit goes back to the rule in force, the
  // default cast rule here.
  EXPECT_TRUE(Decision().RuleFault()->text().contains(QStringLiteral("2/5")));
  EXPECT_EQ(Decision().RuleEdit()->text(), QStringLiteral("cast>1/2;abstain=against;weighted"));

  // This time no answer is queued, and the second quorum question lets the vote go ahead.
  VoteYes(30);  // the operator goes ahead this time
  EXPECT_EQ(prompts.messages.count(Str(22503)), 2);
  // Thirty yes out of 40 cast carries under the cast rule, and the line ends with Str(22545).
  EXPECT_TRUE(Decision().DecisionShow()->text().startsWith(Str(22500)));
  EXPECT_TRUE(Decision().DecisionShow()->text().endsWith(Str(22545)))
      << Decision().DecisionShow()->text().toStdString();
  // Once the vote has started the rule is fixed.
  EXPECT_FALSE(Decision().RuleEdit()->isEnabled());
}

TEST_F(VoteMainWindowTest, BackBesideNextReturnsToThePreviousMatter) {
  // The agenda is put on its first row before the dashboard reads the matter order.
  form->DataModule().AgendaTable().First();
  OpenDashboard();
  QPushButton* back = Dash().PriorMatterButton();
  QPushButton* next = Dash().NextMatterButton();
  EXPECT_EQ(back->text(), Str(22203));
  EXPECT_EQ(back->toolTip(), Str(22204));
  EXPECT_EQ(Dash().MatterOrderEdit()->text(), QStringLiteral("1"));
  // Back is disabled on the first matter and enabled after Next has moved on.
  EXPECT_FALSE(back->isEnabled());
  next->click();
  next->click();
  // Two Next clicks go from order 1 to 3, and each Back goes down by one.
  EXPECT_EQ(Dash().MatterOrderEdit()->text(), QStringLiteral("3"));
  ASSERT_TRUE(back->isEnabled());
  back->click();
  EXPECT_EQ(Dash().MatterOrderEdit()->text(), QStringLiteral("2"));
  back->click();
  EXPECT_EQ(Dash().MatterOrderEdit()->text(), QStringLiteral("1"));
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(next->isEnabled());
}

// Pictures for the documentation, saved only when MURMEX_SNAPSHOT_DIR names a folder.
TEST_F(VoteMainWindowTest, Snapshots) {
  // Without the folder, the test is skipped, not failed.
  const QString folder = qEnvironmentVariable("MURMEX_SNAPSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "MURMEX_SNAPSHOT_DIR not set";
  // Unit 140 stays silent, so the bad-readings picture has a row to show.
  simulator->PostScriptLine(QStringLiteral("silent 140"));
  OpenDashboard();
  Dash().YesVoteDescriptionEdit()->setText(QStringLiteral("Принять бюджет"));
  Dash().NoVoteDescriptionEdit()->setText(QStringLiteral("Отклонить бюджет"));
  StartVote();
  for (int unit = 101; unit <= 125; ++unit)
    Press(unit, unit % 4 == 0 ? "no" : unit % 7 == 0 ? "abstain" : "yes");
  WaitForVotesMade(25);
  ASSERT_TRUE(WaitUntil([&] { return Dash().HandleBadReadingsButton()->isEnabled(); }));
  EXPECT_TRUE(Dash().grab().save(folder + QStringLiteral("/vote-dash-voting.png")));

  // The sweep must start before Finish can settle the silent unit.
  Dash().VoteDoneButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return Session().Summary().finalSweep != 0; }));
  THandleBadReadingsForm& bad = BadReadings();
  bad.show();
  bad.YesButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return bad.YesButton()->isEnabled(); }));
  EXPECT_TRUE(bad.grab().save(folder + QStringLiteral("/vote-bad-readings.png")));
  bad.FinishVoteButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return State() == VoteDashState::Finished; }));
  EXPECT_TRUE(Dash().grab().save(folder + QStringLiteral("/vote-dash-result.png")));
  // The hall's result pages with the decision line.
  TDisplayForm& display = form->Display().Form();
  // A fixed window size keeps the display pictures the same from run to run.
  display.resize(1100, 718);
  for (const auto& [page, file] :
       {std::pair{1, "display-vote-decision.png"}, std::pair{3, "display-summary-decision.png"}}) {
    // Pages 1 and 3 are the two result pages that carry the decision line.
    Display().SelectVoteResultPage(page);
    // The panels are laid out again after each page change, before the picture is taken.
    display.ResizeAllPanels();
    EXPECT_TRUE(display.grab().save(folder + u'/' + QLatin1String(file)));
  }
}

}  // namespace
}  // namespace murmex
