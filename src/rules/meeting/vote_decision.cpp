/*
 * Turns the seating snapshot into voter heads and weights, checks quorum rules given as text, and
 * keeps one dashboard session's decision rules. VoteDecisionKeeper expects SetDefaults first, then
 * any SetMatterRule calls; Start freezes the voters and the quorum, and Finish joins them with the
 * final tally through Decide.
 */
#include "rules/meeting/vote_decision.h"

#include "storage/seat_info.h"

namespace murmex {

VoterFigures VoterFiguresOf(const SeatInfoSnapshot& seats) {
  VoterFigures voters;
  voters.present = seats.PresentVoterTotal;
  voters.all = seats.VoterTotal;
  // Heads come from the snapshot's totals; weights are summed over the seats that presentVoters
  // and VoterSeats index.
  for (const PresentVoter& voter : seats.presentVoters)
    voters.presentWeight += seats.seats[static_cast<std::size_t>(voter.SeatIndex)].VoteWeight;
  for (const std::int32_t index : seats.VoterSeats)
    voters.allWeight += seats.seats[static_cast<std::size_t>(index)].VoteWeight;
  return voters;
}

QuorumState QuorumOfHall(const QString& quorumRuleText, const VoterFigures& voters) {
  // A text that fails to parse gives no rule, and value_or flattens the nested optional so
  // CheckQuorum sees no quorum rule.
  return CheckQuorum(ParseQuorumRule(quorumRuleText).rule.value_or(std::nullopt), voters);
}

QuorumState QuorumByHeads(const QString& quorumRuleText, int present, int allVoters) {
  std::optional<QuorumRule> rule = ParseQuorumRule(quorumRuleText).rule.value_or(std::nullopt);
  // Heads stand in for weights: 12 present of 20 passes 12, 12.0, 20, 20.0, and a weighted rule is
  // dropped and checked as none.
  if (rule && rule->weighted)
    rule.reset();
  return CheckQuorum(
      rule, {present, static_cast<double>(present), allVoters, static_cast<double>(allVoters)});
}

void VoteDecisionKeeper::SetDefaults(const QString& majorityText, const QString& quorumText) {
  defaultsFault_.clear();
  const RuleParse<MajorityRule> majority = ParseMajorityRule(majorityText);
  default_ = majority.rule.value_or(MajorityRule{});
  const RuleParse<std::optional<QuorumRule>> quorum = ParseQuorumRule(quorumText);
  quorum_ = quorum.rule.value_or(std::nullopt);
  for (const QString& fault : {majority.fault, quorum.fault}) {
    if (!fault.isEmpty())
      defaultsFault_ += (defaultsFault_.isEmpty() ? QString() : QStringLiteral("; ")) + fault;
  }
  // Taking new defaults also drops any matter rule set before.
  rule_ = default_;
}

QString VoteDecisionKeeper::SetMatterRule(const QString& text) {
  if (text.trimmed().isEmpty()) {
    rule_ = default_;
    return {};
  }
  const RuleParse<MajorityRule> parsed = ParseMajorityRule(text);
  if (!parsed.rule)
    return parsed.fault;
  rule_ = *parsed.rule;
  return {};
}

void VoteDecisionKeeper::Start(const VoterFigures& voters) {
  atStart_ = voters;
  // Quorum is judged once here, and Finish reuses this flag however attendance moves.
  quorateAtStart_ = CheckQuorum(quorum_, voters).quorate;
  decision_.reset();
}

const VoteDecision& VoteDecisionKeeper::Finish(const VoteSummary& summary, int presentAtEnd) {
  DecisionTally tally;
  tally.yes = summary.yesCount;
  tally.no = summary.noCount;
  tally.abstain = summary.abstainCount;
  tally.yesWeight = summary.yesWeight;
  tally.noWeight = summary.noWeight;
  tally.abstainWeight = summary.abstainWeight;
  tally.atStart = atStart_;
  tally.quorateAtStart = quorateAtStart_;
  // Filled only when attendance moved since Start, e.g. 20 then 18.
  if (presentAtEnd != atStart_.present)
    tally.presentAtEnd = presentAtEnd;
  decision_ = Decide(rule_, tally);
  return *decision_;
}

}  // namespace murmex
