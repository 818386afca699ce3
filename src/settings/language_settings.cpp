/*
 * Reads and writes the console and hall language codes and decides which languages are in force. A
 * hall code without a table falls back to the console language, and a console code without a table
 * falls back to the system's default. ApplyLanguageSettings also sets the default locale.
 * ApplyProgramLanguage makes the same choice for command-line programs, reading a value only when
 * the settings file already contains it.
 */
#include "settings/language_settings.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "settings/console_profile.h"
#include "settings/settings_store.h"

#include <memory>

namespace murmex {
namespace {

const QString kLanguage = QStringLiteral("Language");
const QString kHallLanguage = QStringLiteral("HallLanguage");

QString ReadIfPresent(SettingsStore& settings, const QString& name) {
  // Checks Contains first, so a missing value gives an empty string without a read that could
  // create it.
  return settings.Contains(name) ? settings.ReadStringSetting(name, {}).trimmed() : QString();
}

}  // namespace

LanguageSettings ReadLanguageSettings(SettingsStore& settings) {
  // Both codes are trimmed, so " de " selects "de".
  return {settings.ReadStringSetting(kLanguage).trimmed(),
          settings.ReadStringSetting(kHallLanguage).trimmed()};
}

void WriteLanguageSettings(SettingsStore& settings, const LanguageSettings& values) {
  settings.WriteStringSetting(kLanguage, values.language);
  settings.WriteStringSetting(kHallLanguage, values.hallLanguage);
}

QString ConsoleLanguageFor(const LanguageSettings& values, const QLocale& system) {
  return HasTable(values.language) ? values.language : DefaultLanguage(system);
}

QString HallLanguageFor(const LanguageSettings& values, const QLocale& system) {
  // For example, an empty hall code with a console code "de" that has a table gives "de" for the
  // hall as well.
  return HasTable(values.hallLanguage) ? values.hallLanguage : ConsoleLanguageFor(values, system);
}

QString ApplyLanguageSettings(SettingsStore& settings, const QLocale& system) {
  const LanguageSettings values = ReadLanguageSettings(settings);
  const QString console = ConsoleLanguageFor(values, system);
  SetConsoleLanguage(console);
  SetHallLanguage(HallLanguageFor(values, system));
  // Only the console's language sets the default locale for numbers, dates and times.
  QLocale::setDefault(LocaleForLanguage(console, system));
  return console;
}

QString ApplyProgramLanguage(const QLocale& system) {
  const QString profile = ConsoleProfileFromEnvironment();
  // Uses the profile's settings file when MURMEX_PROFILE names a folder, and the user's default
  // store otherwise.
  const std::unique_ptr<SettingsStore> settings =
      profile.isEmpty() ? SettingsStore::OpenDefault()
                        : SettingsStore::OpenFile(ProfileSettingsFile(profile));
  const LanguageSettings values{ReadIfPresent(*settings, kLanguage),
                                ReadIfPresent(*settings, kHallLanguage)};
  const QString console = ConsoleLanguageFor(values, system);
  SetConsoleLanguage(console);
  SetHallLanguage(HallLanguageFor(values, system));
  return console;
}

}  // namespace murmex
