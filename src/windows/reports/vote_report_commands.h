#pragma once

#include "reports/vote_reports.h"

#include <QString>

#include <optional>

class QWidget;

namespace murmex {

class ReportService;
class DelegateDatabase;

// The vote dashboard's print and export commands for a finished vote: the short or the full
// report, in its closed form when the vote was closed, with ReportHeader and
// NonVotingVotersAreAbsent from the report service's settings.

// Print item: the print dialog, then the report.
bool PrintVoteReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                     const FinishedVote& vote, bool full);
// Export item: the save dialog titled 914 with rich text, comma-separated, spreadsheet and PDF.
std::optional<QString> ExportVoteReport(ReportService& reports, QWidget* parent,
                                        DelegateDatabase& dm, const FinishedVote& vote, bool full);
// Automatic print after the vote: to the printer last chosen, without a dialog.
bool PrintVoteReportDirectly(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                             const FinishedVote& vote, bool full);
// Rich text into path, without a dialog.
bool ExportVoteReportRtf(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                         const FinishedVote& vote, bool full, const QString& path);
// Automatic export after the vote: rich text into the export folder under the name made of the
// matter, the kind and the serial number. Answers the file written.
std::optional<QString> ExportVoteReportAutomatically(ReportService& reports, QWidget* parent,
                                                     DelegateDatabase& dm, const FinishedVote& vote,
                                                     bool full);

}  // namespace murmex
