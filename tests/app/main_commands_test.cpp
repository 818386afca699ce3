/*
 * Tests the rules that enable main-window commands from the console state, and the object that
 * applies them to bound QActions. EnabledIn is a pure function of a command and a
 * ConsoleCommandState. MainCommands holds that state itself, changed through setters such as
 * SetConnected, SetConferenceState and SetAvailable, and re-evaluates its bound actions as it
 * changes. In the test, a menu action and a tool button bound to the same command switch together.
 */
#include "app/main_commands.h"

#include <QAction>

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct CommandCase {
  const char* what;
  MainCommand command;
  ConsoleCommandState state;
  bool enabled;
};

// A connected console with seats and a printer present, so the seat and printer rules pass and the
// conference state decides.
ConsoleCommandState Connected(int conference = 0) {
  ConsoleCommandState state;
  state.connected = true;
  state.conferenceState = conference;
  state.seatCount = 40;
  state.printerCount = 1;
  return state;
}

// Takes the state by value, applies a captureless lambda (which converts to the function pointer)
// and returns the changed copy. A case can therefore alter one field of a base state inline.
ConsoleCommandState With(ConsoleCommandState state, void (*change)(ConsoleCommandState&)) {
  change(state);
  return state;
}

TEST(MainCommandsTest, EveryCommandFollowsTheConsoleState) {
  // Value-initialised: not connected, conference state 0, no seats and no printer.
  const ConsoleCommandState offline{};
  // Going by the case names, conference state 0 is before a conference, 1 is running and 3 is
  // after the stop. Roll call, the database manager and the seating view editor need state 0,
  // while a vote needs the link and a state other than 0. The delegate, seating and view editors
  // are blocked in vote mode, and the unit test needs seats.
  const CommandCase cases[] = {
      {"conference needs the link", MainCommand::Conference, offline, false},
      {"conference while connected", MainCommand::Conference, Connected(), true},
      {"roll call before a conference", MainCommand::RollCall, Connected(0), true},
      {"no roll call while running", MainCommand::RollCall, Connected(1), false},
      {"no roll call after the stop", MainCommand::RollCall, Connected(3), false},
      {"no vote before a conference", MainCommand::Vote, Connected(0), false},
      {"vote while running", MainCommand::Vote, Connected(1), true},
      {"vote until the dashboard resets", MainCommand::Vote, Connected(3), true},
      {"no vote without the link", MainCommand::Vote,
       With(Connected(1), [](ConsoleCommandState& s) { s.connected = false; }), false},
      {"editors without a link", MainCommand::DelegateList, offline, true},
      {"no register edits during a vote", MainCommand::DelegateList,
       With(Connected(1), [](ConsoleCommandState& s) { s.voteMode = true; }), false},
      {"no seating edits during a vote", MainCommand::SeatingList,
       With(Connected(1), [](ConsoleCommandState& s) { s.voteMode = true; }), false},
      {"database manager before a conference", MainCommand::ManageDatabase, Connected(0), true},
      {"no database manager while running", MainCommand::ManageDatabase, Connected(1), false},
      {"no database manager during a roll call", MainCommand::ManageDatabase,
       With(Connected(0), [](ConsoleCommandState& s) { s.rollCallRunning = true; }), false},
      {"no display configuration while running", MainCommand::DisplayConfiguration, Connected(1),
       false},
      {"seating view editor before a conference", MainCommand::SeatingViewEditor, Connected(0),
       true},
      {"no seating view editor while running", MainCommand::SeatingViewEditor, Connected(1), false},
      {"no seating view editor during a vote", MainCommand::SeatingViewEditor,
       With(Connected(3), [](ConsoleCommandState& s) { s.voteMode = true; }), false},
      {"unit test before a conference", MainCommand::TestDelegateUnits, Connected(0), true},
      {"no unit test while running", MainCommand::TestDelegateUnits, Connected(1), false},
      {"unit test after the stop", MainCommand::TestDelegateUnits, Connected(3), true},
      {"no unit test without seats", MainCommand::TestDelegateUnits,
       With(Connected(0), [](ConsoleCommandState& s) { s.seatCount = 0; }), false},
      {"printer settings need a printer", MainCommand::PrinterSettings,
       With(Connected(), [](ConsoleCommandState& s) { s.printerCount = 0; }), false},
      {"battery window needs the link", MainCommand::BatteryStatus, offline, false},
      {"main display always", MainCommand::MainDisplay, offline, true},
      {"archive without a link", MainCommand::MeetingArchive, offline, true},
      {"no archive while a conference runs", MainCommand::MeetingArchive, Connected(1), false},
      {"archive after the stop", MainCommand::MeetingArchive, Connected(3), true},
  };
  for (const CommandCase& c : cases)
    EXPECT_EQ(MainCommands::EnabledIn(c.command, c.state), c.enabled) << c.what;
}

TEST(MainCommandsTest, MenuItemAndToolButtonShareOneStateAndUnavailableWindowsStayOff) {
  MainCommands commands;
  QAction menu;
  QAction button;
  commands.Bind(MainCommand::RollCall, &menu);
  commands.Bind(MainCommand::RollCall, &button);
  commands.SetConnected(true);
  // Binding and connecting are not enough: RollCall stays off until SetAvailable reports that its
  // window exists.
  EXPECT_FALSE(menu.isEnabled()) << "no roll-call window yet";

  commands.SetAvailable(MainCommand::RollCall, true);
  EXPECT_TRUE(menu.isEnabled());
  EXPECT_TRUE(button.isEnabled());

  // Entering state 1 disables both bound actions at once.
  commands.SetConferenceState(1);
  EXPECT_FALSE(menu.isEnabled());
  EXPECT_FALSE(button.isEnabled());

  commands.SetConferenceState(0);
  // Losing the link disables the command even after returning to state 0.
  commands.SetConnected(false);
  EXPECT_FALSE(button.isEnabled());
}

}  // namespace
}  // namespace murmex
