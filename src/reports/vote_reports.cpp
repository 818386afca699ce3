/*
 * Gathers what a vote report needs from the dashboard's finished vote and, for an open vote, from
 * the delegate table, then lets VoteReport lay it out.
 */
#include "reports/vote_reports.h"

#include "reports/report_sources.h"

namespace murmex {

ReportDocument VoteReportFromDatabase(DelegateDatabase& dm, const FinishedVote& vote, bool full,
                                      const QString& reportHeader, const QDateTime& printedAt) {
  VoteReportInput in;
  in.reportHeader = reportHeader;
  in.printedAt = printedAt;
  in.closed = vote.closed;
  in.full = full;
  in.matter = vote.matter;
  in.yesDescription = vote.yesDescription;
  in.noDescription = vote.noDescription;
  in.serialNumber = vote.serialNumber;
  in.yes = vote.yes;
  in.no = vote.no;
  in.abstain = vote.abstain;
  in.wholeWeights = vote.wholeWeights;
  in.decision = vote.decision;
  // The absent count is derived rather than copied, from the absent voters, the not-voted count
  // and the flag for non-voting voters.
  in.absent = AbsentVoterCount(vote.absentVoters, vote.notVoted, vote.nonVotingVotersAreAbsent);
  // A closed vote names nobody, so the table is not read for it.
  if (!vote.closed) {
    // A full report reads every delegate row; a short one reads only the names of those for and
    // against.
    if (full) {
      in.delegates = ReadVoteRows(dm);
    } else {
      const VoterNames names = ReadVoterNames(dm);
      in.yesVoters = names.yes;
      in.noVoters = names.no;
    }
  }
  return VoteReport(in);
}

}  // namespace murmex
