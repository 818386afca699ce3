#pragma once

#include "link/vote_polling.h"
#include "rules/meeting/decision_rules.h"

#include <QString>

#include <optional>

namespace murmex {

struct SeatInfoSnapshot;

// Who could vote now: the present voters and every voter of the seating, each by head and by
// weight.
VoterFigures VoterFiguresOf(const SeatInfoSnapshot& seats);

// The quorum as the attendance stands, under the quorum rule in its text form (the settings'
// QuorumRule); a text that is no rule counts as none.
QuorumState QuorumOfHall(const QString& quorumRuleText, const VoterFigures& voters);
// The same while a roll call counts heads only: a rule by weight shows the count of heads.
QuorumState QuorumByHeads(const QString& quorumRuleText, int present, int allVoters);

// The rules and the decision of the votes of one vote dashboard session: the council's default
// rules, the rule of the matter in hand (which the operator may change until Start), the voters
// as they stood at Start, and the decision of the finished vote.
class VoteDecisionKeeper {
 public:
  // The council's defaults as the settings keep them; a text that is not a rule leaves the
  // built-in default (more than half of the votes cast) or no quorum, and its fault is kept.
  void SetDefaults(const QString& majorityText, const QString& quorumText);
  QString DefaultsFault() const { return defaultsFault_; }

  // The rule for the next vote: a matter's own text, or the default for an empty one. A text
  // that is not a rule is refused with its fault (empty when taken) and the rule stays.
  QString SetMatterRule(const QString& text);
  const MajorityRule& Rule() const { return rule_; }
  QString RuleText() const { return MajorityRuleText(rule_); }
  const std::optional<QuorumRule>& Quorum() const { return quorum_; }
  QuorumState QuorumOf(const VoterFigures& voters) const { return CheckQuorum(quorum_, voters); }

  // The voters at Start count for the decision, whatever happens to the attendance meanwhile.
  void Start(const VoterFigures& voters);
  const VoteDecision& Finish(const VoteSummary& summary, int presentAtEnd);
  void Clear() { decision_.reset(); }
  const std::optional<VoteDecision>& Decision() const { return decision_; }

 private:
  MajorityRule default_;
  std::optional<QuorumRule> quorum_;
  MajorityRule rule_;
  QString defaultsFault_;
  VoterFigures atStart_;
  bool quorateAtStart_ = true;
  std::optional<VoteDecision> decision_;
};

}  // namespace murmex
