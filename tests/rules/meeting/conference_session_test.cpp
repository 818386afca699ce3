/*
 * Drives a ConferenceSession through its life on a test database and a fake dashboard host.
 * Creation resets the meeting; Start logs arrivals and withdraws the set-up commands; seat changes
 * while running log a departure and an arrival; Stop logs departures and filters the delegate
 * register to the attendees; Close either asks a question or resets everything for the next
 * meeting. Seat changes take their time from the fixture's now_ through the clock lambda, while
 * Start and Stop take theirs as arguments. After each step the tests check the host's flags and
 * the Controls the dashboard would enable, and further tests check the agenda helpers, the fee
 * cache and the report figures on the same data.
 */
#include "rules/meeting/conference_session.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "fake_dash_host.h"
#include "rules/meeting/agenda_rules.h"
#include "rules/meeting/conference_figures.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::FakeDashHost;

// Four delegates and three seats: Vera's seat is added with the last flag false and the start
// writes nothing for it, and Gleb has no seat until a test hands him one. The agenda holds "1"
// Budget and "2" Elections.
class ConferenceSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    data_.Start();
    anna_ = data_.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    boris_ = data_.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    vera_ = data_.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    gleb_ = data_.AddDelegate(QStringLiteral("Gleb"), QStringLiteral("Belov"));
    seatAnna_ = data_.AddSeat(1, 101, anna_, true);
    seatBoris_ = data_.AddSeat(2, 102, boris_, true);
    data_.AddSeat(3, 103, vera_, false);
    AddMatter(QStringLiteral("1"), QStringLiteral("Budget"));
    AddMatter(QStringLiteral("2"), QStringLiteral("Elections"));
    // The clock lambda captures this, so setting now_ later sets the time of the next logged seat
    // change.
    session_ =
        std::make_unique<ConferenceSession>(dm(), data_.Sink(), host_, [this] { return now_; });
  }

  DelegateDatabase& dm() { return data_.Dm(); }

  // Adds a matter through the data fixture, the same path the set-up uses.
  void AddMatter(const QString& order, const QString& matter) { data_.AddMatter(order, matter); }

  // The seating editor's "choose another delegate" on a seat: its note, then the post.
  void ChangeSeatDelegate(int seatNumberID, int oldDelegate, int newDelegate) {
    // Each step is asserted, so a missing seat or a refused post stops the test here instead of at
    // a later comparison.
    Table& seating = dm().SeatingTable();
    ASSERT_TRUE(seating.GotoKey(seatNumberID));
    // The note of old and new delegate is set before the post; once a conference runs, the post of
    // such a change writes a departure and an arrival, as the seat-change test shows.
    dm().SeatMemory().delegateChanged = {true, oldDelegate, newDelegate};
    seating.SetValue(QStringLiteral("DelegateID"), newDelegate);
    ASSERT_TRUE(seating.Post());
  }

  // Renders each log row as "delegate seat type time" so whole logs compare as string lists.
  QStringList LogLines() {
    QStringList lines;
    for (const DelegateLogRow& row : ReadDelegateLog(dm()))
      lines << QStringLiteral("%1 %2 %3 %4")
                   .arg(row.delegateId)
                   .arg(row.seatNumber)
                   .arg(row.eventType, row.eventTime);
    return lines;
  }

  // Walks the delegate table under its current index and filter, so the list is what the register
  // grid would show.
  QStringList RegisterNames() {
    QStringList names;
    Table& delegates = dm().DelegateTable();
    for (delegates.First(); !delegates.Eof(); delegates.Next())
      names << delegates.Value(QStringLiteral("LastName")).toString();
    return names;
  }

  test::DataFixture data_;
  FakeDashHost host_;
  QTime now_ = QTime(9, 0, 0);
  std::unique_ptr<ConferenceSession> session_;
  int anna_ = 0, boris_ = 0, vera_ = 0, gleb_ = 0;
  int seatAnna_ = 0, seatBoris_ = 0;
};

