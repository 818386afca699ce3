/*
 * Runs the simulator on one thread that owns the model, the wire, the script player and the demo
 * activity. Other threads reach it only through three shared pieces: the posted-line queue under
 * postedMutex_, the slave path under pathMutex_ and the stop_ flag. Each is followed by a wake of
 * the port where the loop may be sleeping. Each loop turn reads console bytes, runs due script
 * lines and plug changes, updates the model, writes due reply bytes and sleeps until the earliest
 * deadline.
 */
#include "cusim/simulator_host.h"

#include "cusim/central_unit_model.h"
#include "cusim/demo_activity.h"
#include "cusim/frame_trace.h"
#include "cusim/pty_port.h"
#include "cusim/sim_script.h"
#include "cusim/simulator_wire.h"

#include <algorithm>

namespace murmex {
namespace {

// Longest sleep of the serving loop, so that a stop is seen soon even without a wake-up.
constexpr SimTime kMaxWait = std::chrono::milliseconds(50);

}  // namespace

SimulatorHost::SimulatorHost(SimulatorConfig config)
    : config_(std::move(config)), pty_(std::make_unique<PtyPort>()) {}

SimulatorHost::~SimulatorHost() {
  Stop();
}

std::string SimulatorHost::SlavePath() const {
  const std::lock_guard lock(pathMutex_);
  return slavePath_;
}

bool SimulatorHost::LinkSlave(const std::string& path, std::string* error) {
  return pty_->LinkSlave(path, error);
}

bool SimulatorHost::Start(std::string* error) {
  // The script is parsed here only to report its errors before the terminal opens; Run parses it
  // again into its own player and ignores the error there.
  ScriptPlayer check;
  if (!check.AddText(config_.script, SimTime(0), error))
    return false;
  if (!pty_->Open(error))
    return false;
  {
    const std::lock_guard lock(pathMutex_);
    slavePath_ = pty_->SlavePath();
  }
  thread_ = std::thread(&SimulatorHost::Run, this);
  return true;
}

void SimulatorHost::PostScriptLine(std::string line) {
  {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(line));
  }
  pty_->Wake();
}

void SimulatorHost::Stop() {
  // The release store pairs with the acquire load in Run, and the wake cuts a sleep short so the
  // join does not wait it out.
  stop_.store(true, std::memory_order_release);
  pty_->Wake();
  if (thread_.joinable())
    thread_.join();
}

// While the device is out, nothing is read and replies are lost as on a cut line; the model
// goes on (delegates still act at their units).
void SimulatorHost::ServicePlug(SimTime now, ScriptPlayer& script,
                                std::optional<SimTime>& replugAt) {
  // TakeUnplug hands out each unplug once; a second unplug before the replug replaces replugAt
  // with the new return time.
  if (const std::optional<SimTime> away = script.TakeUnplug()) {
    pty_->Unplug();
    replugAt = now + *away;
  }
  if (!replugAt || now < *replugAt)
    return;
  replugAt.reset();
  std::string error;
  const bool plugged = pty_->Replug(&error);
  {
    const std::lock_guard lock(pathMutex_);
    // A failed replug empties the path so SlavePath reports no device, and since replugAt is
    // already reset no further replug is tried.
    slavePath_ = plugged ? pty_->SlavePath() : std::string();
  }
  if (config_.trace)
    config_.trace(FormatTraceNote(now, plugged ? "device plugged in again: " + pty_->SlavePath()
                                               : "device not plugged in again: " + error));
  if (plugged && config_.deviceChanged)
    config_.deviceChanged(pty_->SlavePath());
}

void SimulatorHost::Run() {
  const SteadyClock clock;
  CentralUnitModel model(config_.model, clock);
  SimulatorWire wire(config_.wire, model, clock);
  wire.SetTraceSink(config_.trace);
  ScriptPlayer script;
  std::string error;
  script.AddText(config_.script, SimTime(0), &error);
  DemoActivity demo(config_.activitySeed);
  std::vector<std::uint8_t> out;
  std::uint8_t in[256];
  std::optional<SimTime> replugAt;

  while (!stop_.load(std::memory_order_acquire)) {
    for (int n; (n = pty_->Read(in, sizeof in)) > 0;)
      wire.Receive(std::span<const std::uint8_t>(in, static_cast<std::size_t>(n)));
    const SimTime now = clock.Now();
    std::vector<std::string> lines;
    {
      std::lock_guard lock(postedMutex_);
      lines.swap(posted_);
    }
    for (const std::string& line : lines)
      if (!script.AddLine(line, now, &error) && config_.trace)
        config_.trace(FormatTraceNote(now, error));
    script.Advance(now, model, wire.Faults(), config_.trace);
    ServicePlug(now, script, replugAt);
    if (config_.demoActivity)
      demo.Advance(now, model);
    model.Update();
    out.clear();
    wire.Service(out);
    if (!out.empty())
      pty_->Write(out.data(), static_cast<int>(out.size()));

    // Example: now at 10.000 s, a reply byte due at 10.002 s and a script line at 12 s wake the
    // loop at 10.002 s; with nothing pending it still wakes at 10.050 s to see stop_.
    SimTime deadline = now + kMaxWait;
    for (const auto& next :
         {wire.NextDeadline(), model.NextEventTime(), script.NextTime(), replugAt})
      if (next)
        deadline = std::min(deadline, *next);
    if (config_.demoActivity)
      deadline = std::min(deadline, demo.NextTime());
    // Measured against a fresh reading because the turn itself took time; a deadline already past
    // skips the wait and the loop turns again at once.
    const SimTime wait = deadline - clock.Now();
    if (wait > SimTime(0))
      pty_->Wait(wait);
  }
}

}  // namespace murmex
