/*
 * Splits a cell's text into its lines, treating "\r\n" and "\n" alike.
 */
#include "reports/report_document.h"

namespace murmex {

QStringList ReportDocument::CellLines(const QString& cell) {
  QString text = cell;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.split(QLatin1Char('\n'));
}

}  // namespace murmex
