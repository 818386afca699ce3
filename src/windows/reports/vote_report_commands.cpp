/*
 * Print and export commands of the vote dashboard. Each builds its report through Build, which
 * copies the vote, sets NonVotingVotersAreAbsent from the service's settings, and stamps the
 * header and the current time. The dialog commands defer building to Print and Export. The direct
 * and automatic ones build at once and call PrintDirect or ExportDirect, with the automatic export
 * deriving its path from the export folder.
 */
#include "windows/reports/vote_report_commands.h"

#include "common/string_table.h"
#include "windows/reports/report_service.h"

#include <QDateTime>

namespace murmex {
namespace {

ReportDocument Build(const ReportService& reports, DelegateDatabase& dm, const FinishedVote& vote,
                     bool full) {
  // The copy leaves the caller's vote unchanged.
  FinishedVote v = vote;
  v.nonVotingVotersAreAbsent = reports.Settings().nonVotingVotersAreAbsent;
  // Settings() is called again here, so the source is queried a second time.
  return VoteReportFromDatabase(dm, v, full, reports.Settings().reportHeader,
                                QDateTime::currentDateTime());
}

}  // namespace

bool PrintVoteReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                     const FinishedVote& vote, bool full) {
  return reports.Print(parent, [&] { return Build(reports, dm, vote, full); });
}

std::optional<QString> ExportVoteReport(ReportService& reports, QWidget* parent,
                                        DelegateDatabase& dm, const FinishedVote& vote, bool full) {
  // Export appends PDF, so four formats are offered, with rich text first as the default.
  return reports.Export(parent, Str(914),
                        {ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx},
                        [&] { return Build(reports, dm, vote, full); });
}

bool PrintVoteReportDirectly(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                             const FinishedVote& vote, bool full) {
  // This uses printer_ as the print dialog last left it, and the report is built before any
  // progress window appears.
  return reports.PrintDirect(parent, Build(reports, dm, vote, full), reports.Printer());
}

bool ExportVoteReportRtf(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                         const FinishedVote& vote, bool full, const QString& path) {
  return reports.ExportDirect(parent, Build(reports, dm, vote, full), path, ReportFormat::Rtf);
}

std::optional<QString> ExportVoteReportAutomatically(ReportService& reports, QWidget* parent,
                                                     DelegateDatabase& dm, const FinishedVote& vote,
                                                     bool full) {
  // The path comes from ExportDirectory, which is the stored folder while it exists and otherwise
  // the Documents folder. It is also made from the matter, !full as the kind, and the serial
  // number.
  const QString path =
      AutomaticVoteExportPath(reports.ExportDirectory(), vote.matter, !full, vote.serialNumber);
  if (!ExportVoteReportRtf(reports, parent, dm, vote, full, path))
    return std::nullopt;
  return path;
}

}  // namespace murmex
