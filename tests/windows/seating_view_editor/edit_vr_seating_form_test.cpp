/*
 * Runs the VR seating view editor as an operator would and checks what the tables hold afterwards.
 * Each test stores a 40-seat demo hall next to an empty second view in a temporary folder, starts
 * the seating tables on the hall, and opens the editor form together with its separate toolbar
 * window. Questions and text prompts go to FakeEditorDialogs: its queued answers decide every Yes,
 * No or Cancel and every typed value, and the messages it records are compared with string-table
 * entries. Saved results are read back from storage through StoredSeats rather than from the
 * editor's model.
 */
#include "windows/seating_view_editor/edit_vr_seating_form.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "fake_editor_dialogs.h"
#include "metafile_samples.h"
#include "rules/display/seating_view_demo_hall.h"
#include "settings/settings_store.h"
#include "wait_until.h"
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using testing::FakeEditorDialogs;
using testing::WaitUntil;

// Return codes that the fake's Message hands back, one per question, taken in queue order. When
// the queue is empty the fake answers 1 instead.
constexpr int kYes = 6;
constexpr int kNo = 7;
constexpr int kCancel = 2;

class EditVRSeatingFormTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp, so no test body runs without a stored hall and an open
  // editor.
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    // Returns the id of the new hall view. The snapshot tool treats 0 as failure, and this test
    // requires a positive id because the tests select the hall by it.
    hallId_ = StoreVrsDemoHall(root_.path(), Str(6220), Str(20700), 40);
    ASSERT_GT(hallId_, 0);
    // Startup fills views_ with both views and selects the hall. The editor updates this same
    // vector, which is why tests check views_.size() after view commands.
    ASSERT_TRUE(dm_.Startup(root_.path(), Str(6220), views_, hallId_));
    Open();
  }

  // Builds a fresh editor on the same tables and view list. Assigning to form_ destroys any
  // previous editor first, so reopening reloads the hall from storage.
  void Open() {
    form_ = std::make_unique<TEditVRSeatingForm>(dm_, views_, hallId_, dialogs_);
    form_->show();
    // The toolbar is its own window and becomes visible after the form. Its pointer is taken only
    // once WaitUntil sees it shown.
    ASSERT_TRUE(WaitUntil([this] { return form_->Tools()->isVisible(); }));
    tools_ = form_->Tools();
  }

  // Stored seat count of the hall view.
  std::size_t StoredSeats() {
    // Saves the editor's current view, selects the hall, reads its seats from storage, then
    // selects the saved view again. Restoring it keeps the editor's later save or delete aimed at
    // its own view.
    const int current = dm_.CurrentViewId();
    dm_.SelectView(hallId_);
    VrsSeatMap seats;
    dm_.LoadSeats(seats, true);
    dm_.SelectView(current);
    return seats.size();
  }

  // Members are destroyed in reverse order, so this temporary folder is removed last, after the
  // editor and the tables that use its files.
  QTemporaryDir root_;
  SeatingViewTables dm_;
  std::vector<SeatingViewEntry> views_;
  int hallId_ = 0;
  FakeEditorDialogs dialogs_;
  // Declared after dm_, views_ and dialogs_, so the editor it owns is destroyed before the objects
  // it was built on.
  std::unique_ptr<TEditVRSeatingForm> form_;
  // Not owned: it points into the current form_ and is set again by every Open.
  TEditVRSeatingToolbarForm* tools_ = nullptr;
};

TEST_F(EditVRSeatingFormTest, OpensOnTheSelectedViewWithItsFirstSeat) {
  EXPECT_EQ(form_->windowTitle(), Str(6000));
  EXPECT_EQ(tools_->SelectViewComboBox()->currentText(), Str(20700));
  EXPECT_EQ(form_->Model().Seats().size(), 40u);
  EXPECT_EQ(tools_->SelectSeatRzSpinEdit()->value(), 1);
  EXPECT_FALSE(tools_->SaveButton()->isEnabled());
  EXPECT_EQ(form_->Canvas()->size(), kVrsDemoHallSize) << "the saved drawing area";
  EXPECT_TRUE(tools_->ShowPaintBoxSize()->text().endsWith(QStringLiteral("X=800 Y=560")));
  EXPECT_FALSE(tools_->BackgroundImagePath().isEmpty());

  tools_->SelectSeatRzSpinEdit()->setValue(2);
  EXPECT_EQ(form_->Model().CurrentSeatNumber(), 2u);
  // The spin box maximum follows the seat count, so 100 is clamped to 40, the last seat.
  tools_->SelectSeatRzSpinEdit()->setValue(100);
  EXPECT_EQ(tools_->SelectSeatRzSpinEdit()->value(), 40) << "stops at the last seat";
}

