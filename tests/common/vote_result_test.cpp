/*
 * Checks that vote results read the same whether stored as codes or as words of either language,
 * and that they print back in a chosen language. ParseVoteResult trims the text and returns a mark
 * with an emphasis flag. A trailing "!" on a code sets the flag, and so does an all-capital word,
 * while a lower-case or capitalised word does not. VoteResultCode and ParseVoteResult must be
 * inverses for every mark and flag, and VoteMarkOfKey turns a keypad number into a mark.
 */
#include "common/vote_result.h"

#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// A register written in one language reads in the other: codes and the words of any table map
// to the same result, and the reports print it in the language asked for.
TEST(VoteResultTest, StoredCodesAndWordsOfEveryLanguageReadAsTheSameResult) {
  // Each case gives the stored text, the mark it must read as and whether it is emphasized. Codes,
  // Russian words, English words and a padded word share one table.
  const struct {
    const char* stored;
    VoteMark mark;
    bool emphasized;
  } cases[] = {
      {"for", VoteMark::For, false},         {"for!", VoteMark::For, true},
      {"against", VoteMark::Against, false}, {"abstain", VoteMark::Abstain, false},
      {"none", VoteMark::NotVoted, false},   {"absent", VoteMark::Absent, false},
      {"За", VoteMark::For, false},          {"ЗА", VoteMark::For, true},
      {"против", VoteMark::Against, false},  {"Отсутствует", VoteMark::Absent, false},
      {"For", VoteMark::For, false},         {"FOR", VoteMark::For, true},
      {"Abstain", VoteMark::Abstain, false}, {" Against ", VoteMark::Against, false},
  };
  for (const auto& c : cases) {
    const std::optional<VoteResult> result = ParseVoteResult(QString::fromUtf8(c.stored));
    ASSERT_TRUE(result) << c.stored;
    EXPECT_EQ(*result, (VoteResult{c.mark, c.emphasized})) << c.stored;
  }
  // Empty or blank text, an unknown word and a code with two exclamation marks must all be refused
  // rather than read as some default.
  for (const char* notAResult : {"", "  ", "maybe", "for!!"})
    EXPECT_FALSE(ParseVoteResult(QString::fromUtf8(notAResult))) << notAResult;
}

TEST(VoteResultTest, CodesRoundTripAndPrintInTheLanguageAskedFor) {
  // Five marks times two emphasis flags make ten results, and each must come back unchanged
  // through its code.
  for (VoteMark mark :
       {VoteMark::NotVoted, VoteMark::Against, VoteMark::Abstain, VoteMark::For, VoteMark::Absent})
    for (bool emphasized : {false, true}) {
      const VoteResult result{mark, emphasized};
      EXPECT_EQ(ParseVoteResult(VoteResultCode(result)), result);
    }
  EXPECT_EQ(VoteResultWords({VoteMark::For, false}, QStringLiteral("en")), QStringLiteral("For"));
  EXPECT_EQ(VoteResultWords({VoteMark::For, true}, QStringLiteral("ru")), QStringLiteral("ЗА"));
  EXPECT_EQ(VoteResultWords({VoteMark::Absent, false}, QStringLiteral("en")),
            QStringLiteral("Absent"));
  // Key 1 reads as Against and key 3 as For, while key 7 reads as NotVoted.
  EXPECT_EQ(VoteMarkOfKey(1), VoteMark::Against);
  EXPECT_EQ(VoteMarkOfKey(3), VoteMark::For);
  EXPECT_EQ(VoteMarkOfKey(7), VoteMark::NotVoted);
}

}  // namespace
}  // namespace murmex
