#pragma once

#include <QString>

#include <vector>

namespace murmex {

class SettingsStore;

// One client of the event and state API: its name (the setting ApiKey<Name>) and its key.
struct ApiClientKey {
  QString name;
  QString key;
};

// Who may read the event and state API beside the hall display. Each client has its own key, so
// that one can be withdrawn without the others; a client with an empty key is withdrawn.
struct ApiSettings {
  static constexpr const char* kKeyPrefix = "ApiKey";

  bool enabled = false;
  std::vector<ApiClientKey> clients;

  // A client's name as a setting's name may hold it: letters, digits, '-' and '_', 1 to 64.
  static bool ValidName(const QString& name);
  // A new key for a client: 128 random bits from the system's generator, as 32 hex digits.
  static QString NewKey();
};

// Reads ApiEnabled (read-or-create) and every ApiKey<Name> with a valid name and a key.
ApiSettings ReadApiSettings(SettingsStore& settings);
// Writes ApiEnabled and the clients' keys, and removes the keys of clients no longer listed.
void WriteApiSettings(SettingsStore& settings, const ApiSettings& values);

}  // namespace murmex
