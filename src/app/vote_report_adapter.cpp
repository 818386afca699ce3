/*
 * Forwards each report request to the vote report commands, reading the finished vote from the
 * source only when the request comes, so every report shows the vote as it is then.
 */
#include "app/vote_report_adapter.h"

#include "windows/reports/vote_report_commands.h"

namespace murmex {

VoteReportAdapter::VoteReportAdapter(ReportService& reports, DelegateDatabase& dm, QWidget* parent,
                                     VoteSource vote)
    : reports_(reports), dm_(dm), parent_(parent), vote_(std::move(vote)) {}

bool VoteReportAdapter::Print(bool full, bool closedVote) {
  return PrintVoteReportDirectly(reports_, parent_, dm_, vote_(closedVote), full);
}

bool VoteReportAdapter::ExportRtf(const QString& path, bool full, bool closedVote) {
  return ExportVoteReportRtf(reports_, parent_, dm_, vote_(closedVote), full, path);
}

bool VoteReportAdapter::PrintAsked(bool full, bool closedVote) {
  return PrintVoteReport(reports_, parent_, dm_, vote_(closedVote), full);
}

bool VoteReportAdapter::ExportAsked(bool full, bool closedVote) {
  // Success here means only that the asked export produced a value, whatever that value holds.
  return ExportVoteReport(reports_, parent_, dm_, vote_(closedVote), full).has_value();
}

}  // namespace murmex
