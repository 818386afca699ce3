#pragma once

#include <QLibraryInfo>
#include <QString>

#include "common/languages.h"

#include <vector>

class QCoreApplication;
class QTranslator;

namespace murmex {

// Qt's own texts (file, print and colour dialogs, standard buttons) follow the console's
// language: they are loaded for it from Qt's translation catalogs (Debian's
// qt6-translations-l10n). Answers the installed translators, owned by app; none when no catalog
// of that language is found there (Qt then speaks English, its own language).
std::vector<QTranslator*> InstallQtTranslations(
    QCoreApplication& app,
    const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath),
    const QString& language = ConsoleLanguage());

}  // namespace murmex
