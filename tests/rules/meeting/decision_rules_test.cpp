/*
 * Checks the text form of majority and quorum rules and the decisions taken with them. A rule text
 * names a base and a fraction or a vote count, then optional abstain and weighting options;
 * parsing returns either the rule or a fault text from the string table, and printing a parsed
 * rule gives back its canonical text. Decide applies a majority rule to a tally of yes, no and
 * abstain heads and weights plus the voter figures taken at the start of the vote, and returns the
 * verdict with a reason naming what was needed and what yes reached. CheckQuorum compares present
 * voters, by head or by weight, with all voters.
 */
#include "rules/meeting/decision_rules.h"

#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// A refused text fails the calling test with its fault shown, and the test goes on with a default
// rule.
MajorityRule Rule(const char* text) {
  const RuleParse<MajorityRule> parsed = ParseMajorityRule(QString::fromUtf8(text));
  EXPECT_TRUE(parsed.rule.has_value()) << text << ": " << parsed.fault.toStdString();
  return parsed.rule.value_or(MajorityRule{});
}

TEST(DecisionRulesTest, RuleTextsRoundTripAndTheDefaultIsMoreThanHalfOfTheVotesCast) {
  EXPECT_EQ(MajorityRuleText(MajorityRule{}), QStringLiteral("cast>1/2;abstain=against;weighted"));
  // Each canonical text prints back unchanged after parsing.
  for (const char* text :
       {"cast>1/2;abstain=against;weighted", "present>=2/3;abstain=ignore;perhead",
        "all>=3/4;abstain=against;perhead", "all>1/2;abstain=ignore;weighted",
        "votes>=21;abstain=against;weighted", "votes>20;abstain=ignore;perhead"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MajorityRuleText(Rule(text)), QString::fromUtf8(text));
  }
  // Options may be left out or given in any order; spaces and capitals do not matter.
  EXPECT_EQ(Rule(" Present>1/2 "), (MajorityRule{MajorityBase::Present, {}, true, true}));
  EXPECT_EQ(Rule("all>=2/3;perhead;abstain=ignore"),
            (MajorityRule{MajorityBase::All, {false, 2, 3}, false, false}));

  // An empty quorum text parses to a rule holding no quorum and prints back empty.
  for (const char* text : {"", "present>1/2", "weight>=2/3", "present>=25"}) {
    SCOPED_TRACE(text);
    const auto parsed = ParseQuorumRule(QString::fromUtf8(text));
    ASSERT_TRUE(parsed.rule.has_value()) << parsed.fault.toStdString();
    EXPECT_EQ(QuorumRuleText(*parsed.rule), QString::fromUtf8(text));
  }
  // A null string parses like the empty text: success, with no quorum rule inside.
  EXPECT_FALSE(ParseQuorumRule(QString()).rule->has_value());
}

