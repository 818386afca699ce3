/*
 * Checks how seat objects are drawn and lit. VrsObjectLook turns an object into an ellipse or a
 * polygon with fill and pen, or into nothing for an inactive seat, an unused or out-of-range
 * object, and in the editor an as-Yes object. On the display, SetObjectState and SetObjectBlink
 * keep the vote objects mutually exclusive, and VrsBlinkClock gives the blink phase.
 * ApplyVrsVoteState maps a vote, a bad reading and absence to lit objects. ResetVrsVoteStates and
 * CenterVrsSeats clear and place a whole seat map.
 */
#include "rules/display/seat_look.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// A seat laid out like a real one: a Present ring, a Yes square and No / Abstain objects that
// share the Yes square's place as-Yes.
GEVrsSeat AsYesSeat(bool editorMode) {
  // editorMode selects the editor's behaviour, under which as-Yes objects are not drawn and vote
  // objects do not exclude each other.
  GEVrsSeat seat(editorMode);
  seat.SetShape(kVrsPresent, kVrsCircle);
  seat.SetXSize(kVrsPresent, 30);
  seat.SetYSize(kVrsPresent, 30);
  seat.SetShape(kVrsYes, kVrsRectangle);
  seat.SetXPos(kVrsYes, 100);
  seat.SetYPos(kVrsYes, 50);
  seat.SetONColor(kVrsYes, 0x00FF00);
  seat.SetOFFColor(kVrsYes, 0x333333);
  seat.SetOFFOutlineThickness(kVrsYes, 2);
  seat.SetOFFOutlineColor(kVrsYes, 0x111111);
  seat.SetShape(kVrsNo, ~kVrsSquare);
  seat.SetONColor(kVrsNo, 0x0000FF);
  seat.SetShape(kVrsAbstain, -1);  // as-Yes with no shape of its own
  seat.SetONColor(kVrsAbstain, 0x00FFFF);
  seat.SetONOutlineThickness(kVrsAbstain, 3);
  seat.SetONOutlineColor(kVrsAbstain, 0x0000AA);
  seat.SetOFFColor(kVrsAbstain, 0xABCDEF);  // never shown: the Yes object's off look is used
  // Active is set last, and the setters above do not depend on it.
  seat.Active = true;
  return seat;
}

// A circle's angle does not move its box. The width of 10 and the fill 0xFFFFFF are the new-seat
// defaults.
TEST(VrsLookTest, CircleIgnoresItsAngleAndInactiveOrUnusedObjectsDrawNothing) {
  GEVrsSeat seat(false);
  seat.SetShape(0, kVrsCircle);
  seat.SetXPos(0, 7);
  EXPECT_FALSE(VrsObjectLook(seat, 0, true)) << "inactive";
  seat.Active = true;
  const auto straight = VrsObjectLook(seat, 0, true);
  seat.SetAngle(0, 30);
  const auto turned = VrsObjectLook(seat, 0, true);
  ASSERT_TRUE(straight && turned);
  EXPECT_EQ(turned->kind, VrsLook::Kind::Ellipse);
  EXPECT_EQ(turned->boxX, straight->boxX);
  EXPECT_EQ(turned->boxWidth, 10);
  EXPECT_EQ(turned->fill, 0xFFFFFFu);
  EXPECT_FALSE(VrsObjectLook(seat, 1, true)) << "unused";
  // Index 4 lies past the last object.
  EXPECT_FALSE(VrsObjectLook(seat, 4, true));
}

// A lit as-Yes object takes the Yes object's corners but its own on fill and outline. Unlit, it
// shows the Yes object's off fill and outline.
TEST(VrsLookTest, AsYesObjectLightsInItsOwnColoursAtTheYesPlace) {
  GEVrsSeat seat = AsYesSeat(false);
  seat.SetObjectState(kVrsAbstain, true);
  const auto on = VrsObjectLook(seat, kVrsAbstain, true);
  ASSERT_TRUE(on);
  EXPECT_EQ(on->kind, VrsLook::Kind::Polygon);
  EXPECT_EQ(on->corners, seat.Object(kVrsYes).corners);
  EXPECT_EQ(on->fill, 0x00FFFFu);
  EXPECT_EQ(on->penWidth, 3);
  EXPECT_EQ(on->penColor, 0x0000AAu);
  // While a vote object is lit the off look of an as-Yes object would cover it.
  EXPECT_FALSE(VrsObjectLook(seat, kVrsNo, false));

  seat.SetObjectState(kVrsAbstain, false);
  const auto off = VrsObjectLook(seat, kVrsAbstain, false);
  ASSERT_TRUE(off);
  EXPECT_EQ(off->fill, 0x333333u) << "the Yes object's off look";
  EXPECT_EQ(off->penWidth, 2);
  EXPECT_EQ(off->penColor, 0x111111u);
}

