/*
 * Parses and prints the majority and quorum rules, puts a majority rule into words, and applies
 * the rules to head counts or weights. Parts splits the text form on semicolons. ShareStart splits
 * the head at its first '>' into base and share, and ParseShare reads the share; the printers
 * rebuild the same forms. CheckQuorum and Decide both turn their figures into Amounts through
 * Count and compare them against Needed, so quorum and majority round the same way. Each fault is
 * an operator text from the string table that quotes the part that failed.
 */
#include "rules/meeting/decision_rules.h"

#include "common/string_table.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace murmex {

namespace {

// Weights are counted in thousandths, the precision the tallies show, so that no comparison
// depends on binary fractions.
constexpr long long kWeightUnits = 1000;

// Rounds to the nearest thousandth: a weight of 2.5 becomes 2500.
long long WeightUnits(double weight) {
  return std::llround(weight * static_cast<double>(kWeightUnits));
}

// Wraps the failing part in guillemets for the fault texts.
QString Quoted(QStringView text) {
  return QStringLiteral("«") + text.toString() + QStringLiteral("»");
}

// A failed parse whose fault is string id with the quoted part filled in.
template <typename Rule>
RuleParse<Rule> Fault(int id, QStringView part) {
  return {std::nullopt, Str(id).arg(Quoted(part))};
}

struct ShareParse {
  std::optional<RuleShare> share;
  QString fault;
};

// Only these three fractions are accepted. ShareWords relies on this and takes any denominator
// other than 2 or 3 as quarters.
bool KnownFraction(int numerator, int denominator) {
  return (numerator == 1 && denominator == 2) || (numerator == 2 && denominator == 3) ||
         (numerator == 3 && denominator == 4);
}

// ">1/2", ">=2/3", ">=21" (a number of votes).
ShareParse ParseShare(QStringView text) {
  RuleShare share;
  QStringView rest;
  // strict stays true unless the text starts with ">=". That prefix is tested first because ">="
  // also starts with '>'.
  if (text.startsWith(u">=")) {
    share.strict = false;
    rest = text.mid(2);
  } else if (text.startsWith(u'>')) {
    rest = text.mid(1);
  } else {
    return {std::nullopt, Str(22526).arg(Quoted(text))};
  }
  const qsizetype slash = rest.indexOf(u'/');
  // Without a slash the share is a positive number of votes, kept with denominator 0, so "0" or
  // "-3" is a fault.
  if (slash < 0) {
    bool ok = false;
    const int votes = rest.toInt(&ok);
    if (!ok || votes <= 0)
      return {std::nullopt, Str(22525).arg(Quoted(rest))};
    share.numerator = votes;
    share.denominator = 0;
    return {share, {}};
  }
  bool okNumerator = false;
  bool okDenominator = false;
  share.numerator = rest.left(slash).toInt(&okNumerator);
  share.denominator = rest.mid(slash + 1).toInt(&okDenominator);
  // Both sides must be integers that together form one of the known fractions, so ">1/3" or ">2/4"
  // is refused.
  if (!okNumerator || !okDenominator || !KnownFraction(share.numerator, share.denominator))
    return {std::nullopt, Str(22522).arg(Quoted(rest))};
  return {share, {}};
}

// Prints the share in the form ParseShare reads, such as ">=2/3" or ">21".
QString ShareText(const RuleShare& share) {
  const QString comparison = share.strict ? QStringLiteral(">") : QStringLiteral(">=");
  if (share.IsNumber())
    return comparison + QString::number(share.numerator);
  return comparison + QString::number(share.numerator) + u'/' + QString::number(share.denominator);
}

QString ShareWords(const RuleShare& share) {
  // A number share picks one of two strings by strictness and fills in the count.
  if (share.IsNumber())
    return Str(share.strict ? 22536 : 22537).arg(share.numerator);
  // The word strings lie in pairs per fraction, strict first and at-least second: at least two
  // thirds gives fraction 1 and string 22530 + 2 + 1 = 22533.
  const int fraction = share.denominator == 2 ? 0 : share.denominator == 3 ? 1 : 2;
  return Str(22530 + fraction * 2 + (share.strict ? 0 : 1));
}

// Splits "head;option;option" into trimmed parts; the head keeps its comparison.
QStringList Parts(const QString& text) {
  // Empty parts stay in the list, so a trailing ';' yields an empty option that ParseMajorityRule
  // refuses. Lower-casing makes every keyword case-insensitive.
  QStringList parts = text.split(u';');
  for (QString& part : parts)
    part = part.trimmed().toLower();
  return parts;
}

// Where a head such as "present>=2/3" splits into its base and its share.
qsizetype ShareStart(QStringView head) {
  // The first '>' begins the share, so ">=" stays whole in the share text.
  return head.indexOf(u'>');
}

// The smallest amount that reaches the share of base (at least one unit: nothing is carried or
// quorate on nothing). unit: how much one vote is in the amounts.
long long Needed(const RuleShare& share, long long base, long long unit) {
  long long need = 0;
  if (share.IsNumber()) {
    // A fixed number is scaled by unit, so 21 votes counted in thousandths need 21000.
    need = share.numerator * unit;
  } else {
    // Fractions round up to the next whole amount: more than 1/2 of 40 is 40/2 + 1 = 21, and at
    // least 2/3 of 40 is (80 + 2) / 3 = 27.
    const long long product = base * share.numerator;
    need = share.strict ? product / share.denominator + 1
                        : (product + share.denominator - 1) / share.denominator;
  }
  return std::max(need, 1LL);
}

// Amounts in units of a vote (unit 1) or of thousandths of a weight.
struct Amounts {
  std::vector<long long> values;
  long long unit = 1;
};

// Counts by head, or weights in thousandths; whole weights are counted as whole votes, so that
// "more than half" of 40 is 21 and not 20.001.
Amounts Count(bool weighted, std::initializer_list<std::pair<int, double>> figures) {
  Amounts amounts;
  for (const auto& [heads, weight] : figures)
    amounts.values.push_back(weighted ? WeightUnits(weight) : heads);
  // Per-head counting ignores the weights entirely.
  if (!weighted)
    return amounts;
  amounts.unit = kWeightUnits;
  // When every weight is whole, the amounts fall back to plain votes. A single fractional weight
  // keeps all of them in thousandths: 40 and 20.5 become 40000 and 20500.
  if (std::all_of(amounts.values.begin(), amounts.values.end(),
                  [](long long value) { return value % kWeightUnits == 0; })) {
    for (long long& value : amounts.values)
      value /= kWeightUnits;
    amounts.unit = 1;
  }
  return amounts;
}

// An amount as the tallies show it: three decimals when weights are not whole.
QString AmountText(long long amount, long long unit) {
  // unit is either 1 or kWeightUnits here, so three decimals show every thousandth.
  if (unit == 1)
    return QString::number(amount);
  return QString::number(static_cast<double>(amount) / static_cast<double>(unit), 'f', 3);
}

}  // namespace

