#pragma once

#include "reports/report_document.h"

#include <QByteArray>
#include <QString>

namespace murmex {

// The export writers. Each writes the whole report into one file and answers false (with the
// reason in error) when the file cannot be written; a partial file is removed again.

// Rich text: A4 portrait, Arial 10 pt, the columns as a table; every character beyond ASCII as a
// Unicode escape (\uN?), so Cyrillic opens in any word processor.
QByteArray RtfReport(const ReportDocument& doc);
bool WriteRtfReport(const ReportDocument& doc, const QString& path, QString* error);

// Comma-separated values after RFC 4180 (fields with comma, quote or line break quoted, quotes
// doubled, CR LF after each record), UTF-8 with a byte-order mark.
QByteArray CsvReport(const ReportDocument& doc);
bool WriteCsvReport(const ReportDocument& doc, const QString& path, QString* error);

// Spreadsheet (Office Open XML workbook, one sheet).
bool WriteXlsxReport(const ReportDocument& doc, const QString& path, QString* error);

}  // namespace murmex
