// The roll-call dashboard on the main window, with the in-process simulated central unit and the
// demo delegate database (seat n has unit 100 + n, everyone present): the delegates answer by
// pressing their request keys.
#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/prompt_message_sink.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "storage/delegate_database.h"
#include "storage/seat_info.h"
#include "ui_test_support.h"
#include "windows/meeting/roll_call_dash_form.h"
#include "windows/widgets/progress_bar_form.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace murmex {
namespace {

// Each test builds a fresh demo profile in its own folder and starts the simulator before the main
// form, then takes the form's roll-call dashboard.
class RollCallMainWindowTest : public testing::MainFormTest {
 protected:
  void SetUp() override {
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    StartSimulator();
    CreateForm();
    dash = form->RollCallDashboard();
    ASSERT_NE(dash, nullptr);
  }

  DelegateDatabase& dm() { return form->DataModule(); }

  QAction* MenuItem(const char* name) {
    // Matches by object name over every menu action and gives nullptr when none has it, which the
    // tests assert against.
    for (QAction* action : form->AllMenuActions())
      if (action->objectName() == QLatin1String(name))
        return action;
    return nullptr;
  }

  // A delegate presses the request key of a unit.
  void Press(std::uint32_t unit) {
    // The answer reaches the dashboard asynchronously through the simulator, so callers poll with
    // the Wait helpers instead of checking at once.
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  }
  // toInt yields 0 for an empty or non-numeric text, so an empty field reads as no one present.
  int Count() const { return dash->NumberOfPresentEdit()->text().toInt(); }
  bool WaitForCount(int count) {
    return testing::WaitUntil([&] { return Count() == count; });
  }
  bool WaitForMessage(int stringId) {
    // Any earlier prompt with the same text also satisfies the wait, since the message list is not
    // cleared here.
    return testing::WaitUntil([&] { return prompts.messages.contains(Str(stringId)); });
  }
  // The notice of wrong answers is open and counts this many.
  bool WaitForWrongAnswers(int answers) {
    return testing::WaitUntil([&] {
      // All three must hold together: the notice exists, is shown, and the core's tally matches,
      // which fails while a closed notice still holds an older count.
      return dash->WrongAnswersNotice() != nullptr && dash->WrongAnswersNotice()->isVisible() &&
             dash->Core().WrongAnswers().answers == answers;
    });
  }
  // Seat n as "unit present", read without moving the seating cursor.
  QString Seat(int number) {
    Table& t = dm().SeatingTable();
    // Seat n is read from row n - 1, so Seat(1) reads row 0 of the seating table.
    return QStringLiteral("%1 %2").arg(
        t.ValueAt(number - 1, t.FieldIndex(QStringLiteral("DelegateUnitID"))).toString(),
        t.ValueAt(number - 1, t.FieldIndex(QStringLiteral("Present"))).toString());
  }
  QStringList AllSeats() {
    QStringList seats;
    // The whole seating, seat 1 to SeatCount, is snapshotted so a test can compare it before and
    // after a roll call.
    for (int n = 1; n <= dm().SeatCount(); ++n)
      seats << Seat(n);
    return seats;
  }
  // Seat 40 loses its unit, so that unit 140 belongs to no seat.
  void FreeLastSeatsUnit() {
    Table& t = dm().SeatingTable();
    ASSERT_TRUE(t.Locate(QStringLiteral("SeatNumber"), 40));
    // Unit 0 marks a seat without a unit, which Seat(40) later renders as "0" followed by the
    // absent text.
    t.SetValue(QStringLiteral("DelegateUnitID"), 0);
    ASSERT_TRUE(t.Post());
  }
  void StartWith(RollCallMethod method) {
    dash->MethodButton(method)->setChecked(true);
    dash->StartButton()->click();
    ASSERT_TRUE(dash->Core().Running());
  }