// In the editor the as-Yes No and Abstain objects draw nothing in either phase, while Yes still
// draws.
TEST(VrsLookTest, EditorDoesNotDrawAsYesObjects) {
  const GEVrsSeat seat = AsYesSeat(true);
  EXPECT_FALSE(VrsObjectLook(seat, kVrsNo, true));
  EXPECT_FALSE(VrsObjectLook(seat, kVrsAbstain, false));
  EXPECT_TRUE(VrsObjectLook(seat, kVrsYes, true));
}

// On the display, lighting Abstain switches Yes off, and Present stays outside this exclusion. The
// editor leaves both lit. Index 4 is refused by both setters.
TEST(VrsLookTest, VoteObjectsExcludeEachOtherOnTheDisplayButNotInTheEditor) {
  GEVrsSeat display = AsYesSeat(false);
  display.SetObjectState(kVrsYes, true);
  display.SetObjectState(kVrsAbstain, true);
  EXPECT_FALSE(display.Object(kVrsYes).on);
  EXPECT_TRUE(display.Object(kVrsAbstain).on);
  display.SetObjectState(kVrsPresent, true);
  EXPECT_TRUE(display.Object(kVrsAbstain).on) << "Present is not a vote object";

  GEVrsSeat editor = AsYesSeat(true);
  editor.SetObjectState(kVrsYes, true);
  editor.SetObjectState(kVrsAbstain, true);
  EXPECT_TRUE(editor.Object(kVrsYes).on);
  EXPECT_TRUE(editor.Object(kVrsAbstain).on);

  EXPECT_FALSE(display.SetObjectState(4, true));
  EXPECT_FALSE(display.SetObjectBlink(4, true));
}

// Starting No's blink switches off both lit Yes and No itself. VrsShownOn then follows the phase
// passed in: true shows it, false hides it.
TEST(VrsLookTest, BlinkingSwitchesTheObjectOffAndItsRivalsToo) {
  GEVrsSeat seat = AsYesSeat(false);
  seat.SetObjectState(kVrsYes, true);
  seat.SetObjectBlink(kVrsNo, true);
  EXPECT_FALSE(seat.Object(kVrsYes).on);
  EXPECT_FALSE(seat.Object(kVrsNo).on);
  EXPECT_TRUE(seat.Object(kVrsNo).blink);
  EXPECT_TRUE(VrsShownOn(seat, kVrsNo, true));
  EXPECT_FALSE(VrsShownOn(seat, kVrsNo, false));
  seat.SetObjectState(kVrsNo, true);
  EXPECT_FALSE(seat.Object(kVrsNo).blink) << "a state ends blinking";
}

// Tick returns true on every second call and flips the phase then. Traced: calls 0, 2 and 4 leave
// the phase, while 1, 3 and 5 set it to on, off and on. Reset puts it back to off.
TEST(VrsBlinkClockTest, FlipsEverySecondTickStartingWithOn) {
  VrsBlinkClock clock;
  const bool flips[] = {false, true, false, true, false, true};
  const bool phases[] = {false, true, true, false, false, true};
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(clock.Tick(), flips[t]);
    EXPECT_EQ(clock.Phase(), phases[t]);
  }
  clock.Reset();
  EXPECT_FALSE(clock.Phase());
}

