/*
 * Sends a report to the writer for its format. PDF returns at once because its writer reports
 * progress itself; the text formats report a single 100 after a successful write.
 */
#include "reports/report_export.h"

#include "reports/report_writers.h"

namespace murmex {

bool ExportReport(const ReportDocument& doc, const QString& path, ReportFormat format,
                  QString* error, const ReportProgress& progress) {
  bool ok = false;
  switch (format) {
    case ReportFormat::Pdf:
      return WritePdfReport(doc, path, error, progress);
    case ReportFormat::Rtf:
      ok = WriteRtfReport(doc, path, error);
      break;
    case ReportFormat::Csv:
      ok = WriteCsvReport(doc, path, error);
      break;
    case ReportFormat::Xlsx:
      ok = WriteXlsxReport(doc, path, error);
      break;
  }
  if (ok && progress)
    progress(100);
  return ok;
}

}  // namespace murmex
