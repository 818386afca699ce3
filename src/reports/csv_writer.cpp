/*
 * Writes a ReportDocument as CSV text in this order: heading, print time, header fields, column
 * titles with every row, then summary fields. Each record ends with CRLF, and the UTF-8 text
 * follows three fixed leading bytes.
 */
#include "reports/report_writers.h"

#include "reports/report_file.h"

namespace murmex {
namespace {

// Quotes a field only when it holds a comma, quote, CR or LF, and doubles inner quotes. For
// example, a"b becomes "a""b".
QString Quoted(const QString& field) {
  const bool needs = field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
                     field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'));
  if (!needs)
    return field;
  QString out = field;
  out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + out + QLatin1Char('"');
}

void Record(QString& out, const QStringList& fields) {
  QStringList quoted;
  quoted.reserve(fields.size());
  for (const QString& f : fields)
    quoted.append(Quoted(f));
  out += quoted.join(QLatin1Char(','));
  out += QStringLiteral("\r\n");
}

// Hidden fields are skipped, and each field becomes a caption,value record with the caption
// trimmed.
void Fields(QString& out, const QList<ReportField>& fields) {
  for (const ReportField& f : fields)
    if (!f.hidden)
      Record(out, {f.caption.trimmed(), f.value});
}

}  // namespace

QByteArray CsvReport(const ReportDocument& doc) {
  QString out;
  Record(out, {doc.heading});
  // The print time record is left out when it is empty.
  if (!doc.printedAt.isEmpty())
    Record(out, {doc.printedAt});
  Fields(out, doc.headerFields);
  if (!doc.columns.isEmpty()) {
    QStringList titles;
    for (const ReportColumn& c : doc.columns)
      titles.append(c.title);
    Record(out, titles);
    for (const ReportRow& row : doc.rows) {
      QStringList cells = row.cells;
      // Short rows are padded with empty cells up to the number of titles; longer rows are written
      // in full.
      while (cells.size() < doc.columns.size())
        cells.append(QString());
      Record(out, cells);
    }
  }
  Fields(out, doc.summaryFields);
  return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

bool WriteCsvReport(const ReportDocument& doc, const QString& path, QString* error) {
  return WriteReportFile(path, CsvReport(doc), error);
}

}  // namespace murmex
