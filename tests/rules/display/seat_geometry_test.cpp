/*
 * Checks seat geometry. VrsCorners turns a box clockwise about its first corner. GEVrsSeat holds
 * kVrsObjectCount objects whose setters refuse out-of-range values, recompute corners, keep
 * squares square and skip the corner update while Locked. Positions are compared as unsigned
 * values for ranges, and unused objects are skipped. MoveX shifts only used objects, and Scale
 * rounds the sizes, positions and outlines of used objects, but only on an Active seat.
 */
#include "rules/display/seat_object.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

using Corners = std::array<VrsPoint, 4>;

struct CornerCase {
  const char* name;
  int xSize, ySize, xPos, yPos, angle;
  Corners expected;
};

// Corner 0 stays at the position, and the rest follow clockwise with y pointing down. So at 90 the
// 40-pixel side runs down from (100, 100) to (100, 140), and at 180 the box lies up and to the
// left of the origin corner.
TEST(VrsCornersTest, RotatesClockwiseAboutTheOriginCornerWithRoundingBeforeTheQuadrant) {
  const CornerCase cases[] = {
      {"40x20 at 0", 40, 20, 100, 100, 0, {{{100, 100}, {140, 100}, {140, 120}, {100, 120}}}},
      {"40x20 at 90", 40, 20, 100, 100, 90, {{{100, 100}, {100, 140}, {80, 140}, {80, 100}}}},
      {"40x20 at 180", 40, 20, 100, 100, 180, {{{100, 100}, {60, 100}, {60, 80}, {100, 80}}}},
      {"40x20 at 270", 40, 20, 100, 100, 270, {{{100, 100}, {100, 60}, {120, 60}, {120, 100}}}},
      // R(-7.07) = trunc(-6.57) = -6: the corner opposite corner 1 is one pixel short.
      {"10x10 at 45", 10, 10, 50, 50, 45, {{{50, 50}, {57, 57}, {50, 64}, {44, 57}}}},
      // In the second quadrant the rounded offsets swap places and signs.
      {"10x10 at 135", 10, 10, 50, 50, 135, {{{50, 50}, {43, 57}, {36, 50}, {43, 44}}}},
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VrsCorners(c.xSize, c.ySize, c.xPos, c.yPos, c.angle), c.expected);
  }
}

// A new seat has every object at shape 0 and size 10 × 10, with white as the on colour and
// 0xC0C0C0 as the off colour. Corner 2 is at (10, 10) because the position starts at 0.
TEST(GEVrsSeatTest, NewSeatHasTheDocumentedDefaults) {
  const GEVrsSeat seat(false);
  EXPECT_FALSE(seat.Active);
  EXPECT_FALSE(seat.Locked);
  for (int i = 0; i < kVrsObjectCount; ++i) {
    const VrsObject& o = seat.Object(i);
    EXPECT_EQ(o.shape, 0);
    EXPECT_EQ(o.xSize, 10);
    EXPECT_EQ(o.ySize, 10);
    EXPECT_EQ(o.onColor, 0xFFFFFFu);
    EXPECT_EQ(o.offColor, 0xC0C0C0u);
    EXPECT_FALSE(o.on);
    EXPECT_FALSE(o.blink);
    EXPECT_EQ(o.corners[2], (VrsPoint{10, 10}));
  }
}

// The boundaries come from the cases below: sizes 1 to 256, angles 0 to 359 and outlines 0 to 100
// are accepted. Shape 4 and −5 are refused while −4 is accepted, and object indexes 4 and −1 are
// refused.
TEST(GEVrsSeatTest, SettersRefuseOutOfRangeValuesAndChangeNothing) {
  GEVrsSeat seat(true);
  // Object 1 is given a shape first so that the refusals are checked on an object in use.
  seat.SetShape(1, kVrsRectangle);
  struct Refusal {
    const char* name;
    bool (GEVrsSeat::*setter)(int, int);
    int object;
    int value;
  };
  const Refusal refused[] = {
      {"XSize 300", &GEVrsSeat::SetXSize, 1, 300},
      {"XSize 0", &GEVrsSeat::SetXSize, 1, 0},
      {"YSize 257", &GEVrsSeat::SetYSize, 1, 257},
      {"angle 360", &GEVrsSeat::SetAngle, 1, 360},
      {"angle -1", &GEVrsSeat::SetAngle, 1, -1},
      {"shape 4", &GEVrsSeat::SetShape, 1, 4},
      {"shape -5", &GEVrsSeat::SetShape, 1, -5},
      {"object 4", &GEVrsSeat::SetXPos, 4, 1},
      {"object -1", &GEVrsSeat::SetYPos, -1, 1},
      {"ON outline 101", &GEVrsSeat::SetONOutlineThickness, 1, 101},
      {"OFF outline -1", &GEVrsSeat::SetOFFOutlineThickness, 1, -1},
  };
  for (const Refusal& r : refused) {
    SCOPED_TRACE(r.name);
    const VrsObject before = seat.Object(1);
    // Each setter is called through its member pointer, must return false, and must leave object
    // 1's fields as they were.
    EXPECT_FALSE((seat.*r.setter)(r.object, r.value));
    EXPECT_EQ(seat.Object(1).xSize, before.xSize);
    EXPECT_EQ(seat.Object(1).ySize, before.ySize);
    EXPECT_EQ(seat.Object(1).angle, before.angle);
    EXPECT_EQ(seat.Object(1).shape, before.shape);
    EXPECT_EQ(seat.Object(1).onOutlineThickness, before.onOutlineThickness);
  }
  // −4 is accepted as a shape.
  EXPECT_TRUE(seat.SetShape(2, -4));
  EXPECT_TRUE(seat.SetXSize(1, 256));
  EXPECT_TRUE(seat.SetONOutlineThickness(1, 100));
}

