// The simulator's script language: every line on its own, then the whole text as a script file
// is read (ScriptPlayer::AddText) and played against the model on a stepped clock.
//
// Checked: a line that parses is written back in a canonical form that parses to the same line;
// a line that does not parse says why; the whole text is refused exactly when a line is bad or
// runs past the last script time, with one message per refused line; played out, the other
// actions run at the times the documented timing rule gives (a time after the previous line, "@"
// absolute, "+" relative, "wait" moving the following lines), in order, each once, and the line's
// fault switches end as the last fault actions set them.

#include "cusim/central_unit_model.h"
#include "cusim/sim_clock.h"
#include "cusim/sim_config.h"
#include "cusim/sim_script.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using murmex::ScriptAction;
using murmex::ScriptLine;
using murmex::SimTime;
using Kind = ScriptAction::Kind;

void Require(bool condition, const char* what, std::string_view line = {}) {
  if (!condition) {
    std::fprintf(stderr, "script fuzzer: %s: \"%.*s\"\n", what, static_cast<int>(line.size()),
                 line.data());
    std::abort();
  }
}

std::string SecondsText(SimTime t) {
  const long long ns = t.count();
  char text[48];
  std::snprintf(text, sizeof text, "%lld.%09lld", ns / 1'000'000'000, ns % 1'000'000'000);
  return text;
}

std::string VersionText(std::uint16_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%02u", v / 100u, v % 100u);
  return text;
}

std::string OnOffText(bool on) {
  return on ? "on" : "off";
}

// The line in the one spelling the writer of a script file would use for it.
std::string Canonical(const ScriptLine& line) {
  std::string text;
  if (line.timeMode == ScriptLine::TimeMode::Absolute)
    text = "@" + SecondsText(line.time) + " ";
  if (line.timeMode == ScriptLine::TimeMode::Relative)
    text = "+" + SecondsText(line.time) + " ";
  const ScriptAction& a = *line.action;
  const std::string unit = std::to_string(a.unit);
  switch (a.kind) {
    case Kind::Request:
      return text + (a.value == 0 ? "speak " : "reply ") + unit;
    case Kind::Microphone:
      return text + "mic " + unit + " " + OnOffText(a.value != 0);
    case Kind::VoteKey:
      return text + "vote " + unit + " " + std::to_string(a.value);
    case Kind::Battery:
      return text + "battery " + unit + " " + std::to_string(a.value);
    case Kind::Silent:
      return text + (a.value != 0 ? "silent " : "alive ") + unit;
    case Kind::IgnoreGrants:
      return text + "ignore-grants " + unit + " " + OnOffText(a.value != 0);
    case Kind::Firmware:
      return text + "firmware " + VersionText(a.firmware.cu) + "/" + VersionText(a.firmware.du);
    case Kind::Fault: {
      if (a.fault == "silent")
        return text + "fault silent " + OnOffText(a.rate != 0);
      char rate[40];
      std::snprintf(rate, sizeof rate, "%.17g", a.rate);
      return text + "fault " + a.fault + " " + rate;
    }
    case Kind::Unplug:
      return text + "unplug " + SecondsText(a.delay);
    case Kind::Wait:
      return text + "wait " + SecondsText(a.delay);
  }
  return text;
}

