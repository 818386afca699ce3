/*
 * Takes the main window's place as UnitsHost so the units windows can run without one. The test
 * writes the public fields (central unit record, channel status bytes, mute levels, queued link
 * errors and the battery list), and the overrides hand them back. Prompts answer OK to messages
 * and nothing to text questions. Settings go to a file in the fake's own temporary folder.
 */
#pragma once

#include "rules/units/units_host.h"
#include "settings/settings_store.h"
#include "windows/config/user_prompts.h"

#include <QTemporaryDir>

#include <deque>
#include <memory>

namespace murmex::testing {

// A host without main window: a record, a settings file, link errors and channel states given
// by the test.
class FakeUnitsHost : public UnitsHost {
 public:
  class NoPrompts : public UserPrompts {
   public:
    int ShowMessage(const QString&, int, int, int) override { return kResultOk; }
    std::optional<QString> AskText(const QString&, const QString&, const QString&, QChar) override {
      return std::nullopt;
    }
  };

  central_unit_information& CentralUnit() override { return cu; }
  SettingsStore& Settings() override { return *settings; }
  UserPrompts& Prompts() override { return prompts; }
  bool MainWindowClosing() const override { return false; }
  void NoteWindowShown(UnitWindow, bool) override {}
  std::array<std::uint8_t, 10> ChannelStatus() override { return status; }
  bool QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels) override {
    levels = muteLevels;
    return true;
  }
  // Hands out the queued link errors one per call, then 0 once the queue is empty. A test can
  // therefore see how many errors a window has taken.
  int TakeLinkError() override {
    if (errors.empty())
      return 0;
    const int code = errors.front();
    errors.pop_front();
    return code;
  }
  bool BatteryEntry(int index, batteryentry& entry) override { return batteries.Get(index, entry); }
  void ShowLowBatteryCount(int units) override { lowBatteries = units; }

  // Members are initialised in declaration order, so this folder exists before settings builds its
  // file path inside it.
  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> settings =
      SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  NoPrompts prompts;
  central_unit_information cu;
  std::array<std::uint8_t, 10> status{};
  std::array<std::uint8_t, 4> muteLevels{};
  std::deque<int> errors;
  BatteryList batteries;
  // −1 means the window never reported a low-battery count.
  int lowBatteries = -1;
};

}  // namespace murmex::testing
