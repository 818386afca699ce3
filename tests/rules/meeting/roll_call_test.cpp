// The roll call on a delegate database, without windows: the three methods, the display hold of
// free arrivals, the count, and the restore of every seat on Cancel.
#include "rules/meeting/roll_call.h"

#include "common/string_table.h"
#include "data_test_support.h"
#include "rules/meeting/conference_figures.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <functional>
#include <tuple>

namespace murmex {
namespace {

// Seating table columns that Seats() prints and that the connect method rewrites.
const QString kPresent = QStringLiteral("Present");
const QString kUnit = QStringLiteral("DelegateUnitID");

// Records what the roll call asks of its window. protect and passwordAccepted decide whether Start
// asks for a password and whether it passes. welcome keeps every text sent to the display, so its
// last entry is what is shown.
class RecordingRollCallHost : public RollCallDashHost {
 public:
  bool ProtectConnectIDRollCall() const override { return protect; }
  bool AskPassword() override {
    ++passwordAsked;
    return passwordAccepted;
  }
  bool ShowNamesAtFreeArrival() const override { return showNames; }
  void SetDisplayWelcomeText(const QString& text) override { welcome << text; }
  void SetRollCallRunning(bool on) override { running = on; }
  void RebuildSeatInfo() override { ++rebuilds; }
  bool ConferenceRunning() const override { return conference; }
  // While conference is true, this text becomes the event time of each delegate log row.
  QString ConferenceClockText() const override { return clock; }

  bool protect = false;
  bool passwordAccepted = true;
  int passwordAsked = 0;
  bool showNames = true;
  QStringList welcome;
  bool running = false;
  int rebuilds = 0;
  bool conference = false;
  QString clock = QStringLiteral("10:15:00");
};

class RollCallTest : public testing::Test {
 protected:
  void SetUp() override {
    // Anna is present with unit 101, and "Press" appears after her name in welcome texts. Boris is
    // absent with unit 102, and Vera is present with unit 103.
    data_.Start();
    anna_ = data_.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"), 1.0,
                              QStringLiteral("Press"));
    boris_ = data_.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    vera_ = data_.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    data_.AddSeat(1, 101, anna_, true);
    data_.AddSeat(2, 102, boris_, false);
    data_.AddSeat(3, 103, vera_, true);
    data_.AddSeat(4, 0, 0, false, false);  // no unit, no delegate, not voting
    rollCall_ = std::make_unique<RollCall>(dm(), data_.Sink(), host_);
  }

  DelegateDatabase& dm() { return data_.Dm(); }
  Table& seating() { return dm().SeatingTable(); }

  // Every seat as "number unit present", in seat order.
  QStringList Seats() {
    // The bookmark brings the cursor back after the walk, because the roll call judges answers
    // against the current seat.
    QStringList seats;
    Table& t = seating();
    const Table::Bookmark position = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next())
      seats << QStringLiteral("%1 %2 %3")
                   .arg(t.IntValue(QStringLiteral("SeatNumber")))
                   .arg(t.Value(kUnit).isNull() ? QStringLiteral("-") : t.Value(kUnit).toString())
                   .arg(t.Value(kPresent).isNull() ? QStringLiteral("-")
                                                   : t.Value(kPresent).toString());
    t.GotoBookmark(position);
    return seats;
  }
  // Moves the cursor and tells the roll call about it, which refreshes the welcome text for the
  // current seat.
  void GoToSeat(int number) {
    ASSERT_TRUE(seating().Locate(QStringLiteral("SeatNumber"), number));
    rollCall_->CurrentSeatChanged();
  }
  // RequestReceived only queues an answer, and the answer is judged on Tick, so a press is both
  // calls.
  void Press(std::uint32_t unit) {
    rollCall_->RequestReceived(unit);
    rollCall_->Tick();
  }

  test::DataFixture data_;
  RecordingRollCallHost host_;
  std::unique_ptr<RollCall> rollCall_;
  int anna_ = 0, boris_ = 0, vera_ = 0;
  // The Present column stores these string-table texts, not booleans.
  const QString yes_ = Str(11200);
  const QString no_ = Str(11201);
};

