/*
 * Sets the program's name and language from the system locale, drops the program path from the
 * arguments, and runs the import with standard output and error; its result is the exit code.
 */
#include "legacy/import_legacy_command.h"
#include "settings/language_settings.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("murmex-import-legacy"));
  murmex::ApplyProgramLanguage(QLocale::system());
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  QTextStream out(stdout);
  QTextStream err(stderr);
  return murmex::RunImportLegacyCommand(args, out, err);
}
