/*
 * Converts times of day to whole minutes, measures durations across midnight, and formats or reads
 * clock and duration texts.
 */
#include "rules/meeting/meeting_clock.h"

#include <QStringList>

namespace murmex {

int MinutesOfDay(QTime time) {
  if (!time.isValid()) {
    return 0;
  }
  // Rounds to the nearest minute: 10:15:29.600 counts as 30 seconds and gives 616.
  int seconds = time.second();
  if (time.msec() > 499) {
    ++seconds;
  }
  return time.hour() * 60 + time.minute() + (seconds > 29 ? 1 : 0);
}

int DurationMinutes(int fromMinute, int toMinute) {
  int minutes = toMinute - fromMinute;
  // Over midnight, 23:00 to 01:00 is 60 − 1380 + 1440 = 120.
  if (toMinute < fromMinute) {
    minutes += kMinutesPerDay;
  }
  return minutes;
}

int DurationMinutes(QTime from, QTime to) {
  return DurationMinutes(MinutesOfDay(from), MinutesOfDay(to));
}

QString DurationText(int minutes) {
  return QString::asprintf("%02d:%02d", minutes / 60, minutes % 60);
}

QString ClockText(QTime time) {
  if (!time.isValid()) {
    time = QTime(0, 0);
  }
  const QTime whole(time.hour(), time.minute(), time.second());
  // An invalid time prints as 00:00:00, and 500 milliseconds or more round the seconds up.
  return whole.addSecs(time.msec() > 499 ? 1 : 0).toString(QStringLiteral("hh:mm:ss"));
}

std::optional<QTime> ParseClockText(const QString& text) {
  static const QStringList formats = {QStringLiteral("H:mm:ss.zzz"), QStringLiteral("H:mm:ss"),
                                      QStringLiteral("H:mm")};
  const QString trimmed = text.trimmed();
  // The most precise format is tried first, and H accepts a one- or two-digit hour.
  for (const QString& format : formats) {
    const QTime time = QTime::fromString(trimmed, format);
    if (time.isValid()) {
      return time;
    }
  }
  return std::nullopt;
}

}  // namespace murmex