TEST_F(RollCallTest, StartSavesEverySeatAndResetsItToAbsentUnitsOnlyForTheConnectMethod) {
  // For each method, Start walks all four seats under progress caption 12643 and marks each one
  // absent. Only ConnectUnitIdentity also clears every unit to 0. The cursor ends on the first
  // seat, and Cancel restores the saved seats under caption 12644.
  const QStringList before = Seats();
  struct Case {
    RollCallMethod method;
    int state;
    QStringList seats;
  };
  const Case cases[] = {
      {RollCallMethod::ConnectUnitIdentity,
       1,
       {"1 0 " + no_, "2 0 " + no_, "3 0 " + no_, "4 0 " + no_}},
      {RollCallMethod::VerifyUnitIdentity,
       2,
       {"1 101 " + no_, "2 102 " + no_, "3 103 " + no_, "4 0 " + no_}},
      {RollCallMethod::FreeArrival,
       3,
       {"1 101 " + no_, "2 102 " + no_, "3 103 " + no_, "4 0 " + no_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // Resets the step counter so each case counts only its own four steps.
    data_.Sink().progressSteps = 0;
    ASSERT_TRUE(rollCall_->Start(c.method));
    EXPECT_EQ(rollCall_->State(), c.state);
    EXPECT_TRUE(host_.running);
    EXPECT_EQ(Seats(), c.seats);
    EXPECT_EQ(rollCall_->SavedSeats().size(), 4u);
    EXPECT_EQ(data_.Sink().progressCaption, 12643);
    EXPECT_EQ(data_.Sink().progressMaximum, 4);
    EXPECT_EQ(data_.Sink().progressSteps, 4);
    EXPECT_FALSE(data_.Sink().progressOpen);
    EXPECT_TRUE(dm().CheckSeating());
    EXPECT_EQ(seating().Position(), 0);
    // A second Start while running is refused.
    EXPECT_FALSE(rollCall_->Start(c.method));

    rollCall_->Cancel();
    EXPECT_EQ(rollCall_->State(), 0);
    EXPECT_FALSE(host_.running);
    EXPECT_EQ(Seats(), before);
    EXPECT_EQ(data_.Sink().progressCaption, 12644);
  }
}

TEST_F(RollCallTest, ConnectMethodBindsUnitsCountsOnceAndCancelPutsEveryUnitBack) {
  // Seat 2 had a unit and no presence text at all: both come back exactly.
  ASSERT_TRUE(seating().Locate(QStringLiteral("SeatNumber"), 2));
  // A NULL Present value shows that Cancel restores exactly what was saved, not the text for
  // absent.
  seating().SetValue(kPresent, QVariant());
  ASSERT_TRUE(seating().Post());
  const QStringList before = Seats();
  ASSERT_EQ(before[1], QStringLiteral("2 102 -"));

  ASSERT_TRUE(rollCall_->Start(RollCallMethod::ConnectUnitIdentity));
  // The welcome text names the current seat, the delegate and the extra field. Boris has no extra
  // field, so his text ends after the name.
  EXPECT_EQ(host_.welcome.last(), Str(12638) + QStringLiteral("1, Anna Zorina, Press"));
  Press(201);
  // The same unit on the same seat raises no message and is not counted twice.
  Press(201);  // the same unit again on the same seat
  EXPECT_EQ(rollCall_->NumberPresent(), 1);
  EXPECT_TRUE(data_.Sink().messages.empty());

  GoToSeat(2);
  EXPECT_EQ(host_.welcome.last(), Str(12638) + QStringLiteral("2, Boris Arbatov"));
  // A unit already bound to another seat gets message 12636 and changes nothing.
  Press(201);  // already connected, on another seat
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{12636});
  Press(202);
  EXPECT_EQ(rollCall_->NumberPresent(), 2);
  data_.Sink().Clear();
  Press(203);  // seat 2 is taken by unit 202
  // A seat already bound to a unit refuses a second one with message 12637 and the Stop icon.
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{12637});
  EXPECT_EQ(data_.Sink().messages[0].icon, MessageIcon::Stop);
  EXPECT_EQ(Seats(), QStringList({"1 201 " + yes_, "2 202 " + yes_, "3 0 " + no_, "4 0 " + no_}));

  // A unit counts when it is bound to a seat: marked absent by the operator and answering again
  // on its own seat, it is marked present once more but not counted a second time.
  rollCall_->MarkAbsent();
  EXPECT_EQ(rollCall_->NumberPresent(), 1);
  EXPECT_EQ(Seats()[1], "2 202 " + no_);
  Press(202);
  EXPECT_EQ(Seats()[1], "2 202 " + yes_);
  EXPECT_EQ(rollCall_->NumberPresent(), 1);

  // Cancel also clears the display text, rebuilds the seat info once and sets the count back to 0.
  rollCall_->Cancel();
  EXPECT_EQ(Seats(), before);
  EXPECT_EQ(rollCall_->NumberPresent(), 0);
  EXPECT_TRUE(host_.welcome.last().isEmpty());
  EXPECT_EQ(host_.rebuilds, 1);
}

