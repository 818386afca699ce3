// The conference dashboard on the main window, with the in-process simulated central unit and
// the demo delegate database: a started conference makes requests to speak reach the channels.
#include "app/demo_profile.h"
#include "app/prompt_message_sink.h"
#include "common/string_table.h"
#include "fake_dash_host.h"
#include "main_form_fixture.h"
#include "rules/meeting/conference_figures.h"
#include "storage/delegate_database.h"
#include "ui_test_support.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/reports/report_service.h"
#include "windows/widgets/progress_bar_form.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace murmex {
namespace {

// The host as the main window will be wired: the state byte goes to the main window (which
// hands it to the speaker work); the other effects are recorded.
class MainWindowHost : public test::FakeDashHost {
 public:
  // The host keeps a reference to the form, so the form must outlive every call made through this
  // host.
  explicit MainWindowHost(TMainForm& form) : form_(form) {}
  // The state comes from the main window's own integer, not from what the fake recorded, so the
  // dashboard sees whatever the main window currently holds.
  ConferenceState GetConferenceState() const override {
    return static_cast<ConferenceState>(form_.ConferenceState());
  }
  // The base call records the change for the fake's bookkeeping. The main window then gets it as
  // an int, so form->ConferenceState() in the tests follows the dashboard's start, stop and close.
  void SetConferenceState(ConferenceState s) override {
    FakeDashHost::SetConferenceState(s);
    form_.SetConferenceState(static_cast<int>(s));
  }

 private:
  TMainForm& form_;
};

// Builds a demo profile, starts the simulated central unit and creates the main form. It then puts
// a second dashboard and agenda editor beside it, wired to that form through MainWindowHost.
class ConferenceMainWindowTest : public testing::MainFormTest {
 protected:
  void SetUp() override {
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    // This sink lives only while the profile is written; it shares prompts with the sink the
    // dashboard gets later.
    PromptMessageSink profileSink(prompts);
    // An ASSERT in SetUp returns from SetUp at once, so a failed profile leaves the simulator
    // unstarted and the form uncreated.
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    StartSimulator();
    CreateForm();
    // Feeding the same prompts object means an answer queued in prompts.answers reaches the
    // dashboard's questions.
    sink_ = std::make_unique<PromptMessageSink>(prompts);
    host_ = std::make_unique<MainWindowHost>(*form);
    // The agenda treats the conference as running only while the main window's state is 1, the
    // value a successful start produces.
    agenda_ = std::make_unique<TEditAgendaForm>(form->DataModule(), *sink_, *settings,
                                                [this] { return form->ConferenceState() == 1; });
    // The dashboard's clock is now_, so the test decides the time stamped on every logged event.
    dash_ = std::make_unique<TConferenceDashForm>(form->DataModule(), *sink_, *host_, *settings,
                                                  *agenda_, nullptr, [this] { return now_; });
  }
  // The dashboard holds a reference to the agenda and both use the form's data module, so they go
  // first: dashboard, then agenda, then the base fixture.
  void TearDown() override {
    dash_.reset();
    agenda_.reset();
    MainFormTest::TearDown();
  }

  // Clicking the button opens the time prompt as a modal dialog; the second callback runs inside
  // it and accepts with OK.
  void AnswerTimePrompt(QPushButton* button) {
    test::AnswerModal<TDialogPromptTimeForm>(
        [button] { button->click(); }, [](TDialogPromptTimeForm& p) { p.OKButton()->click(); });
  }

