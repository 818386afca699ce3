#pragma once

#include "cusim/central_unit_model.h"
#include "cusim/simulator_wire.h"
#include "link/frame.h"

#include <optional>
#include <vector>

namespace murmex {

// The simulator on an unpaced line with a hand-stepped clock: raw command frames go in, the raw
// answer bytes come out and are parsed with the console's own parser.
class RawLink {
 public:
  explicit RawLink(ModelConfig model = Defaults(), WireConfig wire = Unpaced())
      : model_(model, clock_), wire_(wire, model_, clock_) {}

  static ModelConfig Defaults() {
    ModelConfig c;
    c.units = {101, 102, 103, 104};
    return c;
  }
  static WireConfig Unpaced() {
    WireConfig w;
    w.pacing = false;
    w.turnaround = SimTime(0);
    return w;
  }

  // Sends one command and returns the bytes that came back.
  std::vector<std::uint8_t> SendRaw(const std::vector<std::uint8_t>& bytes) {
    wire_.Receive(bytes);
    std::vector<std::uint8_t> out;
    wire_.Service(out);
    return out;
  }
  std::vector<std::uint8_t> SendBytes(std::uint32_t address, std::vector<std::uint8_t> payload) {
    return SendRaw(EncodeFrame(address, payload));
  }
  // The answer frame, or nothing when no good frame came back.
  std::optional<rxframe> Send(std::uint32_t address, std::vector<std::uint8_t> payload) {
    return Parse(SendBytes(address, std::move(payload)));
  }
  static std::optional<rxframe> Parse(const std::vector<std::uint8_t>& bytes) {
    FrameParser parser;
    std::optional<rxframe> frame;
    for (std::uint8_t b : bytes)
      if (parser.Feed(b) == FrameParser::Result::Frame)
        frame = parser.frame();
    return frame;
  }
  static std::vector<std::uint8_t> Data(const rxframe& f) {
    return {f.data.begin(), f.data.begin() + f.length};
  }
  void Advance(SimTime step) {
    clock_.Advance(step);
    model_.Update();
  }

  ManualClock clock_;
  CentralUnitModel model_;
  SimulatorWire wire_;
};

}  // namespace murmex
