#include "reports/report_format.h"

#include <QDir>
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
  QString name = matter.isEmpty() ? QStringLiteral("Murmex Control") : matter;
  name += shortReport ? QStringLiteral(" - Short_") : QStringLiteral(" - Full_");
  name += QString::number(voteSerialNumber) + QStringLiteral(".rtf");
  for (QChar& c : name) {
    if (QStringLiteral("\\/:*?<>|").contains(c) || c.unicode() < 0x20)
      c = QLatin1Char('_');
  }
  return name;
}

QString AutomaticVoteExportPath(const QString& exportDir, const QString& matter, bool shortReport,
                                int voteSerialNumber) {
  return QDir(exportDir).filePath(AutomaticVoteExportName(matter, shortReport, voteSerialNumber));
}

}  // namespace murmex