TEST_F(ConferenceSessionTest, CreationResetsWithoutTouchingTheRollCall) {
  // rollCall is set false before creation and is still false after it: creation leaves it alone
  // while it clears the log, the vote serial number and the display page.
  host_.rollCall = false;
  ASSERT_TRUE(dm().LogArrival(anna_, 1, QStringLiteral("08:00:00")));
  host_.voteSerialNumber = 4;
  ConferenceSession fresh(dm(), data_.Sink(), host_, [this] { return now_; });
  EXPECT_FALSE(host_.rollCall);
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_EQ(host_.voteSerialNumber, 0);
  EXPECT_EQ(host_.state, ConferenceState::NotStarted);
  // A fresh session shows the welcome page and offers only Start and the agenda editor.
  EXPECT_EQ(host_.displayPage, "welcome");
  const ConferenceDashControls& c = fresh.Controls();
  EXPECT_TRUE(c.start && c.editAgenda);
  EXPECT_FALSE(c.stop || c.next || c.print || c.exportReports || c.matterEdit);
}

TEST_F(ConferenceSessionTest, StartSwitchesToMeetingModeAndLogsEveryPresentSeat) {
  // 9:00:00.700 logs as 09:00:01: the clock text rounds to the nearest second.
  session_->Start(QTime(9, 0, 0, 700));

  EXPECT_EQ(host_.state, ConferenceState::Running);
  EXPECT_FALSE(host_.rollCall);
  EXPECT_TRUE(host_.vote);
  EXPECT_FALSE(host_.displayConfiguration);
  EXPECT_FALSE(host_.databaseManager);
  EXPECT_FALSE(host_.unitTest);
  EXPECT_FALSE(host_.seatingCommands);
  // While running, the fourth status panel shows Str(1021) and the display shows the speakers
  // page.
  EXPECT_EQ(host_.statusPanel4, Str(1021));
  EXPECT_EQ(host_.displayPage, "speakers");
  // Start resets the battery list once; Stop adds a second reset.
  EXPECT_EQ(host_.batteryResets, 1);

  const ConferenceDashControls& c = session_->Controls();
  EXPECT_FALSE(c.start);
  EXPECT_TRUE(c.stop && c.next && c.editAgenda && c.matterEdit && c.matterOrderEdit);
  EXPECT_FALSE(c.print || c.exportReports);
  // Start shows the first agenda matter by text order, "1" Budget.
  EXPECT_EQ(c.matterOrder, "1");
  EXPECT_EQ(c.matter, "Budget");

  // Rounded to the second the minute rule counts; the absent seat writes nothing.
  EXPECT_EQ(LogLines(), QStringList({QStringLiteral("%1 1 Arrived 09:00:01").arg(anna_),
                                     QStringLiteral("%1 2 Arrived 09:00:01").arg(boris_)}));
}

TEST_F(ConferenceSessionTest, SeatChangeWritesDepartureAndArrivalWithTheSameClockText) {
  ChangeSeatDelegate(seatAnna_, anna_, gleb_);
  EXPECT_TRUE(LogLines().isEmpty()) << "nothing is logged before the conference starts";

  session_->Start(QTime(9, 0));
  // The 9:12:40.600 time from now_ gives 09:12:41 for both rows; the first two lines are the
  // start's arrivals, Gleb at seat 1 and Boris at seat 2.
  now_ = QTime(9, 12, 40, 600);
  ChangeSeatDelegate(seatAnna_, gleb_, anna_);
  const QStringList lines = LogLines();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[2], QStringLiteral("%1 1 Departed 09:12:41").arg(gleb_));
  EXPECT_EQ(lines[3], QStringLiteral("%1 1 Arrived 09:12:41").arg(anna_));
}

