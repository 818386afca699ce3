/*
 * Counts failed key attempts per client address and refuses an address for a penalty that doubles
 * with each failure past the free ones. A success forgets the address's count.
 */
#include "web/key_guard.h"

#include <algorithm>

namespace murmex {

KeyGuard::KeyGuard(std::function<qint64()> nowMs) : now_(std::move(nowMs)) {}

bool KeyGuard::MayTry(const QString& address) const {
  return WaitMs(address) == 0;
}

qint64 KeyGuard::WaitMs(const QString& address) const {
  const auto record = records_.constFind(address);
  if (record == records_.constEnd())
    return 0;
  return std::max<qint64>(0, record->refusedUntil - now_());
}

bool KeyGuard::Failed(const QString& address) {
  // When the table is full, a new address first clears the records whose refusal has run out.
  if (records_.size() >= kMaxAddresses && !records_.contains(address)) {
    const qint64 now = now_();
    records_.removeIf([now](const auto& entry) { return entry.value().refusedUntil <= now; });
  }
  Record& record = records_[address];
  ++record.failures;
  const int over = record.failures - kFreeFailures;
  if (over <= 0)
    return false;
  // 2^(over-1) times the first penalty, without overflowing for a long-running guesser.
  const int doublings = std::min(over - 1, 20);
  const qint64 penalty = std::min(kLongestPenaltyMs, kFirstPenaltyMs << doublings);
  record.refusedUntil = now_() + penalty;
  // True only the first time an address is penalised; Succeeded leaves reported_ as it is, so
  // later lockouts of that address return false.
  if (reported_.contains(address))
    return false;
  reported_.insert(address);
  return true;
}

void KeyGuard::Succeeded(const QString& address) {
  records_.remove(address);
}

}  // namespace murmex