// Reads the head, then the options. An option left out keeps the MajorityRule default, and each of
// the two option groups may be given only once.
RuleParse<MajorityRule> ParseMajorityRule(const QString& text) {
  const QStringList parts = Parts(text);
  // A blank text or blank head is refused with its own fault before any part is quoted.
  if (parts.value(0).isEmpty())
    return {std::nullopt, Str(22520)};
  MajorityRule rule;
  const QString& head = parts[0];
  const qsizetype shareStart = ShareStart(head);
  if (shareStart < 0)
    return Fault<MajorityRule>(22526, head);
  const QStringView baseText = QStringView(head).left(shareStart);
  bool votes = false;
  // "votes" leaves base at its default and only marks that the share must be a number.
  if (baseText == u"cast")
    rule.base = MajorityBase::Cast;
  else if (baseText == u"present")
    rule.base = MajorityBase::Present;
  else if (baseText == u"all")
    rule.base = MajorityBase::All;
  else if (baseText == u"votes")
    votes = true;
  else
    return Fault<MajorityRule>(22521, baseText);
  const ShareParse share = ParseShare(QStringView(head).mid(shareStart));
  if (!share.share)
    return {std::nullopt, share.fault};
  // A count base needs a fraction and "votes" needs a number, so "cast>=21" and "votes>1/2" are
  // both refused.
  if (share.share->IsNumber() != votes)
    return Fault<MajorityRule>(22528, head);
  rule.share = *share.share;

  bool abstainSeen = false;
  bool weightSeen = false;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // seen points at the flag of the option's group, so a repeat or a contradiction such as
    // "weighted;perhead" is refused on its second part.
    bool* seen = nullptr;
    if (part == u"abstain=against" || part == u"abstain=ignore") {
      seen = &abstainSeen;
      rule.abstainAgainst = part == u"abstain=against";
    } else if (part == u"weighted" || part == u"perhead") {
      seen = &weightSeen;
      rule.weighted = part == u"weighted";
    } else {
      return Fault<MajorityRule>(22523, part);
    }
    if (*seen)
      return Fault<MajorityRule>(22524, part);
    *seen = true;
  }
  return {rule, {}};
}

