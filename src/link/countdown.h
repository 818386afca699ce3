#pragma once

#include <atomic>
#include <cstdint>

namespace murmex {

// A countdown in 100 ms ticks shared by the tick (user-interface thread), which only decrements
// a value above 0, and the controller thread, which only reloads it once it has reached 0. Each
// side writes only in the state the other leaves alone, so no update is lost.
class Countdown {
 public:
  explicit Countdown(std::uint32_t start) : value_(start) {}

  void Tick() {
    const std::uint32_t v = value_.load(std::memory_order_acquire);
    if (v > 0)
      value_.store(v - 1, std::memory_order_release);
  }
  bool Expired() const { return value_.load(std::memory_order_acquire) == 0; }
  void Reload(std::uint32_t ticks) { value_.store(ticks, std::memory_order_release); }

 private:
  std::atomic<std::uint32_t> value_;
};

}  // namespace murmex
