#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace murmex {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

// The one persistent settings key of the console. On Windows it is the registry key
// HKEY_CURRENT_USER\Software\Murmex\VEDidarur; elsewhere an INI file in the user's
// configuration directory with the same value names and kinds. Booleans and integers are stored
// as integers (Booleans as 0 or 1), strings as strings. Every write goes to the key at once: the
// registry takes it immediately; the INI file is rewritten on the next pass of the event loop,
// on Sync() and when the store closes (a disk flush per value would make the first start and
// the display configuration's save take seconds).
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

  // The same reads with the default taken from the settings catalog (settings_catalog.h). A name
  // the catalog does not know, or whose default the caller has to give, is a programming error:
  // it is logged and read with 0, false or an empty text as default.
  bool ReadBoolSetting(const QString& name);
  int ReadIntSetting(const QString& name);
  QString ReadStringSetting(const QString& name);

  // Reads without creating (BlockChannel_n): nothing when the value is missing or not an integer.
  std::optional<int> ReadIntIfPresent(const QString& name) const;
  bool Contains(const QString& name) const;
  // The names of the values that begin with prefix (a family such as ApiKey<Name>), sorted.
  QStringList NamesStartingWith(const QString& prefix) const;
  void Remove(const QString& name);

  void WriteBoolSetting(const QString& name, bool value);
  void WriteIntSetting(const QString& name, int value);
  void WriteStringSetting(const QString& name, const QString& value);

  void Sync();

  // Called with the name of every value read, in reading order (start-up order checks).
  void SetReadObserver(std::function<void(const QString&)> observer);

 private:
  void NoteRead(const QString& name) const;
  bool TextNumbers() const;

  std::unique_ptr<QSettings> settings_;
  std::function<void(const QString&)> readObserver_;
};

}  // namespace murmex
