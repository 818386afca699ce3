/*
 * Tests the agenda editor dialog against a fixture database seeded with matters numbered "9", "10"
 * and "2". The tests work its grid through the model, open cell editors and key clicks. They read
 * results back from the agenda table's cursor and from the fixture's message sink, whose answers
 * list supplies the replies to any question. running_ is what the form asks to learn whether a
 * conference runs; ShowAndClose runs the form modally and rejects it once the test's actions are
 * done. A table-driven test checks PlacedTopLeft, and others check that column widths and
 * placement survive in settings.
 */
#include "windows/meeting/edit_agenda_form.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "ui_test_support.h"
#include "windows/widgets/window_placement.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class EditAgendaFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Start();
    // Added out of order so the grid's "10", "2", "9" shows numbers sorted as text, not as
    // integers.
    for (const char* number : {"9", "10", "2"})
      AddMatter(QString::fromLatin1(number), QStringLiteral("Matter ") + QLatin1String(number));
    // The cursor is put on the first matter before the form is built, so that matter is the
    // current one when the editor opens.
    dm().AgendaTable().First();
    // The predicate reads running_ on each call, so tests can switch it after the form exists.
    form_ = std::make_unique<TEditAgendaForm>(dm(), data_.Sink(), data_.Settings(),
                                              [this] { return running_; });
  }

  DelegateDatabase& dm() { return data_.Dm(); }

  void AddMatter(const QString& order, const QString& matter) { data_.AddMatter(order, matter); }

  QString GridText(int row, int column) {
    return form_->AgendaDBGrid()->model()->index(row, column).data().toString();
  }

  // Shows the editor modally, lets act work in it, and closes it as the window's close box does.
  int ShowAndClose(const std::function<void(TEditAgendaForm&)>& act) {
    // -2 is never a dialog result, so it shows when exec did not run.
    int result = -2;
    test::AnswerModal<TEditAgendaForm>([&] { result = form_->exec(); },
                                       [&](TEditAgendaForm& form) {
                                         act(form);
                                         form.reject();
                                       });
    return result;
  }

  void SelectRow(TEditAgendaForm& form, int row) {
    QTableView* grid = form.AgendaDBGrid();
    // Moving the grid's current index moves the agenda table's cursor, as CurrentNumber reads it.
    grid->setCurrentIndex(grid->model()->index(row, 0));
  }

  // The open cell editor of the grid.
  QLineEdit* Editor() {
    // Only the visible editor among the viewport's direct children counts; nullptr means no cell
    // is being edited.
    const QList<QLineEdit*> editors =
        form_->AgendaDBGrid()->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
    for (QLineEdit* editor : editors)
      if (editor->isVisible())
        return editor;
    return nullptr;
  }
  // Replaces the text of the open cell editor as the operator types it.
  void TypeInEditor(const QString& text) {
    QLineEdit* editor = Editor();
    ASSERT_NE(editor, nullptr);
    // Selecting all first makes the typed keys replace the old text rather than append to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
  }
  int RowOfNumber(const QString& number) {
    for (int row = 0; row < form_->AgendaDBGrid()->model()->rowCount(); ++row)
      if (GridText(row, 0) == number)
        return row;
    // -1 when no row shows that number.
    return -1;
  }

  QString CurrentNumber() {
    // Reads the table's cursor, not the grid's current row, so it shows what the form actually
    // made current.
    return dm().AgendaTable().DisplayText(QStringLiteral("MatterOrderNumber"));
  }

  test::DataFixture data_;
  bool running_ = false;
  std::unique_ptr<TEditAgendaForm> form_;
};

