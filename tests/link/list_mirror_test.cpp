/*
 * Tests how showdelegateintable keeps UTF-8 text. Make fills name, organisation and function, and
 * SetVoteListFunction and SetVoteText place a vote text beside the function. Each Cyrillic letter
 * takes two bytes, so the checks show how many letters fit whole and where over-long text is cut
 * without splitting a letter.
 */
#include "link/list_mirror.h"

#include <gtest/gtest.h>

#include <string>

namespace murmex {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += piece;
  return text;
}

TEST(ListMirrorTest, RowFieldsHoldTheirWidthInCyrillicCharacters) {
  const std::string name = Repeat("Ж", 66);
  const std::string organisation = Repeat("Ц", 31);
  const std::string function = Repeat("Щ", 31);
  const showdelegateintable row = showdelegateintable::Make(name, organisation, function);
  EXPECT_EQ(std::string(row.name), name);
  EXPECT_EQ(std::string(row.organisation), organisation);
  EXPECT_EQ(std::string(row.function), function);
}

TEST(ListMirrorTest, LongTextsAreCutOnWholeCharacters) {
  const showdelegateintable row =
      showdelegateintable::Make(Repeat("Ж", 400), Repeat("Ц", 400), Repeat("Щ", 400));
  // 400 letters are cut to 191 for the name, 63 for the organisation and 127 for the function.
  EXPECT_EQ(std::string(row.name), Repeat("Ж", 96 * 2 - 1));
  EXPECT_EQ(std::string(row.organisation), Repeat("Ц", 32 * 2 - 1));
  EXPECT_EQ(std::string(row.function), Repeat("Щ", 64 * 2 - 1));
}

TEST(ListMirrorTest, VoteTextSitsBehindAThirtyOneCharacterFunction) {
  showdelegateintable row;
  row.SetVoteListFunction(Repeat("Щ", 31));
  row.SetVoteText("Воздержаться");
  EXPECT_EQ(std::string(row.function), Repeat("Щ", 31));
  EXPECT_EQ(std::string(row.VoteText()), "Воздержаться");
}

}  // namespace
}  // namespace murmex
