#pragma once

#include "cusim/central_unit_model.h"
#include "cusim/sim_config.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace murmex {

// Turns a reply of the central unit into the bytes that actually leave, after the faults that
// are switched on. Decisions come from a seeded generator, so a run repeats exactly.
class FaultInjector {
 public:
  explicit FaultInjector(std::uint32_t seed) : rng_(seed) {}

  struct Outcome {
    std::vector<std::uint8_t> bytes;  // empty when nothing leaves
    SimFrame frame;                   // the frame put on the line, when bytes is not empty
    std::string note;                 // what was done to the reply, for the trace; empty if nothing
  };
  Outcome Apply(const FaultSettings& faults, const SimFrame& reply);

 private:
  bool Chance(double rate);
  std::mt19937 rng_;
};

}  // namespace murmex
