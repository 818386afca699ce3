#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace murmex {

// The Windows primary language identifier (the low 10 bits of a language id) of a language, or
// nothing when Windows has no identifier for it. The neutral id 0 stands for the C locale.
std::optional<int> WindowsPrimaryLanguageId(QLocale::Language language);

// True for the primary languages the console is known to run under.
bool IsSupportedPrimaryLanguage(int primaryLanguageId);

// True when the user's language (taken from the locale) is a supported one; a language without
// a Windows identifier is not.
bool IsSupportedLocale(const QLocale& locale);

// The notice shown when the language is not supported; the program starts anyway.
QString UnsupportedLanguageText();

}  // namespace murmex
