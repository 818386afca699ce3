#pragma once

#include "reports/vote_reports.h"
#include "rules/meeting/vote_dash_host.h"

#include <functional>

class QWidget;

namespace murmex {

class ReportService;
class DelegateDatabase;

// The vote dashboard's reports made by the report service: the finished vote as the dashboard
// holds it, read when a report is asked for.
class VoteReportAdapter final : public VoteReports {
 public:
  using VoteSource = std::function<FinishedVote(bool closedVote)>;

  VoteReportAdapter(ReportService& reports, DelegateDatabase& dm, QWidget* parent, VoteSource vote);

  bool Print(bool full, bool closedVote) override;
  bool ExportRtf(const QString& path, bool full, bool closedVote) override;
  bool PrintAsked(bool full, bool closedVote) override;
  bool ExportAsked(bool full, bool closedVote) override;

 private:
  ReportService& reports_;
  DelegateDatabase& dm_;
  QWidget* parent_;
  VoteSource vote_;
};

}  // namespace murmex
