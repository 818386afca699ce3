/*
 * Tests the conference dashboard against FakeDashHost, which holds the conference state and
 * records each text sent to the display. A clock the fixture sets through now_ supplies the time.
 * SetUp seats two of four delegates and adds a two-matter agenda, then builds the agenda form and
 * the dashboard built on it. Start and Stop open a modal time prompt that AnswerModal answers.
 * Message answers are queued in data_.Sink().answers, and the ids of the messages shown are read
 * back from the sink.
 */
#include "windows/meeting/conference_dash_form.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "fake_dash_host.h"
#include "rules/meeting/conference_figures.h"
#include "ui_test_support.h"
#include "windows/meeting/edit_agenda_form.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::AnswerModal;
using test::FakeDashHost;

class ConferenceDashFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Start();
    // The first two delegates get seats 1 and 2 on units 101 and 102. The third stays unseated
    // until it takes the first seat mid-meeting, and the fourth is never seated.
    anna_ = data_.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    boris_ = data_.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    gleb_ = data_.AddDelegate(QStringLiteral("Gleb"), QStringLiteral("Belov"));
    data_.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    seatAnna_ = data_.AddSeat(1, 101, anna_, true);
    data_.AddSeat(2, 102, boris_, true);
    AddMatter(QStringLiteral("1"), QStringLiteral("Budget"));
    AddMatter(QStringLiteral("2"), QStringLiteral("Elections"));
    // The agenda form sees a running meeting only while the host's state is Running.
    agenda_ = std::make_unique<TEditAgendaForm>(dm(), data_.Sink(), data_.Settings(), [this] {
      return host_.state == ConferenceState::Running;
    });
    // No main window is given. The clock always returns now_, so a test moves time by assigning to
    // now_.
    dash_ = std::make_unique<TConferenceDashForm>(dm(), data_.Sink(), host_, data_.Settings(),
                                                  *agenda_, nullptr, [this] { return now_; });
  }

  void TearDown() override {
    // The dashboard was built on *agenda_, so it is destroyed first.
    dash_.reset();
    agenda_.reset();
  }

  DelegateDatabase& dm() { return data_.Dm(); }

  void AddMatter(const QString& order, const QString& matter) { data_.AddMatter(order, matter); }

  // Start or Stop answered "Да" in the time prompt, with the current time or a typed one.
  void AnswerTimePrompt(QPushButton* button, std::optional<QTime> typed = std::nullopt,
                        bool yes = true) {
    // The first lambda opens the prompt by clicking button, and the second acts on the open
    // prompt. A typed time selects the chosen-time radio and sets that time; otherwise the current
    // time stays selected. OK or Cancel is then clicked according to yes.
    AnswerModal<TDialogPromptTimeForm>([button] { button->click(); },
                                       [&](TDialogPromptTimeForm& prompt) {
                                         if (typed) {
                                           prompt.ChosenTimeRadio()->click();
                                           prompt.TimeEdit()->setTime(*typed);
                                         }
                                         (yes ? prompt.OKButton() : prompt.CancelButton())->click();
                                       });
  }

  // Starts at now_, which is 09:00:00 unless a test has changed it.
  void StartAtCurrentTime() { AnswerTimePrompt(dash_->StartConferenceButton()); }

  test::DataFixture data_;
  FakeDashHost host_;
  QTime now_ = QTime(9, 0, 0);
  std::unique_ptr<TEditAgendaForm> agenda_;
  std::unique_ptr<TConferenceDashForm> dash_;
  int anna_ = 0, boris_ = 0, gleb_ = 0;
  int seatAnna_ = 0;
};