TEST_F(EditVRSeatingFormTest, ClosingWithChangesAsksAndCancelNoYesDoWhatTheySay) {
  // One add consumes all four answers in turn. "0" and "501" are each refused with 6224, "40" is
  // already taken and refused with 6223, and "41" is accepted. That gives the three messages and
  // the 41st seat.
  dialogs_.texts = {QStringLiteral("0"), QStringLiteral("501"), QStringLiteral("40"),
                    QStringLiteral("41")};
  tools_->AddSeatCommand(true);
  EXPECT_EQ(dialogs_.messages, (QStringList{Str(6224), Str(6224), Str(6223)}));
  EXPECT_EQ(form_->Model().Seats().size(), 41u);
  EXPECT_EQ(tools_->SelectSeatRzSpinEdit()->value(), 41);
  EXPECT_TRUE(tools_->SaveButton()->isEnabled());

  dialogs_.messages.clear();
  // Cancel answers the save question (6221), so the close is refused and the form stays shown.
  dialogs_.messageAnswers = {kCancel};
  form_->close();
  EXPECT_EQ(dialogs_.messages, QStringList{Str(6221)});
  EXPECT_TRUE(form_->isVisible()) << "Cancel keeps the editor open";

  // The same question answered No closes the form without writing, so storage still holds 40
  // seats.
  dialogs_.messageAnswers = {kNo};
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(StoredSeats(), 40u) << "No writes nothing";

  // The reopened editor loads the stored 40 seats, so "41" is free again and the first typed
  // answer is accepted.
  Open();
  dialogs_.texts = {QStringLiteral("41")};
  tools_->AddSeatCommand(false);
  // Yes saves the added seat before closing, and StoredSeats then reads 41 from storage.
  dialogs_.messageAnswers = {kYes};
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(StoredSeats(), 41u);
}

TEST_F(EditVRSeatingFormTest, TheDefaultViewCannotBeDeletedOrRenamed) {
  // Choosing by text only sets the combo box. SelectEditedView loads the chosen default view,
  // which holds no seats.
  tools_->SelectViewComboBox()->setCurrentIndex(tools_->SelectViewComboBox()->findText(Str(6220)));
  tools_->SelectEditedView();
  ASSERT_EQ(form_->Model().Seats().size(), 0u);
  // No answers are queued: each command shows one refusal message and leaves both views in place.
  tools_->DeleteView();
  tools_->RenameView();
  EXPECT_EQ(dialogs_.messages, (QStringList{Str(6228), Str(6230)}));
  EXPECT_EQ(views_.size(), 2u);
}

TEST_F(EditVRSeatingFormTest, NewViewRefusesNamesInUseAndDeletingSelectsTheOneBefore) {
  // The first typed name is already used by the default view and is refused with 6227. The editor
  // asks again and takes the second name from the queue.
  dialogs_.texts = {Str(6220), QStringLiteral("Балкон")};
  tools_->NewView(false);
  EXPECT_EQ(dialogs_.messages, QStringList{Str(6227)});
  ASSERT_EQ(views_.size(), 3u);
  EXPECT_EQ(tools_->SelectViewComboBox()->currentText(), QStringLiteral("Балкон"));
  EXPECT_EQ(form_->Model().Seats().size(), 0u);

  // Names in order: Балкон, Зал заседаний, Стандарт. Deleting the first selects the second.
  dialogs_.messageAnswers = {kYes};
  // One Yes is queued for the delete confirmation. With the first name gone, the combo box moves
  // to the hall view and its 40 seats are loaded.
  tools_->DeleteView();
  ASSERT_EQ(views_.size(), 2u);
  EXPECT_EQ(tools_->SelectViewComboBox()->currentText(), Str(20700));
  EXPECT_EQ(form_->Model().Seats().size(), 40u);
}

