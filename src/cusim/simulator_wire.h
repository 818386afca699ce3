#pragma once

#include "cusim/central_unit_model.h"
#include "cusim/fault_injector.h"
#include "cusim/sim_clock.h"
#include "cusim/sim_config.h"
#include "link/frame.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace murmex {

// The serial line between the console and the central unit model, without any device: bytes
// from the console go in, the bytes the central unit sends come out when they are due.
//
// With pacing, every byte takes one byte time (ten bits at the baud rate) in each direction: a
// byte counts as received one byte time after the previous one finished (or after it arrived),
// a command is handled when its last byte is in, its reply starts after the turnaround and
// each reply byte is handed out when its last bit would have left. All times are absolute, so
// the pacing does not drift with late wake-ups.
class SimulatorWire {
 public:
  SimulatorWire(const WireConfig& config, CentralUnitModel& model, const Clock& clock);

  // Bytes from the console, arrived now.
  void Receive(std::span<const std::uint8_t> bytes);
  // Handles the commands received by now and appends the reply bytes due by now to out.
  void Service(std::vector<std::uint8_t>& out);
  // The next moment Service has something to do; nothing when idle.
  std::optional<SimTime> NextDeadline() const;

  FaultSettings& Faults() { return config_.faults; }
  const WireConfig& Config() const { return config_; }
  void SetTraceSink(TraceSink sink) { trace_ = std::move(sink); }

 private:
  struct TimedByte {
    SimTime at;
    std::uint8_t byte;
  };
  void OnFrame(const rxframe& frame, SimTime receivedAt);
  void Trace(const std::string& line);

  WireConfig config_;
  CentralUnitModel& model_;
  const Clock& clock_;
  SimTime byteTime_;
  FrameParser parser_;
  FaultInjector faults_;
  TraceSink trace_;
  std::deque<TimedByte> incoming_;
  std::deque<TimedByte> outgoing_;
  SimTime rxFreeAt_{0};
  SimTime txFreeAt_{0};
};

}  // namespace murmex