// Always writes both options, even where they hold their defaults. A number share is written with
// base "votes" whatever base holds.
QString MajorityRuleText(const MajorityRule& rule) {
  QString base;
  if (rule.share.IsNumber())
    base = QStringLiteral("votes");
  else if (rule.base == MajorityBase::Cast)
    base = QStringLiteral("cast");
  else if (rule.base == MajorityBase::Present)
    base = QStringLiteral("present");
  else
    base = QStringLiteral("all");
  return base + ShareText(rule.share) +
         (rule.abstainAgainst ? QStringLiteral(";abstain=against")
                              : QStringLiteral(";abstain=ignore")) +
         (rule.weighted ? QStringLiteral(";weighted") : QStringLiteral(";perhead"));
}

// The outer optional holds the parse result, and the inner one tells whether a quorum rule exists.
RuleParse<std::optional<QuorumRule>> ParseQuorumRule(const QString& text) {
  using Result = RuleParse<std::optional<QuorumRule>>;
  const QStringList parts = Parts(text);
  // A blank text succeeds with an empty inner optional, meaning no quorum rule and no fault.
  if (parts.size() == 1 && parts[0].isEmpty())
    return Result{std::optional<std::optional<QuorumRule>>(std::in_place), {}};
  // A quorum head takes no options, so the first extra part is quoted as unknown.
  if (parts.size() > 1)
    return Fault<std::optional<QuorumRule>>(22523, parts[1]);
  const QString& head = parts[0];
  const qsizetype shareStart = ShareStart(head);
  if (shareStart < 0)
    return Fault<std::optional<QuorumRule>>(22526, head);
  const QStringView baseText = QStringView(head).left(shareStart);
  QuorumRule rule;
  // Unlike majority rules, either base accepts a fraction or a number, e.g. "present>=25".
  if (baseText == u"weight")
    rule.weighted = true;
  else if (baseText != u"present")
    return Fault<std::optional<QuorumRule>>(22527, baseText);
  const ShareParse share = ParseShare(QStringView(head).mid(shareStart));
  if (!share.share)
    return Result{std::nullopt, share.fault};
  rule.share = *share.share;
  return Result{std::optional<QuorumRule>(rule), {}};
}

// Empty for no rule, which is the text ParseQuorumRule reads back as no rule.
QString QuorumRuleText(const std::optional<QuorumRule>& rule) {
  if (!rule)
    return {};
  return (rule->weighted ? QStringLiteral("weight") : QStringLiteral("present")) +
         ShareText(rule->share);
}