TEST_F(RollCallTest, VerifyMethodMarksOnlyTheSeatsOwnUnit) {
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::VerifyUnitIdentity));
  // 101 on seat 1 counts once. 102 on seat 1 and three answers on seat 4, which has no unit, make
  // four wrong answers, gathered without a message box.
  Press(101);
  Press(101);
  EXPECT_EQ(rollCall_->NumberPresent(), 1);
  Press(102);  // another seat's unit
  GoToSeat(4);
  for (std::uint32_t unit : {101u, 104u, 999u})
    Press(unit);  // a seat without a unit takes no answer
  // Wrong answers are gathered for one notice, not shown as a box each.
  EXPECT_TRUE(data_.Sink().messages.empty());
  EXPECT_EQ(rollCall_->WrongAnswers().answers, 4);
  EXPECT_EQ(Seats(), QStringList({"1 101 " + yes_, "2 102 " + no_, "3 103 " + no_, "4 0 " + no_}));

  // Buttons on the current seat follow the same count.
  GoToSeat(3);
  // The count follows the seat's state, not the button presses: a second MarkPresent or MarkAbsent
  // changes nothing.
  rollCall_->MarkPresent();
  rollCall_->MarkPresent();
  EXPECT_EQ(rollCall_->NumberPresent(), 2);
  rollCall_->MarkAbsent();
  rollCall_->MarkAbsent();
  EXPECT_EQ(rollCall_->NumberPresent(), 1);

  // Unlike Cancel, Finish keeps the marks made during the roll call.
  rollCall_->Finish();
  EXPECT_EQ(rollCall_->State(), 0);
  EXPECT_EQ(rollCall_->NumberPresent(), 0);
  EXPECT_EQ(host_.rebuilds, 1);
  EXPECT_FALSE(host_.running);
  EXPECT_EQ(Seats(), QStringList({"1 101 " + yes_, "2 102 " + no_, "3 103 " + no_, "4 0 " + no_}));

  // The count starts again at 0: the seats present before are absent after the next start.
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::VerifyUnitIdentity));
  EXPECT_EQ(rollCall_->NumberPresent(), 0);
  Press(101);
  EXPECT_EQ(rollCall_->NumberPresent(), 1);
}