  TRollCallDashForm* dash = nullptr;
  // The present field's two texts as Seat renders them, used to build expected seat strings.
  const QString yes_ = Str(11200);
  const QString no_ = Str(11201);
};

TEST_F(RollCallMainWindowTest, TheCommandOpensTheDashboardWithItsTextsAndClosingAsksWhileRunning) {
  QAction* command = MenuItem("ControlRollCallMenu");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  // The menu command must bring up the dashboard, which the second lambda closes with its Close
  // button; nothing is running yet, so no question is asked.
  test::AnswerModal<TRollCallDashForm>([command] { command->trigger(); },
                                       [](TRollCallDashForm& d) { d.CloseButton()->click(); });
  EXPECT_FALSE(dash->isVisible());

  dash->show();
  EXPECT_EQ(dash->windowTitle(), Str(12600));
  EXPECT_EQ(dash->RollCallTypeRadioGroup()->title(), Str(12620));
  struct Control {
    QAbstractButton* button;
    int caption;
    int hint;
  };
  // A hint of 0 means the button is expected to carry no tooltip at all, as for Close.
  const Control idle[] = {{dash->StartButton(), 12601, 12602},
                          {dash->PresentButton(), 12605, 12606},
                          {dash->AbsentButton(), 12603, 12604},
                          {dash->CancelButton(), 12607, 12608},
                          {dash->CloseButton(), 12611, 0}};
  for (const Control& c : idle) {
    EXPECT_EQ(c.button->text(), Str(c.caption));
    EXPECT_EQ(c.button->toolTip(), c.hint == 0 ? QString() : Str(c.hint));
  }
  // Navigator buttons take consecutive accessible-name strings from 11, and every one stays
  // disabled until a roll call starts.
  for (int i = 0; i < TRollCallDashForm::kNavigatorCount; ++i) {
    QToolButton* button = dash->Navigator(static_cast<TRollCallDashForm::NavigatorButton>(i));
    EXPECT_EQ(button->accessibleName(), Str(11 + i));
    EXPECT_FALSE(button->isEnabled());
  }
  EXPECT_EQ(dash->SeatField(QStringLiteral("DelegateUnitID"))->accessibleName(), Str(11108));
  EXPECT_EQ(dash->NumberOfPresentEdit()->accessibleName(), Str(12630));
  EXPECT_FALSE(dash->PresentButton()->isEnabled());
  EXPECT_FALSE(dash->CancelButton()->isEnabled());

  StartWith(RollCallMethod::VerifyUnitIdentity);
  // Starting shows no progress form and leaves no override cursor behind.
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(dash->StartButton()->text(), Str(12609));
  EXPECT_EQ(dash->StartButton()->toolTip(), Str(12610));
  EXPECT_FALSE(dash->RollCallTypeRadioGroup()->isEnabled());
  EXPECT_TRUE(dash->PresentButton()->isEnabled());
  EXPECT_TRUE(form->Commands().State().rollCallRunning);
  EXPECT_EQ(dash->SeatField(QStringLiteral("SeatNumber"))->text(), QStringLiteral("1"));
  dash->Navigator(TRollCallDashForm::kNext)->click();
  EXPECT_EQ(dash->SeatField(QStringLiteral("SeatNumber"))->text(), QStringLiteral("2"));
  EXPECT_EQ(dash->SeatField(QStringLiteral("DelegateUnitID"))->text(), QStringLiteral("102"));
  // The public display's text follows the current seat: moving to seat 2 puts its number first.
  EXPECT_TRUE(dash->Core().WelcomeText().startsWith(Str(12638) + QStringLiteral("2, ")));
  EXPECT_EQ(form->Display().State().WelcomeText(), dash->Core().WelcomeText());
  // Present marks the current seat by hand, so the count becomes 1 without any key being pressed.
  dash->PresentButton()->click();
  EXPECT_EQ(Count(), 1);

  // The window's own close asks; No keeps the roll call.
  prompts.answers = {UserPrompts::kResultNo};
  // close() goes through the dashboard's close handling, which asks first; the answers queued in
  // prompts decide whether it stays open.
  dash->close();
  EXPECT_TRUE(dash->isVisible());
  EXPECT_EQ(prompts.messages.last(), Str(12635));
  prompts.answers = {UserPrompts::kResultYes};
  dash->close();
  EXPECT_FALSE(dash->isVisible());
  EXPECT_FALSE(dash->Core().Running());
  EXPECT_FALSE(form->Commands().State().rollCallRunning);
  EXPECT_EQ(Seat(2), QStringLiteral("102 ") + yes_);
  // Seat 1 never answered yet still reads present, so ending this verify roll call leaves earlier
  // presence as it was.
  EXPECT_EQ(Seat(1), QStringLiteral("101 ") + yes_);

  // The Close button cancels a running roll call without asking.
  dash->show();
  StartWith(RollCallMethod::FreeArrival);
  // Messages are cleared first so that the empty list afterwards proves the Close button asked
  // nothing.
  prompts.messages.clear();
  dash->CloseButton()->click();
  EXPECT_FALSE(dash->isVisible());
  EXPECT_FALSE(dash->Core().Running());
  EXPECT_TRUE(prompts.messages.isEmpty());
  EXPECT_EQ(Seat(1), QStringLiteral("101 ") + yes_);
}

TEST_F(RollCallMainWindowTest, ConnectMethodBindsThePressingUnitsAndCancelPutsBackTheSeatsUnits) {
  const QStringList before = AllSeats();
  dash->show();
  // Protected: the operator who cancels the password prompt starts nothing.
  form->Program().ProtectConnectIDRollCall = true;
  form->Program().PasswordRequired = true;
  dash->MethodButton(RollCallMethod::ConnectUnitIdentity)->setChecked(true);
  dash->StartButton()->click();
  EXPECT_FALSE(dash->Core().Running());
  // The seating snapshot is unchanged, showing the refused start reset no seat.
  EXPECT_EQ(AllSeats(), before);
  form->Program().PasswordRequired = false;

  // A connect roll call starts by clearing every seat's unit and presence: seat 1 reads unit 0 and
  // absent, and Present stays disabled because only a pressing unit binds a seat.
  StartWith(RollCallMethod::ConnectUnitIdentity);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Seat(1), QStringLiteral("0 ") + no_);
  EXPECT_FALSE(dash->PresentButton()->isEnabled());

