#pragma once

#include <QHash>
#include <QLatin1StringView>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace murmex {

// The string table in every language. The Russian table (resources/strings/ru.tsv) is the
// source; every other language is a translation of it (resources/strings/LANG.po). Two
// languages are in use at once: the console's, for everything the operator sees (Str), and the
// hall's, for what the hall sees (HallStr: the public display, the browser display, printed and
// exported reports). An id missing from a translation falls back to the Russian text.
QString HallStr(int id);
QString StrIn(const QString& language, int id);

// True when the language's table holds a finished (not fuzzy, not empty) text for the id.
bool HasStrIn(const QString& language, int id);

// The source language and the languages with a table, source first ("ru", "en", ...).
inline constexpr QLatin1StringView kSourceLanguage{"ru"};
QStringList TableLanguages();
bool HasTable(const QString& language);

// The language used by Str() and HallStr(); a language without a table selects the source.
// The console's language is set once at start-up; the hall's may change while the console runs.
void SetConsoleLanguage(const QString& language);
QString ConsoleLanguage();
void SetHallLanguage(const QString& language);
QString HallLanguage();

// The language the console takes when the operator has chosen none: the system's when a table
// exists for it, else the source language.
QString DefaultLanguage(const QLocale& system);

// Number, date and time formats of a language: the system's own locale when it speaks that
// language (an English-speaking user keeps their country's formats), else the language's
// default country.
QLocale LocaleForLanguage(const QString& language, const QLocale& system);

// One text of a translation file.
struct TranslatedText {
  QString source;
  QString text;
  bool fuzzy = false;
};

// Reads a gettext PO translation whose entries carry the string id as their context (msgctxt).
// Entries without a numeric context (the header) are skipped.
QHash<int, TranslatedText> ParsePoTranslation(const QString& content);

}  // namespace murmex
