#pragma once

#include <chrono>

namespace murmex {

// Simulator time: nanoseconds since the simulator started.
using SimTime = std::chrono::nanoseconds;

// The simulator reads time only through this interface, so tests can step time instead of
// sleeping.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual SimTime Now() const = 0;
};

// Real time, counted from construction.
class SteadyClock final : public Clock {
 public:
  SteadyClock() : start_(std::chrono::steady_clock::now()) {}
  SimTime Now() const override { return std::chrono::steady_clock::now() - start_; }
  // The real time point of a simulator time, for sleeping until it.
  std::chrono::steady_clock::time_point ToTimePoint(SimTime t) const { return start_ + t; }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Time that only moves when a test moves it.
class ManualClock final : public Clock {
 public:
  SimTime Now() const override { return now_; }
  void Advance(SimTime step) { now_ += step; }
  void Set(SimTime t) { now_ = t; }

 private:
  SimTime now_{0};
};

}  // namespace murmex