bool SameLine(const ScriptLine& x, const ScriptLine& y) {
  if (x.timeMode != y.timeMode || x.time != y.time || x.action.has_value() != y.action.has_value())
    return false;
  if (!x.action)
    return true;
  const ScriptAction& a = *x.action;
  const ScriptAction& b = *y.action;
  return a.kind == b.kind && a.unit == b.unit && a.value == b.value &&
         a.firmware.cu == b.firmware.cu && a.firmware.du == b.firmware.du && a.fault == b.fault &&
         a.rate == b.rate && a.delay == b.delay;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

struct Scheduled {
  SimTime at;
  ScriptAction action;
};

struct Timetable {
  std::vector<Scheduled> runs;
  std::size_t late = 0;  // lines refused for running past the last script time
};

// The documented timing rule for a script read at time 0: without a time a line comes right
// after the previous one, "@t" at t, "+d" d after the previous line; "wait d" moves the lines
// after it by d and runs nothing. A line that would run, or move the lines after it, past the
// last script time is refused and leaves the time as it was. Actions due at the same time run in
// the order of their lines.
Timetable Schedule(const std::vector<ScriptLine>& lines) {
  Timetable table;
  SimTime previous{0};
  for (const ScriptLine& line : lines) {
    if (!line.action)
      continue;
    SimTime at = previous;
    if (line.timeMode == ScriptLine::TimeMode::Absolute)
      at = line.time;
    if (line.timeMode == ScriptLine::TimeMode::Relative)
      at = previous + line.time;
    const bool wait = line.action->kind == Kind::Wait;
    const SimTime end = wait ? at + line.action->delay : at;
    if (end > murmex::kLastScriptTime) {
      ++table.late;
      continue;
    }
    previous = end;
    if (!wait)
      table.runs.push_back({at, *line.action});
  }
  std::stable_sort(table.runs.begin(), table.runs.end(),
                   [](const Scheduled& x, const Scheduled& y) { return x.at < y.at; });
  return table;
}

murmex::FaultSettings ExpectedFaults(const std::vector<Scheduled>& runs) {
  murmex::FaultSettings faults;
  for (const Scheduled& run : runs) {
    const ScriptAction& a = run.action;
    if (a.kind != Kind::Fault)
      continue;
    if (a.fault == "silent")
      faults.silent = a.rate != 0;
    if (a.fault == "drop")
      faults.dropReplies = a.rate;
    if (a.fault == "corrupt")
      faults.corruptChecksum = a.rate;
    if (a.fault == "length")
      faults.badLength = a.rate;
    if (a.fault == "wrong-type")
      faults.wrongType = a.rate;
    if (a.fault == "garbage")
      faults.garbage = a.rate;
  }
  return faults;
}

std::optional<ScriptLine> CheckLine(std::string_view text) {
  std::string error;
  std::optional<ScriptLine> line = murmex::ParseScriptLine(text, &error);
  if (!line) {
    Require(!error.empty(), "refused line without a reason", text);
    return std::nullopt;
  }
  if (!line->action)
    return line;
  const std::string canonical = Canonical(*line);
  std::string again;
  const std::optional<ScriptLine> reread = murmex::ParseScriptLine(canonical, &again);
  Require(reread.has_value(), "canonical form of a line does not parse", canonical);
  Require(SameLine(*line, *reread), "canonical form of a line parses differently", canonical);
  return line;
}

// Plays what the player holds; the refused lines were skipped and leave no trace.
void Play(murmex::ScriptPlayer& player, const std::vector<Scheduled>& expected) {
  murmex::ManualClock clock;
  murmex::ModelConfig config;
  for (std::uint32_t unit = 101; unit <= 110; ++unit)
    config.units.push_back(unit);
  murmex::CentralUnitModel model(config, clock);
  murmex::FaultSettings faults;
  std::size_t ran = 0;
  const murmex::TraceSink trace = [&ran](const std::string&) { ++ran; };
  bool unplugged = false;
  std::size_t next = 0;
  while (const std::optional<SimTime> due = player.NextTime()) {
    Require(next < expected.size(), "more actions run than the script holds");
    Require(*due == expected[next].at, "action due at another time than the script says");
    std::size_t sameTime = next;
    while (sameTime < expected.size() && expected[sameTime].at == *due)
      ++sameTime;
    clock.Set(*due);
    player.Advance(*due, model, faults, trace);
    model.Update();
    Require(ran == sameTime, "actions due together did not run together, once each");
    next = sameTime;
    unplugged = player.TakeUnplug().has_value() || unplugged;
  }
  Require(player.Finished() && next == expected.size(), "script actions left unrun");
  const bool anyUnplug = std::any_of(expected.begin(), expected.end(), [](const Scheduled& s) {
    return s.action.kind == Kind::Unplug;
  });
  Require(unplugged == anyUnplug, "unplug not handed to the host");
  const murmex::FaultSettings want = ExpectedFaults(expected);
  Require(faults.silent == want.silent && faults.dropReplies == want.dropReplies &&
              faults.corruptChecksum == want.corruptChecksum &&
              faults.badLength == want.badLength && faults.wrongType == want.wrongType &&
              faults.garbage == want.garbage,
          "fault switches differ from the last fault actions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptLine> lines;
  std::size_t bad = 0;
  for (std::string_view lineText : SplitLines(text)) {
    if (std::optional<ScriptLine> line = CheckLine(lineText))
      lines.push_back(*line);
    else
      ++bad;
  }

  const Timetable timetable = Schedule(lines);
  std::string error;
  murmex::ScriptPlayer reader;
  const bool accepted = reader.AddText(text, SimTime(0), &error);
  const std::size_t refused = bad + timetable.late;
  Require(accepted == (refused == 0), "script file verdict differs from its lines");
  if (!accepted) {
    const std::size_t messages =
        static_cast<std::size_t>(std::count(error.begin(), error.end(), '\n')) + 1;
    Require(messages == refused, "not one message per refused line", error);
  }
  Play(reader, timetable.runs);
  return 0;
}
