/*
 * Runs the simulator inside another program and builds its setup from stored settings.
 * StartEmbeddedCentralUnit creates a SimulatorHost, starts it and hands it to an
 * EmbeddedCentralUnit that owns it, logging and returning null when starting fails. The wrapper
 * forwards the slave path and script lines to the host, converting between QString and
 * std::string, and stops the host when destroyed. SimulatorConfigFromSettings fills units,
 * firmware and demo activity, falling back to defaults for text it cannot parse.
 */
#include "cusim/embedded_central_unit.h"

#include "cusim/cusim_log.h"
#include "cusim/simulator_host.h"
#include "settings/settings_store.h"

namespace murmex {
namespace {

// Same defaults as the murmex-cusim options; used when a setting is missing and again when its
// value does not parse.
const QString kDefaultUnits = QStringLiteral("101-140");
const QString kDefaultFirmware = QStringLiteral("2.06/1.30");

}  // namespace

EmbeddedCentralUnit::EmbeddedCentralUnit(std::unique_ptr<SimulatorHost> host)
    : host_(std::move(host)) {}

EmbeddedCentralUnit::~EmbeddedCentralUnit() {
  Stop();
}

QString EmbeddedCentralUnit::SlavePath() const {
  return QString::fromStdString(host_->SlavePath());
}

void EmbeddedCentralUnit::PostScriptLine(const QString& line) {
  host_->PostScriptLine(line.toStdString());
}

void EmbeddedCentralUnit::Stop() {
  host_->Stop();
}

std::unique_ptr<EmbeddedCentralUnit> StartEmbeddedCentralUnit(const SimulatorConfig& config) {
  auto host = std::make_unique<SimulatorHost>(config);
  std::string error;
  if (!host->Start(&error)) {
    qCWarning(lcCusim) << "simulator not started:" << QString::fromStdString(error);
    return nullptr;
  }
  qCInfo(lcCusim) << "simulated central unit on" << QString::fromStdString(host->SlavePath());
  return std::make_unique<EmbeddedCentralUnit>(std::move(host));
}

SimulatorConfig SimulatorConfigFromSettings(SettingsStore& settings) {
  SimulatorConfig config;
  const QString units = settings.ReadStringSetting(QStringLiteral("SimulatorUnits"), kDefaultUnits);
  auto parsedUnits = ParseUnitList(units.toStdString());
  if (!parsedUnits) {
    qCWarning(lcCusim) << "SimulatorUnits not understood, using" << kDefaultUnits;
    // The default text is parsed again and dereferenced below without a check.
    parsedUnits = ParseUnitList(kDefaultUnits.toStdString());
  }
  config.model.units = *parsedUnits;

  const QString firmware =
      settings.ReadStringSetting(QStringLiteral("SimulatorFirmware"), kDefaultFirmware);
  auto parsedFirmware = ParseFirmware(firmware.toStdString());
  if (!parsedFirmware) {
    qCWarning(lcCusim) << "SimulatorFirmware not understood, using" << kDefaultFirmware;
    parsedFirmware = ParseFirmware(kDefaultFirmware.toStdString());
  }
  config.model.cuVersion = parsedFirmware->cu;
  config.model.duVersion = parsedFirmware->du;

  // The default 1 turns activity on; any value other than 0 or 1 is logged and treated as off,
  // e.g. 2 gives no activity.
  const int activity = settings.ReadIntSetting(QStringLiteral("SimulatorActivity"), 1);
  if (activity != 0 && activity != 1)
    qCWarning(lcCusim) << "SimulatorActivity" << activity << "unknown, no activity";
  config.demoActivity = activity == 1;
  return config;
}

}  // namespace murmex
