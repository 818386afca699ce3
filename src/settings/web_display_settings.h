#pragma once

#include <QString>

namespace murmex {

class SettingsStore;

// Where and for whom the console serves the hall display to browsers.
struct WebDisplaySettings {
  static constexpr int kLowestPort = 1;
  static constexpr int kHighestPort = 65535;

  bool enabled = false;
  QString address = QStringLiteral("127.0.0.1");
  int port = 8080;
  QString key;  // empty: no key needed
};

// Reads the four values (read-or-create) and writes them together.
WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings);
void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values);

}  // namespace murmex