TEST_F(ConferenceSessionTest, StopLogsDeparturesAndLeavesTheRegisterWithTheAttendees) {
  Table& delegates = dm().DelegateTable();
  // The register is put on byFirstName first, so this test can see Stop switch to byLastName and
  // the closing test can see it come back.
  delegates.SetIndexName(QStringLiteral("byFirstName"));
  session_->Start(QTime(9, 0));
  now_ = QTime(9, 30);
  ChangeSeatDelegate(seatBoris_, boris_, gleb_);
  session_->Stop(QTime(10, 30));

  // The first four rows are the two start arrivals and the 9:30 departure and arrival; Stop
  // departs only those seated at the stop, Anna and Gleb.
  EXPECT_EQ(LogLines().mid(4), QStringList({QStringLiteral("%1 1 Departed 10:30:00").arg(anna_),
                                            QStringLiteral("%1 2 Departed 10:30:00").arg(gleb_)}));
  // 9:00 to 10:30 gives 90 minutes; Boris counts as attending although he left at 9:30.
  EXPECT_EQ(session_->DurationMinutes(), 90);
  EXPECT_EQ(session_->AttendingDelegates(), QList<int>({anna_, boris_, gleb_}));

  // Exactly those who attended, by last name; Vera sat absent and is left out.
  EXPECT_TRUE(dm().VoteResultFilter());
  // The register is filtered to the attendees, so Vera, present in the table, is not listed.
  EXPECT_TRUE(delegates.Filtered());
  EXPECT_EQ(delegates.IndexName(), "byLastName");
  EXPECT_EQ(RegisterNames(), QStringList({"Arbatov", "Belov", "Zorina"}));

  // Stop shows progress under caption 66 and closes it before it returns.
  EXPECT_EQ(data_.Sink().progressCaption, 66);
  EXPECT_FALSE(data_.Sink().progressOpen);
  EXPECT_EQ(host_.state, ConferenceState::Stopped);
  EXPECT_EQ(host_.statusPanel4, Str(1023));
  EXPECT_EQ(host_.displayPage, "farewell");
  // After Stop only Print and Export are offered, and the matter fields are emptied.
  EXPECT_EQ(host_.batteryResets, 2);
  const ConferenceDashControls& c = session_->Controls();
  EXPECT_FALSE(c.start || c.stop || c.next || c.editAgenda || c.matterEdit);
  EXPECT_TRUE(c.print && c.exportReports);
  EXPECT_TRUE(c.matter.isEmpty() && c.matterOrder.isEmpty());
}

TEST_F(ConferenceSessionTest, PrintIsOfferedAfterAStopOnlyWithAPrinter) {
  // Without a printer Print is withdrawn, while Export, which needs none, is still offered.
  host_.printer = false;
  session_->Start(QTime(9, 0));
  session_->Stop(QTime(9, 5));
  EXPECT_FALSE(session_->Controls().print);
  EXPECT_TRUE(session_->Controls().exportReports);
}

