/*
 * Stores a demo hall of 40 seats and opens it through SeatingViewTables. It then shows the hall on
 * a VrsSeatingPage for a list of seat numbers, applies votes by list position, ticks the blink
 * phase, resets the votes and closes the page.
 */
#include "rules/display/seating_view_page.h"

#include "rules/display/seating_view_demo_hall.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(VrsSeatingPageTest, LinksListPositionsToSeatsAndFollowsTheVote) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const int hall =
      StoreVrsDemoHall(root.path(), QStringLiteral("Стандарт"), QStringLiteral("Зал"), 40);
  ASSERT_GT(hall, 0);
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;
  ASSERT_TRUE(dm.Startup(root.path(), QStringLiteral("Стандарт"), views, hall));

  VrsSeatingPage page;
  EXPECT_FALSE(page.Open(dm, 0, {1, 2}, QSize(800, 600))) << "no view selected";
  EXPECT_FALSE(page.Open(dm, 999, {1, 2}, QSize(800, 600)));

  // The list seats 5, 41 (not in the view) and 1, in that order.
  ASSERT_TRUE(page.Open(dm, hall, {5, 41, 1}, QSize(1000, 700)));
  EXPECT_EQ(page.SeatMap().size(), 40u);
  EXPECT_FALSE(page.Background().picture.isNull());
  EXPECT_EQ(page.SeatAt(0), page.SeatMap().at(5).get());
  EXPECT_EQ(page.SeatAt(1), nullptr);
  EXPECT_EQ(page.SeatAt(3), nullptr);
  EXPECT_FALSE(page.SeatAt(0)->EditorMode());

  page.ApplyVote(0, kVrsVoteAbstain, false, false);
  page.ApplyVote(1, kVrsVoteYes, false, false);  // skipped: no seat
  page.ApplyVote(2, kVrsVoteNone, true, false);
  EXPECT_TRUE(page.SeatAt(0)->Object(kVrsAbstain).on);
  EXPECT_TRUE(page.SeatAt(2)->Object(kVrsPresent).blink);
  // While an object blinks, two ticks in a row give different answers.
  EXPECT_FALSE(page.BlinkTick());
  EXPECT_TRUE(page.BlinkTick());

  page.ResetVotes();
  EXPECT_FALSE(page.SeatAt(0)->Object(kVrsAbstain).on);
  EXPECT_FALSE(page.SeatAt(2)->Object(kVrsPresent).blink);
  // Without a blinking object the phase flips unseen: nothing to repaint.
  EXPECT_FALSE(page.BlinkTick());
  EXPECT_FALSE(page.BlinkTick());

  page.Close();
  EXPECT_FALSE(page.IsOpen());
  EXPECT_TRUE(page.SeatMap().empty());
  EXPECT_EQ(page.SeatAt(0), nullptr);
}

}  // namespace
}  // namespace murmex
