#pragma once

#include "reports/report_layouts.h"
#include "rules/units/unit_test_host.h"
#include "rules/units/units_host.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <vector>

class QAction;
class QLabel;
class QWidget;

namespace murmex {

class TBattStatForm;
class UnitTestTable;
class TDelegateUnitTestForm;
class TDelegateSettingForm;
class TMainForm;
class TSoundControlForm;
class TStatusBox;

// The maintenance windows beside the main window: central unit and delegate unit audio, system
// status and battery status. Creates them, offers their View commands, toggles them (behind the
// function password where so protected), keeps their shown flags and menu checks, and passes the
// controller's battery reports on. Also runs the delegate unit test window, created for each use.
class UnitsAdapter final : public UnitsHost, public UnitTestHost {
 public:
  explicit UnitsAdapter(TMainForm& form);
  ~UnitsAdapter() override;
  UnitsAdapter(const UnitsAdapter&) = delete;
  UnitsAdapter& operator=(const UnitsAdapter&) = delete;

  // The end of start-up: the windows that were shown when the program last ended come back.
  void ReopenShownWindows();
  // The View commands: show the window when hidden, hide it when shown.
  void Toggle(UnitWindow window);

  // A connection to a central unit was made (true) or ended (false).
  void ConnectionChanged(bool connected);
  // Controller events through the main window.
  void BatteryEntryChanged(int index, int count);
  // Empties the controller's battery list and the table (a conference starts or stops).
  void ResetBatteryList();
  // A unit's request reaches the unit test window while it is open.
  void RequestReceived(std::uint32_t unit, int reading);
  // The main window's 500 ms tick; the unit test counts whole seconds.
  void Tick();

  // The test delegate units command: the test window, modally, freed afterwards.
  void TestDelegateUnitsMenuClick();
  // A test window that receives the requests and the ticks while it exists.
  std::unique_ptr<TDelegateUnitTestForm> MakeUnitTestWindow();
  ::murmex::UnitTestTable& UnitTestTable() { return *dm3_; }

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

  // ---- UnitTestHost ----
  std::vector<UnitTestSeat> UnitTestSeats(bool onlyPresent) override;
  void SendUnitTestCommand(std::uint32_t unit) override;
  std::int64_t NowMs() const override { return clock_.elapsed(); }
  bool PrinterAvailable() const override;
  void PrintUnitTestReport() override;
  void ExportUnitTestReportAsRtf() override;
  void ExportUnitTestReportAsExcel() override;

 private:
  QWidget* Window(UnitWindow window) const;
  // Windows without a place of their own stand side by side on the console's screen.
  void PlaceSideBySide(const std::vector<UnitWindow>& windows);
  void BindCommand(UnitWindow window);
  // What the open test window shows, for its report.
  UnitTestReportInput UnitTestReportContent() const;

  TMainForm& form_;
  bool tearingDown_ = false;
  QLabel* lowBatteryPanel_ = nullptr;
  std::unique_ptr<TSoundControlForm> sound_;
  std::unique_ptr<TDelegateSettingForm> delegate_;
  std::unique_ptr<TStatusBox> status_;
  std::unique_ptr<TBattStatForm> battery_;
  std::unique_ptr<::murmex::UnitTestTable> dm3_;
  QPointer<TDelegateUnitTestForm> unitTest_;
  QElapsedTimer clock_;
  bool oddTick_ = false;
};

}  // namespace murmex