TEST_F(EditVRSeatingFormTest, AnglesTypedOutOfRangeAreNormalised) {
  // Choosing the Yes object enables the angle field, which edits that object of the current seat.
  tools_->ObjectButton(kVrsYes)->click();
  ASSERT_TRUE(tools_->AngleRzSpinEdit()->isEnabled());
  // Typed angles are brought into 0..359. 725 − 2 × 360 gives 5, and further down −30 + 360 gives
  // 330. The model gets the normalised value, and the change makes saving possible.
  tools_->AngleRzSpinEdit()->setValue(725);
  EXPECT_EQ(tools_->AngleRzSpinEdit()->value(), 5);
  EXPECT_EQ(form_->Model().CurrentSeat()->Object(kVrsYes).angle, 5);
  tools_->AngleRzSpinEdit()->setValue(-30);
  EXPECT_EQ(tools_->AngleRzSpinEdit()->value(), 330);
  EXPECT_TRUE(tools_->SaveButton()->isEnabled());

  // An as-Yes object: its shape list and geometry are the Yes object's.
  tools_->ObjectButton(kVrsNo)->click();
  // In the demo hall the No object is marked as-Yes. Shape and angle therefore stay disabled, and
  // no size text is shown for it.
  EXPECT_TRUE(tools_->AsYesCheckBox()->isChecked());
  EXPECT_FALSE(tools_->ShapeComboBox()->isEnabled());
  EXPECT_FALSE(tools_->AngleRzSpinEdit()->isEnabled());
  EXPECT_TRUE(tools_->ShowObjectSizeLabel()->text().isEmpty());
}

TEST_F(EditVRSeatingFormTest, RemovingTheLastSeatLeavesOnlyAdd) {
  // Each pass queues a fresh Yes for one removal question. The loop ends only when the model has
  // no seats left.
  while (!form_->Model().Seats().empty()) {
    dialogs_.messageAnswers = {kYes};
    tools_->RemoveSeatCommand();
  }
  // With no seats the number shows 0, and the shape and object controls are disabled.
  EXPECT_EQ(tools_->SelectSeatRzSpinEdit()->value(), 0);
  EXPECT_FALSE(tools_->ShapeComboBox()->isEnabled());
  EXPECT_FALSE(tools_->ObjectButton(0)->isEnabled());
}

TEST_F(EditVRSeatingFormTest, CheckAgainstTheSeatingListAddsAndRemovesSeats) {
  // The fixture's seating list holds seats 1, 2 and 41. Its message sink is cleared so only the
  // verify command's ids stay recorded.
  test::DataFixture data;
  data.Start();
  for (int n : {1, 2, 41})
    data.AddSeat(n);
  data.Sink().Clear();
  // Every question answered Yes: seats 3 ... 40 go, seat 41 comes, as a copy of the template.
  tools_->SelectSeatRzSpinEdit()->setValue(2);
  GEVrsSeat* templateSeat = form_->Model().CurrentSeat();
  form_->Model().SetDefaultSeat(templateSeat);
  // Points the toolbar at the fixture's data module, whose seat list VerifySeatsCommand compares
  // with the editor's seats.
  tools_->SetDelegateData(&data.Dm());
  tools_->VerifySeatsCommand();
  std::vector<quint32> left;
  for (const auto& [number, seat] : form_->Model().Seats())
    left.push_back(number);
  EXPECT_EQ(left, (std::vector<quint32>{1, 2, 41}));
  EXPECT_EQ(form_->Model().Seats().at(41)->Object(kVrsPresent).xPos,
            templateSeat->Object(kVrsPresent).xPos);
  EXPECT_TRUE(tools_->SaveButton()->isEnabled());
  // The last id reaching the fixture's sink is 6234, the command's final message.
  EXPECT_EQ(data.Sink().Ids().back(), 6234);
}

TEST_F(EditVRSeatingFormTest, EscapeInEitherWindowAsksTheSaveQuestionToo) {
  dialogs_.texts = {QStringLiteral("41")};
  tools_->AddSeatCommand(false);
  // Escape is sent to each window in turn. Each time a fresh Cancel answers the single save
  // question, and both windows stay open.
  for (QWidget* window : {static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(tools_)}) {
    dialogs_.messages.clear();
    dialogs_.messageAnswers = {kCancel};
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(dialogs_.messages, QStringList{Str(6221)});
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(tools_->isVisible());
  }
  dialogs_.messageAnswers = {kYes};
  // Escape answered Yes saves and closes, so storage holds the added seat.
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(StoredSeats(), 41u);
}