TEST(DecisionRulesTest, AMalformedRuleIsRefusedWithItsFaultNamed) {
  struct Case {
    const char* text;
    int fault;
    const char* named;
  };
  // Each case gives the expected fault id and the part of the text it names; only 22520, for the
  // empty text, takes no argument.
  const Case cases[] = {
      {"", 22520, ""},
      {"members>1/2", 22521, "members"},
      {"cast>2/5", 22522, "2/5"},
      {"cast>half", 22525, "half"},
      {"votes>=0", 22525, "0"},
      {"cast=1/2", 22526, "cast=1/2"},
      {"cast", 22526, "cast"},
      {"cast>1/2;abstain=maybe", 22523, "abstain=maybe"},
      {"cast>1/2;weighted;perhead", 22524, "perhead"},
      {"cast>=21", 22528, "cast>=21"},
      {"votes>1/2", 22528, "votes>1/2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RuleParse<MajorityRule> parsed = ParseMajorityRule(QString::fromUtf8(c.text));
    EXPECT_FALSE(parsed.rule.has_value());
    // The named part is wrapped in « » before it fills the fault text.
    const QString named = QStringLiteral("«") + QString::fromUtf8(c.named) + QStringLiteral("»");
    EXPECT_EQ(parsed.fault, c.fault == 22520 ? Str(22520) : Str(c.fault).arg(named));
  }
  // Quorum rules refuse an unknown base, a missing fraction, a majority option and a 3/5 fraction.
  for (const char* text : {"heads>1/2", "present", "present>1/2;weighted", "weight>=3/5"}) {
    SCOPED_TRACE(text);
    const auto parsed = ParseQuorumRule(QString::fromUtf8(text));
    EXPECT_FALSE(parsed.rule.has_value());
    EXPECT_FALSE(parsed.fault.isEmpty());
  }
}

// Every voter weighs 1, so head and weight totals agree; atStart holds present heads and weight,
// then all heads and weight.
DecisionTally Heads(int yes, int no, int abstain, int present, int all) {
  DecisionTally t;
  t.yes = yes;
  t.no = no;
  t.abstain = abstain;
  t.yesWeight = yes;
  t.noWeight = no;
  t.abstainWeight = abstain;
  t.atStart = {present, static_cast<double>(present), all, static_cast<double>(all)};
  return t;
}

TEST(DecisionRulesTest, TheRuleDecidesAndSaysHowMuchWasNeeded) {
  DecisionTally decimals;
  decimals.yes = 2;
  decimals.no = 1;
  // Two yes heads weigh 1.5 and one no head 1.4, so heads and weights give different needs.
  decimals.yesWeight = 1.5;
  decimals.noWeight = 1.4;
  decimals.atStart = {3, 2.9, 3, 2.9};
  DecisionTally tieByWeight = decimals;
  tieByWeight.noWeight = 1.5;
  DecisionTally lostQuorum = Heads(21, 5, 0, 40, 40);
  // 40 were present at the start and 26 at the end; the base stays 40.
  lostQuorum.presentAtEnd = 26;
  DecisionTally withoutQuorum = Heads(12, 2, 0, 15, 40);
  withoutQuorum.quorateAtStart = false;
  // A bad reading settled by hand is in the totals like any key pressed.
  const DecisionTally settledByHand = Heads(21, 18, 1, 40, 40);

  struct Case {
    const char* what;
    const char* rule;
    DecisionTally tally;
    bool carried;
    QString reason;
  };
  const QString more = Str(22530);
  const QString twoThirds = Str(22533);
  const QString cast = Str(22538);
  const QString present = Str(22539);
  const QString all = Str(22540);
  // A reason gives the rule in words, then the need and the yes total as printed: heads as
  // integers, weights with three decimals.
  const auto reason = [](const QString& words, const char* need, const char* yes) {
    return Str(22542).arg(words, QLatin1String(need), QLatin1String(yes));
  };
  // Needs traced: more than half of 40 present is 21; two thirds of 60 is 40; more than half of
  // 2.9 is 1.451, the next value above 1.45 at three decimals; with abstentions ignored, 10+4 cast
  // gives a need of 8, also for the present base; a base of zero still needs 1.
  const Case cases[] = {
      {"of present, more than half: 21 of 40", "present>1/2", Heads(21, 10, 9, 40, 40), true,
       reason(more + u' ' + present, "21", "21")},
      // More for than against, yet short of the majority of those present.
      {"of present, more than half: 20 of 40", "present>1/2", Heads(20, 11, 8, 40, 40), false,
       reason(more + u' ' + present, "21", "20")},
      {"of all, two thirds, 60 in the register", "all>=2/3", Heads(39, 1, 0, 40, 60), false,
       reason(twoThirds + u' ' + all, "40", "39")},
      {"of present, more than half, 23 of 41", "present>1/2;perhead", Heads(23, 18, 0, 41, 60),
       true, reason(more + u' ' + present, "21", "23")},
      {"weights with decimals: 1.5 of 2.9", "cast>1/2", decimals, true,
       reason(more + u' ' + cast, "1.451", "1.500")},
      {"the same by head", "cast>1/2;perhead", decimals, true,
       reason(more + u' ' + cast, "2", "2")},
      {"a tie by weight", "cast>1/2;abstain=ignore", tieByWeight, false,
       reason(more + u' ' + cast, "1.501", "1.500") + QStringLiteral("; ") + Str(22543)},
      {"a tie carried by an at-least rule", "cast>=1/2", Heads(5, 5, 0, 10, 10), true,
       reason(Str(22531) + u' ' + cast, "5", "5") + QStringLiteral("; ") + Str(22543)},
      {"abstentions against", "cast>1/2", Heads(10, 4, 7, 21, 21), false,
       reason(more + u' ' + cast, "11", "10")},
      {"abstentions ignored", "cast>1/2;abstain=ignore", Heads(10, 4, 7, 21, 21), true,
       reason(more + u' ' + cast, "8", "10")},
      {"abstentions ignored of present", "present>1/2;abstain=ignore", Heads(10, 4, 7, 21, 21),
       true, reason(more + u' ' + present, "8", "10")},
      {"all abstain", "cast>1/2", Heads(0, 0, 12, 12, 12), false,
       reason(more + u' ' + cast, "7", "0")},
      {"all abstain, abstentions ignored", "cast>=2/3;abstain=ignore", Heads(0, 0, 12, 12, 12),
       false, reason(twoThirds + u' ' + cast, "1", "0")},
      {"nobody present", "present>1/2", Heads(0, 0, 0, 0, 40), false,
       reason(more + u' ' + present, "1", "0")},
      {"a number of votes", "votes>=21;perhead", Heads(21, 30, 0, 60, 60), true,
       reason(Str(22537).arg(21), "21", "21")},
      {"a number of votes by weight", "votes>=21", Heads(20, 0, 0, 60, 60), false,
       reason(Str(22537).arg(21), "21", "20")},
      {"quorum lost during the vote: the start counts", "present>1/2", lostQuorum, true,
       reason(more + u' ' + present, "21", "21") + QStringLiteral("; ") +
           Str(22544).arg(40).arg(26)},
      {"started without quorum", "cast>1/2", withoutQuorum, true,
       reason(more + u' ' + cast, "8", "12") + QStringLiteral("; ") + Str(22545)},
      {"a bad reading settled by hand", "present>1/2", settledByHand, true,
       reason(more + u' ' + present, "21", "21")},
  };
  // Each case checks carried, the verdict text, the reason and Line, which joins verdict and
  // reason with a dash.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VoteDecision decision = Decide(Rule(c.rule), c.tally);
    EXPECT_EQ(decision.carried, c.carried);
    EXPECT_EQ(decision.verdict, Str(c.carried ? 22500 : 22501));
    EXPECT_EQ(decision.reason, c.reason) << decision.reason.toStdString();
    EXPECT_EQ(decision.Line(), decision.verdict + QStringLiteral(" — ") + c.reason);
  }
}