// nonVotingAbsent only matters without a vote: "no" with it set still lights Present. A bad
// reading makes Present blink instead of staying on, yet still lights the Yes object.
TEST(VrsVoteStateTest, VoteAndPresenceChooseTheLook) {
  struct Case {
    const char* name;
    int vote;
    bool bad;
    bool nonVotingAbsent;
    bool present, presentBlinks, yes, no, abstain;
  };
  const Case cases[] = {
      {"no vote", kVrsVoteNone, false, false, true, false, false, false, false},
      {"no vote, counted absent", kVrsVoteNone, false, true, false, false, false, false, false},
      {"no", kVrsVoteNo, false, true, true, false, false, true, false},
      {"abstain", kVrsVoteAbstain, false, false, true, false, false, false, true},
      {"yes", kVrsVoteYes, false, false, true, false, true, false, false},
      {"bad reading", kVrsVoteYes, true, false, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GEVrsSeat seat = AsYesSeat(false);
    seat.SetObjectState(kVrsNo, true);  // the previous result must be cleared
    ApplyVrsVoteState(seat, c.vote, c.bad, c.nonVotingAbsent);
    EXPECT_EQ(seat.Object(kVrsPresent).on, c.present);
    EXPECT_EQ(seat.Object(kVrsPresent).blink, c.presentBlinks);
    EXPECT_EQ(seat.Object(kVrsYes).on, c.yes);
    EXPECT_EQ(seat.Object(kVrsNo).on, c.no);
    EXPECT_EQ(seat.Object(kVrsAbstain).on, c.abstain);
  }
}

// Seat 2 is given a bad reading, so its Present blinks before the reset. Afterwards every object
// of both seats must be neither on nor blinking.
TEST(VrsVoteStateTest, ResetSwitchesEverythingOffAndCentringUsesPositions) {
  VrsSeatMap seats;
  for (quint32 n : {1u, 2u}) {
    auto seat = std::make_unique<GEVrsSeat>(false);
    seat->SetShape(0, kVrsSquare);
    seat->SetXPos(0, static_cast<int>(n) * 100);
    seat->SetYPos(0, 10);
    seat->Active = true;
    ApplyVrsVoteState(*seat, kVrsVoteYes, n == 2, false);
    seats.emplace(n, std::move(seat));
  }
  ResetVrsVoteStates(seats);
  for (const auto& [n, seat] : seats)
    for (int i = 0; i < kVrsObjectCount; ++i) {
      EXPECT_FALSE(seat->Object(i).on);
      EXPECT_FALSE(seat->Object(i).blink);
    }

  // Positions span x 100 ... 200 and y 10: in 400 x 300 the box moves to x 150 ... 250, y 150.
  CenterVrsSeats(seats, 400, 300);
  EXPECT_EQ(seats.at(1)->Object(0).xPos, 150);
  EXPECT_EQ(seats.at(2)->Object(0).xPos, 250);
  EXPECT_EQ(seats.at(1)->Object(0).yPos, 150);
  EXPECT_EQ(seats.at(1)->Object(1).xPos, 0) << "unused objects stay";

  // Wider than a 60-pixel area: the positions start at its left edge and never wrap below
  // zero, and drawing shifts them 20 pixels left, so the hall overflows both edges alike.
  const QPoint shift = CenterVrsSeats(seats, 60, 300);
  EXPECT_EQ(seats.at(1)->Object(0).xPos, 0);
  EXPECT_EQ(seats.at(2)->Object(0).xPos, 100);
  EXPECT_EQ(seats.at(1)->Object(0).yPos, 150);
  // −20 = (60 − 100) / 2, half the amount by which the 100-pixel span overflows.
  EXPECT_EQ(shift, QPoint(-20, 0));
  // Both ways too large: a 100 x 0 box in 40 x 0.
  EXPECT_EQ(CenterVrsSeats(seats, 40, 0), QPoint(-30, 0));

  // Spanning 0 ... 100 in a 300-pixel area: the seats move 100 pixels to the right.
  EXPECT_EQ(CenterVrsSeats(seats, 300, 300), QPoint(0, 0));
  // (300 − 100) / 2 = 100, so the span 0 … 100 moves to 100 … 200 and the returned shift is zero
  // because the seats fit.
  EXPECT_EQ(seats.at(1)->Object(0).xPos, 100);
  EXPECT_EQ(seats.at(2)->Object(0).xPos, 200);
}

}  // namespace
}  // namespace murmex
