/*
 * Checks the attendance and fee rules on hand-made delegate log rows. Log rows are paired into
 * visits with stays in minutes, visits become report columns joined by CRLF, and visits become fee
 * lines by one of two fee methods. The fee tests give ComputeFeeLines either one fee cache entry
 * directly, or a delegate's fee type id with a cache to look it up in, plus the meeting's length
 * in minutes. The last test takes its durations from DurationMinutes and its clock texts from
 * ClockText, as a running session would log them.
 */
#include "rules/meeting/attendance.h"
#include "rules/meeting/fee_lines.h"
#include "rules/meeting/meeting_clock.h"

#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Builds one log row; both helpers write the event type text the pairing code looks for, so every
// test builds rows through them.
DelegateLogRow Arrived(qint32 delegate, qint32 seat, const QString& time) {
  return DelegateLogRow{delegate, seat, QStringLiteral("Arrived"), time};
}
DelegateLogRow Departed(qint32 delegate, qint32 seat, const QString& time) {
  return DelegateLogRow{delegate, seat, QStringLiteral("Departed"), time};
}

TEST(AttendanceTest, RowsPairByPositionAndALastRowPairsWithItself) {
  const QList<DelegateLogRow> rows = {
      Arrived(4, 3, "10:00:00"),
      Departed(4, 3, "10:30:00"),
      Arrived(4, 8, "11:00:00"),
  };
  // Rows pair by position: the arrival at index 0 with the departure at index 1. The unmatched
  // arrival at index 2 pairs with itself, so its departure text repeats the arrival and its stay
  // is 0 minutes.
  const QList<AttendancePair> pairs = PairLogRows(rows);
  ASSERT_EQ(pairs.size(), 2);
  EXPECT_EQ(pairs[0].seatNumber, 3);
  EXPECT_EQ(pairs[0].arrivedText, "10:00:00");
  EXPECT_EQ(pairs[0].departedText, "10:30:00");
  EXPECT_EQ(pairs[0].stayMinutes, 30);
  EXPECT_EQ(pairs[1].seatNumber, 8);
  EXPECT_EQ(pairs[1].arrivedText, "11:00:00");
  EXPECT_EQ(pairs[1].departedText, "11:00:00");
  EXPECT_EQ(pairs[1].stayMinutes, 0);

  // Each column joins the pairs' values with CRLF and no trailing separator; an empty pair list
  // gives empty columns.
  const AttendanceColumns columns = AttendanceReportColumns(pairs);
  EXPECT_EQ(columns.seats, "3\r\n8");
  EXPECT_EQ(columns.arrived, "10:00:00\r\n11:00:00");
  EXPECT_EQ(columns.departed, "10:30:00\r\n11:00:00");

  EXPECT_TRUE(PairLogRows({}).isEmpty());
  EXPECT_EQ(AttendanceReportColumns({}).seats, "");
}

TEST(AttendanceTest, StaysUseTheMinuteRuleOverMidnightAndIgnoreUnreadableTimes) {
  // The 23:30 to 00:15 stay wraps past midnight to 45 minutes. 10:00:29 counts as 10:00 and
  // 10:10:30 as 10:11, so a stay of ten minutes and one second counts 11. An unreadable arrival
  // time gives 0 minutes rather than a failure.
  const QList<AttendancePair> pairs = PairLogRows({
      Arrived(1, 1, "23:30:00"),
      Departed(1, 1, "00:15:00"),
      Arrived(1, 1, "10:00:29"),
      Departed(1, 1, "10:10:30"),
      Arrived(1, 1, "garbage"),
      Departed(1, 1, "12:00:00"),
  });
  ASSERT_EQ(pairs.size(), 3);
  EXPECT_EQ(pairs[0].stayMinutes, 45);
  EXPECT_EQ(pairs[1].stayMinutes, 11);
  EXPECT_EQ(pairs[2].stayMinutes, 0);
}

TEST(AttendanceTest, DelegatesOfTheLogInOrderOfFirstRow) {
  const QList<DelegateLogRow> log = {
      Arrived(5, 1, "10:00:00"), Arrived(2, 2, "10:00:00"),  Departed(5, 1, "10:20:00"),
      Arrived(9, 1, "10:20:00"), Departed(2, 2, "11:00:00"),
  };
  // Each delegate is listed once, in the order its first row appears, not sorted by id.
  EXPECT_EQ(LoggedDelegates(log), (QList<qint32>{5, 2, 9}));
  const QList<DelegateLogRow> rows = LogRowsOfDelegate(log, 5);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].eventTime, "10:20:00");
  EXPECT_TRUE(LogRowsOfDelegate(log, 7).isEmpty());
}

class FeeLinesTest : public testing::Test {
 protected:
  // Visits of 30 minutes at seat 3 and 0 minutes at seat 7.
  const QList<DelegateLogRow> rows_ = {
      Arrived(1, 3, "10:00:00"),
      Departed(1, 3, "10:30:00"),
      Arrived(1, 7, "11:00:00"),
      Departed(1, 7, "11:00:10"),
  };
  // Fee type 1 with method Str(45) and a single step; the tests expect 30 minutes to cost 50 and
  // 90 minutes 150, that is 100 per 60 minutes.
  const feecache perHour_{1, Str(45), {{100, 0}}};
};

TEST_F(FeeLinesTest, IndividualMethodSkipsVisitsOfZeroMinutes) {
  // The 11:00:00 to 11:00:10 visit counts 0 minutes and gets no line; the 120 passed last is the
  // meeting length.
  const QList<FeeLine> lines = ComputeFeeLines(rows_, &perHour_, kFeeMethodIndividual, 120);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].seatNumber, 3);
  EXPECT_EQ(lines[0].TimeText(), "00:30");
  EXPECT_EQ(lines[0].FeeText(), "50");
}

