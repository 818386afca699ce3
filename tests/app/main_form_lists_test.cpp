// The main window's lists under the operator's hand: the selection follows the delegates through
// moves and list changes, and the keyboard works the lists like the buttons.
#include "app/list_table_model.h"
#include "main_form_fixture.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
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

}  // namespace
}  // namespace murmex::testing
