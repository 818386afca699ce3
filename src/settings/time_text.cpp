#include "settings/time_text.h"

#include <array>

namespace murmex {

QString FormatTimeText(int seconds) {
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

int ParseTimeText(QStringView text) {
  std::array<int, 3> groups{};
  int count = 0;
  int digits = 0;
  for (QChar ch : text) {
    if (ch == u':') {
      if (digits == 0 || count == 2)
        return -1;
      ++count;
      digits = 0;
    } else if (ch >= u'0' && ch <= u'9') {
      if (++digits > 2)
        return -1;
      groups[count] = groups[count] * 10 + (ch.unicode() - u'0');
    } else {
      return -1;
    }
  }
  if (digits == 0)
    return -1;  // empty text or a trailing ':'

  // The last group is seconds, the one before minutes, the first of three hours.
  const int seconds = groups[count];
  const int minutes = count >= 1 ? groups[count - 1] : 0;
  const int hours = count == 2 ? groups[0] : 0;
  if (seconds > 59 || minutes > 59)
    return -1;
  return hours * 3600 + minutes * 60 + seconds;
}

}  // namespace murmex
