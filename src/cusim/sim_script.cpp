/*
 * Turns script text into timed actions and plays them against the central unit model and the fault
 * settings. AddLine and AddText parse each line and store its action in pending_, keyed by the
 * time it is due; a wait only moves the cursor. The owner asks NextTime when to wake next and
 * calls Advance with the current time to run what is due. After that it calls TakeUnplug to learn
 * whether an unplug was requested. cursor_ carries the time from line to line, so untimed and "+"
 * lines follow one another.
 */
#include "cusim/sim_script.h"

#include "cusim/frame_trace.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

namespace murmex {
namespace {

// '\r' counts as a separator, so text with CRLF line ends, split at '\n', loses its carriage
// returns. Runs of separators produce no empty words.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
      ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
      ++i;
    if (i > start)
      words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::optional<double> Number(std::string_view s) {
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Infinity and NaN are rejected, so Seconds and fault rates always get a finite number.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<SimTime> Seconds(std::string_view s) {
  const auto value = Number(s);
  // The 1e7 s cap keeps value × 1e9 = 1e16 within the 64-bit nanosecond count. For example, "0.25"
  // gives 250000000 ns.
  if (!value || *value < 0 || *value > 1e7)
    return std::nullopt;
  return SimTime(static_cast<SimTime::rep>(std::llround(*value * 1e9)));
}

// Both bounds are inclusive. The text must be only digits, with an optional leading minus.
std::optional<long> Integer(std::string_view s, long min, long max) {
  long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size() || value < min || value > max)
    return std::nullopt;
  return value;
}

std::optional<int> OnOff(std::string_view s) {
  if (s == "on")
    return 1;
  if (s == "off")
    return 0;
  return std::nullopt;
}

// The words map to 0 to 3. For example, "yes" gives 3, the same as "3". Any other number from 0 to
// kMaxVoteKey is accepted as it is.
std::optional<int> VoteKeyWord(std::string_view s) {
  if (s == "none")
    return 0;
  if (s == "no")
    return 1;
  if (s == "abstain")
    return 2;
  if (s == "yes")
    return 3;
  const auto n = Integer(s, 0, kMaxVoteKey);
  return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

bool IsFaultName(std::string_view s) {
  return s == "silent" || s == "drop" || s == "corrupt" || s == "length" || s == "wrong-type" ||
         s == "garbage";
}

// w is never empty, because ParseScriptLine returns before calling this for a blank line. Each
// verb checks its exact word count. unitArg reads w[1] as an address from 1 to 0xFFFFFF into
// a.unit, and it is only called after the word count has been checked. On any mismatch, error
// receives the expected form.
std::optional<ScriptAction> ParseAction(const std::vector<std::string_view>& w,
                                        std::string* error) {
  using Kind = ScriptAction::Kind;
  const auto fail = [&](const char* what) {
    *error = what;
    return std::optional<ScriptAction>();
  };
  const std::string_view verb = w[0];
  ScriptAction a;
  const auto unitArg = [&]() -> bool {
    if (w.size() < 2)
      return false;
    const auto unit = Integer(w[1], 1, 0xFFFFFF);
    if (!unit)
      return false;
    a.unit = static_cast<std::uint32_t>(*unit);
    return true;
  };
  if (verb == "speak" || verb == "reply") {
    if (w.size() != 2 || !unitArg())
      return fail("expected: speak|reply <unit>");
    a.kind = Kind::Request;
    a.value = static_cast<int>(verb == "speak" ? RequestKind::Speak : RequestKind::Reply);
  } else if (verb == "mic" || verb == "ignore-grants") {
    const auto on = w.size() == 3 ? OnOff(w[2]) : std::nullopt;
    if (!unitArg() || !on)
      return fail("expected: mic|ignore-grants <unit> on|off");
    a.kind = verb == "mic" ? Kind::Microphone : Kind::IgnoreGrants;
    a.value = *on;
  } else if (verb == "vote") {
    const auto key = w.size() == 3 ? VoteKeyWord(w[2]) : std::nullopt;
    if (!unitArg() || !key)
      return fail("expected: vote <unit> yes|no|abstain|none");
    a.kind = Kind::VoteKey;
    a.value = *key;
  } else if (verb == "battery") {
    const auto level = w.size() == 3 ? Integer(w[2], 0, 255) : std::nullopt;
    if (!unitArg() || !level)
      return fail("expected: battery <unit> <0-255>");
    a.kind = Kind::Battery;
    a.value = static_cast<int>(*level);
  } else if (verb == "silent" || verb == "alive") {
    if (w.size() != 2 || !unitArg())
      return fail("expected: silent|alive <unit>");
    a.kind = Kind::Silent;
    a.value = verb == "silent" ? 1 : 0;
  } else if (verb == "firmware") {
    const auto fw = w.size() == 2 ? ParseFirmware(w[1]) : std::nullopt;
    if (!fw)
      return fail("expected: firmware <cu>/<du>, e.g. 2.06/1.30");
    a.kind = Kind::Firmware;
    a.firmware = *fw;
  } else if (verb == "fault") {
    if (w.size() != 3 || !IsFaultName(w[1]))
      return fail("expected: fault silent|drop|corrupt|length|wrong-type|garbage on|off|<rate>");
    a.kind = Kind::Fault;
    a.fault = std::string(w[1]);
    // "on" and "off" give rates 1 and 0. For example, "fault drop on" drops every reply, because a
    // rate of 1 always counts as a hit.
    if (const auto on = OnOff(w[2])) {
      a.rate = *on;
    } else {
      const auto rate = Number(w[2]);
      // silent is a switch, not a chance, so a numeric rate is rejected for it.
      if (!rate || *rate < 0 || *rate > 1 || a.fault == "silent")
        return fail("a fault rate lies between 0 and 1; silent takes on|off");
      a.rate = *rate;
    }
  } else if (verb == "unplug") {
    const auto delay = w.size() == 2 ? Seconds(w[1]) : std::nullopt;
    if (!delay)
      return fail("expected: unplug <seconds>");
    a.kind = Kind::Unplug;
    a.delay = *delay;
  } else if (verb == "wait") {
    const auto delay = w.size() == 2 ? Seconds(w[1]) : std::nullopt;
    if (!delay)
      return fail("expected: wait <seconds>");
    a.kind = Kind::Wait;
    a.delay = *delay;
  } else {
    return fail("unknown action");
  }
  return a;
}

}  // namespace

// '#' starts a comment. A blank or comment-only line succeeds with no action. A leading "@s" sets
// an absolute time, and "+s" sets a time relative to the cursor. For example, "+0.5 speak 101".
std::optional<ScriptLine> ParseScriptLine(std::string_view text, std::string* error) {
  if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
    text = text.substr(0, hash);
  std::vector<std::string_view> words = Words(text);
  ScriptLine line;
  if (words.empty())
    return line;
  // words[0] is never empty, because Words skips empty runs, so front() is valid.
  const char mark = words[0].front();
  if (mark == '@' || mark == '+') {
    const auto t = Seconds(words[0].substr(1));
    if (!t) {
      *error = "bad time (use @<seconds> or +<seconds>)";
      return std::nullopt;
    }
    line.timeMode = mark == '@' ? ScriptLine::TimeMode::Absolute : ScriptLine::TimeMode::Relative;
    line.time = *t;
    words.erase(words.begin());
    if (words.empty()) {
      *error = "a time needs an action";
      return std::nullopt;
    }
  }
  line.action = ParseAction(words, error);
  if (!line.action)
    return std::nullopt;
  return line;
}

bool ScriptPlayer::AddLine(std::string_view text, SimTime now, std::string* error) {
  // Every call counts, blank lines included, so the number in a message matches the line's place
  // in the text.
  ++lineNumber_;
  std::string why;
  const std::optional<ScriptLine> line = ParseScriptLine(text, &why);
  if (!line) {
    *error = "script line " + std::to_string(lineNumber_) + ": " + why;
    return false;
  }
  if (!line->action)
    return true;
  // For example, with cursor_ at 5 s and now at 2 s: "+1 speak 101" runs at 6 s, "@3 speak 101" at
  // 3 s, and an untimed line at 5 s. An "@" time earlier than now runs at now.
  const SimTime base = std::max(cursor_, now);
  SimTime at = base;
  if (line->timeMode == ScriptLine::TimeMode::Absolute)
    at = std::max(line->time, now);
  if (line->timeMode == ScriptLine::TimeMode::Relative)
    at = base + line->time;
  const bool wait = line->action->kind == ScriptAction::Kind::Wait;
  // Checking delay against last − at, rather than computing at + delay, keeps the comparison
  // itself from overflowing.
  if (at > kLastScriptTime || (wait && line->action->delay > kLastScriptTime - at)) {
    *error = "script line " + std::to_string(lineNumber_) + ": runs past the last script time";
    return false;
  }
  // A wait is never queued. It only pushes the cursor; for example, "wait 2" with the cursor at 5
  // s moves it to 7 s.
  if (wait) {
    cursor_ = at + line->action->delay;
    return true;
  }
  cursor_ = at;
  pending_.emplace(at, *line->action);
  return true;
}

// Splits at '\n' and keeps going after a bad line. Good lines are still queued, and all the errors
// are returned together, one per line.
bool ScriptPlayer::AddText(std::string_view text, SimTime now, std::string* error) {
  bool ok = true;
  std::string messages;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string lineError;
    if (!AddLine(text.substr(0, end), now, &lineError)) {
      ok = false;
      messages += (messages.empty() ? "" : "\n") + lineError;
    }
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  if (!ok)
    *error = messages;
  return ok;
}

std::optional<SimTime> ScriptPlayer::TakeUnplug() {
  // The value is cleared as it is taken, so each unplug is reported once.
  return std::exchange(unplug_, std::nullopt);
}

std::optional<SimTime> ScriptPlayer::NextTime() const {
  if (pending_.empty())
    return std::nullopt;
  return pending_.begin()->first;
}

void ScriptPlayer::Advance(SimTime now, CentralUnitModel& model, FaultSettings& faults,
                           const TraceSink& trace) {
  // Each entry due at or before now runs, in key order. The loop re-checks the first entry each
  // time round.
  while (!pending_.empty() && pending_.begin()->first <= now) {
    // auto copies the entry, so it stays valid after erase removes it from pending_.
    const auto [at, action] = *pending_.begin();
    pending_.erase(pending_.begin());
    Run(action, at, model, faults, trace);
  }
}

void ScriptPlayer::Run(const ScriptAction& a, SimTime at, CentralUnitModel& model,
                       FaultSettings& faults, const TraceSink& trace) {
  using Kind = ScriptAction::Kind;
  // Firmware, fault, unplug and wait actions always count as done. The others take the model's
  // answer.
  bool done = true;
  const auto u = a.unit;
  switch (a.kind) {
    case Kind::Request:
      // The model's answer, when false, is what adds the "not done" text to the trace note.
      done = model.PressRequest(u, static_cast<RequestKind>(a.value));
      break;
    case Kind::Microphone:
      done = model.SetMicrophone(u, a.value != 0);
      break;
    case Kind::VoteKey:
      done = model.PressVoteKey(u, static_cast<std::uint8_t>(a.value));
      break;
    case Kind::Battery:
      done = model.SetBattery(u, static_cast<std::uint8_t>(a.value));
      break;
    case Kind::Silent:
      done = model.SetSilent(u, a.value != 0);
      break;
    case Kind::IgnoreGrants:
      done = model.SetIgnoresGrants(u, a.value != 0);
      break;
    case Kind::Firmware:
      model.SetFirmware(a.firmware.cu, a.firmware.du);
      break;
    case Kind::Fault:
      // A nonzero rate for silent, including "on", which gives 1, turns silence on.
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
      break;
    case Kind::Unplug:
      // Only the delay is recorded. A second unplug before TakeUnplug replaces the first.
      unplug_ = a.delay;
      break;
    case Kind::Wait:
      // AddLine never queues a wait, so Run never receives one.
      break;
  }
  if (!trace)
    return;
  std::ostringstream note;
  note << "script: " << (done ? "" : "not done (unknown, silent or busy unit): ");
  switch (a.kind) {
    case Kind::Request:
      note << (a.value == 0 ? "speak " : "reply ") << u;
      break;
    case Kind::Microphone:
      note << "mic " << u << (a.value ? " on" : " off");
      break;
    case Kind::VoteKey:
      // The key is printed as its number, so "vote 101 yes" traces as "vote 101 3".
      note << "vote " << u << ' ' << a.value;
      break;
    case Kind::Battery:
      note << "battery " << u << ' ' << a.value;
      break;
    case Kind::Silent:
      note << (a.value ? "silent " : "alive ") << u;
      break;
    case Kind::IgnoreGrants:
      note << "ignore-grants " << u << (a.value ? " on" : " off");
      break;
    case Kind::Firmware:
      note << "firmware " << a.firmware.cu << '/' << a.firmware.du;
      break;
    case Kind::Fault:
      note << "fault " << a.fault << ' ' << a.rate;
      break;
    case Kind::Unplug:
      note << "unplug " << std::chrono::duration<double>(a.delay).count() << " s";
      break;
    case Kind::Wait:
      break;
  }
  // The note is stamped with the scheduled time, not the later time at which Advance ran it.
  trace(FormatTraceNote(at, note.str()));
}

}  // namespace murmex
