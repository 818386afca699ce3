/*
 * Exercises the seating editor form through its grid, its named commands and a fake host, over a
 * data fixture with two delegates seated on seats 1 and 2. The helpers address grid cells by the
 * column constants and read command state by command name. Messages the form raises are checked by
 * their ids in the fixture's sink, and answers queued in that sink stand for the operator's
 * replies to confirmations. Tests that send shortcut keys first make the form the active window
 * with ShowActive.
 */
#include "windows/register/edit_seating_form.h"

#include "common/string_table.h"
#include "data_test_support.h"
#include "fake_editor_hosts.h"
#include "storage/table_model.h"
#include "wait_until.h"
#include "windows/register/find_text_dialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>

namespace murmex {
namespace {

using testing::WaitUntil;

// Model column positions: the header check below shows columns 2, 4 and 5 exist too, but no test
// addresses them by name.
enum { kSeat = 0, kOrdinary = 1, kDelegate = 3, kPresent = 6, kVoting = 7, kUnit = 8 };

class EditSeatingFormTest : public ::testing::Test {
 protected:
  // The delegates are added before the seats because AddSeat takes the delegate id. Seat 1 gets
  // unit 0 and seat 2 gets unit 12, which the duplicate-unit test reuses.
  void SetUp() override {
    data_.Start();
    anna_ = data_.AddDelegate("Анна", "Петрова");
    ivan_ = data_.AddDelegate("Иван", "Сидоров");
    data_.AddSeat(1, 0, anna_);
    data_.AddSeat(2, 12, ivan_);
    // The form is built with the seating table positioned on its first record.
    data_.Dm().SeatingTable().First();
    // The form keeps a reference to host_, which must outlive it. Members are destroyed in reverse
    // declaration order, so form_, declared last, is destroyed before host_.
    form_ = std::make_unique<TEditSeatingForm>(data_.Dm(), data_.Sink(), data_.Settings(), host_);
  }

  QTableView* Grid() { return form_->SeatingDBGrid(); }
  QString Cell(int row, int column) {
    return Grid()->model()->index(row, column).data().toString();
  }
  void Focus(int row, int column) { Grid()->setCurrentIndex(Grid()->model()->index(row, column)); }
  // Reports whether the action behind the named command is enabled; every command name used here
  // is plain ASCII, so Latin-1 conversion is enough.
  bool Enabled(const char* name) { return form_->Command(QString::fromLatin1(name))->isEnabled(); }
  // The grid's double click, as the view reports it.
  void DoubleClick(int row, int column) {
    // The current index is set first so a handler that reads the current cell sees the clicked
    // one. The view's signal is then emitted directly instead of simulating mouse events.
    const QModelIndex cell = Grid()->model()->index(row, column);
    Grid()->setCurrentIndex(cell);
    emit Grid()->doubleClicked(cell);
  }
  void ShowActive() {
    form_->show();
    form_->activateWindow();
    // An ASSERT inside a void helper only leaves the helper, so a caller that goes on after a
    // failed activation still runs.
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == form_.get(); }));
  }

  test::DataFixture data_;
  // Records conference state, rebuild count and shown flag for the tests to set or read.
  test::FakeSeatingHost host_;
  // Delegate ids returned by the fixture, kept to check what the seating table stores.
  int anna_ = 0;
  int ivan_ = 0;
  std::unique_ptr<TEditSeatingForm> form_;
};