  // Starts at 10:00:00; tests move it forward before each step whose log time they check.
  QTime now_ = QTime(10, 0, 0);
  std::unique_ptr<PromptMessageSink> sink_;
  std::unique_ptr<MainWindowHost> host_;
  std::unique_ptr<TEditAgendaForm> agenda_;
  std::unique_ptr<TConferenceDashForm> dash_;
};

TEST_F(ConferenceMainWindowTest, TheMainWindowsDashboardAndAgendaOfferTheirReports) {
  for (QAction* item : form->ConferenceDashboard()->ReportItems())
    EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
  // A non-ASCII header checks that the text reaches the report settings unchanged, as does the fee
  // method.
  form->Program().ReportHeader = QStringLiteral("Городской совет");
  form->Program().FeeMethod = 1;
  EXPECT_EQ(form->Reports().Settings().reportHeader, QStringLiteral("Городской совет"));
  EXPECT_EQ(form->Reports().Settings().feeMethod, 1);
}

TEST_F(ConferenceMainWindowTest, AStartedConferenceGrantsTheFloorAndTheRegisterKeepsTheAttendees) {
  DelegateDatabase& dm = form->DataModule();
  dash_->show();
  // State 1 is the running state the agenda's predicate tests for.
  AnswerTimePrompt(dash_->StartConferenceButton());
  ASSERT_EQ(form->ConferenceState(), 1);

  // A delegate unit asks for the floor and is given channel 1, shown with its delegate's name.
  simulator->PostScriptLine(QStringLiteral("speak 101"));
  // The simulator answers through the event loop, so the test waits; an enabled free button marks
  // channel 1 as taken.
  ASSERT_TRUE(testing::WaitUntil([&] { return form->FreeButton(1)->isEnabled(); }));
  EXPECT_EQ(form->ChannelText(1)->text(), QStringLiteral("Александр Иванов"));

  // A newcomer takes the seat of unit 102 during the meeting.
  Table& delegates = dm.DelegateTable();
  delegates.Insert();
  delegates.SetValue(QStringLiteral("FirstName"), QStringLiteral("Ян"));
  delegates.SetValue(QStringLiteral("LastName"), QStringLiteral("Аалто"));
  ASSERT_TRUE(delegates.Post());
  // Read after a successful Post, so it is the ID of the stored delegate row.
  const int newcomer = delegates.IntValue(QStringLiteral("DelegateID"));
  Table& seating = dm.SeatingTable();
  // Unit 102's current delegate is the one the newcomer replaces.
  ASSERT_TRUE(seating.Locate(QStringLiteral("DelegateUnitID"), 102));
  const int replaced = seating.IntValue(QStringLiteral("DelegateID"));
  now_ = QTime(10, 40, 5);
  // Set before the seating row is posted, so the post logs a departure of replaced and an arrival
  // of newcomer.
  dm.SeatMemory().delegateChanged = {true, replaced, newcomer};
  seating.SetValue(QStringLiteral("DelegateID"), newcomer);
  ASSERT_TRUE(seating.Post());

  now_ = QTime(11, 30, 0);
  AnswerTimePrompt(dash_->StopConferenceButton());
  // State 3 is what stopping produces; the log is read only after that.
  ASSERT_EQ(form->ConferenceState(), 3);

  const QList<DelegateLogRow> log = ReadDelegateLog(dm);
  QStringList changeRows;
  for (const DelegateLogRow& row : log)
    if (row.eventTime == QLatin1String("10:40:05"))
      changeRows << QStringLiteral("%1 %2").arg(row.delegateId).arg(row.eventType);
  // Order matters: the departure is logged before the arrival.
  EXPECT_EQ(changeRows, QStringList({QStringLiteral("%1 Departed").arg(replaced),
                                     QStringLiteral("%1 Arrived").arg(newcomer)}));

  // The register holds exactly those who attended, by last name.
  const QList<int> attending = LoggedDelegates(log);
  QList<int> shown;
  QStringList lastNames;
  for (delegates.First(); !delegates.Eof(); delegates.Next()) {
    shown << delegates.IntValue(QStringLiteral("DelegateID"));
    lastNames << delegates.Value(QStringLiteral("LastName")).toString();
  }
  // Comparing sets alone would hide a delegate listed twice, so the sizes are compared as well.
  EXPECT_EQ(QSet<int>(shown.cbegin(), shown.cend()),
            QSet<int>(attending.cbegin(), attending.cend()));
  EXPECT_EQ(shown.size(), attending.size());
  // The newcomer's last name sorts before every demo name, so the register must put it first and
  // the rest in case-insensitive order.
  EXPECT_EQ(lastNames.first(), QStringLiteral("Аалто"));
  for (qsizetype i = 1; i < lastNames.size(); ++i)
    EXPECT_LE(lastNames[i - 1].compare(lastNames[i], Qt::CaseInsensitive), 0);

  // Yes answers the close question; closing returns the state to 0 and empties the delegate log.
  prompts.answers = {UserPrompts::kResultYes};
  dash_->CloseButton()->click();
  EXPECT_EQ(form->ConferenceState(), 0);
  EXPECT_TRUE(ReadDelegateLog(dm).isEmpty());
}

// The main window's own dashboard, as the conference command opens it.
class ConferenceCommandTest : public testing::MainFormTest {
 protected:
  // Same profile, simulator and form as above, but no extra dashboard: the tests use the form's
  // own.
  void SetUp() override {
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    StartSimulator();
    CreateForm();
  }
  // Finds a menu action by object name, or nullptr if none matches; the test asserts it exists
  // before use.
  QAction* MenuItem(const char* name) {
    for (QAction* action : form->AllMenuActions())
      if (action->objectName() == QLatin1String(name))
        return action;
    return nullptr;
  }
  static void AnswerTimePrompt(QPushButton* button) {
    test::AnswerModal<TDialogPromptTimeForm>(
        [button] { button->click(); }, [](TDialogPromptTimeForm& p) { p.OKButton()->click(); });
  }
};

TEST_F(ConferenceCommandTest, TheConferenceCommandRunsTheMeetingOnTheMainWindow) {
  QAction* command = MenuItem("ControlConferenceMenu");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->isEnabled());
  TConferenceDashForm* dash = form->ConferenceDashboard();
  ASSERT_NE(dash, nullptr);
  // Shown as the conference command shows it: modal.
  dash->setWindowModality(Qt::ApplicationModal);
  dash->show();