  Press(105);
  ASSERT_TRUE(WaitForCount(1));
  EXPECT_EQ(Seat(1), QStringLiteral("105 ") + yes_);
  Press(105);  // again on the same seat
  Press(106);  // on a seat that is taken
  // Pressing the same unit again and a second unit on a seat already bound both leave the count at
  // 1; only the taken-seat message appears, not the one for a unit bound elsewhere.
  ASSERT_TRUE(WaitForMessage(12637));
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(prompts.messages.contains(Str(12636)));

  dash->Navigator(TRollCallDashForm::kNext)->click();
  // Unit 105 is bound to seat 1, so pressing it on seat 2 raises the message for a unit already
  // connected.
  Press(105);  // already connected, now on another seat
  ASSERT_TRUE(WaitForMessage(12636));
  Press(107);
  ASSERT_TRUE(WaitForCount(2));
  EXPECT_EQ(Seat(2), QStringLiteral("107 ") + yes_);

  // Cancel puts back every seat's original unit and presence, resets the count and returns the
  // Start button to its idle caption.
  dash->CancelButton()->click();
  EXPECT_FALSE(dash->Core().Running());
  EXPECT_EQ(AllSeats(), before);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(dash->StartButton()->text(), Str(12601));
}

TEST_F(RollCallMainWindowTest, VerifyMethodRejectsEveryAnswerOnASeatWithoutUnit) {
  FreeLastSeatsUnit();
  dash->show();
  StartWith(RollCallMethod::VerifyUnitIdentity);
  Press(101);
  ASSERT_TRUE(WaitForCount(1));
  dash->Navigator(TRollCallDashForm::kLast)->click();
  EXPECT_EQ(dash->SeatField(QStringLiteral("SeatNumber"))->text(), QStringLiteral("40"));
  // Unit 140 belongs to no seat and unit 102 belongs to seat 2, so both count as wrong on seat 40
  // and leave it absent.
  Press(140);
  ASSERT_TRUE(WaitForWrongAnswers(1));
  Press(102);
  ASSERT_TRUE(WaitForWrongAnswers(2));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Seat(40), QStringLiteral("0 ") + no_);
}

