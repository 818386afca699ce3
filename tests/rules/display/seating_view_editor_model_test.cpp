/*
 * Exercises the seat editor model: stepping and selecting seats, finding the seat under a point,
 * moving, sizing and turning objects, mapping keys, copying and removing seats, copy-to-all, the
 * size rule and which object controls are enabled. The fixture builds three seats through AddSeat
 * and the seat setters, then calls Reset, after which seat 3 is current. Each test starts from
 * that map and works through the model's accessors. The last test calls VrsObjectControlsFor on
 * its own and does not use the fixture.
 */
#include "rules/display/seating_view_editor_model.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Key codes handed to VrsKeyActionFor, limited to the four arrows that the mapping test needs.
constexpr int kLeft = 0x01000012;
constexpr int kUp = 0x01000013;
constexpr int kRight = 0x01000014;
constexpr int kDown = 0x01000015;

class VrsEditorModelTest : public ::testing::Test {
 protected:
  // Seats 3, 7 and 12, each with a used Present square at x = 10 * number.
  void SetUp() override {
    // Each AddSeat makes the new seat current, so CurrentSeat returns it for the setters. Seat n
    // ends at x 10n, y 5, with a Present square of side 5.
    for (quint32 n : {3u, 7u, 12u}) {
      ASSERT_TRUE(model_.AddSeat(n, nullptr));
      GEVrsSeat* seat = model_.CurrentSeat();
      seat->SetShape(kVrsPresent, kVrsSquare);
      seat->SetXPos(kVrsPresent, static_cast<int>(n) * 10);
      seat->SetYPos(kVrsPresent, 5);
      seat->SetYSize(kVrsPresent, 5);
    }
    model_.Reset();
  }

  VrsEditorModel model_;
};

TEST_F(VrsEditorModelTest, SeatSpinStepsThroughExistingSeats) {
  EXPECT_EQ(model_.CurrentSeatNumber(), 3u);
  model_.CurrentSeat()->SetObjectState(kVrsPresent, true);
  // The expectations show the spin's rule. A number above the current seat goes to the first seat
  // at or above it: 4 from 3 gives 7, and 100 gives the last seat, 12. A number below goes to the
  // last seat at or below it: 11 from 12 gives 7, and -990 gives the first seat, 3.
  EXPECT_EQ(model_.StepSeatSpin(4), 7);
  EXPECT_FALSE(model_.Seats().at(3)->Object(kVrsPresent).on) << "the seat left is switched off";
  EXPECT_EQ(model_.StepSeatSpin(100), 12);
  EXPECT_EQ(model_.StepSeatSpin(11), 7);
  EXPECT_EQ(model_.StepSeatSpin(-990), 3);
  EXPECT_EQ(model_.StepSeatSpin(2), 3) << "below the first seat stays on it";
}

TEST_F(VrsEditorModelTest, ATypedSeatNumberSelectsThatSeatAndArrowsMoveIt) {
  // Seats 3, 7, 12: typing 7 from seat 3 is seat 7, not the seat four places on.
  struct Case {
    int typed;
    quint32 current;
  };
  // Traced in order: 7, 12 and 3 exist and are taken as typed. 8 from 3 is above, so the spin goes
  // up to 12. 6 from 12 is below, so it goes down to 3.
  for (const Case& c : {Case{7, 7}, Case{12, 12}, Case{3, 3}, Case{8, 12}, Case{6, 3}}) {
    SCOPED_TRACE(c.typed);
    model_.StepSeatSpin(c.typed);
    EXPECT_EQ(model_.CurrentSeatNumber(), c.current);
  }
  ASSERT_TRUE(model_.SelectSeat(7));
  const int x3 = model_.Seats().at(3)->Object(kVrsPresent).xPos;
  // Move without fast steps one unit, so seat 7 goes from 70 to 71 and no other seat moves.
  ASSERT_TRUE(model_.Move(VrsDirection::Right, false, false));
  EXPECT_EQ(model_.Seats().at(7)->Object(kVrsPresent).xPos, 71);
  EXPECT_EQ(model_.Seats().at(3)->Object(kVrsPresent).xPos, x3);
  EXPECT_FALSE(model_.SelectSeat(8));
  EXPECT_EQ(model_.CurrentSeatNumber(), 7u);
}

