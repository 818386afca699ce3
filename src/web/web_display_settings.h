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

// Reads the four values (read-or-create).
WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings);
void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values);

// The address a browser opens, with the key when one is set; a listen address that means every
// address of the machine is shown as this machine's loopback address.
QString WebDisplayUrl(const WebDisplaySettings& values, int port);

}  // namespace murmex
