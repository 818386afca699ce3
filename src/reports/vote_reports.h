#pragma once

#include "reports/report_layouts.h"

namespace murmex {

class DelegateDatabase;

// What the vote dashboard holds of a finished vote for its reports.
struct FinishedVote {
  bool closed = false;  // VoteType
  QString matter;       // the conference dashboard's current matter
  QString yesDescription;
  QString noDescription;
  int serialNumber = 0;  // the main window's vote serial number
  double yes = 0;        // weighted totals from GetVoteCounts
  double no = 0;
  double abstain = 0;
  int notVoted = 0;
  int absentVoters = 0;      // voters (weight above 0) not present and voting
  bool wholeWeights = true;  // the vote showed its weights without decimals
  bool nonVotingVotersAreAbsent = false;
  QString decision;  // the decision line of the vote; empty when none was made
};

// The short or full vote report, open or closed as the vote was, with the names and rows read
// from the delegate table as the caller has filtered it (the yes and no lists compare the
// results with the controller's texts, strings 51 and 53).
ReportDocument VoteReportFromDatabase(DelegateDatabase& dm, const FinishedVote& vote, bool full,
                                      const QString& reportHeader, const QDateTime& printedAt);

}  // namespace murmex