  AnswerTimePrompt(dash->StartConferenceButton());
  ASSERT_EQ(form->ConferenceState(), 1);
  EXPECT_FALSE(form->StatusPanelText(4).isEmpty());
  simulator->PostScriptLine(QStringLiteral("speak 103"));
  ASSERT_TRUE(testing::WaitUntil([&] { return form->FreeButton(1)->isEnabled(); }));
  // The seated delegate's name, not the unit's number.
  EXPECT_FALSE(form->ChannelText(1)->text().startsWith(QLatin1String("00000")));

  // Stop and close walk the tables behind the dashboard's progress window; a timer that fires
  // meanwhile shows the console kept running.
  QStringList titles;
  QList<QWidget*> owners;
  // A zero-interval timer fires each time the event loop is idle. That includes the loops running
  // under stop and close, so it sees progress windows while they are open.
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    TProgressBarForm* progress = OpenProgressBarForm();
    // A window is recorded once: again only when its owner differs from the last one recorded, so
    // repeated ticks on the same window add nothing.
    if (progress != nullptr && progress->isVisible() &&
        (titles.isEmpty() || owners.last() != progress->parentWidget())) {
      titles << progress->windowTitle();
      owners << progress->parentWidget();
    }
  });
  watcher.start(0);
  AnswerTimePrompt(dash->StopConferenceButton());
  EXPECT_EQ(form->ConferenceState(), 3);
  EXPECT_TRUE(titles.contains(Str(66))) << titles.join(u'|').toStdString();
  EXPECT_TRUE(owners.contains(dash));
  prompts.answers = {UserPrompts::kResultYes};
  // Cleared so that only progress windows shown by close are counted below.
  titles.clear();
  dash->CloseButton()->click();
  EXPECT_EQ(form->ConferenceState(), 0);
  EXPECT_EQ(titles, QStringList{Str(66)})
      << "the attendance marks cleared behind a progress window";
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
}

}  // namespace
}  // namespace murmex
