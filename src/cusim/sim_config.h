#pragma once

#include "cusim/sim_clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace murmex {

using namespace std::chrono_literals;

// The central unit and its delegate units.
struct ModelConfig {
  std::vector<std::uint32_t> units;
  std::uint16_t cuVersion = 206;  // firmware versions x 100
  std::uint16_t duVersion = 130;
  std::uint32_t serialNumber = 0x0A1B2C;
  // Time a delegate unit takes to switch its microphone on after a grant or off after a release.
  SimTime micDelay = 300ms;
  // Time a delegate unit takes to raise its request after a test call.
  SimTime testCallDelay = 200ms;
  // Buffer towards the delegate units (vote-mode messages wait in it).
  std::uint16_t unitBufferSize = 64;
  SimTime unitBufferDrain = 20ms;  // time to pass one message on to a unit
  std::uint32_t seed = 1;          // signal levels
};

// Faults of the line and of the central unit; rates are chances per reply from 0 to 1.
struct FaultSettings {
  bool silent = false;           // the central unit answers nothing
  double dropReplies = 0.0;      // a reply is not sent
  double corruptChecksum = 0.0;  // a reply leaves with a wrong checksum
  double badLength = 0.0;        // a reply leaves with a length byte no frame can have
  double wrongType = 0.0;        // an acknowledgement leaves as a status reply and vice versa
  double garbage = 0.0;          // stray bytes go out before a reply
};

struct WireConfig {
  bool pacing = true;
  int baudRate = 9600;  // 8N1: ten bits a byte
  SimTime turnaround = 4ms;
  FaultSettings faults;
  std::uint32_t seed = 1;  // fault decisions and garbage bytes

  SimTime ByteTime() const { return pacing ? SimTime(10'000'000'000LL / baudRate) : SimTime(0); }
};

using TraceSink = std::function<void(const std::string& line)>;

struct SimulatorConfig {
  ModelConfig model;
  WireConfig wire;
  bool demoActivity = false;
  std::uint32_t activitySeed = 1;
  std::string script;  // script lines run from the start
  TraceSink trace;     // called on the simulator's thread; empty for no trace
  // Called on the simulator's thread with the new device path after an unplugged device is
  // plugged in again; may be empty.
  std::function<void(const std::string& path)> deviceChanged;
};

inline constexpr std::size_t kMaxSimulatedUnits = 10000;

// "101-140", "101-140, 200, 300-305": unit addresses 1 to 16777215, at most kMaxSimulatedUnits,
// sorted and without duplicates. Nothing on a syntax error.
std::optional<std::vector<std::uint32_t>> ParseUnitList(std::string_view text);

struct FirmwareVersions {
  std::uint16_t cu = 0;
  std::uint16_t du = 0;
};
// "2.06/1.30" gives 206 and 130.
std::optional<FirmwareVersions> ParseFirmware(std::string_view text);

}  // namespace murmex