TEST_F(RollCallTest, FreeArrivalShowsEachNameForThreeTicksOneAfterAnother) {
  // In free arrival the answering unit finds its own seat, so the cursor on seat 4 plays no part.
  // The three answers are shown one after another, each for three ticks, and then the display goes
  // blank.
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  // Drops the text set by Start so only arrival texts are compared.
  host_.welcome.clear();
  GoToSeat(4);
  for (std::uint32_t unit : {103u, 101u, 102u})
    rollCall_->RequestReceived(unit);

  // What the display shows after each tick.
  QStringList shown;
  for (int tick = 0; tick < 11; ++tick) {
    rollCall_->Tick();
    shown << rollCall_->WelcomeText();
  }
  // Each arrival text is Str(12640), then seat number, name and extra field, then Str(12641).
  const QString vera = Str(12640) + QStringLiteral("3, Vera Mironova, ") + Str(12641);
  const QString anna = Str(12640) + QStringLiteral("1, Anna Zorina, Press, ") + Str(12641);
  const QString boris = Str(12640) + QStringLiteral("2, Boris Arbatov, ") + Str(12641);
  EXPECT_EQ(shown, QStringList({vera, vera, vera, anna, anna, anna, boris, boris, boris, "", ""}));
  // The display is only set when its text changes: once per arrival and once when it clears.
  EXPECT_EQ(host_.welcome, QStringList({vera, anna, boris, ""}));
  EXPECT_EQ(rollCall_->NumberPresent(), 3);
  // The operator's seat stays current.
  EXPECT_EQ(seating().IntValue(QStringLiteral("SeatNumber")), 4);
  EXPECT_TRUE(data_.Sink().messages.empty());
}

TEST_F(RollCallTest, FreeArrivalWithoutNamesTakesEveryAnswerInOneTickAndReportsUnknownUnits) {
  // Without names, one tick takes the whole queue. The unknown unit 555 yields message 12642, and
  // the repeated 101 is counted once, so two are present.
  host_.showNames = false;
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  host_.welcome.clear();
  for (std::uint32_t unit : {101u, 555u, 103u, 101u})
    rollCall_->RequestReceived(unit);
  rollCall_->Tick();
  EXPECT_EQ(rollCall_->QueuedArrivals(), 0u);
  EXPECT_EQ(rollCall_->NumberPresent(), 2);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{12642});
  EXPECT_TRUE(host_.welcome.isEmpty());
  EXPECT_EQ(Seats(), QStringList({"1 101 " + yes_, "2 102 " + no_, "3 103 " + yes_, "4 0 " + no_}));
}

TEST_F(RollCallTest, TheConnectMethodAsksThePasswordWhenProtected) {
  // A refused password makes Start return false before any busy call, with the state and seats
  // unchanged.
  host_.protect = true;
  host_.passwordAccepted = false;
  const QStringList before = Seats();
  // The window shows the wait cursor only once the password was given.
  QList<bool> busy;
  rollCall_->SetBusyObserver([&busy](bool on) { busy << on; });
  EXPECT_FALSE(rollCall_->Start(RollCallMethod::ConnectUnitIdentity));
  EXPECT_EQ(host_.passwordAsked, 1);
  EXPECT_TRUE(busy.isEmpty());
  EXPECT_EQ(rollCall_->State(), 0);
  EXPECT_FALSE(host_.running);
  EXPECT_EQ(Seats(), before);

  // The other methods leave the unit addresses alone and need no password.
  EXPECT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  EXPECT_EQ(host_.passwordAsked, 1);
  rollCall_->Cancel();
  // Start and Cancel each report busy on and then off, which gives four entries for one
  // free-arrival run.
  EXPECT_EQ(busy, QList<bool>({true, false, true, false}));
  host_.passwordAccepted = true;
  EXPECT_TRUE(rollCall_->Start(RollCallMethod::ConnectUnitIdentity));
  EXPECT_EQ(host_.passwordAsked, 2);
}

TEST_F(RollCallTest, AnswersOutsideARunningRollCallAreDropped) {
  // Answers before Start are dropped, and so is unit 0. The answer queued before Finish is
  // discarded, so the later Tick marks nothing.
  rollCall_->RequestReceived(101);
  EXPECT_EQ(rollCall_->QueuedArrivals(), 0u);
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  rollCall_->RequestReceived(0);  // the central unit's own address
  EXPECT_EQ(rollCall_->QueuedArrivals(), 0u);
  rollCall_->RequestReceived(101);
  rollCall_->Finish();
  EXPECT_EQ(rollCall_->QueuedArrivals(), 0u);
  rollCall_->Tick();
  EXPECT_EQ(Seats()[0], "1 101 " + no_);
}