TEST_F(FeeLinesTest, LinkedMethodSumsAllVisitsOnTheLastSeat) {
  // The linked method yields one line: 30 + 0 minutes, reported on seat 7, the seat of the last
  // visit.
  const QList<FeeLine> lines = ComputeFeeLines(rows_, &perHour_, kFeeMethodLinked, 120);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].seatNumber, 7);
  EXPECT_EQ(lines[0].TimeText(), "00:30");
  EXPECT_EQ(lines[0].FeeText(), "50");
}

TEST_F(FeeLinesTest, IndividualMethodGivesOneLinePerVisit) {
  const QList<DelegateLogRow> twice = {
      Arrived(1, 3, "10:00:00"),
      Departed(1, 3, "10:30:00"),
      Arrived(1, 7, "11:00:00"),
      Departed(1, 7, "12:30:00"),
  };
  const FeeColumns columns =
      FeeReportColumns(ComputeFeeLines(twice, &perHour_, kFeeMethodIndividual, 150));
  EXPECT_EQ(columns.seats, "3\r\n7");
  EXPECT_EQ(columns.times, "00:30\r\n01:30");
  EXPECT_EQ(columns.fees, "50\r\n150");
}

TEST_F(FeeLinesTest, DelegateWithoutFeeTypeGetsDashes) {
  const QList<feecache> cache = {perHour_};
  // Fee type 42 is not in the cache, so seat and time are still reported but the fee reads "----";
  // with type 1 found, the linked fee is 50.
  const FeeColumns individual =
      FeeReportColumns(ComputeFeeLines(rows_, 42, cache, kFeeMethodIndividual, 120));
  EXPECT_EQ(individual.seats, "3");
  EXPECT_EQ(individual.times, "00:30");
  EXPECT_EQ(individual.fees, "----");
  EXPECT_EQ(FeeReportColumns(ComputeFeeLines(rows_, 1, cache, kFeeMethodLinked, 120)).fees, "50");
}

TEST_F(FeeLinesTest, OtherMethodsAndEmptyLogsPrintNothing) {
  // Only the two named methods produce lines; any other value, and an empty log, give an empty
  // list.
  EXPECT_TRUE(ComputeFeeLines(rows_, &perHour_, 2, 120).isEmpty());
  EXPECT_TRUE(ComputeFeeLines(rows_, &perHour_, -1, 120).isEmpty());
  EXPECT_TRUE(ComputeFeeLines({}, &perHour_, kFeeMethodLinked, 120).isEmpty());
  EXPECT_TRUE(ComputeFeeLines({}, &perHour_, kFeeMethodIndividual, 120).isEmpty());
  const FeeColumns none = FeeReportColumns({});
  EXPECT_EQ(none.seats + none.times + none.fees, "");
}

// A whole session as the dashboard logs it: every present seat arrives with the start time's
// clock text and departs with the stop time's.
struct Session {
  QTime start;
  QTime stop;
  // Meeting minutes DurationMinutes is expected to return for this start and stop.
  int duration;
};

TEST(FeeSessionTest, PresentForTheWholeMeetingEarnsTheFullMeetingTier) {
  // Fee type 1 gets two steps, 100 from 0:00 and 500 from 23:59; RebuildFeeCache groups them under
  // their type id.
  const QList<FeeTypeRow> types = {{1, Str(46)}};
  const QList<FeeRow> steps = {{1, 100, QTime(0, 0)}, {1, 500, QTime(23, 59)}};
  const QList<feecache> cache = RebuildFeeCache(types, steps);

  // 10:00:29.600 logs as 10:00:30 and counts from 10:01, giving 59, while 10:00:29.400 logs as
  // 10:00:29 and gives 60; 12:00:29.500 logs as 12:00:30, so the last session counts 121.
  const Session sessions[] = {
      {QTime(23, 30), QTime(0, 15), 45},
      {QTime(10, 0, 29, 600), QTime(11, 0, 0, 0), 59},
      {QTime(10, 0, 29, 400), QTime(11, 0, 0, 0), 60},
      {QTime(9, 59, 59, 700), QTime(12, 0, 29, 500), 121},
  };
  for (const Session& s : sessions) {
    const int duration = DurationMinutes(s.start, s.stop);
    EXPECT_EQ(duration, s.duration);
    // Delegate 1 stays from start to stop; delegate 2 leaves one minute before the stop.
    const QList<DelegateLogRow> log = {
        Arrived(1, 1, ClockText(s.start)),
        Arrived(2, 2, ClockText(s.start)),
        Departed(2, 2, ClockText(s.stop.addSecs(-60))),
        Departed(1, 1, ClockText(s.stop)),
    };
    // A stay equal to the meeting length earns the 23:59 step even when the meeting lasts only 45
    // minutes; one minute less falls back to the 0:00 step at 100, under both methods.
    for (int method : {kFeeMethodIndividual, kFeeMethodLinked}) {
      const QList<FeeLine> whole =
          ComputeFeeLines(LogRowsOfDelegate(log, 1), 1, cache, method, duration);
      ASSERT_EQ(whole.size(), 1);
      EXPECT_EQ(whole[0].minutes, s.duration);
      EXPECT_EQ(whole[0].FeeText(), "500") << ClockText(s.start).toStdString();

      const QList<FeeLine> left =
          ComputeFeeLines(LogRowsOfDelegate(log, 2), 1, cache, method, duration);
      ASSERT_EQ(left.size(), 1);
      EXPECT_EQ(left[0].minutes, s.duration - 1);
      EXPECT_EQ(left[0].FeeText(), "100");
    }
  }
}

}  // namespace
}  // namespace murmex
