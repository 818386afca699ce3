#pragma once

#include "cusim/sim_config.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace murmex {

class PtyPort;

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
  // The device the console opens.
  std::string SlavePath() const;
  bool LinkSlave(const std::string& path, std::string* error);
  // A script line to run as if it came next in the script (standard input); any thread.
  // Errors go to the trace.
  void PostScriptLine(std::string line);
  // Ends serving and joins the thread; safe to call twice.
  void Stop();

 private:
  void Run();

  SimulatorConfig config_;
  std::unique_ptr<PtyPort> pty_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex postedMutex_;
  std::vector<std::string> posted_;
};

}  // namespace murmex
