/*
 * Finds the profile folder named in MURMEX_PROFILE as an absolute path, or empty when the variable
 * is unset or empty, and names its settings.ini.
 */
#include "settings/console_profile.h"

#include <QDir>

namespace murmex {

QString ConsoleProfileFromEnvironment() {
  const QString dir = qEnvironmentVariable("MURMEX_PROFILE");
  return dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

QString ProfileSettingsFile(const QString& profileDir) {
  return QDir(profileDir).filePath(QStringLiteral("settings.ini"));
}

}  // namespace murmex
