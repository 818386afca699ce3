/*
 * Pins ParseTimeText and FormatTimeText. Parsing accepts plain seconds, m:ss or h:mm:ss with one-
 * or two-digit fields and returns -1 for anything else. Formatting always writes zero-padded
 * hh:mm:ss.
 */
#include "settings/time_text.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct ParseCase {
  const char* text;
  int seconds;
};

TEST(TimeText, Parse) {
  // Plain seconds and minutes stop at 59 while hours reach 99; 12:34:56 gives 12*3600 + 34*60 + 56
  // = 45296. Spaces, signs, dots, empty fields and three-digit fields are rejected.
  const ParseCase cases[] = {
      {"1:30", 90},       {"90", -1},      {"1:00:00", 3600}, {"1:", -1},
      {"123", -1},        {"31:00", 1860}, {"30:00", 1800},   {"0:02:29", 149},
      {"0:02:30", 150},   {"", -1},        {"0", 0},          {"5", 5},
      {"59", 59},         {"60", -1},      {"1:5", 65},       {"01:05", 65},
      {"59:59", 3599},    {"60:00", -1},   {"1:60", -1},      {"99:59:59", 359999},
      {"100:00:00", -1},  {"1:60:00", -1}, {"00:00:00", 0},   {":30", -1},
      {"1::30", -1},      {"1:2:3:4", -1}, {"1:2:3:", -1},    {":", -1},
      {"001:00", -1},     {" 1:30", -1},   {"1:30 ", -1},     {"1.30", -1},
      {"-5", -1},         {"+5", -1},      {"1:3a", -1},      {"\xd9\xa1", -1},
      {"12:34:56", 45296}};
  for (const ParseCase& c : cases)
    EXPECT_EQ(ParseTimeText(QString::fromUtf8(c.text)), c.seconds) << '"' << c.text << '"';
}

TEST(TimeText, Format) {
  // Formatting does not cap the hours: 360000 gives 100:00:00, which parsing rejects, and 65535
  // splits as 18*3600 + 12*60 + 15.
  const std::pair<int, const char*> cases[] = {
      {0, "00:00:00"},      {59, "00:00:59"},      {90, "00:01:30"},
      {3600, "01:00:00"},   {1860, "00:31:00"},    {45296, "12:34:56"},
      {359999, "99:59:59"}, {360000, "100:00:00"}, {65535, "18:12:15"}};
  for (const auto& [seconds, text] : cases)
    EXPECT_EQ(FormatTimeText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST(TimeText, EveryFormattedTimeParsesBack) {
  // The loop stops at 359999, the largest value whose formatted text ParseTimeText still accepts.
  for (int seconds = 0; seconds <= 359999; ++seconds)
    ASSERT_EQ(ParseTimeText(FormatTimeText(seconds)), seconds);
}

}  // namespace
}  // namespace murmex
