#include "common/string_table.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(StringTableTest, LooksUpTextsAndMarksUnknownIds) {
  EXPECT_EQ(Str(1), QStringLiteral("Murmex Control уже работает!"));
  EXPECT_EQ(Str(999999), QStringLiteral("[#999999]"));
  EXPECT_FALSE(HasStr(999999));
}

TEST(StringTableTest, UnescapesTableText) {
  const struct {
    const char* raw;
    const char* text;
  } cases[] = {
      {R"(a\r\nb)", "a\r\nb"}, {R"(tab\there)", "tab\there"}, {R"(back\\slash)", "back\\slash"},
      {R"(odd\q)", "odd\\q"},  {R"(end\)", "end\\"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnescapeTableText(QString::fromUtf8(c.raw)), QString::fromUtf8(c.text)) << c.raw;
}

}  // namespace
}  // namespace murmex