TEST(DecisionRulesTest, TheQuorumCountsHeadsOrWeightAgainstAllVoters) {
  struct Case {
    const char* rule;
    VoterFigures voters;
    bool ruled, quorate;
    QString text;
  };
  // An empty rule is not ruled yet counts as quorate with its own text; 27 of 40 meets two thirds,
  // 26 does not; 21.5 of 43.5 is not more than half, which is 21.75; weights print with three
  // decimals unless whole; zero voters are not quorate.
  const Case cases[] = {
      {"", {31, 31.0, 40, 40.0}, false, true, Str(22512).arg(31).arg(40)},
      {"present>1/2", {31, 31.0, 40, 40.0}, true, true, Str(22510).arg(31).arg(40)},
      {"present>1/2", {20, 20.0, 40, 40.0}, true, false, Str(22511).arg(20).arg(40)},
      {"present>=2/3", {27, 27.0, 40, 40.0}, true, true, Str(22510).arg(27).arg(40)},
      {"present>=2/3", {26, 26.0, 40, 40.0}, true, false, Str(22511).arg(26).arg(40)},
      {"weight>1/2",
       {20, 22.5, 40, 43.0},
       true,
       true,
       Str(22510).arg(QStringLiteral("22.500"), QStringLiteral("43.000"))},
      {"weight>1/2", {21, 22.0, 40, 43.0}, true, true, Str(22510).arg(22).arg(43)},
      {"weight>1/2",
       {21, 21.5, 40, 43.5},
       true,
       false,
       Str(22511).arg(QStringLiteral("21.500"), QStringLiteral("43.500"))},
      {"present>=25", {25, 25.0, 60, 60.0}, true, true, Str(22510).arg(25).arg(60)},
      {"present>1/2", {0, 0.0, 0, 0.0}, true, false, Str(22511).arg(0).arg(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const auto rule = ParseQuorumRule(QString::fromUtf8(c.rule));
    ASSERT_TRUE(rule.rule.has_value());
    const QuorumState state = CheckQuorum(*rule.rule, c.voters);
    EXPECT_EQ(state.ruled, c.ruled);
    EXPECT_EQ(state.quorate, c.quorate);
    EXPECT_EQ(state.text, c.text);
  }
}

}  // namespace
}  // namespace murmex
