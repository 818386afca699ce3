#pragma once

#include <QString>
#include <QTime>

#include <optional>

namespace murmex {

inline constexpr int kMinutesPerDay = 1440;

// The minute of the day a time counts as: milliseconds above 499 round the seconds up, and
// seconds above 29 round the minute up. 23:59:59.6 therefore counts as minute 1440. A null or
// invalid time counts as midnight.
int MinutesOfDay(QTime time);

// Minutes from one minute of the day to another; a span over midnight adds a day.
int DurationMinutes(int fromMinute, int toMinute);
int DurationMinutes(QTime from, QTime to);

// "hh:mm" of a number of minutes ("%02d:%02d"); hours are not wrapped.
QString DurationText(int minutes);

// The clock text written into the attendance log ("hh:mm:ss"). The time is rounded to the
// nearest second the same way MinutesOfDay rounds milliseconds, so the minute read back from the
// text is the minute of the exact time and a delegate present from start to stop has a stay of
// exactly the conference's duration.
QString ClockText(QTime time);

// Reads a clock text ("h:mm", "h:mm:ss" or "h:mm:ss.zzz"); nothing when it is not a time.
std::optional<QTime> ParseClockText(const QString& text);

}  // namespace murmex
