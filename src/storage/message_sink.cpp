/*
 * Builds a message's display text from its string id and integer arguments, replacing each %d with
 * the next argument in order.
 */
#include "storage/message_sink.h"

#include "common/string_table.h"

namespace murmex {

QString FormatMessageText(int stringId, const QList<int>& args) {
  return FillNumberPlaces(Str(stringId), args);
}

QString FillNumberPlaces(const QString& pattern, const QList<int>& args) {
  QString text;
  qsizetype next = 0;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    // A %d with no argument left is copied unchanged: "%d of %d" with {3} gives "3 of %d".
    if (pattern.at(i) == u'%' && i + 1 < pattern.size() && pattern.at(i + 1) == u'd' &&
        next < args.size()) {
      text += QString::number(args.at(next++));
      ++i;
      continue;
    }
    text += pattern.at(i);
  }
  return text;
}

}  // namespace murmex
