/*
 * Stateless helpers for the vote dashboard: the state table of allowed actions and the buttons
 * taken from it, the formatting of weights and percentages, absent counts, vote code texts, export
 * names and paths, and the check of the vote time field.
 */
#include "rules/meeting/vote_rules.h"

#include "common/string_table.h"
#include "common/vote_result.h"
#include "settings/time_text.h"
#include "storage/message_sink.h"

#include <cmath>

namespace murmex {

namespace {

// The largest value the vote time field holds at all.
constexpr int kVoteTimeFieldLimit = 65535;

}  // namespace

bool ActionAllowed(VoteDashState state, VoteDashAction action) {
  using A = VoteDashAction;
  // Exit is allowed in every state but Delay, and Start only in Waiting and Failed.
  switch (state) {
    case VoteDashState::Preparing:
      // Start waits until the units are prepared.
      return action == A::Inputs || action == A::Exit || action == A::Agenda;
    case VoteDashState::Waiting:
      return action == A::Start || action == A::Inputs || action == A::Exit || action == A::Agenda;
    case VoteDashState::Voting:
      return action == A::Done || action == A::Cancel || action == A::Exit || action == A::Agenda;
    case VoteDashState::FinalSweep:
      return action == A::Cancel || action == A::Exit || action == A::Agenda;
    case VoteDashState::Cancelling:
      return action == A::Exit;
    case VoteDashState::Delay:
      // The result is decided and being stored: nothing may touch it.
      return false;
    case VoteDashState::Finished:
      return action == A::Clear || action == A::Results || action == A::Exit || action == A::Agenda;
    case VoteDashState::Failed:
      return action == A::Start || action == A::Clear || action == A::Inputs || action == A::Exit ||
             action == A::Agenda;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

VoteDashButtons ButtonsIn(VoteDashState state) {
  // Each flag is asked of ActionAllowed, so the buttons cannot disagree with the table.
  const auto allowed = [state](VoteDashAction action) { return ActionAllowed(state, action); };
  return {.start = allowed(VoteDashAction::Start),
          .done = allowed(VoteDashAction::Done),
          .cancel = allowed(VoteDashAction::Cancel),
          .clear = allowed(VoteDashAction::Clear),
          .exit = allowed(VoteDashAction::Exit),
          .inputs = allowed(VoteDashAction::Inputs),
          .results = allowed(VoteDashAction::Results),
          .agenda = allowed(VoteDashAction::Agenda)};
}

QString FormatVoteWeight(float weight, bool wholeWeights) {
  // E.g. 12.0 gives "12" when whole, and 1.25 gives "1.250" otherwise.
  return QString::number(static_cast<double>(weight), 'f', wholeWeights ? 0 : 3);
}

int VotePercent(float weight, float totalWeight) {
  // The negated comparison also rejects a NaN or negative total; an infinite weight gives 0 too.
  if (!(totalWeight > 0.0f) || !std::isfinite(weight))
    return 0;
  const double percent = static_cast<double>(weight) / static_cast<double>(totalWeight) * 100.0;
  // Truncated, not rounded: 2 of 3 gives 66, and three equal thirds give 33 each, summing to 99.
  return static_cast<int>(std::trunc(percent));
}

int AbsentNumber(int absentVoterTotal, int notVoted, bool nonVotingAreAbsent) {
  // E.g. 3 absent and 2 not voted give 5 with the flag and 3 without.
  return absentVoterTotal + (nonVotingAreAbsent ? notVoted : 0);
}

QString VoteCodeText(int key, bool manual, bool emphasizeManual) {
  // Keys 1 to 3 pick their own string; 0 and any other key fall back to the first id.
  int id = 50;
  switch (key) {
    case 1:
      id = 53;
      break;
    case 2:
      id = 52;
      break;
    case 3:
      id = 51;
      break;
    default:
      break;
  }
  const QString text = Str(id);
  return manual && emphasizeManual ? text.toUpper() : text;
}

QString StoredVoteResult(const SeatVoteOutcome& seat, bool nonVotingAreAbsent,
                         bool emphasizeManual) {
  // A seat not present and voting, or one with no key when non-voters count as absent, is stored
  // as absent and never as manual.
  if (!seat.presentAndVoting || (nonVotingAreAbsent && seat.key == 0))
    return VoteResultCode({VoteMark::Absent, false});
  return VoteResultCode({VoteMarkOfKey(seat.key), seat.manual && emphasizeManual});
}

QString VoteExportFileName(const QString& matter, bool fullReport, int serialNumber) {
  // E.g. the matter "Budget 2/3", a full report and serial 7 become "Budget 2_3 - Full_7.rtf".
  QString name = matter.isEmpty() ? QStringLiteral("Murmex Control") : matter;
  name += fullReport ? QStringLiteral(" - Full_") : QStringLiteral(" - Short_");
  name += QString::number(serialNumber) + QStringLiteral(".rtf");
  // The double quote and control characters cannot stand in a file name either.
  static const QString kForbidden = QStringLiteral("\\/:*?<>|\"");
  for (QChar& c : name) {
    if (kForbidden.contains(c) || c.unicode() < 0x20)
      c = QLatin1Char('_');
  }
  return name;
}

QString VoteExportPath(const QString& exportDir, const QString& fileName) {
  // An empty folder, or one ending in either slash, is joined as is.
  if (exportDir.isEmpty() || exportDir.endsWith(QLatin1Char('\\')) ||
      exportDir.endsWith(QLatin1Char('/')))
    return exportDir + fileName;
  return exportDir + QLatin1Char('/') + fileName;
}

VoteTimeEntry CheckVoteTimeText(const QString& text,
                                const std::function<bool(int)>& controllerAccepts) {
  const int seconds = ParseTimeText(text);
  // A negative result from ParseTimeText marks text that is not a time.
  if (seconds < 0)
    return {VoteTimeCheck::Unparsable, 0};
  // The field limit is checked first, so controllerAccepts never sees more than 65535; OutOfRange
  // keeps the seconds for the caller.
  if (seconds > kVoteTimeFieldLimit || !controllerAccepts(seconds))
    return {VoteTimeCheck::OutOfRange, seconds};
  return {VoteTimeCheck::Valid, seconds};
}

}  // namespace murmex