TEST_F(RollCallMainWindowTest, WrongAnswersGatherInOneOpenNoticeAndFinishKeepsTheResultInView) {
  dash->show();
  StartWith(RollCallMethod::VerifyUnitIdentity);
  Press(101);
  ASSERT_TRUE(WaitForCount(1));
  dash->Navigator(TRollCallDashForm::kNext)->click();
  Press(102);
  ASSERT_TRUE(WaitForCount(2));
  // Seat 2 is current: a busy hall answers from other units.
  int answers = 0;
  // Unit 110 answers twice: the notice groups by unit, showing it once with "(2)", and the total
  // counts all 3 answers.
  for (std::uint32_t unit : {110u, 111u, 110u}) {
    Press(unit);
    ASSERT_TRUE(WaitForWrongAnswers(++answers));
  }
  QDialog* notice = dash->WrongAnswersNotice();
  // The notice is not modal, so the operator can keep navigating and marking seats while it stays
  // open.
  EXPECT_FALSE(notice->isModal());
  EXPECT_EQ(dash->WrongAnswersLabel()->text(),
            Str(12639) + QStringLiteral("\nПульты: 110 (2), 111\nВсего ответов: 3"));
  EXPECT_TRUE(prompts.messages.isEmpty()) << "no message box for a wrong answer";

  // The operator goes on while the notice is open.
  dash->Navigator(TRollCallDashForm::kNext)->click();
  Press(103);
  ASSERT_TRUE(WaitForCount(3));
  EXPECT_TRUE(notice->isVisible());

  // Closed, it is opened anew by the next wrong answer, with that answer alone.
  notice->findChild<QPushButton*>(QStringLiteral("WrongAnswersOkButton"))->click();
  EXPECT_FALSE(notice->isVisible());
  Press(120);
  ASSERT_TRUE(WaitForWrongAnswers(1));
  EXPECT_TRUE(
      dash->WrongAnswersLabel()->text().endsWith(QStringLiteral("Пульты: 120\nВсего ответов: 1")));

  // Готово: the count on screen starts again at 0, the result stays in view.
  EXPECT_FALSE(dash->ResultLabel()->isVisible());
  // Clicking Start while running finishes the roll call: the on-screen count drops to 0 while the
  // result label shows 3 of 40.
  dash->StartButton()->click();
  EXPECT_EQ(Count(), 0);
  EXPECT_TRUE(dash->ResultLabel()->isVisible());
  EXPECT_EQ(dash->ResultLabel()->text(), QStringLiteral("Присутствует: 3 из 40"));
  // Until the next start.
  StartWith(RollCallMethod::FreeArrival);
  EXPECT_FALSE(dash->ResultLabel()->isVisible());
  EXPECT_FALSE(notice->isVisible());
}