TEST_F(EditAgendaFormTest, TextsMenusAndNumbersOrderedAsTexts) {
  EXPECT_EQ(form_->windowTitle(), Str(13000));
  // "10" < "2" < "9" as text.
  EXPECT_EQ(GridText(0, 0), "10");
  EXPECT_EQ(GridText(1, 0), "2");
  EXPECT_EQ(GridText(2, 0), "9");
  EXPECT_EQ(GridText(0, 1), "Matter 10");
  QAbstractItemModel* model = form_->AgendaDBGrid()->model();
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), Str(13010));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), Str(13011));
  EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), Str(22514));

  QStringList menus;
  for (QAction* menu : form_->MenuBar()->actions())
    menus << menu->text();
  EXPECT_EQ(menus, QStringList({Str(10320), Str(11030)}));
  EXPECT_EQ(form_->NewMatterMenu()->text(), Str(11032));
  EXPECT_EQ(form_->NewMatterMenu()->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(form_->EraseMatterMenu()->text(), Str(11034));
  EXPECT_EQ(form_->EraseMatterMenu()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_EQ(form_->PrintAgendaMenu()->text(), Str(10324));
  EXPECT_EQ(form_->ExportAgendaMenu()->text(), Str(10328));
  EXPECT_FALSE(form_->PrintAgendaMenu()->isEnabled());
  EXPECT_FALSE(form_->ExportAgendaMenu()->isEnabled());
  EXPECT_TRUE(form_->NewMatterMenu()->isEnabled());
  EXPECT_FALSE(form_->EraseMatterMenu()->isEnabled());
  EXPECT_FALSE(form_->EraseMatterPopupMenu()->isEnabled());
}

TEST_F(EditAgendaFormTest, ClosingDuringAConferenceWithoutMovingAsksNothing) {
  running_ = true;
  const int result = ShowAndClose([](TEditAgendaForm& form) {
    EXPECT_TRUE(form.EraseMatterMenu()->isEnabled());
    EXPECT_TRUE(form.EraseMatterPopupMenu()->isEnabled());
  });
  EXPECT_EQ(result, QDialog::Rejected);
  // Nothing is asked because the current matter stayed the same.
  EXPECT_TRUE(data_.Sink().messages.empty());
}

TEST_F(EditAgendaFormTest, NewCurrentMatterIsConfirmedOnlyDuringAConference) {
  // Not running: the move stands and nothing is asked.
  EXPECT_EQ(ShowAndClose([this](TEditAgendaForm& form) { SelectRow(form, 2); }), QDialog::Rejected);
  // With no conference the move to row 2 ("9") simply stands.
  EXPECT_EQ(CurrentNumber(), "9");
  EXPECT_TRUE(data_.Sink().messages.empty());

  running_ = true;
  data_.Sink().answers = {kResultNo};
  // The question's No becomes the dialog's result and keeps "9" current, though row 1 was chosen.
  EXPECT_EQ(ShowAndClose([this](TEditAgendaForm& form) { SelectRow(form, 1); }), kResultNo);
  EXPECT_EQ(CurrentNumber(), "9") << "No leaves the previous matter current";
  ASSERT_EQ(data_.Sink().Ids(), std::vector<int>({11040}));
  EXPECT_EQ(data_.Sink().messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(data_.Sink().messages[0].buttons, MessageButtons::YesNo);

  data_.Sink().answers = {kResultYes};
  // Yes lets the move to row 0 ("10") stand.
  EXPECT_EQ(ShowAndClose([this](TEditAgendaForm& form) { SelectRow(form, 0); }), kResultYes);
  EXPECT_EQ(CurrentNumber(), "10");
}

TEST_F(EditAgendaFormTest, NewAndEraseMatters) {
  form_->show();
  form_->NewMatterMenu()->trigger();
  TypeInEditor(QStringLiteral("11"));
  QTest::keyClick(Editor(), Qt::Key_Return);
  // The new row is stored only after Return reaches the editor, so the count is polled.
  ASSERT_TRUE(testing::WaitUntil([&] { return dm().AgendaCount() == 4; }));
  // After the post the grid's row and the table cursor agree.
  EXPECT_EQ(form_->AgendaDBGrid()->currentIndex().row(), dm().AgendaTable().Position());

  SelectRow(*form_, 1);
  const QString erased = CurrentNumber();
  // No to question 42 leaves all four matters; the popup item with Yes then erases the selected
  // one.
  data_.Sink().answers = {kResultNo};
  form_->EraseMatterMenu()->trigger();
  EXPECT_EQ(dm().AgendaCount(), 4);
  ASSERT_EQ(data_.Sink().Ids(), std::vector<int>({42}));
  EXPECT_EQ(data_.Sink().messages[0].icon, MessageIcon::Question);

  data_.Sink().answers = {kResultYes};
  form_->EraseMatterPopupMenu()->trigger();
  EXPECT_EQ(dm().AgendaCount(), 3);
  for (int row = 0; row < 3; ++row)
    EXPECT_NE(GridText(row, 0), erased);
  form_->hide();
}

TEST_F(EditAgendaFormTest, ANewMatterIsStoredOnlyOnceSomethingIsTyped) {
  form_->show();
  QTableView* grid = form_->AgendaDBGrid();
  // Untouched and left: nothing stored, the extra row goes.
  form_->NewMatterMenu()->trigger();
  // The grid shows an extra row at once, but the table is untouched until something is typed in
  // it.
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(dm().AgendaCount(), 3) << "nothing is stored before something is typed";
  SelectRow(*form_, 1);
  // Leaving the untouched row removes it asynchronously.
  EXPECT_TRUE(testing::WaitUntil([&] { return grid->model()->rowCount() == 3; }));
  EXPECT_EQ(dm().AgendaCount(), 3);
  EXPECT_EQ(CurrentNumber(), "2");

  // Typed and left for another row: stored, and the cursor is where the operator went.
  form_->NewMatterMenu()->trigger();
  TypeInEditor(QStringLiteral("7"));
  SelectRow(*form_, 0);  // "10"
  // Leaving the typed row stores it, and the cursor follows the operator to "10" rather than
  // staying on the new matter.
  ASSERT_TRUE(testing::WaitUntil([&] { return dm().AgendaCount() == 4; }));
  EXPECT_EQ(grid->model()->rowCount(), 4);
  EXPECT_EQ(CurrentNumber(), "10");
  EXPECT_EQ(GridText(grid->currentIndex().row(), 0), "10");

  // Typed and the editor closed: stored with the dialog; an empty matter never sorts first.
  form_->NewMatterMenu()->trigger();
  TypeInEditor(QStringLiteral("8"));
  // Rejecting the dialog still stores the typed "8": five matters.
  form_->reject();
  EXPECT_EQ(dm().AgendaCount(), 5);
  form_->show();
  form_->NewMatterMenu()->trigger();
  form_->reject();
  EXPECT_EQ(dm().AgendaCount(), 5);
  dm().AgendaTable().First();
  EXPECT_EQ(CurrentNumber(), "10");
}

TEST_F(EditAgendaFormTest, ANumberTheAgendaCannotTakeIsToldAndNotDropped) {
  form_->show();
  QTableView* grid = form_->AgendaDBGrid();
  // An existing matter's number: the typed text is refused with its reason, the number kept.
  data_.Sink().Clear();
  // The model refuses the text and returns false, message 22141 gives the reason, and the old
  // number stays.
  EXPECT_FALSE(grid->model()->setData(grid->model()->index(0, 0), QStringLiteral("двенадцать"),
                                      Qt::EditRole));
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{22141});
  EXPECT_EQ(GridText(0, 0), "10");

  // A new matter with such a number: told when the row is left, nothing stored.
  data_.Sink().Clear();
  form_->NewMatterMenu()->trigger();
  TypeInEditor(QStringLiteral("thirteenth"));
  SelectRow(*form_, 0);
  // For a new row the refusal comes only when the row is left, through the event loop.
  ASSERT_TRUE(testing::WaitUntil([&] { return !data_.Sink().Ids().empty(); }));
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{22141});
  EXPECT_EQ(dm().AgendaCount(), 3);
}

