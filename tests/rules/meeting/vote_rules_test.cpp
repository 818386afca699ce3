/*
 * Tests the free functions behind the vote dashboard: which operator actions and buttons each vote
 * state allows, how vote weights and percentages are formatted, which result code a seat stores,
 * how export file names and paths are built, and how a typed vote time is parsed and checked. Each
 * test feeds fixed inputs and compares them with literal expectations. The table-driven tests use
 * SCOPED_TRACE so that a failure names its row.
 */
#include "rules/meeting/vote_rules.h"
#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Each state with the operator's actions it allows: Start, Done, Cancel, Clear, Exit, inputs,
// results, agenda. The buttons follow the same table.
TEST(VoteRulesTest, TheStateTableDecidesEveryActionAndButton) {
  struct Case {
    VoteDashState state;
    // Each letter's position is an index into actions below; for example, Waiting "S---EI-A"
    // allows Start, Exit, Inputs and Agenda and nothing else.
    const char* allowed;  // "SDCXEIRA" with "-" for what is not allowed
  };
  const Case cases[] = {
      {VoteDashState::Preparing, "----EI-A"},  {VoteDashState::Waiting, "S---EI-A"},
      {VoteDashState::Voting, "-DC-E--A"},     {VoteDashState::FinalSweep, "--C-E--A"},
      {VoteDashState::Cancelling, "----E---"}, {VoteDashState::Delay, "--------"},
      {VoteDashState::Finished, "---XE-RA"},   {VoteDashState::Failed, "S--XEI-A"},
  };
  // This order must match the letter positions in allowed and the button fields checked against
  // expected[0..7].
  const VoteDashAction actions[] = {
      VoteDashAction::Start,   VoteDashAction::Done,   VoteDashAction::Cancel,
      VoteDashAction::Clear,   VoteDashAction::Exit,   VoteDashAction::Inputs,
      VoteDashAction::Results, VoteDashAction::Agenda,
  };
  for (const Case& c : cases) {
    // The trace shows the state as an integer so that a failing row can be found.
    SCOPED_TRACE(static_cast<int>(c.state));
    bool expected[8];
    for (int i = 0; i < 8; ++i) {
      // The same expected array is checked against both ActionAllowed and ButtonsIn, so the
      // buttons and the action rules must agree for every state.
      expected[i] = c.allowed[i] != '-';
      EXPECT_EQ(ActionAllowed(c.state, actions[i]), expected[i]) << i;
    }
    const VoteDashButtons b = ButtonsIn(c.state);
    EXPECT_EQ(b.start, expected[0]);
    EXPECT_EQ(b.done, expected[1]);
    EXPECT_EQ(b.cancel, expected[2]);
    EXPECT_EQ(b.clear, expected[3]);
    EXPECT_EQ(b.exit, expected[4]);
    EXPECT_EQ(b.inputs, expected[5]);
    EXPECT_EQ(b.results, expected[6]);
    EXPECT_EQ(b.agenda, expected[7]);
  }
  // Once the final sweep has ended nothing may call the vote off or leave before it is stored.
  for (const VoteDashAction action : actions)
    EXPECT_FALSE(ActionAllowed(VoteDashState::Delay, action));
}

TEST(VoteRulesTest, WeightsShowThreeDecimalsUnlessAllAreWholeAndPercentagesAreTruncated) {
  // With the second argument false, 3.5 shows three decimals; with it true, the weight is shown
  // whole.
  EXPECT_EQ(FormatVoteWeight(1.5f + 2.0f, false), QStringLiteral("3.500"));
  EXPECT_EQ(FormatVoteWeight(15.0f, true), QStringLiteral("15"));
  EXPECT_EQ(FormatVoteWeight(0.0f, true), QStringLiteral("0"));
  EXPECT_EQ(FormatVoteWeight(2.25f, false), QStringLiteral("2.250"));

  // 1 of 3 is 33.3, which truncates to 33; a zero total returns 0 instead of dividing.
  EXPECT_EQ(VotePercent(1.0f, 3.0f), 33);
  EXPECT_EQ(VotePercent(2.0f, 3.0f), 66);  // truncated, not rounded
  EXPECT_EQ(VotePercent(3.0f, 3.0f), 100);
  EXPECT_EQ(VotePercent(0.0f, 0.0f), 0);  // only seats of weight 0: no division
  EXPECT_EQ(VotePercent(1.0f, 0.0f), 0);
}

