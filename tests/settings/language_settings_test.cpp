#include "settings/language_settings.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// What the console and the hall speak for stored values on a given system.
TEST(LanguageSettingsTest, StoredValuesAndTheSystemChooseTheLanguages) {
  const struct {
    const char* language;
    const char* hall;
    const char* system;
    const char* console;
    const char* hallInForce;
  } cases[] = {
      {"", "", "en_GB", "en", "en"},  // first start on an English system
      {"", "", "de_DE", "ru", "ru"},  // no table for the system's language
      {"", "", "ru_RU", "ru", "ru"},
      {"en", "", "ru_RU", "en", "en"},    // the hall follows the console
      {"en", "ru", "en_US", "en", "ru"},  // an English operator, a Russian hall
      {"ru", "en", "en_US", "ru", "en"},
      {"xx", "yy", "en_US", "en", "en"},  // unknown codes count as not set
  };
  for (const auto& c : cases) {
    const LanguageSettings values{QString::fromLatin1(c.language), QString::fromLatin1(c.hall)};
    const QLocale system(QString::fromLatin1(c.system));
    EXPECT_EQ(ConsoleLanguageFor(values, system), QString::fromLatin1(c.console))
        << c.language << "/" << c.hall << " on " << c.system;
    EXPECT_EQ(HallLanguageFor(values, system), QString::fromLatin1(c.hallInForce))
        << c.language << "/" << c.hall << " on " << c.system;
  }
}

TEST(LanguageSettingsTest, ApplyingPutsTheLanguagesAndTheFormatsInForce) {
  QTemporaryDir dir;
  auto store = SettingsStore::OpenFile(dir.filePath(QStringLiteral("key.ini")));
  const QLocale before;
  EXPECT_EQ(ReadLanguageSettings(*store).language, QString());  // created empty
  WriteLanguageSettings(*store, {QStringLiteral("en"), QStringLiteral("ru")});
  EXPECT_EQ(ApplyLanguageSettings(*store, QLocale(QStringLiteral("ru_RU"))), QStringLiteral("en"));
  EXPECT_EQ(Str(51), QStringLiteral("For"));
  EXPECT_EQ(HallStr(51), QStringLiteral("За"));
  EXPECT_EQ(QLocale().language(), QLocale::English);

  WriteLanguageSettings(*store, {QString(), QString()});
  EXPECT_EQ(ApplyLanguageSettings(*store, QLocale(QStringLiteral("ru_RU"))), QStringLiteral("ru"));
  EXPECT_EQ(Str(51), QStringLiteral("За"));
  EXPECT_EQ(QLocale().name(), QStringLiteral("ru_RU"));
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace murmex
