#include "app/qt_translations.h"

#include "app/app_logging.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace murmex {

std::vector<QTranslator*> InstallQtTranslations(QCoreApplication& app, const QString& folder) {
  // The language of the console's string table.
  const QLocale language(QLocale::Russian, QLocale::Russia);
  std::vector<QTranslator*> installed;
  for (const char* catalog : {"qtbase", "qtmultimedia", "qtserialport"}) {
    auto* translator = new QTranslator(&app);
    if (translator->load(language, QLatin1String(catalog), QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator)) {
      installed.push_back(translator);
    } else {
      delete translator;
    }
  }
  if (installed.empty())
    qCWarning(lcAppShell) << "no Qt translations for" << language.name() << "in" << folder;
  return installed;
}

}  // namespace murmex
