// The main window's lists under the operator's hand: the selection follows the delegates through
// moves and list changes, and the keyboard works the lists like the buttons.
#include "app/demo_profile.h"
#include "app/list_table_model.h"
#include "app/prompt_message_sink.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "main_form_fixture.h"
#include "storage/delegate_database.h"
#include "storage/table.h"
#include "windows/widgets/progress_bar_form.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace murmex::testing {
namespace {

class MainFormListsTest : public MainFormTest {
 protected:
  // The names of the selected rows, top to bottom.
  QStringList SelectedNames(ListKind list) {
    QTableView* table = form->ListTable(list);
    QList<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
      rows << index.row();
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (int row : rows)
      names << Name(list, row);
    return names;
  }
  QString Name(ListKind list, int row) {
    ListTableModel* model = form->ListModel(list);
    return model->data(model->index(row, 0)).toString();
  }
  QString CurrentName(ListKind list) {
    const QModelIndex current = form->ListTable(list)->currentIndex();
    return current.isValid() ? Name(list, current.row()) : QString();
  }
  void SelectRows(ListKind list, int first, int last) {
    QTableView* table = form->ListTable(list);
    table->setCurrentIndex(table->model()->index(first, 0));
    table->selectionModel()->select(
        QItemSelection(table->model()->index(first, 0), table->model()->index(last, 2)),
        QItemSelectionModel::ClearAndSelect);
  }
  QToolButton* Button(int index) { return form->ActionButton(ListKind::Speaker, index); }
  // Presses a range button of the speaker list and waits for the controller's list event.
  void PressAndWait(int index) {
    ASSERT_TRUE(Button(index)->isEnabled()) << index;
    Button(index)->click();
    ASSERT_TRUE(WaitUntil([&] { return Button(TMainForm::kDelete)->isEnabled(); })) << index;
  }
  // A manual speaker list of units 101 to 105 in request order.
  void StartWithFiveRequests() {
    recordOperations = false;
    settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
    StartSimulator();
    CreateForm();
    form->SetConferenceState(1);
    for (int unit = 101; unit <= 105; ++unit)
      simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
    ASSERT_TRUE(WaitUntil([&] { return form->ListModel(ListKind::Speaker)->Count() == 5; }));
  }
};

QString Unit(int unit) {
  return QStringLiteral("%1").arg(unit, 8, 10, QLatin1Char('0'));
}

TEST_F(MainFormListsTest, MovedDelegatesStaySelectedAndMoveAgain) {
  StartWithFiveRequests();
  SelectRows(ListKind::Speaker, 2, 3);  // 103 and 104
  PressAndWait(TMainForm::kUp);
  EXPECT_EQ(Name(ListKind::Speaker, 1), Unit(103));
  EXPECT_EQ(SelectedNames(ListKind::Speaker), (QStringList{Unit(103), Unit(104)}));
  // A second press moves the same two, not the rows now under the old numbers.
  PressAndWait(TMainForm::kUp);
  EXPECT_EQ(Name(ListKind::Speaker, 0), Unit(103));
  EXPECT_EQ(SelectedNames(ListKind::Speaker), (QStringList{Unit(103), Unit(104)}));
  PressAndWait(TMainForm::kLast);
  EXPECT_EQ(SelectedNames(ListKind::Speaker), (QStringList{Unit(103), Unit(104)}));
  EXPECT_EQ(Name(ListKind::Speaker, 4), Unit(104));

  // One delegate: down twice follows him, delete removes exactly him.
  SelectRows(ListKind::Speaker, 0, 0);  // 101
  PressAndWait(TMainForm::kDown);
  EXPECT_EQ(CurrentName(ListKind::Speaker), Unit(101));
  PressAndWait(TMainForm::kDown);
  EXPECT_EQ(Name(ListKind::Speaker, 2), Unit(101));
  EXPECT_EQ(SelectedNames(ListKind::Speaker), QStringList{Unit(101)});
  Button(TMainForm::kDelete)->click();
  ASSERT_TRUE(WaitUntil([&] { return form->ListModel(ListKind::Speaker)->Count() == 4; }));
  QStringList left;
  for (int row = 0; row < 4; ++row)
    left << Name(ListKind::Speaker, row);
  EXPECT_EQ(left, (QStringList{Unit(102), Unit(105), Unit(103), Unit(104)}));
  // Nobody is picked in his place: the buttons wait for the operator's choice.
  EXPECT_TRUE(SelectedNames(ListKind::Speaker).isEmpty());
  EXPECT_FALSE(Button(TMainForm::kDelete)->isEnabled());
  EXPECT_FALSE(Button(TMainForm::kTalk)->isEnabled());
}

TEST_F(MainFormListsTest, AListChangingUnderTheOperatorKeepsOrClearsThePick) {
  settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
  StartSimulator();
  CreateForm();
  const QStringList five = {QStringLiteral("Анна"), QStringLiteral("Борис"), QStringLiteral("Вера"),
                            QStringLiteral("Глеб"), QStringLiteral("Дарья")};
  FillList(ListKind::Speaker, five);
  // A fresh list starts on its first row.
  EXPECT_EQ(CurrentName(ListKind::Speaker), five[0]);
  form->ListTable(ListKind::Speaker)
      ->setCurrentIndex(form->ListModel(ListKind::Speaker)->index(3, 0));
  ASSERT_EQ(CurrentName(ListKind::Speaker), five[3]);

  // The first speaker gets a channel and a new request arrives: Глеб stays picked.
  FillList(ListKind::Speaker, five.mid(1) << QStringLiteral("Ефим"));
  EXPECT_EQ(CurrentName(ListKind::Speaker), five[3]);
  EXPECT_EQ(SelectedNames(ListKind::Speaker), QStringList{five[3]});
  QToolButton* talk = Button(TMainForm::kTalk);
  ASSERT_TRUE(talk->isEnabled());
  talk->click();
  EXPECT_EQ(operations.calls.last(), QStringLiteral("talk 2 0"));

  // Глеб leaves the list: nobody else is picked in his place.
  FillList(ListKind::Speaker, {five[1], five[2], five[4]});
  EXPECT_EQ(CurrentName(ListKind::Speaker), QString());
  EXPECT_TRUE(SelectedNames(ListKind::Speaker).isEmpty());
  for (int i = TMainForm::kPlatformTalk; i <= TMainForm::kDelete; ++i)
    EXPECT_FALSE(Button(i)->isEnabled()) << i;

  // Two rows that read the same cannot be told apart: the pick is dropped, not guessed.
  FillList(ListKind::Speaker, {five[1], five[1], five[2]});
  SelectRows(ListKind::Speaker, 1, 1);
  FillList(ListKind::Speaker, {five[2], five[1], five[1]});
  EXPECT_TRUE(SelectedNames(ListKind::Speaker).isEmpty());
}

TEST_F(MainFormListsTest, TheKeysWorkTheListLikeItsButtons) {
  settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
  StartSimulator();
  CreateForm();
  FillSpeakerList(4);
  QTableView* table = form->ListTable(ListKind::Speaker);
  table->setCurrentIndex(table->model()->index(2, 0));
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString call;
  };
  const Case cases[] = {
      {Qt::Key_Return, Qt::NoModifier, QStringLiteral("talk 2 0")},
      {Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("talk 2 0")},
      {Qt::Key_Delete, Qt::NoModifier, QStringLiteral("range 4 1")},
      {Qt::Key_Up, Qt::ControlModifier, QStringLiteral("range 1 1")},
      {Qt::Key_Down, Qt::ControlModifier, QStringLiteral("range 2 1")},
      {Qt::Key_Home, Qt::ControlModifier, QStringLiteral("range 0 1")},
      {Qt::Key_End, Qt::ControlModifier, QStringLiteral("range 3 1")},
  };
  for (const Case& c : cases) {
    operations.calls.clear();
    form->NoFreeChannelForSpeaker();  // the talk buttons back after each Return
    QTest::keyClick(table, c.key, c.modifiers);
    EXPECT_EQ(operations.calls, QStringList{c.call}) << c.call.toStdString();
  }
  // Plain arrows still move the active row; keys of a disabled button do nothing.
  operations.calls.clear();
  QTest::keyClick(table, Qt::Key_Up);
  EXPECT_EQ(table->currentIndex().row(), 1);
  EXPECT_TRUE(operations.calls.isEmpty());
  form->Mirror(ListKind::Speaker).Fill({});
  form->SpeakerListChanged(0);
  QTest::keyClick(table, Qt::Key_Delete);
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_TRUE(operations.calls.isEmpty());