TEST_F(ConferenceDashFormTest, ShowsItsTextsAndOffersOnlyStartAtFirst) {
  EXPECT_EQ(dash_->windowTitle(), Str(1030));
  const struct {
    QPushButton* button;
    int caption;
    int hint;
  } buttons[] = {{dash_->StartConferenceButton(), 1000, 1001},
                 {dash_->StopConferenceButton(), 1008, 1009},
                 {dash_->NextMatterButton(), 1002, 1003},
                 {dash_->PriorMatterButton(), 22203, 22204},
                 {dash_->EditAgendaButton(), 1012, 1013}};
  // Each button's caption and tooltip must equal the string-table entries listed for it.
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->text(), Str(b.caption));
    EXPECT_EQ(b.button->toolTip(), Str(b.hint));
  }
  EXPECT_EQ(dash_->CloseButton()->text(), Str(1040));
  EXPECT_EQ(dash_->MatterLabel()->text(), Str(1010));
  EXPECT_EQ(dash_->MatterEdit()->toolTip(), Str(1011));
  EXPECT_EQ(dash_->MatterOrderLabel()->text(), Str(1015));
  EXPECT_EQ(dash_->MatterOrderEdit()->toolTip(), Str(1016));
  EXPECT_TRUE(dash_->MatterOrderEdit()->isReadOnly());
  EXPECT_EQ(dash_->PrintButton()->text(), Str(1031));
  EXPECT_EQ(dash_->ExportButton()->text(), Str(1032));
  QStringList items;
  // Before any meeting, all six report items are disabled, and they appear in this order.
  for (QAction* item : dash_->ReportItems()) {
    items << item->text();
    EXPECT_FALSE(item->isEnabled());
  }
  EXPECT_EQ(items, QStringList({Str(1033), Str(1034), Str(1035), Str(1039), Str(1036), Str(1038)}));

  // Before the start, only Start and the agenda editor are offered.
  EXPECT_TRUE(dash_->StartConferenceButton()->isEnabled());
  EXPECT_TRUE(dash_->EditAgendaButton()->isEnabled());
  EXPECT_FALSE(dash_->StopConferenceButton()->isEnabled());
  EXPECT_FALSE(dash_->NextMatterButton()->isEnabled());
  EXPECT_FALSE(dash_->PriorMatterButton()->isEnabled());
  EXPECT_FALSE(dash_->PrintButton()->isEnabled());
  EXPECT_FALSE(dash_->ExportButton()->isEnabled());
  EXPECT_FALSE(dash_->MatterEdit()->isEnabled());
}

TEST_F(ConferenceDashFormTest, BackBesideNextReturnsToThePreviousMatterOnTheDisplay) {
  dash_->show();
  StartAtCurrentTime();
  EXPECT_FALSE(dash_->PriorMatterButton()->isEnabled());
  dash_->NextMatterButton()->click();
  EXPECT_EQ(host_.displayMatter.last(), "2. Elections");
  // The second Next, pressed on the last of two matters, ends the agenda: Next is disabled and
  // Back stays enabled.
  dash_->NextMatterButton()->click();
  EXPECT_FALSE(dash_->NextMatterButton()->isEnabled()) << "the agenda has ended";
  ASSERT_TRUE(dash_->PriorMatterButton()->isEnabled());
  dash_->PriorMatterButton()->click();
  EXPECT_EQ(dash_->MatterOrderEdit()->text(), "1");
  EXPECT_EQ(dash_->MatterEdit()->text(), "Budget");
  EXPECT_EQ(host_.displayMatter.last(), "1. Budget");
  EXPECT_FALSE(dash_->PriorMatterButton()->isEnabled());
  EXPECT_TRUE(dash_->NextMatterButton()->isEnabled());
  // Beside Next, in the same row.
  EXPECT_EQ(dash_->PriorMatterButton()->geometry().top(),
            dash_->NextMatterButton()->geometry().top());
  EXPECT_LT(dash_->PriorMatterButton()->geometry().right(),
            dash_->NextMatterButton()->geometry().left());
}

TEST_F(ConferenceDashFormTest, CancellingTheTimePromptLeavesTheConferenceAsItWas) {
  // Cancels the prompt: the state stays NotStarted and no start time is shown.
  AnswerTimePrompt(dash_->StartConferenceButton(), std::nullopt, false);
  EXPECT_EQ(host_.state, ConferenceState::NotStarted);
  EXPECT_TRUE(dash_->StartConferenceButton()->isEnabled());
  EXPECT_TRUE(dash_->StartTimeEdit()->text().isEmpty());
}

