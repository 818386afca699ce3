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

// The languages of the console for one of its command-line programs, by the same rule, from the
// settings file the console reads (the profile's named in MURMEX_PROFILE, else the user's own).
// The file is only read: a missing file or value stays missing, so that a program asked for its
// help creates nothing. The locale of numbers is left alone: the programs' machine-readable
// output does not change with the language. Answers the console's language.
QString ApplyProgramLanguage(const QLocale& system);

}  // namespace murmex
