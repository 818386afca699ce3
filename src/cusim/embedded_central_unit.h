#pragma once

#include "cusim/sim_config.h"

#include <QString>

#include <memory>

namespace murmex {

class SettingsStore;
class SimulatorHost;

// The simulator running inside the console: the console's transport opens SlavePath() like
// any serial port, so the real transport code talks to the simulated central unit.
class EmbeddedCentralUnit {
 public:
  explicit EmbeddedCentralUnit(std::unique_ptr<SimulatorHost> host);
  ~EmbeddedCentralUnit();  // stops the simulator
  EmbeddedCentralUnit(const EmbeddedCentralUnit&) = delete;
  EmbeddedCentralUnit& operator=(const EmbeddedCentralUnit&) = delete;

  QString SlavePath() const;
  // A script line run as if a delegate acted now (any thread), e.g. "speak 101".
  void PostScriptLine(const QString& line);
  void Stop();

 private:
  std::unique_ptr<SimulatorHost> host_;
};

// Opens a pseudo-terminal pair and serves the simulator on it in its own thread. Nothing when
// the terminal cannot be opened (the reason is logged).
std::unique_ptr<EmbeddedCentralUnit> StartEmbeddedCentralUnit(const SimulatorConfig& config);

// The in-process simulator's configuration from the settings SimulatorUnits (default
// "101-140"), SimulatorFirmware ("2.06/1.30") and SimulatorActivity (0 none, 1 demo; default 1),
// read-or-create. A value that does not parse is logged and its default used.
SimulatorConfig SimulatorConfigFromSettings(SettingsStore& settings);

}  // namespace murmex
