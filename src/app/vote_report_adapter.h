#pragma once

#include "meeting/vote_dash_host.h"
#include "reports/vote_reports.h"

#include <functional>

class QWidget;

namespace murmex {

class ReportService;
class TDM1;

// The vote dashboard's reports made by the report service: the finished vote as the dashboard
// holds it, read when a report is asked for.
class VoteReportAdapter final : public VoteReports {
 public:
  using VoteSource = std::function<FinishedVote(bool closedVote)>;

  VoteReportAdapter(ReportService& reports, TDM1& dm, QWidget* parent, VoteSource vote);

  bool Print(bool full, bool closedVote) override;
  bool ExportRtf(const QString& path, bool full, bool closedVote) override;
  bool PrintAsked(bool full, bool closedVote) override;
  bool ExportAsked(bool full, bool closedVote) override;

 private:
  ReportService& reports_;
  TDM1& dm_;
  QWidget* parent_;
  VoteSource vote_;
};

}  // namespace murmex
