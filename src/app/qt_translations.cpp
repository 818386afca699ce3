/*
 * Loads Qt's own catalogs for a language from a folder, installs each one that loads, and returns
 * the installed translators.
 */
#include "app/qt_translations.h"

#include "app/app_logging.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace murmex {

std::vector<QTranslator*> InstallQtTranslations(QCoreApplication& app, const QString& folder,
                                                const QString& languageCode) {
  const QLocale language(languageCode);
  std::vector<QTranslator*> installed;
  for (const char* catalog : {"qtbase", "qtmultimedia", "qtserialport"}) {
    // Each translator is parented to app, so installed ones live as long as it does; failed ones
    // are deleted at once.
    auto* translator = new QTranslator(&app);
    if (translator->load(language, QLatin1String(catalog), QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator)) {
      installed.push_back(translator);
    } else {
      delete translator;
    }
  }
  // An empty result is warned about only for non-English languages.
  if (installed.empty() && language.language() != QLocale::English)
    qCWarning(lcAppShell) << "no Qt translations for" << language.name() << "in" << folder;
  return installed;
}

}  // namespace murmex
