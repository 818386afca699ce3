/*
 * Maps a reported system version to the console's OS class, or to nothing when the console cannot
 * run on it, and builds that report for the running system. An empty answer is what makes
 * RunProgramEntryChecks show InvalidOsVersionText and stop.
 */
#include "app/os_check.h"

#include <QOperatingSystemVersion>

namespace murmex {

std::optional<OsClass> ClassifyOsVersion(const OsVersion& version) {
  switch (version.family) {
    case OsVersion::Family::Windows9x:
      return OsClass::Windows9x;
    case OsVersion::Family::WindowsNt:
      if (version.major >= 5)
        return OsClass::WindowsNt5OrLater;
      // NT 4 needs a service pack beyond 2: none, "Service Pack 1" or "Service Pack 2" (after
      // trimming) is refused, while "Service Pack 6" or any other text gives WindowsNt4.
      if (version.major == 4) {
        const QString pack = version.servicePack.trimmed();
        if (pack.isEmpty() || pack == QLatin1String("Service Pack 1") ||
            pack == QLatin1String("Service Pack 2"))
          return std::nullopt;
        return OsClass::WindowsNt4;
      }
      return std::nullopt;
    case OsVersion::Family::Other:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<OsClass> CurrentOsClass() {
#ifdef Q_OS_WIN
  // QOperatingSystemVersion reports the real version, not the one a compatibility shim claims.
  const QOperatingSystemVersion current = QOperatingSystemVersion::current();
  OsVersion version;
  version.family = OsVersion::Family::WindowsNt;
  version.major = current.majorVersion();
  version.minor = current.minorVersion();
  return ClassifyOsVersion(version);
#else
  return OsClass::WindowsNt5OrLater;
#endif
}

QString InvalidOsVersionText() {
  return QStringLiteral("Invalid OS version, terminating!");
}

}  // namespace murmex
