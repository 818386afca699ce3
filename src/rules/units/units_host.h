#pragma once

#include "link/battery_list.h"
#include "link/central_unit_information.h"

#include <array>
#include <cstdint>

namespace murmex {

class SettingsStore;
class UserPrompts;

// The maintenance windows that the main window shows and hides through its View commands.
enum class UnitWindow { SystemStatus, CentralUnitAudio, DelegateUnitAudio, BatteryStatus };

// What the audio, status, battery and unit test windows need from the window that hosts them
// (the main window) and from the controller it owns. All calls come on the user-interface
// thread.
class UnitsHost {
 public:
  virtual ~UnitsHost() = default;

  // The shared record the audio windows write and the controller sends from.
  virtual central_unit_information& CentralUnit() = 0;
  virtual SettingsStore& Settings() = 0;
  virtual UserPrompts& Prompts() = 0;

  // The main window is closing: a window hidden now stays remembered as shown.
  virtual bool MainWindowClosing() const = 0;
  // A window was shown or hidden: its shown flag and its menu item follow.
  virtual void NoteWindowShown(UnitWindow window, bool shown) = 0;

  // Controller: the last channel poll (busy, level, blocked per channel; the data level between
  // the level and the blocked setting of channel 3).
  virtual std::array<std::uint8_t, 10> ChannelStatus() = 0;
  // Mute levels of channels 1 to 3 and of the data channel; false without an answer.
  virtual bool QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels) = 0;
  // The transport's error code, which is reset to 0.
  virtual int TakeLinkError() = 0;

  // Battery list of the controller.
  virtual bool BatteryEntry(int index, batteryentry& entry) = 0;
  // The number of units whose battery is low, for the main window's status bar.
  virtual void ShowLowBatteryCount(int units) = 0;
};

}  // namespace murmex
