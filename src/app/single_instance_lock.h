#pragma once

#include <QLockFile>
#include <QString>

namespace murmex {

// Keeps a second console of the same user from starting. The lock is a file that names the
// holding process; a lock left behind by a crashed console is recognised as stale (its process is
// gone) and taken over. The lock is released when this object is destroyed.
//
// The staleness check compares the holder's process name with the application name written into
// the file, so the application name must stay the executable's own name.
class SingleInstanceLock {
 public:
  enum class Result {
    Acquired,        // this is the only console of the user
    AlreadyRunning,  // another live console holds the lock
    Unavailable,     // the lock file cannot be created; the console starts without the guard
  };

  explicit SingleInstanceLock(const QString& lockFilePath);
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // The per-user lock file of the console.
  static QString DefaultLockFilePath();

  Result TryAcquire();
  bool IsHeld() const { return lock_.isLocked(); }
  // Lets go of the lock early, so that a console started by this one can take it.
  void Release() { lock_.unlock(); }
  QString Path() const { return path_; }

 private:
  QString path_;
  QLockFile lock_;
};

}  // namespace murmex
