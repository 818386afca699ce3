#include "reports/report_format.h"

#include "rules/meeting/vote_rules.h"

#include <QFileInfo>

namespace murmex {

std::optional<ReportFormat> ReportFormatFromFileName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("pdf"))
    return ReportFormat::Pdf;
  if (suffix == QLatin1String("rtf"))
    return ReportFormat::Rtf;
  if (suffix == QLatin1String("csv"))
    return ReportFormat::Csv;
  if (suffix == QLatin1String("xlsx"))
    return ReportFormat::Xlsx;
  return std::nullopt;
}

QString ReportFormatExtension(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pdf:
      return QStringLiteral("PDF");
    case ReportFormat::Rtf:
      return QStringLiteral("RTF");
    case ReportFormat::Csv:
      return QStringLiteral("CSV");
    case ReportFormat::Xlsx:
      return QStringLiteral("XLSX");
  }
  return {};
}

namespace {

QString FormatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pdf:
      return QStringLiteral("PDF");
    case ReportFormat::Rtf:
      return QStringLiteral("Rich Text");
    case ReportFormat::Csv:
      return QStringLiteral("Comma Separated Variables");
    case ReportFormat::Xlsx:
      return QStringLiteral("Excel");
  }
  return {};
}

}  // namespace

QString ReportFormatDialogFilter(ReportFormat format) {
  return QStringLiteral("%1 (*.%2)").arg(FormatName(format), ReportFormatExtension(format));
}

QString ReportFormatFilter(ReportFormat format) {
  return ReportFormatDialogFilter(format) + QStringLiteral("|*.") + ReportFormatExtension(format);
}

QString AutomaticVoteExportName(const QString& matter, bool shortReport, int voteSerialNumber) {
  return VoteExportFileName(matter, !shortReport, voteSerialNumber);
}

QString AutomaticVoteExportPath(const QString& exportDir, const QString& matter, bool shortReport,
                                int voteSerialNumber) {
  return VoteExportPath(exportDir, AutomaticVoteExportName(matter, shortReport, voteSerialNumber));
}

}  // namespace murmex
