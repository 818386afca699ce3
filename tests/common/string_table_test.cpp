/*
 * Tests the string table's lookup functions. They cover lookup by id with a visible marker for
 * unknown ids, the escape rules of UnescapeTableText, parsing of PO translation files into
 * id-keyed entries, separate console and hall languages with fallback to the source table, and the
 * choice of a default language and locale from the system locale. The language test changes global
 * console and hall settings and sets the hall back to Russian before it ends.
 */
#include "common/string_table.h"
#include "common/languages.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(StringTableTest, LooksUpTextsAndMarksUnknownIds) {
  EXPECT_EQ(Str(1), QStringLiteral("Murmex Control уже работает!"));
  // An unknown id yields "[#id]" instead of an empty string, so a missing text shows on screen.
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

TEST(StringTableTest, ReadsPoTranslations) {
  // The header entry has no msgctxt and is not counted; msgctxt carries the id, a "fuzzy" flag
  // marks the entry, and quoted lines continue one string.
  const QString po = QStringLiteral(R"(msgid ""
msgstr ""
"Language: en\n"

#. a comment
msgctxt "7"
msgid "Один"
msgstr "One"

#, fuzzy, c-format
msgctxt "8"
msgid "Старый %d"
msgstr "Old %d"

msgctxt "9"
msgid ""
"Две\r\n"
"строки \"в кавычках\""
msgstr ""
"Two\r\n"
"lines \"quoted\"\t\\"

msgctxt "10"
msgid "Пусто"
msgstr "")");
  const QHash<int, TranslatedText> entries = ParsePoTranslation(po);
  // Four entries: the header is left out, but id 10 with an empty msgstr is still stored.
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[7].source, QStringLiteral("Один"));
  EXPECT_EQ(entries[7].text, QStringLiteral("One"));
  EXPECT_FALSE(entries[7].fuzzy);
  EXPECT_TRUE(entries[8].fuzzy);
  EXPECT_EQ(entries[8].text, QStringLiteral("Old %d"));
  EXPECT_EQ(entries[9].source, QStringLiteral("Две\r\nстроки \"в кавычках\""));
  EXPECT_EQ(entries[9].text, QStringLiteral("Two\r\nlines \"quoted\"\t\\"));
  EXPECT_FALSE(entries[9].fuzzy);
  EXPECT_TRUE(entries[10].text.isEmpty());
}

// The console and the hall each read their own language; an unknown language selects the
// source table, and a text the translation lacks falls back to the source.
TEST(StringTableTest, ConsoleAndHallSpeakTheirOwnLanguages) {
  // The source language comes first in the list of tables.
  EXPECT_EQ(TableLanguages().value(0), QStringLiteral("ru"));
  ASSERT_TRUE(HasTable(QStringLiteral("en")));
  EXPECT_FALSE(HasTable(QStringLiteral("xx")));

  SetConsoleLanguage(QStringLiteral("en"));
  SetHallLanguage(QStringLiteral("ru"));
  EXPECT_EQ(ConsoleLanguage(), QStringLiteral("en"));
  EXPECT_EQ(HallLanguage(), QStringLiteral("ru"));
  // Str reads the console language and HallStr the hall language, so the same id shows in two
  // languages at once.
  EXPECT_EQ(Str(51), QStringLiteral("For"));
  EXPECT_EQ(HallStr(51), QStringLiteral("За"));
  EXPECT_EQ(StrIn(QStringLiteral("en"), 53), QStringLiteral("Against"));
  EXPECT_EQ(Str(999999), QStringLiteral("[#999999]"));
  EXPECT_TRUE(HasStrIn(QStringLiteral("en"), 51));
  EXPECT_FALSE(HasStrIn(QStringLiteral("xx"), 51));

  // "xx" has no table, so the console falls back to the source language and ConsoleLanguage
  // reports "ru".
  SetConsoleLanguage(QStringLiteral("xx"));
  SetHallLanguage(QStringLiteral("en"));
  EXPECT_EQ(ConsoleLanguage(), QStringLiteral("ru"));
  EXPECT_EQ(Str(51), QStringLiteral("За"));
  EXPECT_EQ(HallStr(51), QStringLiteral("For"));
  // Sets the hall back to Russian for later tests; the console is already Russian through the
  // fallback above.
  SetHallLanguage(QStringLiteral("ru"));
}

TEST(StringTableTest, ChoosesTheDefaultLanguageAndItsFormats) {
  const struct {
    const char* system;
    const char* language;
  } defaults[] = {{"en_GB", "en"}, {"en_US", "en"}, {"ru_RU", "ru"}, {"de_DE", "ru"}, {"C", "ru"}};
  for (const auto& d : defaults)
    EXPECT_EQ(DefaultLanguage(QLocale(QString::fromLatin1(d.system))),
              QString::fromLatin1(d.language))
        << d.system;

  const struct {
    const char* language;
    const char* system;
    const char* locale;
  } formats[] = {
      {"en", "en_GB", "en_GB"},  // an English-speaking system keeps its country's formats
      {"en", "ru_RU", "en_US"},
      {"ru", "en_GB", "ru_RU"},
      {"ru", "ru_UA", "ru_UA"},
  };
  for (const auto& f : formats)
    EXPECT_EQ(
        LocaleForLanguage(QString::fromLatin1(f.language), QLocale(QString::fromLatin1(f.system)))
            .name(),
        QString::fromLatin1(f.locale))
        << f.language << " on " << f.system;
}

}  // namespace
}  // namespace murmex