TEST_F(RollCallMainWindowTest, FreeArrivalShowsTheArrivalsOneAfterAnotherAndFinishFeedsTheVote) {
  FreeLastSeatsUnit();
  dash->show();
  StartWith(RollCallMethod::FreeArrival);
  EXPECT_EQ(Count(), 0);
  dash->Navigator(TRollCallDashForm::kNext)->click();

  // Three presses arrive together, yet the display names them one at a time.
  for (std::uint32_t unit : {103u, 101u, 102u})
    Press(unit);
  // Every text the public display shows, in order, until the last name has gone again: three
  // names of 1.5 seconds each, with room for a slow machine.
  QStringList shown;
  ASSERT_TRUE(testing::WaitUntil(
      [&] {
        const QString text = form->Display().State().WelcomeText();
        // Only changes are recorded, so a name shown across many polls counts once; the wait ends
        // when three names have been seen and the display is empty again.
        if (!text.isEmpty() && (shown.isEmpty() || shown.last() != text))
          shown << text;
        return shown.size() == 3 && text.isEmpty();
      },
      std::chrono::seconds(30)));
  ASSERT_EQ(shown.size(), 3);
  for (int i = 0; i < 3; ++i) {
    // Units 103, 101 and 102 belong to seats 3, 1 and 2, so the names appear in the order the keys
    // were pressed.
    EXPECT_TRUE(shown[i].startsWith(Str(12640) + QString::number(QList<int>{3, 1, 2}[i]) +
                                    QStringLiteral(", ")))
        << shown[i].toStdString();
    EXPECT_TRUE(shown[i].endsWith(QStringLiteral(", ") + Str(12641)));
  }
  EXPECT_EQ(Count(), 3);
  // The operator's seat stays current.
  EXPECT_EQ(dash->SeatField(QStringLiteral("SeatNumber"))->text(), QStringLiteral("2"));

  Press(140);
  // Under free arrival an answer from a unit without a seat raises a message rather than the
  // wrong-answers notice.
  ASSERT_TRUE(WaitForMessage(12642));

  // Finish keeps the presence; the controller's seat information and the vote command see it.
  dash->StartButton()->click();
  EXPECT_FALSE(dash->Core().Running());
  EXPECT_EQ(Count(), 0);
  {
    // The block limits the reader's lifetime to this one check.
    const SeatInformation::Reader seats = form->Seats().Read();
    EXPECT_EQ(seats->PresentVoterTotal, 3);
  }
  EXPECT_TRUE(form->VoteMenuClick());

  // The next roll call counts from 0 again, on seats that are all absent.
  StartWith(RollCallMethod::FreeArrival);
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(AllSeats().join(QLatin1Char(' ')).contains(yes_));
  dash->StartButton()->click();
  EXPECT_EQ(form->Seats().Read()->PresentVoterTotal, 0);
  EXPECT_FALSE(form->VoteMenuClick());
}

TEST_F(RollCallMainWindowTest, TheQuorumFollowsTheArrivalsHereAndInTheStatusBar) {
  form->Program().QuorumRule = QStringLiteral("present>=3");
  // Rebuilding applies the new rule; the demo profile has all 40 present, so the status bar starts
  // out at the quorum-reached text.
  form->RebuildSeatInformation();
  EXPECT_EQ(form->QuorumStatusText(), Str(22510).arg(40).arg(40));
  dash->show();
  StartWith(RollCallMethod::FreeArrival);
  // With 0 and then 2 present the dashboard uses the below-quorum text, switching to the reached
  // text at the third arrival, as present>=3 requires.
  EXPECT_EQ(dash->QuorumShow()->text(), Str(22511).arg(0).arg(40));
  Press(101);
  Press(102);
  ASSERT_TRUE(WaitForCount(2));
  EXPECT_EQ(dash->QuorumShow()->text(), Str(22511).arg(2).arg(40));
  Press(103);
  ASSERT_TRUE(WaitForCount(3));
  EXPECT_EQ(dash->QuorumShow()->text(), Str(22510).arg(3).arg(40));
  dash->StartButton()->click();  // finish
  // After finishing, the status bar and the dashboard agree on 3 of 40.
  EXPECT_EQ(form->QuorumStatusText(), Str(22510).arg(3).arg(40));
  EXPECT_EQ(dash->QuorumShow()->text(), Str(22510).arg(3).arg(40));
}

}  // namespace
}  // namespace murmex