TEST_F(EditVRSeatingFormTest, WhenTheViewCannotBeWrittenOrDeletedNothingIsLost) {
  dialogs_.texts = {QStringLiteral("41")};
  tools_->AddSeatCommand(false);
  // The view goes from under the editor: saving and deleting it must fail.
  ASSERT_EQ(dm_.SelectView(hallId_), hallId_);
  ASSERT_TRUE(dm_.DeleteCurrentView());
  tools_->SaveButton()->click();
  EXPECT_EQ(dialogs_.messages, QStringList{Str(20710)});
  EXPECT_TRUE(tools_->SaveButton()->isEnabled()) << "the changes are still pending";

  dialogs_.messages.clear();
  dialogs_.messageAnswers = {kYes};
  tools_->DeleteView();
  // The first message is the delete confirmation. The second is 22401 filled in with the hall's
  // name. value(1) returns an empty string when there is no second message, so the check fails
  // instead of crashing.
  EXPECT_EQ(dialogs_.messages.value(1), Str(22401).arg(Str(20700)));
  // Re-reading the list from storage shows only the default view. The editor still holds the 41
  // seats, and saving remains enabled.
  dm_.ReadViewList(views_, 0);
  ASSERT_EQ(views_.size(), 1u) << "the other view stays";
  EXPECT_EQ(views_[0].ViewName, Str(6220));
  EXPECT_EQ(form_->Model().Seats().size(), 41u);
  EXPECT_TRUE(tools_->SaveButton()->isEnabled());

  dialogs_.messages.clear();
  // The changes are still pending, so closing asks the save question again and Cancel keeps the
  // form open.
  dialogs_.messageAnswers = {kCancel};
  form_->close();
  EXPECT_EQ(dialogs_.messages, QStringList{Str(6221)});
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(EditVRSeatingFormTest, TheArrowsMoveTheSeatChosenByNumberOrByClickAndItIsFramed) {
  dialogs_.messageAnswers = {kYes};
  // Removing seat 3 leaves a gap between 2 and 4. Value 10 must then select the seat numbered 10,
  // not the tenth seat in the list.
  tools_->SelectSeatRzSpinEdit()->setValue(3);
  tools_->RemoveSeatCommand();
  tools_->SelectSeatRzSpinEdit()->setValue(1);
  tools_->SelectSeatRzSpinEdit()->setValue(10);
  EXPECT_EQ(form_->Model().CurrentSeatNumber(), 10u) << "seat 10, not the ninth seat on";

  const QRect seat20 = VrsSeatBounds(*form_->Model().Seats().at(20));
  ASSERT_FALSE(seat20.isEmpty());
  // A click at the centre of seat 20's bounds selects that seat, and the spin box follows the
  // selection.
  QTest::mouseClick(form_->Canvas(), Qt::LeftButton, {}, seat20.center());
  EXPECT_EQ(form_->Model().CurrentSeatNumber(), 20u);
  EXPECT_EQ(tools_->SelectSeatRzSpinEdit()->value(), 20);

  std::map<quint32, int> before;
  for (const auto& [number, seat] : form_->Model().Seats())
    before[number] = seat->Object(kVrsPresent).xPos;
  QToolButton* right = nullptr;
  // The right-arrow button is found by its accessible name: text 6037 with its ampersand removed
  // and spaces simplified, then a space, then 20704.
  for (QToolButton* b : tools_->findChildren<QToolButton*>())
    if (b->accessibleName() == Str(6037).remove(u'&').simplified() + u' ' + Str(20704))
      right = b;
  ASSERT_NE(right, nullptr);
  right->click();
  for (const auto& [number, seat] : form_->Model().Seats())
    EXPECT_EQ(seat->Object(kVrsPresent).xPos, before[number] + (number == 20 ? 1 : 0)) << number;

  const QImage shown = form_->Canvas()->grab().toImage();
  // The selection frame is looked for along the top edge of the seat's bounds grown by 3 px. A
  // pixel with blue above 150 and red below 100 counts as the frame.
  const QRect frame = VrsSeatBounds(*form_->Model().Seats().at(20)).adjusted(-3, -3, 3, 3);
  bool framed = false;
  for (int x = frame.left(); x <= frame.right() && !framed; ++x) {
    const QColor c = shown.pixelColor(x, frame.top());
    framed = c.blue() > 150 && c.red() < 100;
  }
  EXPECT_TRUE(framed) << "the selected seat is framed";
}

TEST_F(EditVRSeatingFormTest, NamesAndScaleAreLimitedWhereTheyAreTyped) {
  // Forty characters, above the 32 allowed in the name question. The fake records the limits the
  // editor passes: maximum length 32, no number limit.
  dialogs_.texts = {QString(40, u'Б')};
  tools_->NewView(false);
  ASSERT_FALSE(dialogs_.limits.empty());
  EXPECT_EQ(dialogs_.limits[0], (std::pair<int, int>{32, 0}));
  EXPECT_EQ(dialogs_.messages, QStringList{Str(20709)}) << "a longer name is refused, not cut";
  EXPECT_EQ(views_.size(), 2u);

  dialogs_.messages.clear();
  const int x = form_->Model().CurrentSeat()->Object(kVrsPresent).xSize;
  dialogs_.texts = {QStringLiteral("1000")};
  // 1000 exceeds the number limit of 200 passed to the scale question and is refused with 6236.
  // The seat's size is left unchanged.
  tools_->ScaleCommand();
  EXPECT_EQ(dialogs_.limits.back(), (std::pair<int, int>{0, 200}));
  EXPECT_EQ(dialogs_.messages, QStringList{Str(6236)}) << "1000 is not 100";
  EXPECT_EQ(form_->Model().CurrentSeat()->Object(kVrsPresent).xSize, x);
}

TEST_F(EditVRSeatingFormTest, OpensOnScreenAndStoresNoPlaceOffScreen) {
  // The fixture's editor is destroyed first, so the editor built with the settings file is the
  // only one open.
  form_.reset();
  QTemporaryDir dir;
  auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
  // A stored top of −40 would put the form above the screen. The form opens at a non-negative y
  // instead.
  settings->WriteIntSetting(QStringLiteral("EditVRSeatingFormLeft"), 0);
  settings->WriteIntSetting(QStringLiteral("EditVRSeatingFormTop"), -40);
  form_ = std::make_unique<TEditVRSeatingForm>(dm_, views_, hallId_, dialogs_, settings.get());
  form_->show();
  const int top = form_->y();
  EXPECT_GE(top, 0);
  // Moving the form off screen before closing must not be stored: the setting keeps the top it had
  // when shown.
  form_->move(form_->x(), -500);
  form_->close();
  // The setting is read only after the editor has been closed and destroyed.
  form_.reset();
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("EditVRSeatingFormTop")), top)
      << "the last place on a screen";
}