TEST_F(VrsEditorModelTest, AClickFindsTheSeatDrawnThere) {
  // Seat 7's square of 5 covers x 70 ... 75, y 5 ... 10.
  EXPECT_EQ(VrsSeatBounds(*model_.Seats().at(7)), QRect(70, 5, 6, 6));
  EXPECT_EQ(model_.SeatAt(QPoint(72, 7)), 7u);
  EXPECT_EQ(model_.SeatAt(QPoint(122, 7)), 12u);
  EXPECT_EQ(model_.SeatAt(QPoint(55, 7)), 0u) << "between seats";
  model_.Seats().at(12)->SetXPos(kVrsPresent, 72);
  EXPECT_EQ(model_.SeatAt(QPoint(73, 7)), 12u) << "the seat drawn on top";
}

TEST_F(VrsEditorModelTest, ShiftMovesAndSizesByTenWithinTheLimits) {
  GEVrsSeat& seat = *model_.CurrentSeat();
  EXPECT_TRUE(model_.Move(VrsDirection::Left, true, false));
  EXPECT_EQ(seat.Object(kVrsPresent).xPos, 20);
  seat.SetXPos(kVrsPresent, 5);
  model_.Move(VrsDirection::Left, true, false);
  EXPECT_EQ(seat.Object(kVrsPresent).xPos, 0) << "not below 0";
  model_.Move(VrsDirection::Up, true, false);
  EXPECT_EQ(seat.Object(kVrsPresent).yPos, 0);

  EXPECT_FALSE(model_.Resize(VrsDirection::Down, true)) << "5 - 10 gives 0, out of range";
  EXPECT_EQ(seat.Object(kVrsPresent).ySize, 5);
  EXPECT_TRUE(model_.Resize(VrsDirection::Down, false));
  EXPECT_EQ(seat.Object(kVrsPresent).ySize, 4);
  EXPECT_EQ(seat.Object(kVrsPresent).xSize, 4) << "a square keeps its sides equal";

  // The group moves all four objects, used or not.
  model_.Move(VrsDirection::Right, true, true);
  // The other three objects start at 0 and Present was already moved to 0, so one fast group step
  // right leaves all four at 10.
  for (int i = 0; i < kVrsObjectCount; ++i)
    EXPECT_EQ(seat.Object(i).xPos, 10);
}

TEST_F(VrsEditorModelTest, TypedAnglesAreBroughtIntoRange) {
  // Each value is reduced into 0 ... 359: 725 - 2 * 360 = 5, -30 + 360 = 330, and -1000000 + 2778
  // * 360 = 80.
  const std::pair<long long, int> cases[] = {{725, 5},   {-30, 330}, {-360, 0},
                                             {359, 359}, {360, 0},   {-1000000, 80}};
  for (const auto& [typed, angle] : cases) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(VrsEditorModel::NormalisedAngle(typed), angle);
  }
  model_.SetCurrentObject(kVrsPresent);
  // Turn applies the same reduction and stores the result on the object chosen by
  // SetCurrentObject.
  EXPECT_TRUE(model_.Turn(725));
  EXPECT_EQ(model_.CurrentSeat()->Object(kVrsPresent).angle, 5);
}

