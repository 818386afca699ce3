#pragma once

#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace murmex {

// The one persistent settings key of the console. On Windows it is the registry key
// HKEY_CURRENT_USER\Software\Murmex\VEDidarur; elsewhere an INI file in the user's
// configuration directory with the same value names and kinds. Booleans and integers are stored
// as integers, strings as strings.
class SettingsStore {
 public:
  // The key at its standard place for this platform.
  static std::unique_ptr<SettingsStore> OpenDefault();
  // A file-backed key at an explicit path (tests, demo profiles).
  static std::unique_ptr<SettingsStore> OpenFile(const QString& path);

  explicit SettingsStore(std::unique_ptr<QSettings> settings);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // False when the key cannot be written (start-up ends with "Registry error, terminating!").
  bool IsWritable() const;

  // Read-or-create: a missing value is written with its default at once. A value stored with
  // another kind reads as the default and is left as it is.
  bool ReadBoolSetting(const QString& name, bool defaultValue);
  int ReadIntSetting(const QString& name, int defaultValue);
  QString ReadStringSetting(const QString& name, const QString& defaultValue);

  // Reads without creating (BlockChannel_n): nothing when the value is missing or not an integer.
  std::optional<int> ReadIntIfPresent(const QString& name) const;
  bool Contains(const QString& name) const;

  void WriteBoolSetting(const QString& name, bool value);
  void WriteIntSetting(const QString& name, int value);
  void WriteStringSetting(const QString& name, const QString& value);

  void Sync();

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace murmex
