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

VoteDashButtons ButtonsIn(VoteDashState state) {
  switch (state) {
    case VoteDashState::Preparing:
    case VoteDashState::Waiting:
      // While preparing, Start is offered but ignored until the units are ready.
      return {.start = true, .inputs = true};
    case VoteDashState::Voting:
      return {.done = true, .cancel = true};
    case VoteDashState::FinalSweep:
      return {.cancel = true};
    case VoteDashState::Finished:
      return {.clear = true, .results = true};
  }
  return {};
}

QString FormatVoteWeight(float weight, bool wholeWeights) {
  return QString::number(static_cast<double>(weight), 'f', wholeWeights ? 0 : 3);
}

int VotePercent(float weight, float totalWeight) {
  if (!(totalWeight > 0.0f) || !std::isfinite(weight))
    return 0;
  const double percent = static_cast<double>(weight) / static_cast<double>(totalWeight) * 100.0;
  return static_cast<int>(std::trunc(percent));
}

int AbsentNumber(int absentVoterTotal, int notVoted, bool nonVotingAreAbsent) {
  return absentVoterTotal + (nonVotingAreAbsent ? notVoted : 0);
}

QString VoteCodeText(int key, bool manual, bool emphasizeManual) {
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
  if (!seat.presentAndVoting || (nonVotingAreAbsent && seat.key == 0))
    return VoteResultCode({VoteMark::Absent, false});
  return VoteResultCode({VoteMarkOfKey(seat.key), seat.manual && emphasizeManual});
}

QString VoteExportFileName(const QString& matter, bool fullReport, int serialNumber) {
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
  if (exportDir.isEmpty() || exportDir.endsWith(QLatin1Char('\\')) ||
      exportDir.endsWith(QLatin1Char('/')))
    return exportDir + fileName;
  return exportDir + QLatin1Char('/') + fileName;
}

VoteTimeEntry CheckVoteTimeText(const QString& text,
                                const std::function<bool(int)>& controllerAccepts) {
  const int seconds = ParseTimeText(text);
  if (seconds < 0)
    return {VoteTimeCheck::Unparsable, 0};
  if (seconds > kVoteTimeFieldLimit || !controllerAccepts(seconds))
    return {VoteTimeCheck::OutOfRange, seconds};
  return {VoteTimeCheck::Valid, seconds};
}

}  // namespace murmex
