#pragma once

#include "common/vote_time_text.h"

#include <QString>

#include <functional>

namespace murmex {

// Where a vote of the vote dashboard stands. What the operator may do follows from it alone.
enum class VoteDashState {
  Preparing,   // the units are being put into vote mode (opening, Clear, after a cancelled vote)
  Waiting,     // every present voter's unit is prepared
  Voting,      // Start was accepted; the vote time runs
  FinalSweep,  // the vote time is over (or Done): every voter is read once more
  Cancelling,  // Cancel was accepted; the controller's end of the vote is awaited
  Delay,       // the final sweep has ended: the result is stored and on view for the delay
  Finished,    // the vote completed; its result is on view until Clear
  Failed,      // the units could not be prepared: the central unit did not answer
};

// The operator's actions on the dashboard.
enum class VoteDashAction {
  Start,
  Done,
  Cancel,
  Clear,
  Exit,     // the Exit button, the close box and Escape alike
  Inputs,   // vote type, vote time and the two descriptions
  Results,  // the print and export items
  Agenda,   // next matter and the agenda editor
};

// The one table of what the operator may do in each state.
bool ActionAllowed(VoteDashState state, VoteDashAction action);

// The dashboard's controls as the table enables them.
struct VoteDashButtons {
  bool start = false;
  bool done = false;
  bool cancel = false;
  bool clear = false;
  bool exit = false;
  bool inputs = false;
  bool results = false;
  bool agenda = false;
};
VoteDashButtons ButtonsIn(VoteDashState state);

// A vote weight as the tallies show it: fixed point, no decimals when every weight shown is
// whole (AllWeightsWhole), three otherwise.
QString FormatVoteWeight(float weight, bool wholeWeights);

// weight as a whole percentage of total, truncated; 0 when the total weight is 0.
int VotePercent(float weight, float totalWeight);

// Absent voters: those not present, and with nonVotingAreAbsent also the present ones who have
// not voted.
int AbsentNumber(int absentVoterTotal, int notVoted, bool nonVotingAreAbsent);

// The text of a vote code (0 no vote, 1 no, 2 abstain, 3 yes), in capitals when the operator
// entered it by hand and manual votes are emphasised.
QString VoteCodeText(int key, bool manual = false, bool emphasizeManual = false);

// What a delegate's VoteResult holds after a completed vote: the result's code
// (common/vote_result.h), which the reports turn into the hall's words.
struct SeatVoteOutcome {
  bool presentAndVoting = false;
  int key = 0;
  bool manual = false;
};
QString StoredVoteResult(const SeatVoteOutcome& seat, bool nonVotingAreAbsent,
                         bool emphasizeManual);

// The name of an automatic RTF export of a vote result: the matter (or the program's name),
// the report's kind and the vote's serial number; characters that a file name cannot hold
// become "_".
QString VoteExportFileName(const QString& matter, bool fullReport, int serialNumber);
// The export folder followed by the name, with a separator between them when the folder has
// none at its end.
QString VoteExportPath(const QString& exportDir, const QString& fileName);

// The vote time field left by the operator.
enum class VoteTimeCheck { Valid, Unparsable, OutOfRange };
struct VoteTimeEntry {
  VoteTimeCheck check = VoteTimeCheck::Unparsable;
  int seconds = 0;
};
// Parses a time text (one to three groups of digits separated by ":"); controllerAccepts tells
// whether the controller takes a vote time of so many seconds.
VoteTimeEntry CheckVoteTimeText(const QString& text,
                                const std::function<bool(int)>& controllerAccepts);

}  // namespace murmex
