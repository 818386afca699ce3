#pragma once

#include <atomic>
#include <cstdint>

namespace murmex {

// Remaining vote time, run down by the 100 ms controller tick. A counted second lasts 11 ticks:
// when the tenths are spent the next tick takes a second and reloads 10 tenths, so the first
// second goes on the first tick.
class VoteClock {
 public:
  static constexpr std::uint32_t kTenthsPerSecond = 10;

  void Start(std::uint32_t seconds) {
    tenths_.store(0, std::memory_order_relaxed);
    seconds_.store(seconds, std::memory_order_release);
  }

  void Tick() {
    const std::uint32_t tenths = tenths_.load(std::memory_order_relaxed);
    if (tenths > 0) {
      tenths_.store(tenths - 1, std::memory_order_relaxed);
      return;
    }
    const std::uint32_t seconds = seconds_.load(std::memory_order_acquire);
    if (seconds > 0) {
      seconds_.store(seconds - 1, std::memory_order_release);
      tenths_.store(kTenthsPerSecond, std::memory_order_relaxed);
    }
  }

  std::uint32_t SecondsLeft() const { return seconds_.load(std::memory_order_acquire); }

 private:
  std::atomic<std::uint32_t> seconds_{0};
  std::atomic<std::uint32_t> tenths_{0};
};

}  // namespace murmex
