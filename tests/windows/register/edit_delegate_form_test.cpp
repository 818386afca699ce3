/*
 * Exercises the delegate register editor form through a shared fixture that starts a data fixture,
 * seeds two organisations and three delegates, and builds the form against a fake host. Each test
 * drives the form through its grids, named commands, filter widgets or keyboard. It then checks
 * the rows shown, the table state, the message ids recorded by the fixture's sink and the counters
 * on the fake host. Answers to questions are queued on the sink before the command that asks.
 * Tests that depend on focus or shortcuts first show the form and wait until it is the active
 * window.
 */
#include "windows/register/edit_delegate_form.h"
#include "storage/register_import.h"
#include "windows/register/find_text_dialog.h"
#include "windows/register/import_register_form.h"

#include "common/string_table.h"
#include "data_test_support.h"
#include "fake_editor_hosts.h"
#include "storage/table_model.h"
#include "wait_until.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

#include <optional>

namespace murmex {
namespace {

using Grid = TEditDelegateForm::GridIndex;
using testing::WaitUntil;

// Register columns.
enum { kLastName = 0, kFirstName = 1, kOrganisation = 2 };

// Fixture for every test here: SetUp seeds data and builds the form, and the helpers reach grids,
// cells and commands by name so the tests never touch widgets by layout.
class EditDelegateFormTest : public ::testing::Test {
 protected:
  // Organisations are posted before the delegates that name them. Рига gets two delegates and
  // Минск one, the split the filter tests count on. The form is built last so it opens on this
  // data.
  void SetUp() override {
    data_.Start();
    for (const char* name : {"Рига", "Минск"}) {
      Table& org = data_.Dm().OrganisationTable();
      org.Insert();
      org.SetValue(QStringLiteral("OrganisationName"), QString::fromUtf8(name));
      // An ASSERT inside SetUp returns from SetUp, so a refused post stops the seeding and the
      // test reports the failure.
      ASSERT_TRUE(org.Post());
    }
    data_.AddDelegate("Анна", "Петрова", 1.0, "Рига");
    data_.AddDelegate("Иван", "Сидоров", 1.0, "Минск");
    data_.AddDelegate("Олег", "Кузнецов", 2.0, "Рига");
    CreateForm();
  }
  // Kept apart from SetUp so a test can destroy the form and build a fresh one on the same data
  // and settings.
  void CreateForm() {
    form_ = std::make_unique<TEditDelegateForm>(data_.Dm(), data_.Sink(), data_.Settings(), host_);
  }

  QTableView* View(Grid grid) { return form_->Grid(grid); }
  int Rows(Grid grid) { return View(grid)->model()->rowCount(); }
  // Reads the display value through the view's model, so the result follows whatever sort or
  // filter the form applied.
  QString Cell(Grid grid, int row, int column) {
    return View(grid)->model()->index(row, column).data().toString();
  }
  // Focus comes first so commands that follow the focused grid see this grid when the current
  // index changes.
  void Focus(Grid grid, int row, int column) {
    View(grid)->setFocus();
    View(grid)->setCurrentIndex(View(grid)->model()->index(row, column));
  }
  QAction* Command(const char* name) { return form_->Command(QString::fromLatin1(name)); }
  bool Enabled(const char* name) { return Command(name)->isEnabled(); }
  // activateWindow does not take effect at once, so this polls until the form is the active
  // window; shortcuts and focus-driven command states depend on it.
  void ShowActive() {
    form_->show();
    form_->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == form_.get(); }));
  }
  // Posts one fee type, then one fee row per step, each with amount 10.0 and the given time; an
  // empty list adds only the type.
  void AddFeeType(const QString& name, std::initializer_list<QTime> steps) {
    Table& types = data_.Dm().FeeTypeTable();
    types.Insert();
    types.SetValue(QStringLiteral("FeeName"), name);
    ASSERT_TRUE(types.Post());
    Table& fees = data_.Dm().FeeTable();
    for (const QTime& time : steps) {
      fees.Insert();
      fees.SetValue(QStringLiteral("FeeAmount"), 10.0);
      fees.SetValue(QStringLiteral("FeeTime"), time);
      ASSERT_TRUE(fees.Post());
    }
  }

  test::DataFixture data_;
  test::FakeRegisterHost host_;
  std::unique_ptr<TEditDelegateForm> form_;
};

