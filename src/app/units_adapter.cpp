/*
 * Builds the four maintenance windows (system status, central and delegate unit audio, battery
 * status) for the main form and connects them to its View commands. It also runs the delegate unit
 * test window. The constructor first notes which windows have no saved place. It then creates the
 * windows and a hidden low-battery label on the status bar, places the unplaced windows side by
 * side, and binds each window's command to Toggle. NoteWindowShown keeps the shown flags in the
 * program settings and the check marks of checkable menu actions in step, and ReopenShownWindows
 * replays those flags at the end of start-up. The test window is tracked through a guarded
 * pointer, so requests, ticks and report calls do nothing once it is gone.
 */
#include "app/units_adapter.h"

#include "app/main_form.h"
#include "common/string_table.h"
#include "rules/units/unit_test_table.h"
#include "settings/settings_store.h"
#include "settings/time_text.h"
#include "storage/seat_info.h"
#include "windows/config/ask_password.h"
#include "windows/reports/editor_report_commands.h"
#include "windows/units/batt_stat_form.h"
#include "windows/units/delegate_setting_form.h"
#include "windows/units/delegate_unit_test_form.h"
#include "windows/units/sound_control_form.h"
#include "windows/units/status_box.h"
#include "windows/widgets/time_edit.h"
#include "windows/widgets/window_placement.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>