TEST(VoteRulesTest, AbsentCountsAndResultTexts) {
  // With the flag set, the second count is added to the first (2 + 3 = 5); without it, only the
  // first count is returned.
  EXPECT_EQ(AbsentNumber(2, 3, false), 2);
  EXPECT_EQ(AbsentNumber(2, 3, true), 5);

  struct Case {
    SeatVoteOutcome seat;
    bool nonVotingAbsent, emphasize;
    QString text;
  };
  // The register keeps codes, whatever the console's language.
  const Case cases[] = {
      {{false, 3, false}, false, false, "absent"}, {{true, 0, false}, true, false, "absent"},
      {{true, 0, false}, false, false, "none"},    {{true, 1, false}, false, false, "against"},
      {{true, 2, false}, false, false, "abstain"}, {{true, 3, false}, false, false, "for"},
      {{true, 3, true}, false, true, "for!"},      {{true, 3, true}, false, false, "for"},
      {{true, 1, false}, false, true, "against"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    // A seat whose first field is false stores "absent" whatever its key, and the second column
    // marks an empty key as "absent" too; here "!" is added only when the seat's third field and
    // emphasize are both true.
    EXPECT_EQ(StoredVoteResult(c.seat, c.nonVotingAbsent, c.emphasize), c.text);
  }
}

TEST(VoteRulesTest, AutomaticExportNamesReplaceWhatAFileNameCannotHold) {
  // The colon and slash become underscores, and the name ends with " - Short_" or " - Full_", the
  // number and ".rtf"; an empty title falls back to a default name.
  EXPECT_EQ(VoteExportFileName(QStringLiteral("Budget: 2005/06"), false, 1),
            QStringLiteral("Budget_ 2005_06 - Short_1.rtf"));
  EXPECT_EQ(VoteExportFileName(QString(), true, 12),
            QStringLiteral("Murmex Control - Full_12.rtf"));
  EXPECT_EQ(VoteExportFileName(QStringLiteral("a\\b*c?d<e>f|g\"h"), false, 2),
            QStringLiteral("a_b_c_d_e_f_g_h - Short_2.rtf"));
  // A directory that already ends in a backslash gets no extra separator; otherwise "/" joins the
  // parts.
  EXPECT_EQ(VoteExportPath(QStringLiteral("C:\\"), QStringLiteral("x.rtf")),
            QStringLiteral("C:\\x.rtf"));
  EXPECT_EQ(VoteExportPath(QStringLiteral("/tmp/reports"), QStringLiteral("x.rtf")),
            QStringLiteral("/tmp/reports/x.rtf"));
}

TEST(VoteRulesTest, VoteTimeTextAndItsChecks) {
  // 125 seconds splits into 2 minutes and 5 seconds.
  EXPECT_EQ(VoteTimeText(125), QStringLiteral("2 Мин 5 Сек"));
  // The predicate sets the upper limit, 1800 seconds, which is 30 minutes.
  const auto upTo1800 = [](int s) { return s <= 1800; };
  struct Case {
    const char* text;
    VoteTimeCheck check;
    int seconds;
  };
  // "30:01" parses to 1801 and fails the predicate; the hour form "1:00:00" parses to 3600 and
  // also fails.
  const Case cases[] = {
      {"2:00", VoteTimeCheck::Valid, 120},        {"30:00", VoteTimeCheck::Valid, 1800},
      {"30:01", VoteTimeCheck::OutOfRange, 1801}, {"1:00:00", VoteTimeCheck::OutOfRange, 3600},
      {"", VoteTimeCheck::Unparsable, 0},         {"1::2", VoteTimeCheck::Unparsable, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const VoteTimeEntry e = CheckVoteTimeText(QString::fromLatin1(c.text), upTo1800);
    EXPECT_EQ(e.check, c.check);
    // Seconds are compared only when parsing succeeded, since no value is expected for unparsable
    // text.
    if (c.check != VoteTimeCheck::Unparsable) {
      EXPECT_EQ(e.seconds, c.seconds);
    }
  }
}

}  // namespace
}  // namespace murmex