TEST_F(EditSeatingFormTest, TitlesMenusAndHiddenColumns) {
  EXPECT_EQ(form_->windowTitle(), Str(11000));
  QStringList titles;
  for (int c = 0; c < Grid()->model()->columnCount(); ++c)
    titles << Grid()->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles, QStringList({"Место", "Обычный", "Организация", "Делегат", "Организация",
                                 "Должность", "Присутствует", "Голосует", "ID пульта"}));
  QStringList menus;
  for (QAction* menu : form_->MenuBar()->actions())
    menus << menu->text();
  // The four top-level menu captions, in menu-bar order.
  EXPECT_EQ(menus, QStringList({Str(11150), Str(11050), Str(11220), Str(11075)}));
  EXPECT_EQ(form_->Command("OrdinaryDelegatePopupMenu")->text(), Str(11110));
  EXPECT_EQ(form_->Command("NewSeatMenu")->shortcut(), QKeySequence(Qt::Key_Insert));
  EXPECT_EQ(form_->Command("EraseSeatMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
  EXPECT_EQ(form_->Command("SearchNameMenu")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
  // Printing needs a printer (the host has none); the exports are always offered.
  EXPECT_FALSE(Enabled("PrintParticipantsBySeatMenu"));
  EXPECT_TRUE(Enabled("ExportParticipantsByNameMenu"));
  EXPECT_EQ(Cell(0, kDelegate), "Анна Петрова");
  EXPECT_EQ(Cell(0, kPresent), "Нет");
  // Building the form asks the host for exactly one rebuild.
  EXPECT_EQ(host_.rebuilds, 1);

  // The ordinary and unit columns start hidden; the others are not checked here.
  EXPECT_TRUE(Grid()->isColumnHidden(kOrdinary));
  EXPECT_TRUE(Grid()->isColumnHidden(kUnit));
  Grid()->setColumnWidth(kDelegate, 150);
  form_->Command("ShowOrdinaryMenu")->trigger();
  form_->Command("ShowUnitIDMenu")->trigger();
  EXPECT_FALSE(Grid()->isColumnHidden(kOrdinary));
  EXPECT_FALSE(Grid()->isColumnHidden(kUnit));
  Grid()->setColumnWidth(kUnit, 77);
  // Hiding and showing the unit column again must keep the width of 77 set while it was visible,
  // not reset it.
  form_->Command("ShowUnitIDMenu")->trigger();
  form_->Command("ShowUnitIDMenu")->trigger();
  EXPECT_EQ(Grid()->columnWidth(kUnit), 77);
}

TEST_F(EditSeatingFormTest, CommandsFollowColumnAndConference) {
  // The ordinary column is shown so the grid has the same columns as the operator sees when it is
  // enabled.
  form_->Command("ShowOrdinaryMenu")->trigger();
  // On the seat column the delegate selection is off and the seat commands are on; moving to the
  // delegate column turns the delegate commands on.
  Focus(0, kSeat);
  EXPECT_FALSE(Enabled("SelectDelegateMenu"));
  EXPECT_TRUE(Enabled("NewSeatMenu"));
  EXPECT_TRUE(Enabled("EraseSeatPopupMenu"));
  Focus(0, kDelegate);
  EXPECT_TRUE(Enabled("SelectDelegateMenu"));
  EXPECT_TRUE(Enabled("SelectDelegatePopupMenu"));
  EXPECT_TRUE(Enabled("NoDelegateMenu"));
  // Replacing a delegate is offered only while the conference runs, which the host reports as not
  // running yet.
  EXPECT_FALSE(Enabled("ReplaceDelegateMenu"));

  // The host's running flag is set before the form recomputes its commands. With the conference
  // running, seat and delegate-list edits are off while Replace and Not present turn on.
  host_.running = true;
  form_->SetSeatingEditorCommandsEnabled(false);
  EXPECT_FALSE(Enabled("NewSeatMenu"));
  EXPECT_FALSE(Enabled("EraseSeatMenu"));
  EXPECT_FALSE(Enabled("AllDelegatesOrdinaryMenu"));
  EXPECT_FALSE(Enabled("NoDelegatePopupMenu"));
  EXPECT_TRUE(Enabled("ReplaceDelegateMenu"));
  EXPECT_TRUE(Enabled("DelegateNotPresentPopupMenu"));
  // The keys of disabled commands do nothing either.
  ShowActive();
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_Insert);
  QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
  // Insert and Ctrl+Delete reach only disabled actions, so the seat count stays at 2.
  EXPECT_EQ(data_.Dm().SeatCount(), 2);

  host_.running = false;
  form_->SetSeatingEditorCommandsEnabled(true);
  EXPECT_TRUE(Enabled("AllDelegatesOrdinaryMenu"));
  QTest::keyClick(Grid(), Qt::Key_Insert);
  // Insert appends seat 3, the number after the highest existing seat 2, with presence shown as
  // "Нет".
  EXPECT_EQ(data_.Dm().SeatCount(), 3);
  EXPECT_EQ(Cell(2, kSeat), "3");
  EXPECT_EQ(Cell(2, kPresent), "Нет");
  // The Yes answer is queued before Ctrl+Delete so the erase confirmation accepts and the count
  // drops back to 2.
  data_.Sink().answers = {kResultYes};
  QTest::keyClick(Grid(), Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(data_.Dm().SeatCount(), 2);
}

TEST_F(EditSeatingFormTest, DoubleClickOnPresentAndVoting) {
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  // Seat 1 has no unit: it cannot be present.
  DoubleClick(0, kPresent);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{11212});
  EXPECT_EQ(Cell(0, kPresent), "Нет");
  // Voting on seat 2 stays "Нет" while its delegate is not present, and no message is raised, as
  // the final id check shows.
  DoubleClick(1, kVoting);
  EXPECT_EQ(Cell(1, kVoting), "Нет");
  DoubleClick(1, kPresent);
  EXPECT_EQ(Cell(1, kPresent), "Да");
  Focus(1, kPresent);
  // Space on the present cell toggles it back, as a double click would.
  QTest::keyClick(Grid(), Qt::Key_Space);
  EXPECT_EQ(Cell(1, kPresent), "Нет");
  // Across all the toggles, only the one refusal from seat 1 was raised.
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{11212});
}