// A view whose background is a metafile shows it in the editor; one that cannot be converted
// keeps its path (the next save does not erase it) and the operator learns which file it is.
TEST_F(EditVRSeatingFormTest, MetafileBackgroundsAreShownOrReportedAndTheirPathKept) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool drawn;
  };
  // Two small metafiles that can be drawn, and 300 bytes of 0x01 that the editor cannot convert.
  const Case cases[] = {{"hall.emf", murmex::test::EmfFilledRectangle(80, 60, 0x0000FF), true},
                        {"hall.wmf", murmex::test::WmfFilledRectangle(80, 60, 0x00FF00), true},
                        {"broken.wmf", QByteArray(300, '\x01'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = root_.filePath(QString::fromLatin1(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    // The editor is destroyed before the view record is rewritten, so the next Open loads the new
    // background.
    form_.reset();
    dm_.SelectView(hallId_);
    // Copies the hall's stored record and writes it back with only the background path changed.
    SeatingViewRecord record = *dm_.CurrentView();
    record.backgroundImage = path;
    ASSERT_TRUE(dm_.WriteCurrentView(record));
    dialogs_.messages.clear();
    Open();
    EXPECT_EQ(tools_->BackgroundImagePath(), path);
    // The canvas holds a picture only for the cases that can be drawn. For the broken file it
    // stays null while the path is kept.
    EXPECT_EQ(form_->Canvas()->background.picture.isNull(), !c.drawn);
    if (c.drawn) {
      EXPECT_TRUE(dialogs_.messages.isEmpty());
    } else {
      // The broken file produces exactly one message, and it names the file.
      ASSERT_EQ(dialogs_.messages.size(), 1);
      EXPECT_TRUE(dialogs_.messages[0].contains(QStringLiteral("broken.wmf")));
    }
  }
}

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  // The QApplication must exist before any widget is built, so it is created before gtest parses
  // its arguments.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