// Setting either side of a square sets both. While Locked, a position is still stored but the
// corners are not recomputed.
TEST(GEVrsSeatTest, SquareKeepsItsSidesEqualAndLockedSettersSkipTheCorners) {
  GEVrsSeat seat(true);
  seat.SetShape(0, kVrsSquare);
  seat.SetXSize(0, 30);
  EXPECT_EQ(seat.Object(0).ySize, 30);
  seat.SetYSize(0, 12);
  EXPECT_EQ(seat.Object(0).xSize, 12);
  EXPECT_EQ(seat.Object(0).corners[2], (VrsPoint{12, 12}));

  seat.Locked = true;
  seat.SetXPos(0, 100);
  EXPECT_EQ(seat.Object(0).corners[0], (VrsPoint{0, 0}));
  seat.Locked = false;
  seat.SetYPos(0, 5);
  // The x of 100 stored while locked appears once an unlocked setter recomputes the corners.
  EXPECT_EQ(seat.Object(0).corners[0], (VrsPoint{100, 5}));
}

// With no used object the range stays at its starting values, 0xFFFFFFFF and 0, which is why lo
// reads as the largest quint32.
TEST(GEVrsSeatTest, RangesCompareUnsignedAndSkipUnusedObjects) {
  GEVrsSeat seat(false);
  quint32 lo = 0;
  quint32 hi = 0;
  seat.GetXRange(lo, hi);
  EXPECT_EQ(lo, 0xFFFFFFFFu);
  EXPECT_EQ(hi, 0u);

  seat.SetShape(0, kVrsCircle);
  seat.SetXPos(0, 40);
  seat.SetShape(1, kVrsRectangle);
  seat.SetXPos(1, -2);  // compared as 0xFFFFFFFE: the largest, not the smallest
  // Object 3 has no shape, so neither the range nor MoveX looks at it.
  seat.SetXPos(3, 5);   // unused
  seat.GetXRange(lo, hi);
  EXPECT_EQ(lo, 40u);
  EXPECT_EQ(hi, 0xFFFFFFFEu);

  seat.MoveX(10);
  EXPECT_EQ(seat.Object(0).xPos, 50);
  // −2 + 10 = 8.
  EXPECT_EQ(seat.Object(1).xPos, 8);
  EXPECT_EQ(seat.Object(3).xPos, 5);
}

// At 1.5 the 10 × 10 object becomes 15 × 15 and position (20, 30) becomes (30, 45), so corner 2
// lands at (30 + 15, 45 + 15).
TEST(GEVrsSeatTest, ScaleRoundsUsedObjectsOfActiveSeatsOnly) {
  GEVrsSeat seat(false);
  seat.SetShape(0, kVrsRectangle);
  seat.SetXPos(0, 20);
  seat.SetYPos(0, 30);
  seat.SetONOutlineThickness(0, 3);
  seat.Scale(1.5f);
  EXPECT_EQ(seat.Object(0).xSize, 10) << "an inactive seat is not scaled";

  seat.Active = true;
  seat.Scale(1.5f);
  const VrsObject& o = seat.Object(0);
  EXPECT_EQ(o.xSize, 15);
  EXPECT_EQ(o.ySize, 15);
  EXPECT_EQ(o.xPos, 30);
  EXPECT_EQ(o.yPos, 45);
  EXPECT_EQ(o.onOutlineThickness, 5);  // 4.5 rounds up
  EXPECT_EQ(o.corners[2], (VrsPoint{45, 60}));
  EXPECT_EQ(seat.Object(1).xSize, 10) << "unused objects keep their size";

  // 15 × 0.2 = 3.
  seat.Scale(0.2f);
  EXPECT_EQ(seat.Object(0).xSize, 3);
}

}  // namespace
}  // namespace murmex
