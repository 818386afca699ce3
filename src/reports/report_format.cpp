/*
 * Maps report formats to file extensions, translated names and file dialog filters, and names vote
 * reports that are exported automatically.
 */
#include "reports/report_format.h"

#include "common/string_table.h"
#include "rules/meeting/vote_rules.h"

#include <QFileInfo>

namespace murmex {

std::optional<ReportFormat> ReportFormatFromFileName(const QString& fileName) {
  // The last suffix is compared in lower case, so "Report.PDF" gives Pdf and a name with no suffix
  // gives none.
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
      return QStringLiteral("pdf");
    case ReportFormat::Rtf:
      return QStringLiteral("rtf");
    case ReportFormat::Csv:
      return QStringLiteral("csv");
    case ReportFormat::Xlsx:
      return QStringLiteral("xlsx");
  }
  return {};
}

namespace {

QString FormatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::Pdf:
      return Str(22407);
    case ReportFormat::Rtf:
      return Str(22408);
    case ReportFormat::Csv:
      return Str(22409);
    case ReportFormat::Xlsx:
      return Str(22410);
  }
  return {};
}

}  // namespace

// The result looks like "<translated name> (*.csv)", the form a file dialog filter takes.
QString ReportFormatDialogFilter(ReportFormat format) {
  return QStringLiteral("%1 (*.%2)").arg(FormatName(format), ReportFormatExtension(format));
}

QString ReportFormatFilter(ReportFormat format) {
  // The dialog filter is followed by "|*." and the extension, e.g. "<name> (*.csv)|*.csv".
  return ReportFormatDialogFilter(format) + QStringLiteral("|*.") + ReportFormatExtension(format);
}

QString AutomaticVoteExportName(const QString& matter, bool shortReport, int voteSerialNumber) {
  // The shortReport flag is passed to VoteExportFileName inverted: a short report gives false.
  return VoteExportFileName(matter, !shortReport, voteSerialNumber);
}

QString AutomaticVoteExportPath(const QString& exportDir, const QString& matter, bool shortReport,
                                int voteSerialNumber) {
  return VoteExportPath(exportDir, AutomaticVoteExportName(matter, shortReport, voteSerialNumber));
}

}  // namespace murmex
