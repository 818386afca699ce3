#pragma once

#include "units/units_host.h"

#include <memory>

class QAction;
class QLabel;
class QWidget;

namespace murmex {

class TBattStatForm;
class TDelegateSettingForm;
class TMainForm;
class TSoundControlForm;
class TStatusBox;

// The maintenance windows beside the main window: central unit and delegate unit audio, system
// status and battery status. Creates them, offers their View commands, toggles them (behind the
// function password where so protected), keeps their shown flags and menu checks, and passes the
// controller's battery reports on.
class UnitsAdapter final : public UnitsHost {
 public:
  explicit UnitsAdapter(TMainForm& form);
  ~UnitsAdapter() override;
  UnitsAdapter(const UnitsAdapter&) = delete;
  UnitsAdapter& operator=(const UnitsAdapter&) = delete;

  // The end of start-up: the windows that were shown when the program last ended come back.
  void ReopenShownWindows();
  // The View commands: show the window when hidden, hide it when shown.
  void Toggle(UnitWindow window);

  // Controller events through the main window.
  void BatteryEntryChanged(int index, int count);
  // Empties the controller's battery list and the table (a conference starts or stops).
  void ResetBatteryList();

  TSoundControlForm* SoundControl() const { return sound_.get(); }
  TDelegateSettingForm* DelegateSetting() const { return delegate_.get(); }
  TStatusBox* StatusBox() const { return status_.get(); }
  TBattStatForm* BatteryStatus() const { return battery_.get(); }
  QLabel* LowBatteryPanel() const { return lowBatteryPanel_; }

  // ---- UnitsHost ----
  central_unit_information& CentralUnit() override;
  SettingsStore& Settings() override;
  UserPrompts& Prompts() override;
  bool MainWindowClosing() const override;
  void NoteWindowShown(UnitWindow window, bool shown) override;
  std::array<std::uint8_t, 10> ChannelStatus() override;
  bool QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels) override;
  int TakeLinkError() override;
  bool BatteryEntry(int index, batteryentry& entry) override;
  void ShowLowBatteryCount(int units) override;

 private:
  QWidget* Window(UnitWindow window) const;
  void BindCommand(UnitWindow window);

  TMainForm& form_;
  bool tearingDown_ = false;
  QLabel* lowBatteryPanel_ = nullptr;
  std::unique_ptr<TSoundControlForm> sound_;
  std::unique_ptr<TDelegateSettingForm> delegate_;
  std::unique_ptr<TStatusBox> status_;
  std::unique_ptr<TBattStatForm> battery_;
};

}  // namespace murmex