TEST_F(EditAgendaFormTest, TabGoesOnToTheNextCellAndTheCursorStaysOnTheStoredRow) {
  // The handler lambda must convert to a plain function pointer and so cannot capture; a static
  // list is reachable without a capture.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // The views' complaints about editors (the offscreen platform adds its own notes).
        if (type != QtDebugMsg && type != QtInfoMsg && text.contains(QLatin1String("editor")))
          warnings << text;
      });
  // While running, a changed current matter would raise 11040; the test returns to the starting
  // matter to show no question comes.
  running_ = true;
  const int result = ShowAndClose([this](TEditAgendaForm& form) {
    QTableView* grid = form.AgendaDBGrid();
    // The matter "9" gets the number 05, which sorts it first, and a new text after Tab.
    const QModelIndex cell = grid->model()->index(RowOfNumber(QStringLiteral("9")), 0);
    grid->setCurrentIndex(cell);
    grid->edit(cell);
    TypeInEditor(QStringLiteral("05"));
    // Tab stores "05", which sorts first as text, and the cursor follows the matter to row 0,
    // column 1.
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_EQ(RowOfNumber(QStringLiteral("05")), 0);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 1));
    TypeInEditor(QStringLiteral("Renamed"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    // The delegate stores the cell once the editor has seen the key.
    EXPECT_TRUE(testing::WaitUntil([&] { return GridText(0, 1) == "Renamed"; }));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // A new matter typed over both cells and posted by Return keeps the cursor on it.
    form.NewMatterMenu()->trigger();
    TypeInEditor(QStringLiteral("3"));
    QTest::keyClick(Editor(), Qt::Key_Tab);
    TypeInEditor(QStringLiteral("Matter 3"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    ASSERT_TRUE(testing::WaitUntil([&] { return dm().AgendaCount() == 4; }));
    EXPECT_EQ(GridText(grid->currentIndex().row(), 0), "3");
    EXPECT_EQ(GridText(grid->currentIndex().row(), 1), "Matter 3");
    EXPECT_EQ(CurrentNumber(), "3");
    // Back on the matter the editor was opened on: the conference's matter did not change.
    grid->setCurrentIndex(grid->model()->index(RowOfNumber(QStringLiteral("10")), 0));
  });
  qInstallMessageHandler(previous);
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_TRUE(data_.Sink().messages.empty()) << "11040 asked though the matter is the same";
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'|').toStdString();
  Table& agenda = dm().AgendaTable();
  ASSERT_TRUE(agenda.Locate(QStringLiteral("MatterOrderNumber"), QStringLiteral("05")));
  EXPECT_EQ(agenda.DisplayText(QStringLiteral("Matter")), "Renamed");
}

