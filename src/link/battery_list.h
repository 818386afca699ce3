#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace murmex {

// The last battery report of a delegate unit. Text fields are zero-terminated.
struct batteryentry {
  std::uint32_t unit = 0;
  std::uint8_t level = 0;
  char name[96] = {};
  char status[16] = {};
  char time[16] = {};
  char seat[19] = {};
};

// Up to 512 entries; entry 0 is a placeholder (unit 0xFFFFFFFE), so real entries are 1 to 511.
// The controller writes entries while the battery window reads them; a short lock makes each
// copy whole instead of torn.
class BatteryList {
 public:
  static constexpr int kCapacity = 512;
  static constexpr std::uint32_t kPlaceholderUnit = 0xFFFFFFFE;

  BatteryList() { Reset(); }

  void Reset() {
    const std::lock_guard lock(mutex_);
    entries_[0] = batteryentry{};
    entries_[0].unit = kPlaceholderUnit;
    count_ = 1;
  }
  int Count() const {
    const std::lock_guard lock(mutex_);
    return count_;
  }
  // Copies entry index; false when index is not below the count.
  bool Get(int index, batteryentry& entry) const {
    const std::lock_guard lock(mutex_);
    if (index < 0 || index >= count_)
      return false;
    entry = entries_[static_cast<std::size_t>(index)];
    return true;
  }
  // Stores entry at index (1 to the count: the count grows when index equals it). False when
  // the index is outside that range or the list is full.
  bool Put(int index, const batteryentry& entry) {
    const std::lock_guard lock(mutex_);
    if (index < 1 || index > count_ || index >= kCapacity)
      return false;
    entries_[static_cast<std::size_t>(index)] = entry;
    if (index == count_)
      ++count_;
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::array<batteryentry, kCapacity> entries_{};
  int count_ = 1;
};

}  // namespace murmex
