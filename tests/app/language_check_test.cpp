/*
 * Checks which numeric primary-language IDs the language gate accepts, and how a Qt language is
 * mapped to such an ID and then judged as a locale. In the cases the expected verdict for each
 * locale matches whether its mapped ID is in the accepted set. A language with no mapping gets an
 * empty optional and is refused.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/language_check.h"

namespace murmex {
namespace {

TEST(LanguageCheckTest, AcceptsExactlyTheListedPrimaryLanguages) {
  // Forty-one IDs are accepted. The gaps are 23, 32, 34, 38, 40, 43, 44, 46 to 53, 55 and
  // everything from 57 up, and the sweep below must find all of them refused.
  const std::set<int> accepted = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                  14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26, 27, 28,
                                  29, 30, 31, 33, 35, 36, 37, 39, 41, 42, 45, 54, 56};
  // The sweep starts at -1 so a negative ID is checked too. It runs to 0x3ff (1023), so values far
  // outside the set must be refused, not only the ones next to it.
  for (int id = -1; id <= 0x3ff; ++id)
    EXPECT_EQ(IsSupportedPrimaryLanguage(id), accepted.count(id) == 1) << "id " << id;
}

// One expectation: the Qt language, the primary ID it must map to, and whether a locale of that
// language passes.
struct LocaleCase {
  QLocale::Language language;
  int primaryId;
  bool supported;
};

TEST(LanguageCheckTest, MapsTheUserLocaleToItsWindowsLanguage) {
  // Serbian and Croatian both map to 26, so one accepted ID covers two Qt languages. QLocale::C
  // maps to 0, which is in the accepted set.
  const LocaleCase cases[] = {
      {QLocale::Russian, 25, true},      {QLocale::English, 9, true},
      {QLocale::German, 7, true},        {QLocale::Chinese, 4, true},
      {QLocale::Romanian, 24, true},     {QLocale::Serbian, 26, true},
      {QLocale::Croatian, 26, true},     {QLocale::NorwegianNynorsk, 20, true},
      {QLocale::Indonesian, 33, true},   {QLocale::Belarusian, 35, true},
      {QLocale::Estonian, 37, true},     {QLocale::Lithuanian, 39, true},
      {QLocale::Persian, 41, true},      {QLocale::Vietnamese, 42, true},
      {QLocale::Basque, 45, true},       {QLocale::Afrikaans, 54, true},
      {QLocale::Faroese, 56, true},      {QLocale::C, 0, true},
      {QLocale::Romansh, 23, false},     {QLocale::Urdu, 32, false},
      {QLocale::Ukrainian, 34, false},   {QLocale::Latvian, 38, false},
      {QLocale::Tajik, 40, false},       {QLocale::Armenian, 43, false},
      {QLocale::Azerbaijani, 44, false}, {QLocale::Macedonian, 47, false},
      {QLocale::Zulu, 53, false},        {QLocale::Georgian, 55, false},
      {QLocale::Hindi, 57, false},       {QLocale::Kazakh, 63, false},
  };
  for (const LocaleCase& c : cases) {
    const QLocale locale(c.language);
    EXPECT_EQ(WindowsPrimaryLanguageId(locale.language()), c.primaryId)
        << QLocale::languageToString(c.language).toStdString();
    EXPECT_EQ(IsSupportedLocale(locale), c.supported)
        << QLocale::languageToString(c.language).toStdString();
  }
}

TEST(LanguageCheckTest, ALanguageWindowsDoesNotKnowIsRefused) {
  // Esperanto has no mapping at all. The locale is refused even though 0 is accepted, so a missing
  // ID is not treated as 0.
  EXPECT_FALSE(WindowsPrimaryLanguageId(QLocale::Esperanto).has_value());
  EXPECT_FALSE(IsSupportedLocale(QLocale(QLocale::Esperanto)));
}

}  // namespace
}  // namespace murmex
