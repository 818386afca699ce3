#pragma once

#include <QLocale>
#include <QString>

namespace murmex {

class SettingsStore;

// The console's language (Language) and the hall's (HallLanguage: the public display, the
// browser display, printed and exported reports), as stored: a language code, or empty for the
// default (the console: the system's language when a table exists for it, else Russian; the
// hall: the console's language).
struct LanguageSettings {
  QString language;
  QString hallLanguage;
};

LanguageSettings ReadLanguageSettings(SettingsStore& settings);
void WriteLanguageSettings(SettingsStore& settings, const LanguageSettings& values);

// The languages in force for stored values: a code without a table counts as empty.
QString ConsoleLanguageFor(const LanguageSettings& values, const QLocale& system);
QString HallLanguageFor(const LanguageSettings& values, const QLocale& system);

// Puts the stored languages in force for the string table and, for the console's language, as
// the default locale of numbers, dates and times. Answers the console's language.
QString ApplyLanguageSettings(SettingsStore& settings, const QLocale& system);

}  // namespace murmex
