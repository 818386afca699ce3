#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

namespace murmex {

// Slows down guessing of the access key, per client address. After kFreeFailures wrong keys in a
// row an address is refused outright (its keys not even compared) for a time that doubles with
// every further wrong key, from kFirstPenaltyMs up to kLongestPenaltyMs; a right key clears the
// count. Refusing instead of holding answers keeps the user-interface thread free, and makes
// parallel guesses no faster than sequential ones: while refused, nothing is tested.
class KeyGuard {
 public:
  static constexpr int kFreeFailures = 2;
  static constexpr qint64 kFirstPenaltyMs = 250;
  static constexpr qint64 kLongestPenaltyMs = 60'000;
  // Addresses remembered at most; past it those no longer refused are forgotten first.
  static constexpr int kMaxAddresses = 4096;

  // nowMs: a monotonic clock in milliseconds.
  explicit KeyGuard(std::function<qint64()> nowMs);

  // Whether a key from this address may be compared now.
  bool MayTry(const QString& address) const;
  // The milliseconds until it may (0: now).
  qint64 WaitMs(const QString& address) const;
  // A wrong key came from this address. True the first time the address is slowed down, so the
  // log names each guessing address once rather than every guess.
  bool Failed(const QString& address);
  void Succeeded(const QString& address);

 private:
  struct Record {
    int failures = 0;
    qint64 refusedUntil = 0;
  };

  std::function<qint64()> now_;
  QHash<QString, Record> records_;
  QSet<QString> reported_;
};

}  // namespace murmex
