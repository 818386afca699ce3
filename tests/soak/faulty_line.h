#pragma once

#include "cusim/fault_injector.h"
#include "model_peer.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace murmex::testing {

// What happened to one answer of the central unit on its way to the console.
enum class AnswerFault : int {
  Dropped,    // never sent
  Checksum,   // sent with a wrong checksum
  Length,     // sent with a length byte no frame can have
  WrongType,  // an acknowledgement sent as a status reply, any other answer as an acknowledgement
  Garbage,    // stray bytes before an intact answer
  Silenced,   // the central unit was silent
};
inline constexpr int kAnswerFaultKinds = 6;
const char* AnswerFaultName(AnswerFault fault);

struct InjectedFault {
  AnswerFault kind;
  std::uint32_t address;  // of the command
  std::uint8_t type;      // of the command
};

// The serial line between the simulator's model and the console during a soak: a share of the
// answers is damaged in one of the ways the simulator's fault injector knows, chosen at random
// from a seed, and the central unit can be switched silent. Counts the commands that got an
// answer by type and keeps the faults until the test takes them.
class FaultyLine {
 public:
  FaultyLine(std::uint32_t seed, double faultRate);

  // ModelPeer's line; runs on the transport thread.
  std::vector<std::uint8_t> Answer(const ModelPeer::Command& command, const SimFrame& answer);

  void SetCentralUnitSilent(bool silent);
  // The faults injected since the last call.
  std::vector<InjectedFault> TakeInjected();
  // Status and request polls answered intact since the last call.
  int TakeIntactPolls();
  // Commands of the type that got an answer so far, damaged or not.
  long long Answered(std::uint8_t type) const;
  long long FaultCount(AnswerFault fault) const;

 private:
  mutable std::mutex mutex_;
  std::mt19937 rng_;
  FaultInjector injector_;
  double faultRate_;
  bool silent_ = false;
  std::vector<InjectedFault> injected_;
  int intactPolls_ = 0;
  std::array<long long, 256> answered_{};
  std::array<long long, kAnswerFaultKinds> faults_{};
};

}  // namespace murmex::testing
