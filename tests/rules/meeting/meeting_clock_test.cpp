/*
 * Tests the meeting clock. MinutesOfDay rounds a time to a minute of the day, and DurationMinutes
 * subtracts two such minutes modulo a day. DurationText and ClockText format the results, and
 * ParseClockText reads clock text back. The round-trip test ties ClockText to MinutesOfDay, so a
 * minute read back from log text matches the minute of the exact time.
 */
#include "rules/meeting/meeting_clock.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct MinuteCase {
  QTime time;
  int minute;
};

TEST(MeetingClockTest, MinutesOfDayRoundsMillisecondsThenSeconds) {
  // Milliseconds round first: 29.600 s becomes 30 s, and 30 s or more rounds up to the next
  // minute, so 10:00:29.600 is minute 601 while 10:00:29.499 stays 600. 23:59:59.600 gives 1440,
  // one past the last minute of the day, and an invalid QTime gives 0.
  const MinuteCase cases[] = {
      {QTime(10, 0, 29, 600), 601},   {QTime(10, 0, 29, 400), 600},
      {QTime(10, 0, 29, 499), 600},   {QTime(10, 0, 29, 500), 601},
      {QTime(10, 0, 30, 0), 601},     {QTime(10, 0, 29, 0), 600},
      {QTime(0, 0, 0, 0), 0},         {QTime(23, 59, 0, 0), 1439},
      {QTime(23, 59, 59, 600), 1440}, {QTime(), 0},
  };
  for (const MinuteCase& c : cases) {
    EXPECT_EQ(MinutesOfDay(c.time), c.minute) << c.time.toString("hh:mm:ss.zzz").toStdString();
  }
}

TEST(MeetingClockTest, DurationsWrapOverMidnight) {
  EXPECT_EQ(DurationMinutes(QTime(23, 30), QTime(0, 15)), 45);
  EXPECT_EQ(DurationMinutes(QTime(10, 0), QTime(10, 0)), 0);
  // An end before the start wraps: 599 - 600 + 1440 = 1439.
  EXPECT_EQ(DurationMinutes(QTime(10, 0), QTime(9, 59)), 1439);
  // The start 10:00:29.600 counts as minute 601 and the end as 660, so the meeting lasts 59
  // minutes.
  EXPECT_EQ(DurationMinutes(QTime(10, 0, 29, 600), QTime(11, 0)), 59);
  EXPECT_EQ(DurationMinutes(QTime(10, 0, 29, 400), QTime(11, 0)), 60);
}

TEST(MeetingClockTest, DurationTextIsHoursAndMinutes) {
  EXPECT_EQ(DurationText(0), "00:00");
  EXPECT_EQ(DurationText(45), "00:45");
  EXPECT_EQ(DurationText(90), "01:30");
  EXPECT_EQ(DurationText(1439), "23:59");
  EXPECT_EQ(DurationText(1500), "25:00");
}

TEST(MeetingClockTest, ClockTextRoundsToTheSecondTheMinuteRuleCounts) {
  EXPECT_EQ(ClockText(QTime(10, 0, 29, 600)), "10:00:30");
  EXPECT_EQ(ClockText(QTime(10, 0, 29, 400)), "10:00:29");
  EXPECT_EQ(ClockText(QTime(9, 5, 7)), "09:05:07");
  // 23:59:59.700 rounds up to midnight, so the text wraps to 00:00:00.
  EXPECT_EQ(ClockText(QTime(23, 59, 59, 700)), "00:00:00");

  // The minute read back from the log text is the minute of the exact time (modulo a day).
  for (int second = 0; second < 86400; second += 7) {
    // Milliseconds 499 and 500 sit on either side of the rounding edge. Both sides are taken
    // modulo kMinutesPerDay because minute 1440 reads back as 0.
    for (int msec : {0, 499, 500, 999}) {
      const QTime time = QTime(0, 0).addMSecs(second * 1000 + msec);
      const std::optional<QTime> back = ParseClockText(ClockText(time));
      ASSERT_TRUE(back.has_value());
      EXPECT_EQ(MinutesOfDay(*back) % kMinutesPerDay, MinutesOfDay(time) % kMinutesPerDay)
          << time.toString("hh:mm:ss.zzz").toStdString();
    }
  }
}

TEST(MeetingClockTest, ParseClockTextAcceptsTimesOnly) {
  EXPECT_EQ(ParseClockText("9:05"), QTime(9, 5));
  EXPECT_EQ(ParseClockText("09:05:07"), QTime(9, 5, 7));
  EXPECT_EQ(ParseClockText(" 23:59:59.250 "), QTime(23, 59, 59, 250));
  // Hours of 25 and minutes or seconds of 61 are out of range, and "10" has no minutes.
  // Surrounding spaces are accepted, as the 23:59:59.250 case shows.
  for (const char* bad : {"", "abc", "25:00", "10:61", "10:00:61", "10"}) {
    EXPECT_FALSE(ParseClockText(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace murmex
