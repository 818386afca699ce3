/*
 * Maps the console's port names to devices. "SIM" asks the registered provider, COM1 to COM4 keep
 * their names on Windows and become serial devices elsewhere, and absolute paths pass through.
 */
#include "link/port_names.h"

#include <QDir>

#include <mutex>

namespace murmex {
namespace {

std::mutex providerMutex;
std::function<QString()>& Provider() {
  static std::function<QString()> provider;
  return provider;
}

}  // namespace

void SetSimulatedPortProvider(std::function<QString()> provider) {
  const std::lock_guard lock(providerMutex);
  Provider() = std::move(provider);
}

QString ResolvePortName(const QString& name) {
  if (name == QLatin1String("SIM")) {
    std::function<QString()> provider;
    {
      const std::lock_guard lock(providerMutex);
      // The provider is copied under the lock and called after it, so its call does not hold the
      // mutex.
      provider = Provider();
    }
    return provider ? provider() : QString();
  }
  static const QStringList kComNames{"COM1", "COM2", "COM3", "COM4"};
  const auto com = kComNames.indexOf(name);
  if (com >= 0) {
#ifdef Q_OS_WIN
    return name;
#else
    // indexOf counts from 0, so "COM1" becomes /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(com);
#endif
  }
  if (!name.isEmpty() && QDir::isAbsolutePath(name))
    return name;
  return {};
}

}  // namespace murmex
