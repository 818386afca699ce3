#pragma once

#include "cusim/central_unit_model.h"
#include "cusim/sim_clock.h"
#include "cusim/sim_config.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace murmex {

// One action of the simulator's line language.
struct ScriptAction {
  enum class Kind {
    Request,       // unit, value = RequestKind
    Microphone,    // unit, value = 1 on / 0 off
    VoteKey,       // unit, value = key 0..3
    Battery,       // unit, value = level 0..255
    Silent,        // unit, value = 1 silent / 0 alive
    IgnoreGrants,  // unit, value = 1 / 0
    Firmware,      // firmware
    Fault,         // fault name and rate
    Unplug,        // delay: how long the device stays pulled out
    Wait,          // delay
  };
  Kind kind = Kind::Wait;
  std::uint32_t unit = 0;
  int value = 0;
  FirmwareVersions firmware;
  std::string fault;  // silent, drop, corrupt, length, wrong-type, garbage
  double rate = 0.0;
  SimTime delay{0};
};

// A line: an optional time ("@12.5" seconds from the start, "+1.5" seconds after the previous
// line), then the action. Blank lines and lines starting with '#' hold nothing.
struct ScriptLine {
  enum class TimeMode { AfterPrevious, Absolute, Relative };
  TimeMode timeMode = TimeMode::AfterPrevious;
  SimTime time{0};
  std::optional<ScriptAction> action;
};

// Script times end here (about 31 years): a line that would run, or move the following lines,
// later is refused, so long waits cannot carry the time past what the clock can count.
inline constexpr SimTime kLastScriptTime = std::chrono::seconds(1'000'000'000);

// Parses one line; on a syntax error returns nothing and sets error.
std::optional<ScriptLine> ParseScriptLine(std::string_view text, std::string* error);

// Runs script lines at their times against the model and the line's fault switches. Lines may
// be added at any time (from standard input, say); a line is timed after the previous line, or
// after the moment it is added if that is later.
class ScriptPlayer {
 public:
  // False with a message naming the line on a syntax error or when the line would run or move
  // the following lines past kLastScriptTime; the line is then skipped.
  bool AddLine(std::string_view text, SimTime now, std::string* error);
  // Every line of a text; false if any line failed (the message lists them all).
  bool AddText(std::string_view text, SimTime now, std::string* error);

  // Runs the actions due by now. Unknown units are reported through the trace.
  void Advance(SimTime now, CentralUnitModel& model, FaultSettings& faults, const TraceSink& trace);
  std::optional<SimTime> NextTime() const;
  bool Finished() const { return pending_.empty(); }
  // How long the device is to stay pulled out, when an unplug action ran since the last call.
  // The host carries it out: the script knows only the model and the line's faults.
  std::optional<SimTime> TakeUnplug();

 private:
  void Run(const ScriptAction& action, SimTime at, CentralUnitModel& model, FaultSettings& faults,
           const TraceSink& trace);

  std::multimap<SimTime, ScriptAction> pending_;
  std::optional<SimTime> unplug_;
  SimTime cursor_{0};
  int lineNumber_ = 0;
};

}  // namespace murmex
