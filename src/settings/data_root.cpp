/*
 * Builds the data root by appending Murmex/MXDB to a per-user base folder, which is chosen per
 * platform.
 */
#include "settings/data_root.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace murmex {

QString DataRootFromBase(const QString& base) {
  // For example, the base "/home/u/.local/share/" gives "/home/u/.local/share/Murmex/MXDB", with
  // separators and dot segments cleaned.
  return QDir::cleanPath(QDir(base).filePath(QStringLiteral("Murmex/MXDB")));
}

QString ApplicationDataBase() {
#ifdef Q_OS_WIN
  const QSettings shellFolders(
      QStringLiteral("HKEY_CURRENT_"
                     "USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
      QSettings::NativeFormat);
  const QString appData = shellFolders.value(QStringLiteral("AppData")).toString();
  if (!appData.isEmpty())
    return appData;
  // The drive of the Windows directory.
  return QDir::rootPath();
#else
  // When Qt reports no writable data location, the home folder is used instead.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QDir::homePath() : data;
#endif
}

QString LookUpDataRoot() {
  return DataRootFromBase(ApplicationDataBase());
}

}  // namespace murmex