TEST_F(ConferenceSessionTest, ClosingAsksOnlyAfterAStopAndOnlyWhenNothingWasExported) {
  // Before a start, and while running, Close returns true without any message.
  EXPECT_TRUE(session_->Close());
  session_->Start(QTime(9, 0));
  EXPECT_TRUE(session_->Close());
  EXPECT_EQ(host_.state, ConferenceState::Running) << "closing the window leaves it running";
  EXPECT_TRUE(data_.Sink().messages.empty());

  session_->Stop(QTime(10, 0));
  // Printing sets no exported flag, so the question comes all the same.
  data_.Sink().answers = {kResultNo};
  EXPECT_FALSE(session_->Close());
  ASSERT_EQ(data_.Sink().Ids(), std::vector<int>({1037}));
  EXPECT_EQ(data_.Sink().messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(data_.Sink().messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(host_.state, ConferenceState::Stopped);

  data_.Sink().Clear();
  // One exported flag is enough: with only fees exported Close asks nothing and returns the state
  // to NotStarted.
  session_->SetFeesExported();
  EXPECT_TRUE(session_->Close());
  EXPECT_TRUE(data_.Sink().messages.empty());
  EXPECT_EQ(host_.state, ConferenceState::NotStarted);
}

TEST_F(ConferenceSessionTest, ClosingAfterAStopResetsForTheNextMeeting) {
  Table& delegates = dm().DelegateTable();
  delegates.SetIndexName(QStringLiteral("byFirstName"));
  session_->Start(QTime(9, 0));
  session_->Stop(QTime(10, 0));
  // A nonzero serial checks that Close sets it back to 0, so the next vote is numbered 1.
  host_.voteSerialNumber = 3;  // three votes were taken during the meeting
  session_->SetAttendanceExported();
  // Attendance exported alone also lets Close go ahead without a question.
  ASSERT_TRUE(session_->Close());

  EXPECT_EQ(host_.voteSerialNumber + 1, 1) << "the next vote is numbered 1";
  EXPECT_TRUE(LogLines().isEmpty());
  EXPECT_FALSE(dm().VoteResultFilter());
  EXPECT_FALSE(delegates.Filtered());
  // Close restores the index chosen before Start and lifts the attendee filter, so all four
  // delegates show again, each with VoteResultSeatNumber cleared.
  EXPECT_EQ(delegates.IndexName(), "byFirstName");
  EXPECT_FALSE(delegates.ControlsDisabled());
  EXPECT_EQ(RegisterNames().size(), 4);
  for (delegates.First(); !delegates.Eof(); delegates.Next())
    EXPECT_TRUE(delegates.IsNull(QStringLiteral("VoteResultSeatNumber")));

  EXPECT_TRUE(host_.rollCall);
  EXPECT_FALSE(host_.vote);
  EXPECT_TRUE(host_.displayConfiguration && host_.databaseManager && host_.unitTest);
  EXPECT_TRUE(host_.seatingCommands);
  EXPECT_TRUE(host_.statusPanel4.isEmpty());
  EXPECT_EQ(host_.displayPage, "welcome");
  // Start and stop times and both exported flags are cleared, so the next Close before a new stop
  // asks nothing.
  EXPECT_FALSE(session_->StartTime() || session_->StopTime());
  EXPECT_FALSE(session_->AttendanceExported() || session_->FeesExported());
  const ConferenceDashControls& c = session_->Controls();
  EXPECT_TRUE(c.start && c.editAgenda);
  EXPECT_FALSE(c.stop || c.next || c.print || c.exportReports || c.matterEdit);
}

TEST_F(ConferenceSessionTest, NextStepsThroughTheAgendaAndStopsAtItsEnd) {
  session_->Start(QTime(9, 0));
  // Next at the last matter keeps Elections shown and withdraws Next; BeforeAgendaEdit offers it
  // again, because the edit may add matters.
  session_->NextMatter();
  EXPECT_EQ(session_->Controls().matter, "Elections");
  EXPECT_TRUE(session_->Controls().next);
  session_->NextMatter();
  EXPECT_FALSE(session_->Controls().next);
  EXPECT_EQ(session_->Controls().matter, "Elections");

  session_->BeforeAgendaEdit();
  EXPECT_TRUE(session_->Controls().next) << "the agenda may have grown";
}

TEST_F(ConferenceSessionTest, BackReturnsToThePreviousMatterAndOffersNextAgain) {
  AddMatter(QStringLiteral("3"), QStringLiteral("Roads"));
  EXPECT_FALSE(session_->Controls().back) << "not before the start";
  session_->Start(QTime(9, 0));
  EXPECT_FALSE(session_->Controls().back) << "the first matter has none before it";
  // Each step: which button, then the matter shown and whether Back and Next are offered.
  struct Step {
    bool back;
    const char* matter;
    bool backOffered;
    bool nextOffered;
  };
  // With three matters, two Nexts reach Roads with Next still offered; the third finds the end and
  // withdraws it. Back never moves before Budget, and Back is withdrawn whenever Budget is shown.
  const Step steps[] = {
      {false, "Elections", true, true}, {false, "Roads", true, true},
      {false, "Roads", true, false},  // Next past the end
      {true, "Elections", true, true},  {true, "Budget", false, true},
      {true, "Budget", false, true},  // Back at the first matter changes nothing
  };
  for (const Step& step : steps) {
    if (step.back)
      session_->PriorMatter();
    else
      session_->NextMatter();
    SCOPED_TRACE(step.matter);
    EXPECT_EQ(session_->Controls().matter, QString::fromUtf8(step.matter));
    EXPECT_EQ(session_->Controls().back, step.backOffered);
    EXPECT_EQ(session_->Controls().next, step.nextOffered);
  }

  session_->NextMatter();
  // Stop empties the matter, so after it Back is withdrawn and PriorMatter finds nothing to show.
  session_->Stop(QTime(10, 0));
  EXPECT_FALSE(session_->Controls().back);
  session_->PriorMatter();
  EXPECT_TRUE(session_->Controls().matter.isEmpty());
}

TEST_F(ConferenceSessionTest, AgendaEditLeftWithoutYesKeepsTheShownMatterWhileRunning) {
  session_->Start(QTime(9, 0));
  // The cursor is moved to the last matter as an edit could leave it: a No answer keeps Budget
  // shown, a Yes shows the matter under the cursor.
  dm().AgendaTable().Last();
  session_->AfterAgendaEdit(kResultNo);
  EXPECT_EQ(session_->Controls().matter, "Budget");
  session_->AfterAgendaEdit(kResultYes);
  EXPECT_EQ(session_->Controls().matter, "Elections");
}

TEST(DisplayMatterTextTest, OrderIsShownOnlyWhenWantedAndPresent) {
  // The order and ". " go before the matter only when wanted and not empty.
  EXPECT_EQ(DisplayMatterText("3", "Budget", true), "3. Budget");
  EXPECT_EQ(DisplayMatterText("", "Budget", true), "Budget");
  EXPECT_EQ(DisplayMatterText("3", "Budget", false), "Budget");
}

// Orders sort as texts: "10" before "2", and "1a" before "1B", which plain byte order would
// reverse because capitals sort before small letters there.
TEST_F(ConferenceSessionTest, AgendaMattersAreOrderedAsTexts) {
  AddMatter(QStringLiteral("9"), QStringLiteral("Nine"));
  AddMatter(QStringLiteral("10"), QStringLiteral("Ten"));
  AddMatter(QStringLiteral("1a"), QStringLiteral("One a"));
  AddMatter(QStringLiteral("1B"), QStringLiteral("One b"));
  QStringList order;
  Table& agenda = dm().AgendaTable();
  for (agenda.First(); !agenda.Eof(); agenda.Next())
    order << agenda.DisplayText(QStringLiteral("MatterOrderNumber"));
  EXPECT_EQ(order, QStringList({"1", "10", "1a", "1B", "2", "9"}));
}

TEST_F(ConferenceSessionTest, AgendaMatterConfirmation) {
  Table& agenda = dm().AgendaTable();
  agenda.First();
  // CurrentMatterID reads the matter under the agenda cursor.
  const std::optional<int> first = CurrentMatterID(dm());
  agenda.Last();
  const std::optional<int> last = CurrentMatterID(dm());
  ASSERT_TRUE(first && last && *first != *last);

  // With the flag false, or with the cursor already on the given matter, no question is asked and
  // the result is empty.
  EXPECT_EQ(ConfirmAgendaMatter(dm(), data_.Sink(), false, first), std::nullopt);
  EXPECT_EQ(ConfirmAgendaMatter(dm(), data_.Sink(), true, last), std::nullopt);
  EXPECT_TRUE(data_.Sink().messages.empty());

  // Cursor on the last matter, given the first: warning 11040 is asked; No moves the cursor back
  // to the given matter, Yes leaves it on the new one.
  data_.Sink().answers = {kResultNo};
  EXPECT_EQ(ConfirmAgendaMatter(dm(), data_.Sink(), true, first), kResultNo);
  EXPECT_EQ(CurrentMatterID(dm()), first);
  ASSERT_EQ(data_.Sink().Ids(), std::vector<int>({11040}));
  EXPECT_EQ(data_.Sink().messages[0].icon, MessageIcon::Warning);

  agenda.Last();
  data_.Sink().answers = {kResultYes};
  EXPECT_EQ(ConfirmAgendaMatter(dm(), data_.Sink(), true, first), kResultYes);
  EXPECT_EQ(CurrentMatterID(dm()), last);
}

// Fee types and their steps in the database, read into the cache the fee report uses.
class ConferenceFiguresTest : public ConferenceSessionTest {
 protected:
  // Returns the id the post assigned to the new fee type.
  int AddFeeType(const QString& name, const QString& method) {
    Table& types = dm().FeeTypeTable();
    types.Insert();
    types.SetValue(QStringLiteral("FeeName"), name);
    types.SetValue(QStringLiteral("FeeMethod"), method);
    EXPECT_TRUE(types.Post());
    return types.IntValue(QStringLiteral("FeeTypeID"));
  }
  // Goes to the fee type first: the fee table follows the current fee type as its master, so the
  // new step belongs to that type.
  void AddStep(int feeType, double amount, QTime time) {
    ASSERT_TRUE(dm().FeeTypeTable().GotoKey(feeType));
    Table& steps = dm().FeeTable();
    steps.Insert();
    steps.SetValue(QStringLiteral("FeeAmount"), amount);
    steps.SetValue(QStringLiteral("FeeTime"), time);
    ASSERT_TRUE(steps.Post());
  }
  void SetFeeType(int delegate, int feeType) {
    Table& delegates = dm().DelegateTable();
    ASSERT_TRUE(delegates.GotoKey(delegate));
    delegates.SetValue(QStringLiteral("FeeID"), feeType);
    ASSERT_TRUE(delegates.Post());
  }
};

// Types are added Zone first, yet the cache lists them by name, Alpha first, while each type keeps
// its steps in stored order rather than by time. The 1:00:59 step counts as 60 minutes: step times
// drop their seconds.
TEST_F(ConferenceFiguresTest, FeeCacheFollowsTypeNamesAndStoredStepOrder) {
  const int period = AddFeeType(QStringLiteral("Zone"), Str(46));
  const int hour = AddFeeType(QStringLiteral("Alpha"), Str(45));
  AddStep(period, 200, QTime(1, 0, 59));
  AddStep(hour, 10, QTime(0, 0));
  AddStep(period, 100, QTime(0, 0));
  // Remembers the step count the grid shows for the period type, to check afterwards that the
  // rebuild puts cursor and master link back.
  ASSERT_TRUE(dm().FeeTypeTable().GotoKey(period));
  const int shownSteps = dm().FeeTable().RecordCount();

  const QList<feecache> cache = RebuildFeeCache(dm());
  ASSERT_EQ(cache.size(), 2);
  EXPECT_EQ(cache[0].feeTypeId, hour);
  EXPECT_EQ(cache[0].feeMethod, Str(45));
  EXPECT_EQ(cache[1].feeTypeId, period);
  ASSERT_EQ(cache[1].steps.size(), 2);
  EXPECT_EQ(cache[1].steps[0].minutes, 60);
  EXPECT_EQ(cache[1].steps[0].amount, 200);
  EXPECT_EQ(cache[1].steps[1].minutes, 0);

  // The register's grids find the fee types where they were, with their own steps only.
  EXPECT_EQ(dm().FeeTypeTable().IntValue(QStringLiteral("FeeTypeID")), period);
  EXPECT_EQ(dm().FeeTable().RecordCount(), shownSteps);
  // The rebuild leaves the fee table linked to its master, so the steps grid still shows one
  // type's steps.
  EXPECT_NE(dm().FeeTable().CurrentMasterLink().master, nullptr);
}

TEST_F(ConferenceFiguresTest, MeetingOverMidnightPaysTheFullMeetingTierToWholeStays) {
  const int type = AddFeeType(QStringLiteral("Day"), Str(46));
  // Anna and Boris get steps of 50 from 0:00 and 500 from 23:59; Gleb, who takes Boris's seat at
  // 23:45, has no fee type.
  AddStep(type, 50, QTime(0, 0));
  AddStep(type, 500, QTime(23, 59));
  SetFeeType(anna_, type);
  SetFeeType(boris_, type);

  session_->Start(QTime(23, 30));
  now_ = QTime(23, 45);
  ChangeSeatDelegate(seatBoris_, boris_, gleb_);
  session_->Stop(QTime(0, 15));
  // 23:30 to 0:15 wraps midnight to 45 minutes.
  ASSERT_EQ(session_->DurationMinutes(), 45);

  const QList<AttendeeFigures> figures =
      ConferenceReportFigures(dm(), RebuildFeeCache(dm()), 0, session_->DurationMinutes());
  // Figures come in last-name order: Boris's 15 minutes earn the 0:00 step, Anna's whole 45-minute
  // stay the 23:59 step.
  ASSERT_EQ(figures.size(), 3);  // Arbatov, Belov, Zorina
  EXPECT_EQ(figures[0].delegateId, boris_);
  EXPECT_EQ(figures[0].fees.times, "00:15");
  EXPECT_EQ(figures[0].fees.fees, "50");
  EXPECT_EQ(figures[1].delegateId, gleb_);
  EXPECT_EQ(figures[1].fees.fees, "----") << "no fee type";
  EXPECT_EQ(figures[2].delegateId, anna_);
  EXPECT_EQ(figures[2].fullName, "Anna Zorina");
  EXPECT_EQ(figures[2].attendance.arrived, "23:30:00");
  EXPECT_EQ(figures[2].attendance.departed, "00:15:00");
  EXPECT_EQ(figures[2].fees.seats, "1");
  EXPECT_EQ(figures[2].fees.times, "00:45");
  EXPECT_EQ(figures[2].fees.fees, "500");
}

TEST(ReportHeadingTest, HeaderPrecedesTheTitleWhenSet) {
  // An empty header leaves the title alone; otherwise the header and " - " go before it.
  EXPECT_EQ(ReportHeading("", Str(12503)), Str(12503));
  EXPECT_EQ(ReportHeading("Council", Str(12703)), "Council - " + Str(12703));
}

}  // namespace
}  // namespace murmex