namespace murmex {

namespace {

constexpr int kLowBatteryText = 20600;

// Maps a window to its View command. BatteryStatus, and any value the switch does not list, falls
// through to the battery command.
MainCommand CommandOf(UnitWindow window) {
  switch (window) {
    case UnitWindow::SystemStatus:
      return MainCommand::SystemStatus;
    case UnitWindow::CentralUnitAudio:
      return MainCommand::CentralUnitAudio;
    case UnitWindow::DelegateUnitAudio:
      return MainCommand::DelegateUnitAudio;
    case UnitWindow::BatteryStatus:
      break;
  }
  return MainCommand::BatteryStatus;
}

// The windows whose commands the constructor binds, one BindCommand call each.
constexpr UnitWindow kWindows[] = {UnitWindow::SystemStatus, UnitWindow::CentralUnitAudio,
                                   UnitWindow::DelegateUnitAudio, UnitWindow::BatteryStatus};

// Where each window keeps its place in the settings, in the order the windows stand side by side
// when none has a place of its own yet.
constexpr std::pair<UnitWindow, const char*> kPlacements[] = {
    {UnitWindow::SystemStatus, "StatusFormLeft"},
    {UnitWindow::BatteryStatus, "BattStatFormLeft"},
    {UnitWindow::CentralUnitAudio, "CUSettingsFormLeft"},
    {UnitWindow::DelegateUnitAudio, "DelegateSettingsFormLeft"}};

// Room for the title bar and the frame the window system adds when the window is shown.
constexpr QSize kDecoration(8, 32);

}  // namespace

UnitsAdapter::UnitsAdapter(TMainForm& form) : form_(form) {
  // NowMs reports the milliseconds since this start, so test timings count from the adapter's
  // construction.
  clock_.start();
  // Read before the windows create their places with the designed values.
  std::vector<UnitWindow> unplaced;
  for (const auto& [window, key] : kPlacements) {
    if (!Settings().Contains(QLatin1String(key)))
      unplaced.push_back(window);
  }
  // The test windows take this table by reference, so it must outlive every window made by
  // MakeUnitTestWindow.
  dm3_ = std::make_unique<::murmex::UnitTestTable>(form_.DataRoot());
  sound_ = std::make_unique<TSoundControlForm>(*this, &form_);
  delegate_ = std::make_unique<TDelegateSettingForm>(*this, &form_);
  // The delegate window learns the current connection state at once; later changes arrive through
  // ConnectionChanged.
  delegate_->CentralUnitChanged(form_.Link().IsConnected());
  status_ = std::make_unique<TStatusBox>(*this, &form_);
  battery_ = std::make_unique<TBattStatForm>(*this, &form_);
  // The label is parented to the form, so Qt deletes it with the form; the adapter only keeps a
  // plain pointer and never deletes it.
  lowBatteryPanel_ = new QLabel(&form_);
  lowBatteryPanel_->setObjectName(QStringLiteral("LowBatteryPanel"));
  lowBatteryPanel_->hide();
  form_.statusBar()->addPermanentWidget(lowBatteryPanel_);
  // This runs after the windows exist because placing reads their sizes.
  PlaceSideBySide(unplaced);
  for (UnitWindow window : kWindows)
    BindCommand(window);
  // Each trigger opens a fresh modal test window, which is freed when it closes.
  for (QAction* action : form_.Commands().Actions(MainCommand::TestDelegateUnits))
    QObject::connect(action, &QAction::triggered, &form_, [this] { TestDelegateUnitsMenuClick(); });
  form_.Commands().SetAvailable(MainCommand::TestDelegateUnits, true);
}

UnitsAdapter::~UnitsAdapter() {
  // Windows that disappear with the program keep their shown flags.
  tearingDown_ = true;
  // unitTest_ is a QPointer, so this deletes the test window only if one still exists; deleting a
  // null pointer does nothing.
  delete unitTest_.data();
  // The windows are freed in the reverse order of their creation.
  battery_.reset();
  status_.reset();
  delegate_.reset();
  sound_.reset();
}

void UnitsAdapter::PlaceSideBySide(const std::vector<UnitWindow>& windows) {
  // Without a screen for the form, no window is moved and each keeps its position.
  const QScreen* screen = form_.screen();
  if (windows.empty() || screen == nullptr)
    return;
  QList<QSize> frames;
  for (UnitWindow window : windows) {
    QWidget* target = Window(window);
    // The battery window is sized by its settings; the others by their fixed layouts.
    const QSize size = window == UnitWindow::BatteryStatus ? target->size() : target->sizeHint();
    // Each frame is the window size plus the decoration. For example, a size hint of 400 x 300
    // counts as 408 x 332.
    frames << size + kDecoration;
  }
  // The loop below takes one place per frame, in the same order as the windows.
  const QList<QPoint> places = SideBySideTopLefts(frames, screen->availableGeometry());
  for (std::size_t i = 0; i < windows.size(); ++i)
    Window(windows[i])->move(places[static_cast<qsizetype>(i)]);
}

void UnitsAdapter::BindCommand(UnitWindow window) {
  const MainCommand command = CommandOf(window);
  for (QAction* action : form_.Commands().Actions(command)) {
    // The menu item carries the check mark of a shown window; the tool button only toggles.
    if (action->objectName().endsWith(QLatin1String("Menu")))
      action->setCheckable(true);
    // The window is captured by value, so each action toggles its own window.
    QObject::connect(action, &QAction::triggered, &form_, [this, window] { Toggle(window); });
  }
  form_.Commands().SetAvailable(command, true);
}

// Maps a window to its widget; BatteryStatus and any unlisted value give the battery window.
QWidget* UnitsAdapter::Window(UnitWindow window) const {
  switch (window) {
    case UnitWindow::SystemStatus:
      return status_.get();
    case UnitWindow::CentralUnitAudio:
      return sound_.get();
    case UnitWindow::DelegateUnitAudio:
      return delegate_.get();
    case UnitWindow::BatteryStatus:
      break;
  }
  return battery_.get();
}

void UnitsAdapter::Toggle(UnitWindow window) {
  QWidget* target = Window(window);
  // Hiding needs no password; only showing is guarded.
  if (target->isVisible()) {
    target->hide();
    return;
  }
  ProgramSettings& program = form_.Program();
  // The password is asked only when an audio window is about to be shown and its protect flag is
  // set.
  const bool guarded = (window == UnitWindow::CentralUnitAudio && program.ProtectCentralSettings) ||
                       (window == UnitWindow::DelegateUnitAudio && program.ProtectDelegateSettings);
  if (guarded && !AskPassword(program, Prompts())) {
    // A checkable menu action has already flipped its check when triggered. Clearing the flag here
    // also sets the check back off.
    NoteWindowShown(window, false);
    return;
  }
  target->show();
  // Raising brings an already-created window in front of the main window.
  target->raise();
}

void UnitsAdapter::ReopenShownWindows() {
  const ProgramSettings& program = form_.Program();
  // With no function password set, a protected audio window still counts for reopening and goes
  // through Toggle's password step. With a password set, a protected window stays closed at
  // start-up instead of prompting.
  const bool noPassword = program.FunctionPasswordHash.isEmpty();
  const std::pair<UnitWindow, bool> windows[] = {
      {UnitWindow::SystemStatus, program.StatusFormShown},
      {UnitWindow::CentralUnitAudio,
       program.CentralUnitFormShown && (noPassword || !program.ProtectCentralSettings)},
      {UnitWindow::DelegateUnitAudio,
       program.DelegateUnitFormShown && (noPassword || !program.ProtectDelegateSettings)},
      {UnitWindow::BatteryStatus, program.BattStatFormShown}};
  // Without a central unit the commands are not offered; the windows stay remembered as shown
  // and come back at the next start with a connection.
  for (const auto& [window, reopen] : windows) {
    if (reopen && form_.Commands().IsEnabled(CommandOf(window)))
      Toggle(window);
  }
}

void UnitsAdapter::ConnectionChanged(bool connected) {
  // Only the delegate window follows the connection state here.
  delegate_->CentralUnitChanged(connected);
}

void UnitsAdapter::BatteryEntryChanged(int index, int count) {
  battery_->BatteryEntryChanged(index, count);
}

void UnitsAdapter::ResetBatteryList() {
  // The controller's list is emptied before the table, so the table does not keep entries the
  // controller no longer has.
  form_.Link().controller().ResetBatteryList();
  battery_->ResetTable();
}

void UnitsAdapter::RequestReceived(std::uint32_t unit, int reading) {
  // The pointer is null when no test window exists, and the request is then dropped.
  if (unitTest_)
    unitTest_->RequestReceived(unit, reading);
}

void UnitsAdapter::Tick() {
  // The flag flips on every 500 ms tick, so TickSecond runs on every second tick. Ticks 1 to 4
  // give true, false, true, false, and the test counts on ticks 2 and 4.
  oddTick_ = !oddTick_;
  if (unitTest_ && !oddTick_)
    unitTest_->TickSecond();
}

std::unique_ptr<TDelegateUnitTestForm> UnitsAdapter::MakeUnitTestWindow() {
  // The caller owns the window; unitTest_ only observes it and becomes null when the window is
  // deleted.
  auto window = std::make_unique<TDelegateUnitTestForm>(*this, *dm3_, &form_);
  unitTest_ = window.get();
  return window;
}

void UnitsAdapter::TestDelegateUnitsMenuClick() {
  const std::unique_ptr<TDelegateUnitTestForm> window = MakeUnitTestWindow();
  // exec blocks until the dialog closes. The unique_ptr then deletes the window, which clears
  // unitTest_.
  window->exec();
}

std::vector<UnitTestSeat> UnitsAdapter::UnitTestSeats(bool onlyPresent) {
  std::vector<UnitTestSeat> seats;
  const SeatInformation::Reader snapshot = form_.Seats().Read();
  for (const SeatInfo& seat : snapshot->seats) {
    // Seats without a delegate unit ID are skipped. With onlyPresent set, only seats marked
    // PresentAndVoting are kept.
    if (seat.DelegateUnitID != 0 && (!onlyPresent || seat.PresentAndVoting))
      seats.push_back({seat.SeatNumber, static_cast<std::uint32_t>(seat.DelegateUnitID)});
  }
  return seats;
}

void UnitsAdapter::SendUnitTestCommand(std::uint32_t unit) {
  form_.Link().controller().SendUnitTestCommand(unit, 0);
}

central_unit_information& UnitsAdapter::CentralUnit() {
  return form_.Link().controller().CentralUnit();
}

SettingsStore& UnitsAdapter::Settings() {
  return form_.Settings();
}

UserPrompts& UnitsAdapter::Prompts() {
  return form_.Prompts();
}

bool UnitsAdapter::MainWindowClosing() const {
  // This is true during the destructor as well as while the main form closes, so windows destroyed
  // with the program can tell that from a user closing them.
  return tearingDown_ || form_.Closing();
}

void UnitsAdapter::NoteWindowShown(UnitWindow window, bool shown) {
  ProgramSettings& program = form_.Program();
  switch (window) {
    case UnitWindow::SystemStatus:
      program.StatusFormShown = shown;
      break;
    case UnitWindow::CentralUnitAudio:
      program.CentralUnitFormShown = shown;
      break;
    case UnitWindow::DelegateUnitAudio:
      program.DelegateUnitFormShown = shown;
      break;
    case UnitWindow::BatteryStatus:
      program.BattStatFormShown = shown;
      break;
  }
  // Only checkable actions, the menu items per BindCommand, get the check; the tool buttons are
  // left as they are.
  for (QAction* action : form_.Commands().Actions(CommandOf(window))) {
    if (action->isCheckable())
      action->setChecked(shown);
  }
}

std::array<std::uint8_t, 10> UnitsAdapter::ChannelStatus() {
  return form_.Link().controller().GetChannelStatus();
}

bool UnitsAdapter::QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels) {
  return form_.Link().controller().QueryCentralUnitLevels(levels);
}

