#include "settings/web_display_settings.h"

#include "settings/settings_store.h"

namespace murmex {

namespace {

const QString kEnabled = QStringLiteral("WebDisplayEnabled");
const QString kAddress = QStringLiteral("WebDisplayAddress");
const QString kPort = QStringLiteral("WebDisplayPort");
const QString kKey = QStringLiteral("WebDisplayKey");

}  // namespace

WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings) {
  WebDisplaySettings values;
  values.enabled = settings.ReadBoolSetting(kEnabled);
  values.address = settings.ReadStringSetting(kAddress);
  values.port = settings.ReadIntSetting(kPort);
  values.key = settings.ReadStringSetting(kKey);
  return values;
}

void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values) {
  settings.WriteBoolSetting(kEnabled, values.enabled);
  settings.WriteStringSetting(kAddress, values.address);
  settings.WriteIntSetting(kPort, values.port);
  settings.WriteStringSetting(kKey, values.key);
}

}  // namespace murmex