TEST_F(RollCallTest, DuringARunningConferenceEveryChangeOfPresenceIsLogged) {
  // Start marks Anna and Vera absent and logs their departures at 10:15. Boris arrives by unit and
  // Anna by button at 10:20. Cancel restores the saved presence, so Boris departs and Vera arrives
  // at 10:25. Anna was present before and after, so she gets no row.
  host_.conference = true;
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  host_.clock = QStringLiteral("10:20:00");
  Press(102);
  GoToSeat(1);
  rollCall_->MarkPresent();
  host_.clock = QStringLiteral("10:25:00");
  rollCall_->Cancel();

  QStringList log;
  for (const DelegateLogRow& row : ReadDelegateLog(dm()))
    log << QStringLiteral("%1 %2 %3 %4")
               .arg(row.delegateId)
               .arg(row.seatNumber)
               .arg(row.eventType, row.eventTime);
  const auto line = [](int id, int seat, const char* event, const char* time) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(id)
        .arg(seat)
        .arg(QLatin1String(event), QLatin1String(time));
  };
  EXPECT_EQ(log, QStringList({
                     line(anna_, 1, "Departed", "10:15:00"),
                     line(vera_, 3, "Departed", "10:15:00"),
                     line(boris_, 2, "Arrived", "10:20:00"),
                     line(anna_, 1, "Arrived", "10:20:00"),
                     line(boris_, 2, "Departed", "10:25:00"),
                     line(vera_, 3, "Arrived", "10:25:00"),
                 }));
}

// A sink whose progress steps let the units answer while Start walks the seats.
class AnsweringSink : public test::RecordingSink {
 public:
  // Start calls StepProgress once per seat, and onStep receives the step count after it is raised.
  void StepProgress() override {
    RecordingSink::StepProgress();
    if (onStep)
      onStep(progressSteps);
  }
  std::function<void(int step)> onStep;
};

