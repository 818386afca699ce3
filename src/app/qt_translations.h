#pragma once

#include <QLibraryInfo>
#include <QString>

#include <vector>

class QCoreApplication;
class QTranslator;

namespace murmex {

// The console speaks the language of its string table (Russian); Qt's own texts (file, print
// and colour dialogs, standard buttons) are loaded for the same language from Qt's translation
// catalogs (Debian's qt6-translations-l10n). Answers the installed translators, owned by app;
// none when no catalog of that language is found there.
std::vector<QTranslator*> InstallQtTranslations(
    QCoreApplication& app,
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

}  // namespace murmex
