#pragma once

#include <QString>

#include <optional>

namespace murmex {

// How large a part of a base a vote or a quorum needs: more than or at least a half, two thirds
// or three quarters, or a fixed number of votes (denominator 0).
struct RuleShare {
  bool strict = true;  // "more than"; otherwise "at least"
  int numerator = 1;
  int denominator = 2;  // 0: numerator is a number of votes

  bool IsNumber() const { return denominator == 0; }
  friend bool operator==(const RuleShare&, const RuleShare&) = default;
};

// What a majority is counted from.
enum class MajorityBase {
  Cast,     // the votes cast
  Present,  // the voters present when the vote started
  All,      // every voter of the register, present or not
};

// The rule that decides whether a matter is carried. Its text form, as the settings and the
// agenda keep it: "cast>1/2;abstain=against;weighted", "present>=2/3;abstain=ignore;perhead",
// "votes>=21;abstain=against;weighted".
struct MajorityRule {
  MajorityBase base = MajorityBase::Cast;
  RuleShare share;
  // Abstentions count as votes not in favour; otherwise they leave the base as if not cast.
  bool abstainAgainst = true;
  bool weighted = true;  // by vote weight; otherwise one vote per head

  friend bool operator==(const MajorityRule&, const MajorityRule&) = default;
};

// The quorum: the present voters (by head or by weight) must reach a share of all voters.
// Text form: "present>1/2", "weight>=2/3", "present>=25"; an empty text is no quorum rule.
struct QuorumRule {
  bool weighted = false;
  RuleShare share;

  friend bool operator==(const QuorumRule&, const QuorumRule&) = default;
};

// A parsed rule or the fault that kept the text from being one (a text for the operator).
template <typename Rule>
struct RuleParse {
  std::optional<Rule> rule;
  QString fault;
};

RuleParse<MajorityRule> ParseMajorityRule(const QString& text);
QString MajorityRuleText(const MajorityRule& rule);
// No rule for an empty text.
RuleParse<std::optional<QuorumRule>> ParseQuorumRule(const QString& text);
QString QuorumRuleText(const std::optional<QuorumRule>& rule);

// The rule in words, e.g. "больше половины от присутствующих".
QString MajorityRuleWords(const MajorityRule& rule);

// Who could vote: the voters present (by head and weight) and every voter of the register.
struct VoterFigures {
  int present = 0;
  double presentWeight = 0.0;
  int all = 0;
  double allWeight = 0.0;

  friend bool operator==(const VoterFigures&, const VoterFigures&) = default;
};

// Whether the hall is quorate under a rule; without a rule it always is.
struct QuorumState {
  bool ruled = false;
  bool quorate = true;
  QString text;  // "Кворум есть: 31 из 40", "Кворума нет: 15 из 40", or the present count
};
QuorumState CheckQuorum(const std::optional<QuorumRule>& rule, const VoterFigures& voters);

// The totals of a finished vote, yes/no/abstain by head and by weight; manual votes entered for
// bad readings are in them like any other. Per-seat choices are never needed.
struct DecisionTally {
  int yes = 0, no = 0, abstain = 0;
  double yesWeight = 0.0, noWeight = 0.0, abstainWeight = 0.0;
  // The voters when the vote started: a quorum lost during the vote does not undo it.
  VoterFigures atStart;
  bool quorateAtStart = true;
  // The voters present when the vote ended, when that is known and differs from the start.
  std::optional<int> presentAtEnd;
};

struct VoteDecision {
  bool carried = false;
  bool tie = false;  // as many in favour as against, under the rule's counting
  QString verdict;   // "ПРИНЯТО" / "НЕ ПРИНЯТО"
  QString reason;  // "больше половины от присутствующих: нужно 21, за 23", with any notes

  // Verdict and reason on one line.
  QString Line() const;
};

VoteDecision Decide(const MajorityRule& rule, const DecisionTally& tally);

}  // namespace murmex
