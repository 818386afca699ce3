#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace murmex::test {

// Reading written reports back the way a reader program would.

// The text of a PDF file (pdftotext, layout kept); empty when the tool fails.
QString PdfText(const QString& path);
// Pages of a PDF file (pdfinfo).
int PdfPages(const QString& path);
// Plain text of rich text: groups of destinations skipped, \uN escapes decoded, \par, \line and
// \row as line breaks, \cell as a tab.
QString RtfText(const QByteArray& rtf);
// Records of RFC 4180 comma-separated text (after a byte-order mark, which must be there).
QList<QStringList> CsvRecords(const QByteArray& csv, bool* hadBom = nullptr);
// The texts and numbers of an XLSX workbook's first sheet, row by row (unzip of the sheet and
// the shared strings).
QList<QStringList> XlsxRows(const QString& path);

}  // namespace murmex::test
