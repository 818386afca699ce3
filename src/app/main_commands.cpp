#include "app/main_commands.h"

#include <QAction>

namespace murmex {

bool MainCommands::EnabledIn(MainCommand command, const ConsoleCommandState& state) {
  const bool notStarted = state.conferenceState == 0;
  const bool running = state.conferenceState == 1;
  switch (command) {
    case MainCommand::Conference:
    case MainCommand::SystemStatus:
    case MainCommand::CentralUnitAudio:
    case MainCommand::DelegateUnitAudio:
    case MainCommand::BatteryStatus:
      return state.connected;
    case MainCommand::RollCall:
      // A roll call belongs before the meeting; once a conference starts, arrivals are logged
      // by the seating list instead.
      return state.connected && notStarted;
    case MainCommand::Vote:
      // Offered from the start of a conference until the dashboard is closed after its stop.
      return state.connected && !notStarted;
    case MainCommand::DelegateList:
    case MainCommand::SeatingList:
      // A vote writes its results into the register and reads the seating: no edits meanwhile.
      return !state.voteMode;
    case MainCommand::ManageDatabase:
    case MainCommand::DisplayConfiguration:
    case MainCommand::SeatingViewEditor:
      return notStarted && !state.voteMode && !state.rollCallRunning;
    case MainCommand::TestDelegateUnits:
      return state.connected && !running && state.seatCount > 0;
    case MainCommand::PrinterSettings:
      return state.printerCount > 0;
    case MainCommand::MainDisplay:
      return true;
    case MainCommand::MeetingArchive:
      // The archive reads the journal the running meeting is writing; it waits for the stop.
      return !running && !state.voteMode;
    case MainCommand::Count:
      break;
  }
  return false;
}

bool MainCommands::IsEnabled(MainCommand command) const {
  return available_[Index(command)] && EnabledIn(command, state_);
}

void MainCommands::Bind(MainCommand command, QAction* action) {
  actions_[Index(command)] << action;
  action->setEnabled(IsEnabled(command));
}

void MainCommands::SetAvailable(MainCommand command, bool available) {
  available_[Index(command)] = available;
  Apply();
}

void MainCommands::SetConnected(bool connected) {
  state_.connected = connected;
  Apply();
}

void MainCommands::SetConferenceState(int state) {
  state_.conferenceState = state;
  Apply();
}

void MainCommands::SetVoteMode(bool voteMode) {
  state_.voteMode = voteMode;
  Apply();
}

void MainCommands::SetRollCallRunning(bool running) {
  state_.rollCallRunning = running;
  Apply();
}

void MainCommands::SetSeatCount(int seats) {
  state_.seatCount = seats;
  Apply();
}

void MainCommands::SetPrinterCount(int printers) {
  state_.printerCount = printers;
  Apply();
}

void MainCommands::Apply() {
  for (std::size_t i = 0; i < kCount; ++i) {
    const bool enabled = IsEnabled(static_cast<MainCommand>(i));
    for (QAction* action : actions_[i])
      action->setEnabled(enabled);
  }
}

}  // namespace murmex
