#pragma once

#include "fake_serial_port.h"
#include "link/frame.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace murmex::testing {

// A small stand-in for the central unit on a FakePort: it parses what the transport writes,
// records each command and answers it at once (reads with a reply of the same type, everything
// else with an acknowledgement), unless it is silent.
class ScriptedPeer {
 public:
  struct Command {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> payload;  // type first
  };

  explicit ScriptedPeer(FakePort& port);
  ~ScriptedPeer();

  void SetSilent(bool silent);
  // Firmware × 100 reported in reply 05.
  void SetFirmware(std::uint16_t centralUnit, std::uint16_t delegateUnit);
  // Data bytes of reply 27: busy flags of channels 1 to 3, their levels, the data level.
  void SetChannelStatus(std::array<std::uint8_t, 7> status);
  // Replaces the answer to a command type (payload with the reply's type first).
  void SetReply(std::uint8_t commandType, std::vector<std::uint8_t> reply);

  std::vector<Command> Commands() const;
  int Count(std::uint8_t type) const;
  bool WaitForCount(std::uint8_t type, int count,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

 private:
  void OnWritten(std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> Answer(const rxframe& frame) const;

  FakePort& port_;
  FrameParser parser_;  // transport thread only
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Command> commands_;
  bool silent_ = false;
  std::uint16_t cuVersion_ = 206;
  std::uint16_t duVersion_ = 130;
  std::array<std::uint8_t, 7> status_{};
  std::map<std::uint8_t, std::vector<std::uint8_t>> replies_;
};

}  // namespace murmex::testing