TEST_F(EditDelegateFormTest, PagesTitlesPickListsAndMenus) {
  EXPECT_EQ(form_->windowTitle(), Str(10000));
  EXPECT_EQ(form_->Pages()->tabText(0), Str(10020));
  EXPECT_EQ(form_->Pages()->tabText(1), Str(10021));
  QAbstractItemModel* model = View(Grid::kDelegates)->model();
  EXPECT_EQ(model->headerData(kLastName, Qt::Horizontal).toString(), Str(10042));
  EXPECT_EQ(model->headerData(8, Qt::Horizontal).toString(), Str(10054));
  EXPECT_EQ(View(Grid::kFeeTypes)->model()->headerData(1, Qt::Horizontal).toString(), Str(10261));
  // The pick list is sorted by name, so Минск comes before Рига although Рига was inserted first.
  EXPECT_EQ(form_->PickList("Organisation"), QStringList({"Минск", "Рига"}));
  EXPECT_EQ(form_->PickList("FeeMethod"), QStringList({Str(45), Str(46)}));
  QComboBox* orgFilter = form_->FilterList(RegisterEditorHooks::FilterList::Organisation);
  // Three entries: one empty entry first, then the two organisations.
  EXPECT_EQ(orgFilter->count(), 3);
  EXPECT_EQ(orgFilter->itemText(0), "");
  EXPECT_EQ(orgFilter->accessibleName(), Str(10404));
  EXPECT_TRUE(Command("Sorting1")->isChecked());
  EXPECT_FALSE(Command("UseSortingMenu")->isChecked());
  EXPECT_EQ(Command("NewRecordMenu")->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(Command("EraseRecordMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_EQ(Command("SearchInColumnMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_FALSE(Command("PrintDelegatesMenu")->isEnabled());
  EXPECT_TRUE(Command("ExportDelegatesToExcelMenu")->isEnabled());

  // A new organisation reaches the pick list and the filter list at once.
  Table& org = data_.Dm().OrganisationTable();
  org.Insert();
  org.SetValue(QStringLiteral("OrganisationName"), QStringLiteral("Вильнюс"));
  ASSERT_TRUE(org.Post());
  // Вильнюс sorts first, and the filter grows to four entries without the form being rebuilt.
  EXPECT_EQ(form_->PickList("Organisation"), QStringList({"Вильнюс", "Минск", "Рига"}));
  EXPECT_EQ(orgFilter->count(), 4);

  // Sorting by organisation once sorting is in use.
  Command("Sorting4")->trigger();
  EXPECT_EQ(data_.Dm().DelegateTable().IndexName(), "");
  Command("UseSortingMenu")->trigger();
  EXPECT_EQ(data_.Dm().DelegateTable().IndexName(), "byOrganisation");
  EXPECT_EQ(Cell(Grid::kDelegates, 0, kOrganisation), "Минск");
}

TEST_F(EditDelegateFormTest, FilterOffOrWithEmptyListsShowsEveryone) {
  QComboBox* orgFilter = form_->FilterList(RegisterEditorHooks::FilterList::Organisation);
  EXPECT_FALSE(orgFilter->isEnabled());
  // The filter starts switched off with its combo disabled, so all three delegates show.
  EXPECT_EQ(Rows(Grid::kDelegates), 3);
  form_->UseFilterCheckBox()->click();
  EXPECT_TRUE(orgFilter->isEnabled());
  EXPECT_EQ(Rows(Grid::kDelegates), 3);
  // Рига selects Анна and Олег, two of the three rows.
  orgFilter->setCurrentText("Рига");
  EXPECT_EQ(Rows(Grid::kDelegates), 2);
  // Switching the filter off shows everyone again whatever the combo still holds.
  form_->UseFilterCheckBox()->click();
  EXPECT_FALSE(orgFilter->isEnabled());
  EXPECT_EQ(Rows(Grid::kDelegates), 3);
}

TEST_F(EditDelegateFormTest, ARefilledFilterListKeepsTheRegisterAndItsListsInStep) {
  QComboBox* orgFilter = form_->FilterList(RegisterEditorHooks::FilterList::Organisation);
  form_->UseFilterCheckBox()->click();
  orgFilter->setCurrentText("Рига");
  ASSERT_EQ(Rows(Grid::kDelegates), 2);
  // A new organisation refills the list: the choice stays and so does the subset it selects.
  Table& org = data_.Dm().OrganisationTable();
  org.Insert();
  org.SetValue(QStringLiteral("OrganisationName"), QStringLiteral("Вильнюс"));
  ASSERT_TRUE(org.Post());
  EXPECT_EQ(orgFilter->currentText(), "Рига");
  EXPECT_EQ(Rows(Grid::kDelegates), 2);
  // A list refilled without the chosen entry shows everyone again, as its empty entry says.
  orgFilter->setCurrentText("Вильнюс");
  // Вильнюс has no delegates, so the filtered register is empty.
  EXPECT_EQ(Rows(Grid::kDelegates), 0);
  // The organisation cursor is walked by name because the row's position in the table is not fixed
  // by this test.
  org.First();
  while (!org.Eof() && org.Value(QStringLiteral("OrganisationName")).toString() != "Вильнюс")
    org.Next();
  ASSERT_FALSE(org.Eof());
  ASSERT_TRUE(org.Delete());
  // Deleting the chosen organisation refills the list without it; the selection falls back to the
  // empty entry and all three rows return.
  EXPECT_EQ(orgFilter->currentText(), "");
  EXPECT_EQ(Rows(Grid::kDelegates), 3);
}

TEST_F(EditDelegateFormTest, AFilteredRegisterIsPrintedOrExportedOnlyAfterAYes) {
  // With a printer reported by the host, the print command is enabled.
  host_.printer = true;
  form_->show();
  ASSERT_TRUE(Command("PrintDelegatesMenu")->isEnabled());
  form_->UseFilterCheckBox()->click();
  struct Case {
    const char* item;
    int question;
    int* done;
  };
  // Each case pairs a command with the question it must ask and the host counter that rises when
  // it runs.
  for (const Case& c : {Case{"PrintDelegatesMenu", 10314, &host_.prints},
                        Case{"ExportDelegatesToRTFMenu", 10316, &host_.exports}}) {
    SCOPED_TRACE(c.item);
    data_.Sink().Clear();
    // A No answer records exactly that one question and runs nothing; a Yes on the second trigger
    // runs it once.
    data_.Sink().answers = {kResultNo};
    Command(c.item)->trigger();
    EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{c.question});
    EXPECT_EQ(*c.done, 0);
    data_.Sink().answers = {kResultYes};
    Command(c.item)->trigger();
    EXPECT_EQ(*c.done, 1);
  }
}

TEST_F(EditDelegateFormTest, CopyAndPasteByColumn) {
  ShowActive();
  // Paste starts disabled because nothing has been copied yet.
  EXPECT_FALSE(Enabled("EditPasteMenu"));
  Focus(Grid::kDelegates, 0, kLastName);
  EXPECT_TRUE(Enabled("EditCopyMenu"));
  EXPECT_FALSE(Enabled("EditPasteMenu"));
  const QString copied = Cell(Grid::kDelegates, 0, kLastName);
  // Ctrl+C fills the copy slot of the last-name column only, so paste is enabled there and stays
  // disabled in the first-name column.
  QTest::keyClick(View(Grid::kDelegates), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(Enabled("EditPasteMenu"));
  Focus(Grid::kDelegates, 0, kFirstName);
  EXPECT_FALSE(Enabled("EditPasteMenu"));  // that slot was never filled
  Focus(Grid::kDelegates, 2, kLastName);
  QTest::keyClick(View(Grid::kDelegates), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Cell(Grid::kDelegates, 2, kLastName), copied);

  // On the second page, the fee type grid offers neither copy nor paste even with a row focused.
  form_->Pages()->setCurrentIndex(1);
  AddFeeType("Сутки", {});
  Focus(Grid::kFeeTypes, 0, 1);
  EXPECT_FALSE(Enabled("EditCopyMenu"));
  EXPECT_FALSE(Enabled("PastePopupMenu"));
}

TEST_F(EditDelegateFormTest, EraseFollowsTheFocusedGridAndNewStoresOnReturn) {
  ShowActive();
  form_->Pages()->setCurrentIndex(1);
  Focus(Grid::kRegions, 0, 0);
  EXPECT_EQ(form_->CurrentGrid(), Grid::kRegions);
  // The region grid starts empty, so there is nothing to erase.
  EXPECT_FALSE(Enabled("EraseRecordMenu"));
  // Insert opens a cell editor; the wait lets it take focus before its text is set.
  QTest::keyClick(View(Grid::kRegions), Qt::Key_Insert);
  ASSERT_TRUE(WaitUntil([&] { return View(Grid::kRegions)->focusWidget() != nullptr; }));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  editor->setText("Север");
  // The first Return commits the editor and hands focus back to the grid; the second Return on the
  // grid stores the new record.
  QTest::keyClick(editor, Qt::Key_Return);
  ASSERT_TRUE(WaitUntil([&] { return View(Grid::kRegions)->hasFocus(); }));
  QTest::keyClick(View(Grid::kRegions), Qt::Key_Return);
  EXPECT_EQ(data_.Dm().RegionTable().RecordCount(), 1);
  EXPECT_EQ(Cell(Grid::kRegions, 0, 0), "Север");
  Focus(Grid::kRegions, 0, 0);
  EXPECT_TRUE(Enabled("EraseRecordMenu"));
  // The delete question is answered Yes beforehand; message 42 is the only one recorded, and the
  // region pick list empties with the table.
  data_.Sink().answers = {kResultYes};
  QTest::keyClick(View(Grid::kRegions), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(data_.Dm().RegionTable().RecordCount(), 0);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{42});
  EXPECT_EQ(form_->PickList("Region"), QStringList());
}

TEST_F(EditDelegateFormTest, AVoteWeightKeepsItsDigitsReadsACommaAndRefusesLetters) {
  form_->show();
  QTableView* view = View(Grid::kDelegates);
  auto* model = static_cast<TableModel*>(view->model());
  const int column = model->ColumnOfField(QStringLiteral("VoteWeight"));
  ASSERT_TRUE(model->setData(model->index(0, column), 0.125, Qt::EditRole));
  // Reads the stored value, not the displayed text, so rounding in the display cannot hide a
  // change.
  const auto weight = [&] { return model->index(0, column).data(Qt::EditRole).toDouble(); };
  // The cell editor opened and committed as it is, as the operator's Tab through the row does.
  const auto commit = [&](const std::optional<QString>& typed) {
    const QModelIndex cell = model->index(0, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // An editor opened by edit() is not always an index widget, so the viewport's focus widget is
    // the fallback.
    QWidget* editor = view->indexWidget(cell);
    if (editor == nullptr)
      editor = view->viewport()->focusWidget();
    ASSERT_NE(editor, nullptr);
    if (typed) {
      auto* line = qobject_cast<QLineEdit*>(editor);
      ASSERT_NE(line, nullptr) << "the weight is typed as text";
      line->setText(*typed);
    }
    view->itemDelegateForIndex(cell)->setModelData(editor, model, cell);
    view->closePersistentEditor(cell);
  };
  // Leaving the editor untouched keeps 0.125 exactly.
  commit(std::nullopt);
  EXPECT_DOUBLE_EQ(weight(), 0.125) << "opening and leaving the cell keeps the weight";
  // A comma is read as a decimal separator: "0,375" stores 0.375.
  commit(QStringLiteral("0,375"));
  EXPECT_DOUBLE_EQ(weight(), 0.375);
  commit(QStringLiteral("1.5"));
  EXPECT_DOUBLE_EQ(weight(), 1.5);
  data_.Sink().Clear();
  // Letters are refused: the weight stays 1.5 and message 22144 is recorded.
  commit(QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(weight(), 1.5);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{22144});
}

TEST_F(EditDelegateFormTest, AValueTheRegisterRefusesIsToldWithItsReason) {
  form_->show();
  auto* model = static_cast<TableModel*>(View(Grid::kDelegates)->model());
  // Each case names a field, the value typed, the expected message id and the arguments shown with
  // it.
  const struct {
    const char* field;
    QVariant typed;
    int text;
    QList<int> args;
  } cases[] = {
      {"LastName", QString(), 22140, {}},
      {"FirstName", QString(33, u'ж'), 22141, {32}},
      {"OrderNumber", QStringLiteral("40000"), 22142, {-32768, 32767}},
      {"OrderNumber", QStringLiteral("первый"), 22144, {}},
  };
  for (const auto& c : cases) {
    // Every case targets row 0; the column comes from the field name, so column order does not
    // matter.
    const QModelIndex cell = model->index(0, model->ColumnOfField(QString::fromLatin1(c.field)));
    const QVariant before = cell.data(Qt::EditRole);
    data_.Sink().Clear();
    // A refused value makes setData return false with one message, leaves the cell as it was, and
    // leaves the delegate table out of edit state.
    EXPECT_FALSE(model->setData(cell, c.typed, Qt::EditRole)) << c.field;
    ASSERT_EQ(data_.Sink().Ids(), std::vector<int>{c.text}) << c.field;
    EXPECT_EQ(data_.Sink().messages[0].args, c.args) << c.field;
    EXPECT_EQ(cell.data(Qt::EditRole), before) << c.field;
    EXPECT_FALSE(data_.Dm().DelegateTable().IsEditing()) << c.field;
  }
}

TEST_F(EditDelegateFormTest, FeeCacheChangesOnlyOnPageSwitch) {
  AddFeeType("Час", {QTime(0, 30), QTime(1, 30)});
  // The cache stays empty until the second page is shown.
  EXPECT_TRUE(form_->FeeCache().isEmpty());
  form_->Pages()->setCurrentIndex(1);
  ASSERT_EQ(form_->FeeCache().size(), 1);
  ASSERT_EQ(form_->FeeCache()[0].steps.size(), 2);
  // Step times are held as minutes: 0:30 gives 30 and 1:30 gives 90.
  EXPECT_EQ(form_->FeeCache()[0].steps[0].minutes, 30);
  EXPECT_EQ(form_->FeeCache()[0].steps[1].minutes, 90);
  Table& fees = data_.Dm().FeeTable();
  fees.First();
  fees.SetValue(QStringLiteral("FeeTime"), QTime(0, 45));
  // The first fee moves to 0:45, but the cache keeps 30 until the page changes again, and
  // switching back to the register page rebuilds it with 45.
  ASSERT_TRUE(fees.Post());
  EXPECT_EQ(form_->FeeCache()[0].steps[0].minutes, 30);
  form_->Pages()->setCurrentIndex(0);
  EXPECT_EQ(form_->FeeCache()[0].steps[0].minutes, 45);
}

TEST_F(EditDelegateFormTest, FindInColumnDownFromTheLastRowAndUpwards) {
  form_->show();
  Focus(Grid::kDelegates, 2, kLastName);
  // The table cursor and the view's current row both start on the last row.
  data_.Dm().DelegateTable().SetPosition(2);
  // The first search, with both flags false, finds nothing from the last row, records message
  // 11452 and leaves the cursor on row 2.
  EXPECT_FALSE(form_->FindInColumn("а", false, false));
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{11452});
  EXPECT_EQ(data_.Dm().DelegateTable().Position(), 2);
  // With the third flag set, a mixed-case fragment matches the last name in row 0, and both the
  // table position and the view's current row move there.
  EXPECT_TRUE(form_->FindInColumn("пЕТР", false, true));
  EXPECT_EQ(data_.Dm().DelegateTable().Position(), 0);
  EXPECT_EQ(View(Grid::kDelegates)->currentIndex().row(), 0);
  EXPECT_FALSE(form_->FindInColumn("Сидоров", true, true));
}

TEST_F(EditDelegateFormTest, LeavingTheEditorRebuildsSeatsAndKeepsWidths) {
  ShowActive();
  // Widths are saved when the form stops being the active window, which activating another window
  // triggers; the same event makes the host rebuild.
  View(Grid::kDelegates)->setColumnWidth(kLastName, 133);
  QWidget other;
  other.show();
  other.activateWindow();
  EXPECT_TRUE(WaitUntil([&] { return host_.rebuilds > 0; }));
  EXPECT_EQ(data_.Settings().ReadIntSetting("EditDatabaseFieldWidthBaseLastName", -1), 133);
  form_->hide();
  EXPECT_FALSE(host_.shown);
  // A fresh form reads the saved width back from settings.
  form_.reset();
  CreateForm();
  EXPECT_EQ(View(Grid::kDelegates)->columnWidth(kLastName), 133);
}

TEST_F(EditDelegateFormTest, TheKeyboardAloneReachesTheFilterEveryGridAndBothPages) {
  ShowActive();
  // Presses Tab a given number of times and collects the object name of each widget that takes
  // focus.
  const auto tabThrough = [](int presses) {
    QStringList reached;
    for (int i = 0; i < presses; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      reached << QApplication::focusWidget()->objectName();
    }
    return reached;
  };
  form_->UseFilterCheckBox()->setFocus();
  // Checking the filter with Space enables its combos, so Tab can reach them; six presses cycle
  // back round to the checkbox.
  QTest::keyClick(form_->UseFilterCheckBox(), Qt::Key_Space);
  ASSERT_TRUE(form_->UseFilterCheckBox()->isChecked());
  const QStringList first = tabThrough(6);
  for (const char* name : {"FilterOrganisationComboBox", "FilterFunctionComboBox",
                           "FilterRegionComboBox", "DelegateDBGrid", "UseFilterCheckBox"})
    EXPECT_TRUE(first.contains(QString::fromLatin1(name)))
        << name << ": " << first.join(' ').toStdString();

  // From the page tabs an arrow key turns to the other page, whose six grids Tab reaches.
  QWidget* tabs = form_->Pages()->tabBar();
  tabs->setFocus();
  // An arrow key on the tab bar changes the page; seven Tab presses then reach all six grids on
  // the second page.
  QTest::keyClick(tabs, Qt::Key_Right);
  EXPECT_EQ(form_->Pages()->currentIndex(), 1);
  const QStringList second = tabThrough(7);
  for (const char* name :
       {"OrgDBGrid", "FuncDBGrid", "SpeakTimeDBGrid", "RegionDBGrid", "FeeTypeDBGrid", "FeeDBGrid"})
    EXPECT_TRUE(second.contains(QString::fromLatin1(name)))
        << name << ": " << second.join(' ').toStdString();

  // Back on the register, Ctrl+F opens the search in the column; Escape puts it away again.
  tabs->setFocus();
  QTest::keyClick(tabs, Qt::Key_Left);
  EXPECT_EQ(form_->Pages()->currentIndex(), 0);
  // Ctrl+F on the delegate grid shows the find dialog once events are processed, so the test waits
  // for it; Escape hides it again.
  QTest::keyClick(View(Grid::kDelegates), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(WaitUntil([&] { return form_->FindDialog()->isVisible(); }));
  QTest::keyClick(form_->FindDialog(), Qt::Key_Escape);
  EXPECT_FALSE(form_->FindDialog()->isVisible());
}

TEST_F(EditDelegateFormTest, ImportShowsThePreviewAndWritesOnlyWhenAccepted) {
  QTemporaryDir dir;
  const QString path = dir.filePath("list.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      QStringLiteral("Фамилия;Имя;Организация;Заметка\nЕгоров;Максим;Рига;x\n;Пётр;;\n").toUtf8());
  file.close();

  bool accept = false;
  int previews = 0;
  // The confirmation callback builds the preview from the plan, checks its mapping, sample and
  // problem list, and returns whether to import.
  form_->SetImportConfirmation([&](const RegisterImportPlan& plan) {
    ++previews;
    TImportRegisterForm preview(plan);
    EXPECT_EQ(preview.windowTitle(), Str(20320));
    // One mapping row per file column: four, with the unmatched note column shown against its own
    // label.
    EXPECT_EQ(preview.MappingGrid()->rowCount(), 4);
    EXPECT_EQ(preview.MappingGrid()->item(0, 1)->text(), Str(10042));
    EXPECT_EQ(preview.MappingGrid()->item(3, 1)->text(), Str(20323));
    EXPECT_EQ(preview.PreviewGrid()->item(0, 0)->text(), "Егоров");
    EXPECT_EQ(preview.ProblemList()->count(), 1);
    EXPECT_EQ(preview.ProblemList()->item(0)->text(), "Строка 3: Не заполнено поле «Фамилия»");
    // A row with a problem does not disable the import button.
    EXPECT_TRUE(preview.ImportButton()->isEnabled());
    return accept;
  });
  // Declining writes nothing and the register keeps three rows.
  EXPECT_FALSE(form_->ImportFile(path));
  EXPECT_EQ(Rows(Grid::kDelegates), 3);
  accept = true;
  // Accepting imports only the complete row, giving four, and records message 20331 with the
  // argument 1.
  EXPECT_TRUE(form_->ImportFile(path));
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(Rows(Grid::kDelegates), 4);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{20331});
  EXPECT_EQ(data_.Sink().messages.back().args, QList<int>({1}));
  EXPECT_EQ(Command("ImportDelegatesMenu")->text(), Str(20327));
}

}  // namespace
}  // namespace murmex
