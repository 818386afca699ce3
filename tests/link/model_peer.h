#pragma once

#include "cusim/central_unit_model.h"
#include "fake_serial_port.h"
#include "link/frame.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace murmex::testing {

// The simulator's central-unit model behind a FakePort, on a clock the test steps: every command
// the transport writes is answered at once from the model. Commands are recorded; a test can
// withhold or replace the answers of one type.
class ModelPeer {
 public:
  struct Command {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> payload;  // type first
  };

  ModelPeer(FakePort& port, const ModelConfig& config);
  ~ModelPeer();

  // Moves the model's time on and carries out its due reactions.
  void Advance(SimTime step);
  // Runs f on the model under the peer's lock.
  template <typename F>
  auto With(F f) {
    const std::lock_guard lock(mutex_);
    return f(model_);
  }
  void Withhold(std::uint8_t type, bool withhold);
  void Replace(std::uint8_t type, std::vector<std::uint8_t> payload);

  std::vector<Command> Commands() const;
  // Commands of the type, in order.
  std::vector<Command> Sent(std::uint8_t type) const;
  void ClearCommands();

 private:
  void OnWritten(std::span<const std::uint8_t> bytes);

  FakePort& port_;
  FrameParser parser_;  // transport thread only
  mutable std::mutex mutex_;
  ManualClock clock_;
  CentralUnitModel model_;
  std::vector<Command> commands_;
  std::set<std::uint8_t> withheld_;
  std::map<std::uint8_t, std::vector<std::uint8_t>> replaced_;
};

}  // namespace murmex::testing
