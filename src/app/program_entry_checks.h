#pragma once

#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "app/os_check.h"

namespace murmex {

class SettingsStore;
class SingleInstanceLock;

// What the checks before the first window need; every part can be replaced in tests.
struct ProgramEntryEnvironment {
  std::optional<OsClass> osClass;                                // nothing: unsupported system
  std::function<std::unique_ptr<SettingsStore>()> openSettings;  // opens (creates) the key
  QLocale userLocale;
  SingleInstanceLock* instanceLock = nullptr;
  std::function<void(const QString&)> showMessage;  // the plain message dialog
  // Runs once the key is open and writable, before any later message: the console puts the
  // languages it stores in force.
  std::function<void(SettingsStore&)> settingsOpened;
};

struct ProgramEntryResult {
  bool proceed = false;  // false: the program ends without creating a window
  OsClass osClass = OsClass::WindowsNt5OrLater;
  std::unique_ptr<SettingsStore> settings;  // the open key when proceeding
};

// Runs, in order: the system check, the settings key check, the language check (a notice only)
// and the single-instance check. Each refusal shows its message and ends the checks.
ProgramEntryResult RunProgramEntryChecks(const ProgramEntryEnvironment& environment);

// The message shown when the settings key cannot be opened for writing.
QString SettingsKeyErrorText();

}  // namespace murmex
