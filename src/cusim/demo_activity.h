#pragma once

#include "cusim/central_unit_model.h"
#include "cusim/sim_clock.h"

#include <cstdint>
#include <map>
#include <random>

namespace murmex {

// Life in the hall for training and demonstrations: delegates ask for the floor now and then
// (mostly to speak, sometimes to reply), speak for a while once their microphone is on and
// switch it off, and vote while voting is open. Everything comes from one seeded generator
// stepped on a fixed 100 ms grid, so a run with the same seed and the same console repeats.
class DemoActivity {
 public:
  static constexpr SimTime kStep = std::chrono::milliseconds(100);

  explicit DemoActivity(std::uint32_t seed) : rng_(seed) {}

  // Runs every step due by now.
  void Advance(SimTime now, CentralUnitModel& model);
  SimTime NextTime() const { return next_; }

 private:
  void Step(SimTime now, CentralUnitModel& model);
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
  SimTime Between(int minMs, int maxMs) {
    return std::chrono::milliseconds(minMs + static_cast<int>(Below(maxMs - minMs + 1)));
  }

  std::mt19937 rng_;
  SimTime next_{0};
  SimTime nextRequest_{std::chrono::seconds(2)};
  std::map<std::uint32_t, SimTime> speechEnds_;
  std::map<std::uint32_t, SimTime> votesDue_;
};

}  // namespace murmex