TEST_F(ConferenceDashFormTest, AMeetingFromStartToCloseThroughTheWindow) {
  dash_->show();
  StartAtCurrentTime();
  ASSERT_EQ(host_.state, ConferenceState::Running);
  // The start time comes from now_.
  EXPECT_EQ(dash_->StartTimeEdit()->text(), "09:00:00");
  EXPECT_FALSE(dash_->StartConferenceButton()->isEnabled());
  EXPECT_TRUE(dash_->StopConferenceButton()->isEnabled());
  EXPECT_TRUE(dash_->NextMatterButton()->isEnabled());
  EXPECT_TRUE(dash_->MatterEdit()->isEnabled());
  EXPECT_EQ(dash_->MatterOrderEdit()->text(), "1");
  EXPECT_EQ(dash_->MatterEdit()->text(), "Budget");
  ASSERT_FALSE(host_.displayMatter.isEmpty());
  EXPECT_EQ(host_.displayMatter.last(), "1. Budget");

  // The seating editor gives Anna's seat to Gleb during the meeting.
  now_ = QTime(9, 20, 15);
  Table& seating = dm().SeatingTable();
  ASSERT_TRUE(seating.GotoKey(seatAnna_));
  // The seat memory is given {true, first delegate's id, third delegate's id} before the new
  // DelegateID is posted.
  dm().SeatMemory().delegateChanged = {true, anna_, gleb_};
  seating.SetValue(QStringLiteral("DelegateID"), gleb_);
  ASSERT_TRUE(seating.Post());

  dash_->NextMatterButton()->click();
  EXPECT_EQ(host_.displayMatter.last(), "2. Elections");
  // The vote dashboard writes the matter from outside; the display follows.
  dash_->MatterEdit()->setText(QStringLiteral("Elections, second round"));
  EXPECT_EQ(host_.displayMatter.last(), "2. Elections, second round");

  // Stops at a typed 10:30, 90 minutes after the 09:00 start.
  AnswerTimePrompt(dash_->StopConferenceButton(), QTime(10, 30));
  EXPECT_EQ(host_.state, ConferenceState::Stopped);
  EXPECT_EQ(dash_->StopTimeEdit()->text(), "10:30:00");
  EXPECT_EQ(dash_->Session().DurationMinutes(), 90);
  EXPECT_TRUE(dash_->PrintButton()->isEnabled());
  EXPECT_TRUE(dash_->ExportButton()->isEnabled());
  EXPECT_FALSE(dash_->StopConferenceButton()->isEnabled());
  EXPECT_FALSE(dash_->EditAgendaButton()->isEnabled());
  EXPECT_TRUE(dash_->MatterEdit()->text().isEmpty());

  // Expected log: the two seated delegates arrive at the start; at the seat change the first
  // departs and the third arrives; both current occupants depart at the stop.
  QStringList log;
  for (const DelegateLogRow& row : ReadDelegateLog(dm()))
    log << QStringLiteral("%1 %2 %3").arg(row.delegateId).arg(row.eventType, row.eventTime);
  EXPECT_EQ(log, QStringList({QStringLiteral("%1 Arrived 09:00:00").arg(anna_),
                              QStringLiteral("%1 Arrived 09:00:00").arg(boris_),
                              QStringLiteral("%1 Departed 09:20:15").arg(anna_),
                              QStringLiteral("%1 Arrived 09:20:15").arg(gleb_),
                              QStringLiteral("%1 Departed 10:30:00").arg(gleb_),
                              QStringLiteral("%1 Departed 10:30:00").arg(boris_)}));
  QStringList attended;
  Table& delegates = dm().DelegateTable();
  // The fourth delegate, never seated, is not among those who attended.
  for (delegates.First(); !delegates.Eof(); delegates.Next())
    attended << delegates.Value(QStringLiteral("LastName")).toString();
  EXPECT_EQ(attended, QStringList({"Arbatov", "Belov", "Zorina"}));

  // Nothing was exported: the first close is refused, the second confirmed.
  data_.Sink().answers = {kResultNo, kResultYes};
  dash_->CloseButton()->click();
  EXPECT_TRUE(dash_->isVisible());
  EXPECT_EQ(host_.state, ConferenceState::Stopped);
  dash_->CloseButton()->click();
  EXPECT_FALSE(dash_->isVisible());
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>({1037, 1037}));
  EXPECT_EQ(host_.state, ConferenceState::NotStarted);
  EXPECT_TRUE(dash_->StartConferenceButton()->isEnabled());
  EXPECT_TRUE(dash_->StartTimeEdit()->text().isEmpty());
  EXPECT_TRUE(dash_->StopTimeEdit()->text().isEmpty());
  EXPECT_TRUE(ReadDelegateLog(dm()).isEmpty());
  EXPECT_TRUE(data_.Settings().Contains(QStringLiteral("ConferenceDashFormLeft")));
}

TEST_F(ConferenceDashFormTest, TypedMatterReachesTheDisplayOnEnterAndOnHide) {
  dash_->show();
  // Key clicks need focus, so the test waits for the window to be active and the edit to be
  // focused.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dash_.get()));
  StartAtCurrentTime();
  dash_->activateWindow();
  dash_->MatterEdit()->setFocus();
  ASSERT_TRUE(testing::WaitUntil([this] { return dash_->MatterEdit()->hasFocus(); }));
  const qsizetype shown = host_.displayMatter.size();
  dash_->MatterEdit()->clear();
  QTest::keyClicks(dash_->MatterEdit(), QStringLiteral("Any other business"));
  // Typing a free text clears the order field.
  EXPECT_TRUE(dash_->MatterOrderEdit()->text().isEmpty());
  EXPECT_EQ(host_.displayMatter.size(), shown) << "typing alone changes nothing on the display";
  QTest::keyClick(dash_->MatterEdit(), Qt::Key_Return);
  EXPECT_EQ(host_.displayMatter.last(), "Any other business");

  // Hiding the window through close also sends the edited text to the display.
  QTest::keyClicks(dash_->MatterEdit(), QStringLiteral("!"));
  dash_->close();
  EXPECT_EQ(host_.displayMatter.last(), "Any other business!");
  EXPECT_EQ(host_.state, ConferenceState::Running) << "closing leaves the meeting running";
}

