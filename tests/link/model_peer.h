#pragma once

#include "cusim/central_unit_model.h"
#include "fake_serial_port.h"
#include "link/frame.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace murmex::testing {

// The simulator's central-unit model behind a FakePort, on a clock the test steps: every command
// the transport writes is answered at once from the model. Commands are recorded; a test can
// withhold or replace the answers of one type, or put every answer through a line of its own.
class ModelPeer {
 public:
  struct Command {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> payload;  // type first
  };
  // The bytes that leave for the model's answer to a command (empty: nothing leaves). Runs on
  // the transport thread under the peer's lock.
  using Line =
      std::function<std::vector<std::uint8_t>(const Command& command, const SimFrame& answer)>;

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
  // Puts the model's answers through line instead of sending them as they are; empty for none.
  void SetLine(Line line);
  // A long run keeps no record of the commands.
  void RecordCommands(bool record);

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
  Line line_;
  bool record_ = true;
};

}  // namespace murmex::testing
