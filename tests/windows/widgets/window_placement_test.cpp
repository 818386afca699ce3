/*
 * Tests the placement helpers in window_placement. SideBySideTopLefts gives one top-left point per
 * frame size, so that the windows fit inside a screen area without covering each other.
 * HallWindowTopLeft picks where the public display opens, from a stored point, its size, the
 * console's rectangle and the list of screens.
 */
#include "windows/widgets/window_placement.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Checks every pair once and reports whether any two rectangles intersect.
bool Overlap(const QList<QRect>& rects) {
  for (qsizetype i = 0; i < rects.size(); ++i)
    for (qsizetype j = i + 1; j < rects.size(); ++j)
      if (rects[i].intersects(rects[j]))
        return true;
  return false;
}

TEST(SideBySideTest, WindowsWithoutAPlaceCoverNoneOfTheOthers) {
  struct Case {
    const char* name;
    QRect area;
    QList<QSize> frames;
  };
  // The four widths add up to 1687, which fits a 1920-wide area in one row but not a 1280-wide
  // one. The third area starts at x 1920, so the points must be absolute.
  const Case cases[] = {
      {"one row", QRect(0, 0, 1920, 1040), {{300, 280}, {437, 273}, {600, 360}, {350, 330}}},
      {"two rows", QRect(0, 0, 1280, 770), {{300, 280}, {437, 273}, {600, 360}, {350, 330}}},
      {"a screen right of another", QRect(1920, 30, 1280, 994), {{300, 280}, {437, 273}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<QPoint> places = SideBySideTopLefts(c.frames, c.area);
    // One point per frame is required before the points can be paired with their sizes.
    ASSERT_EQ(places.size(), c.frames.size());
    QList<QRect> windows;
    for (qsizetype i = 0; i < places.size(); ++i) {
      windows << QRect(places[i], c.frames[i]);
      EXPECT_TRUE(c.area.contains(windows.last())) << i;
    }
    EXPECT_FALSE(Overlap(windows));
  }
}

// The public display: at its stored place while that is on a screen, else clear of the console.
TEST(HallWindowTest, OpensOnAnotherScreenOrClearOfTheConsolesMenuBar) {
  const QRect a(0, 0, 1280, 800);
  const QRect b(1280, 0, 1920, 1080);
  const QRect console(40, 30, 1180, 760);
  const QSize size(550, 359);
  struct Case {
    const char* name;
    std::optional<QPoint> stored;
    QList<QRect> screens;
    QRect within;
  };
  const Case cases[] = {
      {"nothing stored, one screen", std::nullopt, {a}, a},
      {"nothing stored, a hall screen", std::nullopt, {a, b}, b},
      {"stored on the hall screen", QPoint(1500, 200), {a, b}, QRect(QPoint(1500, 200), size)},
      {"stored on a screen that is gone", QPoint(1500, 200), {a}, a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no stored point, the window goes to a second screen if there is one, otherwise
    // somewhere on the only screen. A stored point is used only while a listed screen still holds
    // it.
    const QRect placed(HallWindowTopLeft(c.stored, size, console, c.screens), size);
    EXPECT_TRUE(c.within.contains(placed)) << placed.x() << "," << placed.y();
    // Never over the console's menu bar.
    EXPECT_FALSE(placed.intersects(QRect(console.topLeft(), QSize(console.width(), 60))));
  }
}

}  // namespace
}  // namespace murmex