TEST_F(EditAgendaFormTest, ReturnPostsARowInEditing) {
  form_->show();
  Table& agenda = dm().AgendaTable();
  agenda.First();
  // The edit goes straight to the table, leaving it in editing state without any grid editor open.
  agenda.SetValue(QStringLiteral("Matter"), QStringLiteral("Renamed"));
  ASSERT_TRUE(agenda.IsEditing());
  QTest::keyClick(form_->AgendaDBGrid(), Qt::Key_Return);
  EXPECT_FALSE(agenda.IsEditing());
  // Refresh rereads the stored row, proving Return posted the value rather than only showing it.
  agenda.Refresh();
  EXPECT_EQ(agenda.DisplayText(QStringLiteral("Matter")), "Renamed");
  form_->hide();
}

TEST_F(EditAgendaFormTest, ColumnWidthsAndPlacementAreKept) {
  form_->AgendaDBGrid()->setColumnWidth(0, 77);
  // Closing stores column widths, keyed by field name.
  ShowAndClose([](TEditAgendaForm&) {});
  EXPECT_EQ(
      data_.Settings().ReadIntSetting(QStringLiteral("EditAgendaFieldWidthMatterOrderNumber"), 0),
      77);
  form_->setGeometry(40, 50, 500, 300);
  // Destroying the form stores its placement: left 40, height 300.
  form_.reset();
  EXPECT_EQ(data_.Settings().ReadIntSetting(QStringLiteral("EditAgendaFormLeft"), 0), 40);
  EXPECT_EQ(data_.Settings().ReadIntSetting(QStringLiteral("EditAgendaFormHeight"), 0), 300);

  // A new editor reads the stored width and geometry back.
  TEditAgendaForm again(dm(), data_.Sink(), data_.Settings(), [] { return false; });
  EXPECT_EQ(again.AgendaDBGrid()->columnWidth(0), 77);
  EXPECT_EQ(again.geometry(), QRect(40, 50, 500, 300));
}

TEST(WindowPlacementTest, StoredWhenOnAScreenElseCentredOnTheOwner) {
  const QList<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
  // Centring a 400×300 window on it gives top-left (100+(800−400)/2, 100+(600−300)/2) = (300,
  // 250).
  const QRect owner(100, 100, 800, 600);  // centre (499, 399)
  const QSize size(400, 300);
  struct Case {
    const char* name;
    std::optional<QPoint> stored;
    QRect owner;
    QPoint expected;
  };
  const Case cases[] = {
      {"nothing stored: centred on the owner", std::nullopt, owner, QPoint(300, 250)},
      {"stored on the first screen", QPoint(10, 20), owner, QPoint(10, 20)},
      {"stored on the second screen", QPoint(2000, 500), owner, QPoint(2000, 500)},
      {"stored on a screen that is gone", QPoint(4000, 300), owner, QPoint(300, 250)},
      {"title bar above every screen", QPoint(200, -200), owner, QPoint(300, 250)},
      {"owner at a screen's edge: kept inside it", std::nullopt, QRect(1000, 900, 200, 100),
       QPoint(880, 724)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlacedTopLeft(c.stored, size, c.owner, screens), c.expected) << c.name;
}

TEST_F(EditAgendaFormTest, OpensCentredOnItsOwnerWithoutAStoredPlacement) {
  QWidget owner;
  owner.setGeometry(150, 120, 500, 360);
  owner.show();
  TEditAgendaForm editor(
      dm(), data_.Sink(), data_.Settings(), [] { return false; }, &owner);
  editor.show();
  // Up to 2 pixels are allowed, since centring may round.
  EXPECT_LE((editor.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
            2);
  editor.hide();

  // A placement stored on a screen that is no longer there is put back on the owner.
  data_.Settings().WriteIntSetting(QStringLiteral("EditAgendaFormLeft"), -5000);
  data_.Settings().WriteIntSetting(QStringLiteral("EditAgendaFormTop"), 9000);
  TEditAgendaForm lost(
      dm(), data_.Sink(), data_.Settings(), [] { return false; }, &owner);
  lost.show();
  EXPECT_LE((lost.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
  lost.hide();
}

}  // namespace
}  // namespace murmex
