#pragma once

#include "cusim/sim_clock.h"
#include "cusim/sim_config.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace murmex {

class PtyPort;
class ScriptPlayer;

// Runs the whole simulator on a pseudo-terminal in a thread of its own: the model, the paced
// line, the script and the demo activity, all on real (steady) time.
class SimulatorHost {
 public:
  explicit SimulatorHost(SimulatorConfig config);
  ~SimulatorHost();  // stops
  SimulatorHost(const SimulatorHost&) = delete;
  SimulatorHost& operator=(const SimulatorHost&) = delete;

  // Opens the pseudo-terminal, checks the script and starts serving. False with a message when
  // the terminal cannot be opened or the script has errors.
  bool Start(std::string* error);
  // The device the console opens; it changes when the script unplugs and replugs the device.
  std::string SlavePath() const;
  bool LinkSlave(const std::string& path, std::string* error);
  // A script line to run as if it came next in the script (standard input); any thread.
  // Errors go to the trace.
  void PostScriptLine(std::string line);
  // Ends serving and joins the thread; safe to call twice.
  void Stop();

 private:
  void Run();
  // Pulls the device out or plugs it back in when due; returns when it is to be plugged in.
  void ServicePlug(SimTime now, ScriptPlayer& script, std::optional<SimTime>& replugAt);

  SimulatorConfig config_;
  std::unique_ptr<PtyPort> pty_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex postedMutex_;
  std::vector<std::string> posted_;
  mutable std::mutex pathMutex_;
  std::string slavePath_;  // guarded by pathMutex_
};

}  // namespace murmex
