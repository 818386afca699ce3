/*
 * Fills the two %d slots of text 170 with whole minutes and remaining seconds, for the console or
 * for the hall.
 */
#include "common/vote_time_text.h"

#include "common/languages.h"
#include "common/string_table.h"

#include <algorithm>

namespace murmex {

namespace {

QString FillVoteTime(QString text, int seconds) {
  const int shown = std::max(0, seconds);
  const QString minutes = QString::number(shown / 60);
  const QString rest = QString::number(shown % 60);
  const qsizetype first = text.indexOf(QLatin1String("%d"));
  if (first >= 0)
    text.replace(first, 2, minutes);
  // The second search starts after the inserted minutes. For 125 seconds the first %d becomes "2"
  // and the second "5"; a text with only one %d gets only the minutes.
  const qsizetype second =
      text.indexOf(QLatin1String("%d"), first < 0 ? 0 : first + minutes.size());
  if (second >= 0)
    text.replace(second, 2, rest);
  return text;
}

}  // namespace

QString VoteTimeText(int seconds) {
  return FillVoteTime(Str(170), seconds);
}

QString HallVoteTimeText(int seconds) {
  return FillVoteTime(HallStr(170), seconds);
}

}  // namespace murmex