TEST_F(VrsEditorModelTest, KeysMapToTheirCommands) {
  using K = VrsKeyAction::Kind;
  struct Case {
    const char* name;
    int key;
    bool shift, ctrl, alt;
    K kind;
    int amount;
  };
  // The rows show the mapping. Plain arrows move and Ctrl arrows resize, with amount 0. Alt+Left
  // turns by 1 and Alt+Right turns by a negative amount. Ctrl+Alt+Up steps the seat by 1,
  // Ctrl+Alt+Down steps it downward, and Shift makes any of these amounts ten times larger. Alt+Up
  // and Ctrl+Alt+Left map to nothing.
  const Case cases[] = {
      {"Left", kLeft, false, false, false, K::Move, 0},
      {"Ctrl+Up", kUp, false, true, false, K::Resize, 0},
      {"Alt+Left", kLeft, false, false, true, K::Turn, 1},
      {"Shift+Alt+Right", kRight, true, false, true, K::Turn, -10},
      {"Alt+Up", kUp, false, false, true, K::None, 0},
      {"Ctrl+Alt+Up", kUp, false, true, true, K::StepSeat, 1},
      {"Shift+Ctrl+Alt+Down", kDown, true, true, true, K::StepSeat, -10},
      {"Ctrl+Alt+Left", kLeft, false, true, true, K::None, 0},
      {"Ctrl+N", 'N', false, true, false, K::ChooseObject, 0},
      {"Q", 'Q', false, false, false, K::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VrsKeyAction action = VrsKeyActionFor(c.key, c.shift, c.ctrl, c.alt);
    EXPECT_EQ(action.kind, c.kind);
    EXPECT_EQ(action.amount, c.amount);
  }
  // Plain N carries the No object. Shift+Down keeps its direction and sets fast instead of scaling
  // an amount.
  EXPECT_EQ(VrsKeyActionFor('N', false, false, false).object, kVrsNo);
  EXPECT_EQ(VrsKeyActionFor(kDown, true, false, false).direction, VrsDirection::Down);
  EXPECT_TRUE(VrsKeyActionFor(kDown, true, false, false).fast);
}

TEST_F(VrsEditorModelTest, CopyPlacesTheNewSeatOnTopAndNumbersInUseAreRefused) {
  GEVrsSeat* source = model_.CurrentSeat();
  source->SetONColor(kVrsPresent, 0x123456);
  source->SetAngle(kVrsPresent, 30);
  source->SetObjectState(kVrsPresent, true);
  EXPECT_FALSE(model_.AddSeat(7, source));
  EXPECT_EQ(model_.Seats().size(), 3u);

  // A free number takes the copy. The new seat becomes both current and previous, starts active in
  // editor mode, and takes the template's Present corners and on colour. The template's own
  // Present object is turned off.
  ASSERT_TRUE(model_.AddSeat(20, source));
  EXPECT_EQ(model_.CurrentSeatNumber(), 20u);
  EXPECT_EQ(model_.PreviousSeatNumber(), 20);
  const GEVrsSeat& copy = *model_.CurrentSeat();
  EXPECT_TRUE(copy.Active);
  EXPECT_TRUE(copy.EditorMode());
  EXPECT_EQ(copy.Object(kVrsPresent).corners, source->Object(kVrsPresent).corners);
  EXPECT_EQ(copy.Object(kVrsPresent).onColor, 0x123456u);
  EXPECT_FALSE(source->Object(kVrsPresent).on) << "the template is switched off";

  // LeadingNumber skips leading spaces, accepts a minus sign and digits, and stops at the first
  // other character. It gives 0 when the text does not start with a number.
  const std::pair<const char*, long long> answers[] = {
      {"12 мест", 12}, {"  501", 501}, {"abc", 0}, {"", 0}, {"-4", -4}};
  for (const auto& [text, number] : answers)
    EXPECT_EQ(VrsEditorModel::LeadingNumber(QString::fromUtf8(text)), number) << text;
}

TEST_F(VrsEditorModelTest, RemovingChoosesTheNextCurrentSeat) {
  // RemoveSeat(0) removes the current seat, here seat 3. Seat 3 is also the template, so
  // DefaultSeat becomes null.
  model_.SetDefaultSeat(model_.CurrentSeat());
  ASSERT_TRUE(model_.RemoveSeat(0));
  EXPECT_EQ(model_.CurrentSeatNumber(), 7u) << "after the first: the following seat";
  EXPECT_EQ(model_.DefaultSeat(), nullptr) << "the template went with it";
  // 8 from 7 is above, so the spin lands on 12, the last seat. Removing 12 then falls back to the
  // seat before it.
  model_.StepSeatSpin(8);
  ASSERT_TRUE(model_.RemoveSeat(12));
  EXPECT_EQ(model_.CurrentSeatNumber(), 7u) << "after another: the preceding seat";
  EXPECT_FALSE(model_.RemoveSeat(99));
  ASSERT_TRUE(model_.RemoveSeat(0));
  EXPECT_FALSE(model_.HasCurrentSeat());
  EXPECT_EQ(model_.PreviousSeatNumber(), 0);
  EXPECT_EQ(model_.StepSeatSpin(5), 0) << "an empty map keeps the spin at 0";
}

TEST_F(VrsEditorModelTest, CopyToAllCopiesTheCheckedPropertiesButNeverPositions) {
  GEVrsSeat* source = model_.CurrentSeat();
  source->SetShape(kVrsYes, kVrsCircle);
  source->SetXSize(kVrsYes, 40);
  source->SetAngle(kVrsYes, 90);
  source->SetOFFColor(kVrsYes, 0xAA);
  source->SetOFFOutlineThickness(kVrsYes, 3);
  std::vector<quint32> asked;
  VrsCopyChoice choice;
  choice.prompt = true;
  // The prompt is asked for every seat except the source, in ascending number order. Answering
  // false for 12 leaves that seat untouched.
  model_.CopyToAll(choice, [&asked](quint32 n) {
    asked.push_back(n);
    return n != 12;
  });
  EXPECT_EQ(asked, (std::vector<quint32>{7, 12}));
  const GEVrsSeat& seven = *model_.Seats().at(7);
  EXPECT_EQ(seven.Object(kVrsYes).shape, kVrsCircle);
  EXPECT_EQ(seven.Object(kVrsYes).xSize, 40);
  EXPECT_EQ(seven.Object(kVrsYes).angle, 0) << "angle unchecked by default";
  EXPECT_EQ(seven.Object(kVrsYes).offColor, 0xAAu);
  EXPECT_EQ(seven.Object(kVrsYes).offOutlineThickness, 3);
  EXPECT_EQ(seven.Object(kVrsPresent).xPos, 70) << "positions stay";
  EXPECT_EQ(model_.Seats().at(12)->Object(kVrsYes).shape, kVrsUnused) << "answered No";
  EXPECT_TRUE(model_.Changed());
}

TEST_F(VrsEditorModelTest, SizeRuleKeepsTheSeatsAndThePictureInside) {
  // Positions span x 30 ... 120 (90) and y 5 ... 5 (0).
  EXPECT_EQ(model_.SizeRule(QSize(50, 40), QSize()), QSize(90, 40));
  // Each dimension is the largest of the given size, the picture size and the span of positions.
  // In the first case the width is max(50, 90) = 90 and the height is max(40, 0) = 40. A 200 x 60
  // picture then sets both dimensions.
  EXPECT_EQ(model_.SizeRule(QSize(50, 40), QSize(200, 60)), QSize(200, 60));
  EXPECT_EQ(model_.SizeRule(QSize(500, 400), QSize(200, 60)), QSize(500, 400));
}

TEST(VrsObjectControlsTest, ShapeAndAsYesDecideWhichControlsWork) {
  struct Case {
    int shape;
    bool asYes, mapEmpty;
    bool onLook, offLook, angle, geometry, shapeList;
  };
  // Shape 0 enables only the shape list, and not even that on an empty map or as Yes. Shapes 1 and
  // 2 enable every control, and shape 3 enables all but the angle. As Yes, shape 2 keeps only the
  // on look.
  const Case cases[] = {
      {0, false, false, false, false, false, false, true},
      {0, false, true, false, false, false, false, false},
      {0, true, false, false, false, false, false, false},
      {1, false, false, true, true, true, true, true},
      {2, false, true, true, true, true, true, false},
      {3, false, false, true, true, false, true, true},
      {2, true, false, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.shape << (c.asYes ? " as-Yes" : "") << (c.mapEmpty ? " empty" : ""));
    const VrsObjectControls got = VrsObjectControlsFor(c.shape, c.asYes, c.mapEmpty);
    EXPECT_EQ(got.onLook, c.onLook);
    EXPECT_EQ(got.offLook, c.offLook);
    EXPECT_EQ(got.angle, c.angle);
    EXPECT_EQ(got.geometry, c.geometry);
    EXPECT_EQ(got.shapeList, c.shapeList);
  }
}

}  // namespace
}  // namespace murmex
