#include "app/single_instance_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/app_logging.h"

namespace murmex {

SingleInstanceLock::SingleInstanceLock(const QString& lockFilePath)
    : path_(lockFilePath), lock_(lockFilePath) {
  // A console runs for hours: only a dead holder makes a lock stale, never its age.
  lock_.setStaleLockTime(0);
}

QString SingleInstanceLock::DefaultLockFilePath() {
#ifdef Q_OS_WIN
  // The temporary folder of a Windows user is private to that user.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#else
  // The runtime folder is private to the user (mode 0700) and emptied at log-out.
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
  return QDir(folder).filePath(QStringLiteral("murmex-control.lock"));
}

SingleInstanceLock::Result SingleInstanceLock::TryAcquire() {
  if (lock_.isLocked())
    return Result::Acquired;
  QDir().mkpath(QFileInfo(path_).absolutePath());
  if (lock_.tryLock(0))
    return Result::Acquired;
  if (lock_.error() == QLockFile::LockFailedError)
    return Result::AlreadyRunning;
  qCWarning(lcAppShell) << "single-instance lock unavailable:" << path_ << "error" << lock_.error();
  return Result::Unavailable;
}

}  // namespace murmex
