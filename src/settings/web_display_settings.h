#pragma once

#include <QString>
#include <QStringList>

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
  // Names a browser may reach the server by besides the listen address and localhost.
  QStringList allowedHosts;
  // PEM files of the server's certificate and private key: both set, the server speaks HTTPS.
  QString certificateFile;
  QString privateKeyFile;
  // With HTTPS on: whether plain HTTP is still served, on httpPort.
  bool allowPlainHttp = false;
  int httpPort = 8081;

  bool UsesTls() const { return !certificateFile.isEmpty() && !privateKeyFile.isEmpty(); }
};

// Reads the values (read-or-create) and writes them together.
WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings);
void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values);

}  // namespace murmex