TEST_F(ConferenceDashFormTest, AnsweringNoToTheNewMatterKeepsThePreviousOne) {
  StartAtCurrentTime();
  // The first pass answers No and the second Yes. Each time, the agenda grid moves to row 1 and
  // the editor is rejected, and the dashboard asks message 11040.
  for (const int answer : {kResultNo, kResultYes}) {
    data_.Sink().answers = {answer};
    AnswerModal<TEditAgendaForm>([this] { dash_->EditAgendaButton()->click(); },
                                 [](TEditAgendaForm& agenda) {
                                   QTableView* grid = agenda.AgendaDBGrid();
                                   grid->setCurrentIndex(grid->model()->index(1, 1));
                                   agenda.reject();
                                 });
    if (answer == kResultNo) {
      EXPECT_EQ(dash_->MatterEdit()->text(), "Budget");
      // After No, the agenda table is also back on the first matter.
      EXPECT_EQ(dm().AgendaTable().DisplayText(QStringLiteral("Matter")), "Budget");
    } else {
      EXPECT_EQ(dash_->MatterEdit()->text(), "Elections");
    }
  }
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>({11040, 11040}));
}

TEST_F(ConferenceDashFormTest, OpensCentredOnTheMainWindowAndKeepsWhereTheOperatorPutsIt) {
  QWidget mainWindow;
  mainWindow.setGeometry(120, 90, 560, 420);
  mainWindow.show();
  TConferenceDashForm dash(dm(), data_.Sink(), host_, data_.Settings(), *agenda_, &mainWindow,
                           [this] { return now_; });
  dash.show();
  // The dashboard opens centred on the main window, to within 2 pixels of Manhattan distance.
  EXPECT_LE((dash.frameGeometry().center() - mainWindow.frameGeometry().center()).manhattanLength(),
            2);
  // A position set by the operator survives hide and show.
  dash.move(30, 40);
  dash.hide();
  dash.show();
  EXPECT_EQ(dash.pos(), QPoint(30, 40));
  dash.hide();
  // The next dashboard opens where this one was left, without drifting by its frame.
  TConferenceDashForm again(dm(), data_.Sink(), host_, data_.Settings(), *agenda_, &mainWindow,
                            [this] { return now_; });
  again.show();
  EXPECT_EQ(again.pos(), QPoint(30, 40));
  again.hide();
}

// Screenshots of both windows for a look, when a folder is named.
TEST_F(ConferenceDashFormTest, Screenshots) {
  const QString dir = qEnvironmentVariable("MURMEX_SCREENSHOT_DIR");
  // Without the variable the test is skipped, and nothing is written.
  if (dir.isEmpty())
    GTEST_SKIP() << "MURMEX_SCREENSHOT_DIR not set";
  dash_->show();
  StartAtCurrentTime();
  EXPECT_TRUE(dash_->grab().save(QDir(dir).filePath(QStringLiteral("conference_dash.png"))));
  agenda_->show();
  EXPECT_TRUE(agenda_->grab().save(QDir(dir).filePath(QStringLiteral("edit_agenda.png"))));
  // A new matter being typed: it lives in the grid's last row until it is stored.
  agenda_->NewMatterMenu()->trigger();
  QTableView* grid = agenda_->AgendaDBGrid();
  grid->model()->setData(grid->model()->index(grid->model()->rowCount() - 1, 0),
                         QStringLiteral("3"));
  EXPECT_TRUE(agenda_->grab().save(QDir(dir).filePath(QStringLiteral("edit_agenda_new.png"))));
  agenda_->hide();
}

// Pictures for the documentation, saved only when MURMEX_SNAPSHOT_DIR names a folder.
TEST_F(ConferenceDashFormTest, Snapshots) {
  const QString folder = qEnvironmentVariable("MURMEX_SNAPSHOT_DIR");
  if (folder.isEmpty())
    GTEST_SKIP() << "MURMEX_SNAPSHOT_DIR not set";
  dash_->show();
  StartAtCurrentTime();
  // The picture shows the dashboard on the second matter.
  dash_->NextMatterButton()->click();
  EXPECT_TRUE(dash_->grab().save(QDir(folder).filePath(QStringLiteral("conference-dash.png"))));
}

}  // namespace
}  // namespace murmex