  // Tab leaves the table for the next control instead of walking its cells.
  EXPECT_FALSE(table->tabKeyNavigation());
  form->show();
  QApplication::setActiveWindow(form.get());
  table->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return table->hasFocus(); }));
  QTest::keyClick(table, Qt::Key_Tab);
  EXPECT_FALSE(table->hasFocus());
}

TEST_F(MainFormListsTest, EveryButtonIsNamedByItsHint) {
  StartSimulator();
  CreateForm();
  int named = 0;
  for (QToolButton* button : form->findChildren<QToolButton*>()) {
    // The main window's own buttons, not Qt's overflow buttons nor those of its dialogs.
    if (button->window() != form.get() || button->objectName().startsWith(QLatin1String("qt_")))
      continue;
    EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    EXPECT_EQ(button->accessibleName(), button->toolTip()) << button->objectName().toStdString();
    EXPECT_EQ(button->accessibleDescription(), button->toolTip())
        << button->objectName().toStdString();
    ++named;
  }
  // 11 tool buttons, 4 free buttons, 2 × 8 list buttons.
  EXPECT_EQ(named, 31);
  EXPECT_EQ(form->ListTable(ListKind::Speaker)->accessibleName(), Str(576));
  EXPECT_EQ(form->ChannelText(2)->accessibleName(), Str(552));
}