TEST_F(RollCallTest, AnswersWhileStartResetsTheSeatsAreQueuedAndJudgedAfterTheWalk) {
  // Answers that arrive after the second seat stay queued. The Tick inside the walk leaves them
  // alone, and the first Tick after Start judges them. In the connect case every unit was cleared,
  // so 205 binds to seat 1.
  host_.showNames = false;
  struct Case {
    RollCallMethod method;
    std::vector<std::uint32_t> answers;  // during the walk, after the second seat
    int count;
    QStringList seats;
  };
  const Case cases[] = {
      {RollCallMethod::FreeArrival,
       {103, 101},
       2,
       {"1 101 " + yes_, "2 102 " + no_, "3 103 " + yes_, "4 0 " + no_}},
      // Judged against the first seat, where the walk leaves the cursor.
      {RollCallMethod::VerifyUnitIdentity,
       {101},
       1,
       {"1 101 " + yes_, "2 102 " + no_, "3 103 " + no_, "4 0 " + no_}},
      {RollCallMethod::ConnectUnitIdentity,
       {205},
       1,
       {"1 205 " + yes_, "2 0 " + no_, "3 0 " + no_, "4 0 " + no_}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    AnsweringSink sink;
    RollCall rollCall(dm(), sink, host_);
    sink.onStep = [&](int step) {
      // Answers only once, after the second seat's progress step.
      if (step != 2)
        return;
      for (std::uint32_t unit : c.answers)
        rollCall.RequestReceived(unit);
      // The window's tick during the walk leaves the queue for later.
      rollCall.Tick();
    };
    ASSERT_TRUE(rollCall.Start(c.method));
    EXPECT_EQ(rollCall.QueuedArrivals(), c.answers.size());
    EXPECT_EQ(rollCall.NumberPresent(), 0);
    rollCall.Tick();
    EXPECT_EQ(rollCall.QueuedArrivals(), 0u);
    EXPECT_EQ(rollCall.NumberPresent(), c.count);
    EXPECT_EQ(Seats(), c.seats);
    EXPECT_TRUE(sink.messages.empty());
    rollCall.Cancel();
  }
}

TEST_F(RollCallTest, FinishKeepsTheResultUntilTheNextStartAndWritesItToTheLog) {
  // Static because the handler is a captureless lambda passed as a function pointer. Only the
  // murmex.meeting category is kept, and the previous handler is put back before the checks.
  static QStringList logged;
  logged.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (QLatin1String(context.category) == QLatin1String("murmex.meeting"))
          logged << text;
      });
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::VerifyUnitIdentity));
  // A running roll call has no result yet. After Finish, the result counts 2 present of 4 seats.
  EXPECT_FALSE(rollCall_->LastResult().has_value());
  Press(101);
  GoToSeat(3);
  Press(103);
  ASSERT_EQ(rollCall_->NumberPresent(), 2);
  rollCall_->Finish();
  qInstallMessageHandler(previous);

  EXPECT_EQ(rollCall_->NumberPresent(), 0);
  ASSERT_TRUE(rollCall_->LastResult().has_value());
  EXPECT_EQ(rollCall_->LastResult()->present, 2);
  EXPECT_EQ(rollCall_->LastResult()->seats, 4);
  EXPECT_EQ(RollCallResultText(*rollCall_->LastResult()), QStringLiteral("Присутствует: 2 из 4"));
  EXPECT_EQ(logged, QStringList({QStringLiteral("roll call finished: 2 of 4 seats present")}));

  // A cancelled roll call has no result to show; a started one not yet.
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::FreeArrival));
  EXPECT_FALSE(rollCall_->LastResult().has_value());
  Press(102);
  rollCall_->Cancel();
  EXPECT_FALSE(rollCall_->LastResult().has_value());
}

TEST_F(RollCallTest, WrongAnswersOfTheVerifyMethodAreGatheredUntilTheOperatorHasSeenThem) {
  std::vector<RollCallWrongAnswers> shown;
  rollCall_->SetWrongAnswersObserver(
      [&shown](const RollCallWrongAnswers& wrong) { shown.push_back(wrong); });
  // Four of the five answers are wrong (101 belongs to seat 1), and the observer is called once
  // per wrong answer. 104 answered three times and 102 once. In the text, a count above 1 is shown
  // in parentheses.
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::VerifyUnitIdentity));
  for (std::uint32_t unit : {104u, 102u, 104u, 101u, 104u})
    rollCall_->RequestReceived(unit);
  rollCall_->Tick();
  // The seat's own unit among them still counts.
  EXPECT_EQ(rollCall_->NumberPresent(), 1);
  EXPECT_TRUE(data_.Sink().messages.empty());
  ASSERT_EQ(shown.size(), 4u);
  const RollCallWrongAnswers& wrong = rollCall_->WrongAnswers();
  using Entry = std::pair<std::uint32_t, int>;
  EXPECT_EQ(wrong.units, std::vector<Entry>({{104u, 3}, {102u, 1}}));
  EXPECT_EQ(wrong.answers, 4);
  EXPECT_EQ(WrongAnswersText(wrong), Str(12639) + QStringLiteral("\nПульты: 104 (3), 102\n") +
                                         QStringLiteral("Всего ответов: 4"));

  // Once the operator has seen them, the next wrong answer starts a new notice.
  rollCall_->AcknowledgeWrongAnswers();
  Press(103);
  EXPECT_EQ(rollCall_->WrongAnswers().units, std::vector<Entry>({{103u, 1}}));
  EXPECT_EQ(shown.back().answers, 1);
  // A new roll call starts with none.
  rollCall_->Finish();
  ASSERT_TRUE(rollCall_->Start(RollCallMethod::VerifyUnitIdentity));
  EXPECT_TRUE(rollCall_->WrongAnswers().Empty());
}

}  // namespace
}  // namespace murmex