int UnitsAdapter::TakeLinkError() {
  return form_.Link().link().TakeError();
}

bool UnitsAdapter::BatteryEntry(int index, batteryentry& entry) {
  return form_.Link().controller().GetBatteryEntry(index, entry);
}

void UnitsAdapter::ShowLowBatteryCount(int units) {
  // The count is appended to the string. Zero hides the label, while 3 shows it with "3" at the
  // end.
  lowBatteryPanel_->setText(Str(kLowBatteryText) + QString::number(units));
  lowBatteryPanel_->setVisible(units > 0);
}

bool UnitsAdapter::PrinterAvailable() const {
  return form_.PrinterAvailable();
}

UnitTestReportInput UnitsAdapter::UnitTestReportContent() const {
  const auto checkedText = [](QRadioButton* first, QRadioButton* second) {
    // This picks the second button when it exists and is checked, and otherwise the first. It
    // removes the '&' mnemonic markers, so "&All" becomes "All".
    return (second != nullptr && second->isChecked() ? second : first)->text().remove(u'&');
  };
  // This dereferences the test window, so it may be called only while one exists; the three report
  // methods check that first.
  const TDelegateUnitTestForm& window = *unitTest_;
  const UnitTestRun& run = window.Run();
  UnitTestReportInput in;
  in.testWhat = checkedText(window.TestWhatButton(0), window.TestWhatButton(1));
  in.testHow = checkedText(window.TestHowButton(0), window.TestHowButton(1));
  in.testTime = window.TestTimeEdit()->text();
  // The time the test ran; the window's field counts down what was left of the test time.
  in.runningTime = FormatTimeText(run.ElapsedSeconds());
  in.retryCount = run.RetryCount();
  in.timeoutSeconds = run.Timeout();
  in.unitCount = run.TestCount();
  in.deadCount = run.DeadCount();
  in.summary = run.Summary();
  // Each entry becomes one report row with its text columns in the order shown.
  for (const testunit& entry : run.Entries()) {
    in.rows.append({entry.seatText, entry.unitText, entry.statusText, entry.timeText,
                    entry.batteryText, entry.goodText, entry.failedText});
  }
  return in;
}

void UnitsAdapter::PrintUnitTestReport() {
  // Without an open test window the report calls do nothing.
  if (unitTest_)
    murmex::PrintUnitTestReport(form_.Reports(), unitTest_, UnitTestReportContent());
}

void UnitsAdapter::ExportUnitTestReportAsRtf() {
  if (unitTest_)
    ExportUnitTestReport(form_.Reports(), unitTest_, UnitTestReportContent(), false);
}

void UnitsAdapter::ExportUnitTestReportAsExcel() {
  if (unitTest_)
    ExportUnitTestReport(form_.Reports(), unitTest_, UnitTestReportContent(), true);
}

}  // namespace murmex