// The main window's controls that must never overlap: channel fields and buttons, the list
// tables with their buttons, the status bar panels.
QList<QWidget*> LaidOutControls(TMainForm& form) {
  QList<QWidget*> controls;
  for (int channel = 1; channel <= 4; ++channel)
    controls << form.ChannelText(channel) << form.FreeButton(channel);
  for (ListKind list : {ListKind::Speaker, ListKind::Reply}) {
    controls << form.ListTable(list);
    for (int i = 0; i < TMainForm::kActionCount; ++i)
      controls << form.ActionButton(list, i);
  }
  // A panel that only shows now and then (the low-battery count) takes no room while hidden.
  for (QLabel* panel : form.statusBar()->findChildren<QLabel*>())
    if (panel->isVisible())
      controls << panel;
  return controls;
}

TEST_F(MainFormListsTest, AtItsMinimumSizeNothingOverlaps) {
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  StartSimulator();
  CreateForm();
  form->show();
  form->resize(form->minimumSize());
  ASSERT_TRUE(WaitUntil([&] { return form->size() == form->minimumSize(); }));
  QCoreApplication::processEvents();
  EXPECT_LE(form->minimumWidth(), 1024) << form->minimumHeight();
  const QList<QWidget*> controls = LaidOutControls(*form);
  QList<QRect> rects;
  for (QWidget* control : controls) {
    const QRect rect(control->mapTo(form.get(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(form->rect().contains(rect))
        << control->metaObject()->className() << " " << control->objectName().toStdString();
    EXPECT_GE(control->width(), control->minimumSizeHint().width())
        << control->metaObject()->className() << " " << control->objectName().toStdString();
    for (int i = 0; i < rects.size(); ++i)
      EXPECT_FALSE(rects[i].intersects(rect))
          << controls[i]->objectName().toStdString() << " and "
          << control->objectName().toStdString() << " " << control->metaObject()->className();
    rects << rect;
  }
}

TEST_F(MainFormListsTest, NamesStayReadableAt1024Pixels) {
  settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  StartSimulator();
  CreateForm();
  form->show();
  form->resize(1024, 700);
  std::vector<showdelegateintable> rows = {showdelegateintable::Make(
      "Константин Алексеев", "Ассоциация учителей и работников образования", "Член комиссии")};
  form->Mirror(ListKind::Speaker).Fill(rows);
  form->SpeakerListAdded(1);
  QTableView* table = form->ListTable(ListKind::Speaker);
  ASSERT_TRUE(WaitUntil([&] { return form->width() == 1024; }));
  QCoreApplication::processEvents();
  // The whole name fits its column; the organisation does not take the name's room.
  const int nameWidth =
      table->fontMetrics().horizontalAdvance(QStringLiteral("Константин Алексеев"));
  EXPECT_GT(table->columnWidth(0), nameWidth + 8);
  EXPECT_GE(table->columnWidth(0), table->columnWidth(1));
  EXPECT_GE(table->columnWidth(0) + table->columnWidth(1) + table->columnWidth(2),
            table->viewport()->width() - 1);

  // A long name on a channel shows its beginning.
  form->ChannelChanged(1, 105);
  EXPECT_EQ(form->ChannelText(1)->cursorPosition(), 0);
}

TEST_F(MainFormListsTest, EachChannelShowsItsSpeakersTimeAndTimeLeft) {
  dataBase = dir.filePath(QStringLiteral("profile"));
  PromptMessageSink sink(prompts);
  ASSERT_TRUE(CreateDemoProfile(dataBase, sink).ok);
  recordOperations = false;
  StartSimulator();
  CreateForm();
  form->SetConferenceState(1);
  EXPECT_EQ(form->SpeakingTime(1)->text(), QString());
  EXPECT_EQ(form->SpeakingTime(1)->accessibleName(), Str(20000));
  // Unit 101 sits at the first seat, with 2:00 to speak.
  simulator->PostScriptLine(QStringLiteral("speak 101"));
  ASSERT_TRUE(WaitUntil([&] { return form->FreeButton(1)->isEnabled(); }));
  form->TickHandler();
  const QRegularExpression limited(QStringLiteral("^00:0\\d, ") + Str(20004).section(u' ', 1, 1) +
                                   QStringLiteral(" (01:[0-5]\\d|02:00)$"));
  EXPECT_TRUE(limited.match(form->SpeakingTime(1)->text()).hasMatch())
      << form->SpeakingTime(1)->text().toStdString();

  // The platform has no limit here: the running time alone; a freed channel shows nothing.
  form->ChannelChanged(4, 140);
  EXPECT_EQ(form->SpeakingTime(4)->text(), QStringLiteral("00:00"));
  form->TickHandler();
  form->TickHandler();
  EXPECT_EQ(form->SpeakingTime(4)->text(), QStringLiteral("00:01"));
  form->ChannelChanged(4, 0);
  EXPECT_EQ(form->SpeakingTime(4)->text(), QString());
}

TEST_F(MainFormListsTest, ThePlatformSpeakerShowsHisTimeLeftLikeTheChannels) {
  dataBase = dir.filePath(QStringLiteral("profile"));
  PromptMessageSink sink(prompts);
  ASSERT_TRUE(CreateDemoProfile(dataBase, sink).ok);
  recordOperations = false;
  settings->WriteIntSetting(QStringLiteral("SpeakerListControl"), 1);
  StartSimulator();
  CreateForm();
  form->SetConferenceState(1);
  // Unit 101, with 2:00 to speak, is called from the list to the platform.
  simulator->PostScriptLine(QStringLiteral("speak 101"));
  ASSERT_TRUE(WaitUntil([&] { return form->ListModel(ListKind::Speaker)->Count() == 1; }));
  ASSERT_TRUE(form->Hooks().Queues().TalkFromSpeakerList(1, true));
  ASSERT_TRUE(WaitUntil([&] { return !form->SpeakingTime(4)->text().isEmpty(); }));
  form->TickHandler();
  const QRegularExpression limited(QStringLiteral("^00:0\\d, ") + Str(20004).section(u' ', 1, 1) +
                                   QStringLiteral(" (01:[0-5]\\d|02:00)$"));
  EXPECT_TRUE(limited.match(form->SpeakingTime(4)->text()).hasMatch())
      << form->SpeakingTime(4)->text().toStdString();
}

// What a watcher saw of the progress windows while the console ran its walks.
struct SeenProgress {
  QString title;
  QWidget* owner = nullptr;
  int position = 0;
  QPoint offCentre;  // from the owner's centre
};

TEST_F(MainFormListsTest, WalksShowAProgressWindowOnTheirWindowAndKeepTheConsoleRunning) {
  // The watcher is a timer: it only fires when the walks let the console handle its events.
  QList<SeenProgress> seen;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&seen] {
    TProgressBarForm* progress = OpenProgressBarForm();
    if (progress == nullptr || !progress->isVisible())
      return;
    SeenProgress now{progress->windowTitle(), progress->parentWidget(), progress->Position(), {}};
    if (now.owner != nullptr)
      now.offCentre =
          progress->frameGeometry().center() - now.owner->window()->frameGeometry().center();
    if (seen.isEmpty() || seen.last().title != now.title)
      seen << now;
    else
      seen.last() = now;
  });
  watcher.start(0);
  StartSimulator();
  // A fresh data root: the standard database is created during the start-up.
  CreateForm();
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.first().title, Str(15001));
  EXPECT_EQ(seen.first().owner, form.get());
  EXPECT_EQ(OpenProgressBarForm(), nullptr);

  // Clearing the attendance marks walks the delegates behind its own progress window.
  seen.clear();
  form->show();
  Table& delegates = form->DataModule().DelegateTable();
  for (int n = 0; n < 30; ++n) {
    delegates.Insert();
    delegates.SetValue(QStringLiteral("LastName"), QStringLiteral("Делегат %1").arg(n));
    delegates.SetValue(QStringLiteral("FirstName"), QStringLiteral("Имя"));
    ASSERT_TRUE(delegates.Post());
  }
  ASSERT_TRUE(form->DataModule().ClearVoteResultMarks());
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.last().title, Str(66));
  EXPECT_EQ(seen.last().owner, form.get());
  EXPECT_GT(seen.last().position, 1) << "the bar steps as the walk goes";
  EXPECT_LE(seen.last().offCentre.manhattanLength(), 2);
  EXPECT_EQ(OpenProgressBarForm(), nullptr);
}

}  // namespace
}  // namespace murmex::testing