TEST_F(EditSeatingFormTest, ChoosingANameStoresTheDelegate) {
  form_->show();
  // The first seat's DelegateID is cleared through the table, so the combo starts from an empty
  // choice.
  data_.Dm().SeatingTable().SetPosition(0);
  data_.Dm().SeatingTable().Edit();
  data_.Dm().SeatingTable().SetValue(QStringLiteral("DelegateID"), QVariant());
  ASSERT_TRUE(data_.Dm().SeatingTable().Post());
  const QModelIndex cell = Grid()->model()->index(0, kDelegate);
  Grid()->setCurrentIndex(cell);
  // Opening the editor creates the column's combo box as a child of the viewport, which is how the
  // test finds it.
  Grid()->edit(cell);
  auto* combo = Grid()->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(combo->findText("Анна Петрова"));
  // setModelData is called directly to commit the combo's choice to the model.
  Grid()->itemDelegateForColumn(kDelegate)->setModelData(combo, Grid()->model(), cell);
  EXPECT_EQ(Cell(0, kDelegate), "Анна Петрова");
  // Re-reading the table checks that the stored id is the first delegate's, not just the displayed
  // name.
  data_.Dm().SeatingTable().SetPosition(0);
  EXPECT_EQ(data_.Dm().SeatingTable().IntValue(QStringLiteral("DelegateID")), anna_);
}

TEST_F(EditSeatingFormTest, ARefusedNewSeatIsToldOnceAndNoOtherSeatChanges) {
  ShowActive();
  // A row's seat, ordinary, delegate and unit texts, compared before and after each refused edit.
  const auto seat = [&](int row) {
    return QStringList{Cell(row, kSeat), Cell(row, kOrdinary), Cell(row, kDelegate),
                       Cell(row, kUnit)};
  };
  const QStringList seat1 = seat(0);
  const QStringList seat2 = seat(1);
  form_->Command(QStringLiteral("NewSeatMenu"))->trigger();
  ASSERT_EQ(Grid()->model()->rowCount(), 3);
  const QStringList newSeat = seat(2);
  EXPECT_EQ(newSeat.first(), "3");
  // The sink is emptied so only the messages from the edits below are counted.
  data_.Sink().Clear();

  // Ivan, who sits on seat 2, chosen in the new seat's Delegate cell, then Return.
  const QModelIndex cell = Grid()->model()->index(2, kDelegate);
  Grid()->setCurrentIndex(cell);
  Grid()->edit(cell);
  auto* combo = Grid()->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(combo->findText("Иван Сидоров"));
  Grid()->itemDelegateForColumn(kDelegate)->setModelData(combo, Grid()->model(), cell);
  Grid()->closePersistentEditor(cell);
  Grid()->setFocus();
  // Return posts the new row. The chosen delegate already sits on seat 2, so the post is refused
  // with one message and the new row keeps its earlier texts.
  QTest::keyClick(Grid(), Qt::Key_Return);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{12012});
  EXPECT_EQ(seat(2), newSeat);

  // Seat 2's unit typed for the new seat.
  data_.Sink().Clear();
  // Unit 12 belongs to seat 2, so posting it for seat 3 is refused once and the row again reverts.
  Grid()->model()->setData(Grid()->model()->index(2, kUnit), 12, Qt::EditRole);
  QTest::keyClick(Grid(), Qt::Key_Return);
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{12010});
  EXPECT_EQ(seat(2), newSeat);

  EXPECT_EQ(seat(0), seat1);
  EXPECT_EQ(seat(1), seat2);
  // Closing and reopening the tables and reloading the grid shows that seats 1 and 2 are unchanged
  // in storage, not just on screen.
  data_.Dm().CloseTables();
  ASSERT_TRUE(data_.Dm().OpenTables());
  form_->ReloadGrid();
  EXPECT_EQ(seat(0), seat1);
  EXPECT_EQ(seat(1), seat2);
}