// A number share stands alone; a fraction is followed by the words for its base.
QString MajorityRuleWords(const MajorityRule& rule) {
  if (rule.share.IsNumber())
    return ShareWords(rule.share);
  const int base = rule.base == MajorityBase::Cast      ? 22538
                   : rule.base == MajorityBase::Present ? 22539
                                                        : 22540;
  return ShareWords(rule.share) + u' ' + Str(base);
}

QuorumState CheckQuorum(const std::optional<QuorumRule>& rule, const VoterFigures& voters) {
  QuorumState state;
  // Without a rule, ruled stays false and quorate stays true; the text only reports the present
  // and all counts.
  if (!rule) {
    state.text = Str(22512).arg(voters.present).arg(voters.all);
    return state;
  }
  state.ruled = true;
  const Amounts a = Count(rule->weighted,
                          {{voters.present, voters.presentWeight}, {voters.all, voters.allWeight}});
  const long long present = a.values[0];
  const long long all = a.values[1];
  // For example, present>1/2 with 31 of 40 present needs 21 and is quorate.
  state.quorate = present >= Needed(rule->share, all, a.unit);
  state.text =
      Str(state.quorate ? 22510 : 22511).arg(AmountText(present, a.unit), AmountText(all, a.unit));
  return state;
}

QString VoteDecision::Line() const {
  return verdict + QStringLiteral(" — ") + reason;
}

VoteDecision Decide(const MajorityRule& rule, const DecisionTally& tally) {
  const Amounts a = Count(rule.weighted, {{tally.yes, tally.yesWeight},
                                          {tally.no, tally.noWeight},
                                          {tally.abstain, tally.abstainWeight},
                                          {tally.atStart.present, tally.atStart.presentWeight},
                                          {tally.atStart.all, tally.atStart.allWeight}});
  const long long yes = a.values[0];
  const long long no = a.values[1];
  const long long abstain = a.values[2];
  // An abstention that does not count leaves the base as if its voter had not taken part.
  const long long ignored = rule.abstainAgainst ? 0 : abstain;
  // Present and All take the counts from the vote's start; Cast adds up the three answers.
  long long base = 0;
  switch (rule.base) {
    case MajorityBase::Cast:
      // With abstentions ignored, 10 yes, 8 no and 5 abstain give base 18 and need 10, so the
      // matter is carried. With abstentions counted against, base 23 needs 12, so it is not
      // carried.
      base = yes + no + abstain - ignored;
      break;
    case MajorityBase::Present:
      base = a.values[3] - ignored;
      break;
    case MajorityBase::All:
      base = a.values[4] - ignored;
      break;
  }
  // The clamp stops a base that ignored abstentions drove below zero from yielding a negative
  // need; Needed then asks for at least 1.
  const long long need = Needed(rule.share, std::max(base, 0LL), a.unit);

  VoteDecision decision;
  decision.carried = yes >= need;
  // A tie needs at least one yes vote. Abstentions weigh on the no side only when they count
  // against.
  decision.tie = yes > 0 && yes == no + (rule.abstainAgainst ? abstain : 0);
  decision.verdict = Str(decision.carried ? 22500 : 22501);
  QStringList reason{
      Str(22542).arg(MajorityRuleWords(rule), AmountText(need, a.unit), AmountText(yes, a.unit))};
  if (decision.tie)
    reason << Str(22543);
  // A quorum missing at the start adds a note but does not change carried.
  if (!tally.quorateAtStart)
    reason << Str(22545);
  // This note compares head counts, even under a weighted rule.
  if (tally.presentAtEnd && *tally.presentAtEnd != tally.atStart.present)
    reason << Str(22544).arg(tally.atStart.present).arg(*tally.presentAtEnd);
  decision.reason = reason.join(QStringLiteral("; "));
  return decision;
}

}  // namespace murmex
