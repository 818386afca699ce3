/*
 * Replaces printf-style %f fields in order with formatted numbers. The precision comes from the
 * field, or is 6 when the field has none. Width digits are matched but ignored.
 */
#include "link/number_fields.h"

#include <QRegularExpression>

namespace murmex {

QString FillNumberFields(QString text, std::initializer_list<double> numbers) {
  static const QRegularExpression field(QStringLiteral("%-?\\d*(?:\\.(\\d+))?f"));
  auto number = numbers.begin();
  qsizetype from = 0;
  while (number != numbers.end()) {
    const auto match = field.match(text, from);
    if (!match.hasMatch())
      break;
    const int precision = match.hasCaptured(1) ? match.captured(1).toInt() : 6;
    const QString value = QString::number(*number++, 'f', precision);
    text.replace(match.capturedStart(), match.capturedLength(), value);
    // Resumes after the inserted value, so digits just written are never taken for a field.
    from = match.capturedStart() + value.size();
  }
  return text;
}

}  // namespace murmex
