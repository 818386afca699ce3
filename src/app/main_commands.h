#pragma once

#include <QList>

#include <array>
#include <cstddef>

class QAction;

namespace murmex {

// The main window's commands that open other windows. Each may have a menu item and a tool
// button; both always share one enabled state.
enum class MainCommand : std::size_t {
  Conference,
  RollCall,
  Vote,
  DelegateList,
  SeatingList,
  ManageDatabase,
  DisplayConfiguration,
  SeatingViewEditor,
  TestDelegateUnits,
  PrinterSettings,
  MainDisplay,
  SystemStatus,
  CentralUnitAudio,
  DelegateUnitAudio,
  BatteryStatus,
  MeetingArchive,
  Count
};

// What the enabled state of every command depends on.
struct ConsoleCommandState {
  bool connected = false;
  int conferenceState = 0;  // 0 not started, 1 running, 3 stopped
  bool voteMode = false;    // the vote dashboard is open
  bool rollCallRunning = false;
  int seatCount = 0;
  int printerCount = 0;
};

// The one place that decides which main-window commands are enabled. Windows change the
// console's state through the setters; the commands follow. A command whose window is not part
// of the console (not made available) stays disabled whatever the state.
class MainCommands {
 public:
  // Pure rule: whether a command is offered in a state, its window assumed available.
  static bool EnabledIn(MainCommand command, const ConsoleCommandState& state);

  // Adds a menu item or tool button to a command and gives it the command's current state.
  void Bind(MainCommand command, QAction* action);
  void SetAvailable(MainCommand command, bool available);

  void SetConnected(bool connected);
  void SetConferenceState(int state);
  void SetVoteMode(bool voteMode);
  void SetRollCallRunning(bool running);
  void SetSeatCount(int seats);
  void SetPrinterCount(int printers);

  const ConsoleCommandState& State() const { return state_; }
  bool IsEnabled(MainCommand command) const;
  const QList<QAction*>& Actions(MainCommand command) const { return actions_[Index(command)]; }

 private:
  static constexpr std::size_t kCount = static_cast<std::size_t>(MainCommand::Count);
  static std::size_t Index(MainCommand command) { return static_cast<std::size_t>(command); }
  void Apply();

  ConsoleCommandState state_;
  std::array<QList<QAction*>, kCount> actions_{};
  std::array<bool, kCount> available_{};
};

}  // namespace murmex