TEST_F(EditSeatingFormTest, SelectDelegateTakesTheDelegateChosenNowAndTellsNamesakesApart) {
  // A second Анна Петрова: the list tells the two apart by organisation and function.
  Table& delegates = data_.Dm().DelegateTable();
  // The first entry edits the existing delegate; id 0 means a namesake is added first and then
  // edited.
  for (const auto& [id, organisation, function] :
       {std::tuple{anna_, "Рига", "Секретарь"}, std::tuple{0, "Минск", "Депутат"}}) {
    if (id == 0) {
      const int other = data_.AddDelegate("Анна", "Петрова");
      ASSERT_TRUE(delegates.GotoKey(other));
    } else {
      ASSERT_TRUE(delegates.GotoKey(id));
    }
    delegates.Edit();
    delegates.SetValue(QStringLiteral("Organisation"), QString::fromUtf8(organisation));
    delegates.SetValue(QStringLiteral("Function"), QString::fromUtf8(function));
    ASSERT_TRUE(delegates.Post());
  }
  // The lookup table is refreshed so that Delegates sees the new delegate and the edited fields.
  data_.Dm().DelegateLookupTable().Refresh();
  QStringList texts;
  for (const auto& choice : form_->Delegates())
    texts << choice.first;
  // Namesakes get " — organisation, function" after the name, while a unique name has none. The
  // namesake added last is listed first, so the list follows the text and not the order of
  // insertion.
  EXPECT_EQ(texts, (QStringList{"Анна Петрова — Минск, Депутат", "Анна Петрова — Рига, Секретарь",
                                "Иван Сидоров"}));

  // Seat 2 (Иван): the register's current record is Анна, but only the choice made now counts.
  form_->show();
  // The delegate table is moved to the first delegate to show that its current record does not
  // decide what is offered or stored.
  ASSERT_TRUE(delegates.GotoKey(anna_));
  Focus(1, kDelegate);
  data_.Dm().SeatingTable().SetPosition(1);
  QVariant offered;
  // The asker receives the seat's current delegate id, and an empty optional stands for Cancel.
  form_->SetDelegateAsker([&](const TEditSeatingForm::DelegateChoices&, const QVariant& current) {
    offered = current;
    return std::optional<QVariant>();
  });
  form_->Command(QStringLiteral("SelectDelegateMenu"))->trigger();
  EXPECT_EQ(offered.toInt(), ivan_) << "the seat's delegate is preselected";
  data_.Dm().SeatingTable().SetPosition(1);
  EXPECT_EQ(data_.Dm().SeatingTable().IntValue(QStringLiteral("DelegateID")), ivan_)
      << "Cancel keeps the seat as it was";

  // The first choice is the namesake listed first, and its id is taken from the list itself.
  const QVariant minsk = form_->Delegates().front().second;
  form_->SetDelegateAsker([&](const TEditSeatingForm::DelegateChoices&, const QVariant&) {
    return std::optional<QVariant>(minsk);
  });
  // The focus is set again on the delegate column, where the selection command is enabled, before
  // the command runs.
  Focus(1, kDelegate);
  form_->Command(QStringLiteral("SelectDelegateMenu"))->trigger();
  data_.Dm().SeatingTable().SetPosition(1);
  EXPECT_EQ(data_.Dm().SeatingTable().Value(QStringLiteral("DelegateID")), minsk);
}

TEST_F(EditSeatingFormTest, FindByNameFromTheKeyboardAndFocusLossRebuilds) {
  ShowActive();
  Grid()->setFocus();
  QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
  // Ctrl+F opens the find dialog, which is checked by polling because it may appear
  // asynchronously.
  ASSERT_TRUE(WaitUntil([&] { return form_->FindDialog()->isVisible(); }));
  // The mixed-case fragment still finds the second delegate's surname, so the search ignores case
  // and lands on the delegate column.
  form_->FindDialog()->TextInput()->setText("сИДОР");
  form_->FindDialog()->FindButton()->click();
  EXPECT_EQ(Grid()->currentIndex().row(), 1);
  EXPECT_EQ(Grid()->currentIndex().column(), kDelegate);
  // A second search finds nothing further: one message is raised and the current row stays on 1.
  form_->FindDialog()->FindButton()->click();
  EXPECT_EQ(data_.Sink().Ids(), std::vector<int>{11222});
  EXPECT_EQ(Grid()->currentIndex().row(), 1);
  form_->FindDialog()->hide();

  // The form is reactivated because the find dialog took the activation.
  ShowActive();
  const int before = host_.rebuilds;
  QWidget other;
  other.show();
  // Activating another window makes the form lose activation, and the form then asks the host for
  // a rebuild.
  other.activateWindow();
  EXPECT_TRUE(WaitUntil([&] { return host_.rebuilds > before; }));
  // Hiding tells the host the editor is no longer shown and saves the delegate column's width
  // under the setting key.
  form_->hide();
  EXPECT_FALSE(host_.shown);
  EXPECT_EQ(data_.Settings().ReadIntSetting("EditSeatingFieldWidthDelegateNameLookup", -1),
            Grid()->columnWidth(kDelegate));
}

}  // namespace
}  // namespace murmex
