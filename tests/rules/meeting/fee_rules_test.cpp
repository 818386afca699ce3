/*
 * Tests the fee rules. RebuildFeeCache groups fee rows under their fee types. ThresholdAmount and
 * FullMeetingTier pick a step from a type's list. AppliedAmount and FeeOfStay turn a stay and a
 * conference length into a fee, and FeeText prints that fee. The fee method names come from the
 * string table, so the cases build types with Str(45) and Str(46) instead of literal text.
 */
#include "rules/meeting/fee_rules.h"

#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

QString HourText() {
  return Str(45);
}
QString PeriodText() {
  return Str(46);
}

// The fee type id is fixed at 1 because the amount functions under test look only at the method
// and the steps.
feecache FeeType(const QString& method, QList<feedata> steps) {
  return feecache{1, method, std::move(steps)};
}

TEST(FeeCacheTest, RebuildKeepsTypeOrderAndStoredStepOrder) {
  // The types are out of id order to show that the cache follows this list. Type 5 has no rows and
  // gets an empty step list. The row of type 9 has no matching type, so it lands in no entry and
  // FindFeeType(cache, 9) is null.
  const QList<FeeTypeRow> types = {{7, PeriodText()}, {3, HourText()}, {5, HourText()}};
  const QList<FeeRow> rows = {
      {3, 20.0, QTime(1, 30)},  {7, 100.0, QTime(0, 0)},   {3, 10.0, QTime(0, 30)},
      {9, 999.0, QTime(0, 10)}, {7, 500.0, QTime(23, 59)}, {3, 30.0, QTime(0, 30, 59)},
      {7, 200.0, QTime()},
  };
  const QList<feecache> cache = RebuildFeeCache(types, rows);

  ASSERT_EQ(cache.size(), 3);
  EXPECT_EQ(cache[0].feeTypeId, 7);
  EXPECT_EQ(cache[0].feeMethod, PeriodText());
  ASSERT_EQ(cache[0].steps.size(), 3);
  EXPECT_EQ(cache[0].steps[0].minutes, 0);
  EXPECT_EQ(cache[0].steps[1].minutes, 1439);
  EXPECT_EQ(cache[0].steps[2].minutes, 0);  // a step without time counts from 00:00
  EXPECT_EQ(cache[0].steps[2].amount, 200.0);

  EXPECT_EQ(cache[1].feeTypeId, 3);
  ASSERT_EQ(cache[1].steps.size(), 3);
  EXPECT_EQ(cache[1].steps[0].minutes, 90);  // stored order, not sorted by time
  EXPECT_EQ(cache[1].steps[1].minutes, 30);
  EXPECT_EQ(cache[1].steps[2].minutes, 30);  // seconds are dropped

  EXPECT_TRUE(cache[2].steps.isEmpty());

  EXPECT_EQ(FindFeeType(cache, 3), &cache[1]);
  EXPECT_EQ(FindFeeType(cache, 9), nullptr);
}

TEST(FeeRulesTest, ThresholdWalkStopsAtTheFirstStepAboveTheStay) {
  // Each step is {amount, minutes}. With ascending steps, a stay of 59 gives 100 and a stay of 60
  // reaches the step at 60 and gives 200. In late, the first step begins at 30, so a stay of 10
  // gives 0.
  const QList<feedata> ascending = {{100, 0}, {200, 60}, {300, 120}};
  const QList<feedata> late = {{50, 30}};
  // The walk stops at the first step whose minutes exceed the stay. With a stay of 30 the first
  // step (60) already exceeds it, so the result is 0. With a stay of 90 the walk passes 60 and
  // then 0 and gives 100, the last step passed rather than the largest.
  const QList<feedata> unsorted = {{200, 60}, {100, 0}};
  struct Case {
    const QList<feedata>* steps;
    int stay;
    double amount;
  } cases[] = {
      {&ascending, 0, 100},   {&ascending, 59, 100},  {&ascending, 60, 200},
      {&ascending, 119, 200}, {&ascending, 500, 300}, {&late, 10, 0},
      {&late, 30, 50},        {&unsorted, 30, 0},     {&unsorted, 90, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ThresholdAmount(*c.steps, c.stay), c.amount) << "stay " << c.stay;
  }
  EXPECT_EQ(ThresholdAmount({}, 10), 0.0);
}

TEST(FeeRulesTest, FullMeetingTierIsTheFirstStepAt2359) {
  // Two steps sit at 1439, and the first of them (500) is the full-meeting tier. With no step at
  // 1439, FullMeetingTier returns null.
  const QList<feedata> steps = {{100, 0}, {300, 120}, {500, 1439}, {700, 1439}};
  ASSERT_NE(FullMeetingTier(steps), nullptr);
  EXPECT_EQ(FullMeetingTier(steps)->amount, 500);
  EXPECT_EQ(FullMeetingTier({{100, 0}, {200, 1438}}), nullptr);

  const feecache type = FeeType(PeriodText(), steps);
  // The stay equals the conference length, so the full tier applies. A stay of 44 falls back to
  // the threshold walk and gives 100. A type without a 1439 step also falls back and gives 100.
  EXPECT_EQ(AppliedAmount(type, 45, 45), 500);  // present for the whole meeting
  EXPECT_EQ(AppliedAmount(type, 44, 45), 100);
  EXPECT_EQ(AppliedAmount(FeeType(PeriodText(), {{100, 0}}), 45, 45), 100);
}

TEST(FeeRulesTest, FeeOfStayPerHourAndPerPeriod) {
  struct Case {
    const char* name;
    feecache type;
    int stay;
    int conference;
    double fee;
  } cases[] = {
      {"hour 90 min", FeeType(HourText(), {{100, 0}}), 90, 240, 150},
      {"hour 0 min", FeeType(HourText(), {{100, 0}}), 0, 240, 0},
      {"hour truncates", FeeType(HourText(), {{100, 0}}), 1, 240, 1},
      {"hour exact cents", FeeType(HourText(), {{0.7, 0}}), 600, 900, 7},
      {"period 59", FeeType(PeriodText(), {{100, 0}, {200, 60}}), 59, 240, 100},
      {"period 60", FeeType(PeriodText(), {{100, 0}, {200, 60}}), 60, 240, 200},
      {"period truncates", FeeType(PeriodText(), {{12.99, 0}}), 5, 240, 12},
      {"period negative", FeeType(PeriodText(), {{-0.5, 0}}), 5, 240, 0},
      {"other method is per period", FeeType("x", {{100, 0}}), 90, 240, 100},
      {"full meeting per period", FeeType(PeriodText(), {{100, 0}, {500, 1439}}), 45, 45, 500},
      {"full meeting per hour", FeeType(HourText(), {{60, 0}, {120, 1439}}), 45, 45, 90},
      {"no step reached", FeeType(HourText(), {{100, 30}}), 20, 240, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FeeOfStay(c.type, c.stay, c.conference), c.fee) << c.name;
  }
}

TEST(FeeRulesTest, FeeTextIsAWholeNumber) {
  // FeeText prints negatives with a sign, as -12 shows. The -0.5 fee prints as "0", not "-0".
  EXPECT_EQ(FeeText(150), "150");
  EXPECT_EQ(FeeText(0), "0");
  EXPECT_EQ(FeeText(FeeOfStay(FeeType(PeriodText(), {{-0.5, 0}}), 5, 240)), "0");
  EXPECT_EQ(FeeText(-12), "-12");
}

}  // namespace
}  // namespace murmex
