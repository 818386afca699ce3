#pragma once

#include <QString>

#include <cstdint>

namespace murmex {

// What the configuration dialog needs of the rest of the console: the conference controller's
// settings (setters with a check-only mode that only answers whether the value is in range), the
// serial link, the media player and the main window's reactions to changed values. The main
// window provides it; tests use a fake.
class ConfigureTarget {
 public:
  virtual ~ConfigureTarget() = default;

  // ---- conference controller ----
  virtual bool SetSpeakerListControl(int control, bool privilegedAutomatic, bool checkOnly) = 0;
  virtual int GetSpeakerListControl() const = 0;
  virtual bool GetPriviligedSpeakersAutomatic() const = 0;
  virtual bool SetChairmanMode(int mode, bool checkOnly) = 0;
  virtual int GetChairmanMode() const = 0;
  virtual bool SetChairmanUnit(std::uint32_t unit, bool checkOnly) = 0;
  virtual std::uint32_t GetChairmanUnit() const = 0;
  virtual bool SetPriorityUnit(std::uint32_t unit, bool checkOnly) = 0;
  virtual std::uint32_t GetPriorityUnit() const = 0;
  virtual bool SetVoteMode(int mode, bool checkOnly) = 0;
  virtual int GetVoteMode() const = 0;
  virtual bool SetVoteType(int type, bool checkOnly) = 0;
  virtual int GetVoteType() const = 0;
  virtual bool SetSpeakerListSize(int size, bool checkOnly) = 0;
  virtual int GetSpeakerListSize() const = 0;
  virtual bool SetReplyListSize(int size, bool checkOnly) = 0;
  virtual int GetReplyListSize() const = 0;
  virtual bool SetReplyFunction(int function, bool checkOnly) = 0;
  virtual int GetReplyFunction() const = 0;
  virtual bool SetNumberOfConcSpeakers(int number, bool checkOnly) = 0;
  virtual int GetNumberOfConcSpeakers() const = 0;
  virtual bool SetSpeakerTimeForewarning(int seconds, bool checkOnly) = 0;
  virtual int GetSpeakerTimeForewarning() const = 0;
  virtual bool SetDelegateVoteTime(int seconds, bool checkOnly) = 0;
  virtual int GetDelegateVoteTime() const = 0;
  virtual void SetUseSpeakerTimeWarning(bool use) = 0;
  virtual bool GetUseSpeakerTimeWarning() const = 0;
  virtual void SetSpeakerTimeWarningSound(const QString& file) = 0;
  virtual QString GetSpeakerTimeWarningSound() const = 0;
  virtual void SetInterruptSpeakerAutomatically(bool on) = 0;
  virtual bool GetInterruptSpeakerAutomatically() const = 0;
  virtual void SetLimitReplyTime(bool on) = 0;
  virtual bool GetLimitReplyTime() const = 0;

  // ---- serial link ----
  // The port name in force: "COM1" … "COM4", another system port, a device path or "SIM".
  virtual QString PortInForce() const = 0;
  // Stops the link, closes the port and opens the named one. On success the name is in force,
  // the no-connection state is cleared and the link runs again; on failure the link stays
  // stopped with no port open.
  virtual bool ReplacePort(const QString& name) = 0;
  // Opens the port in force again after a failed replacement; on success the no-connection
  // state is cleared and the link runs again.
  virtual bool ReopenPort() = 0;
  // True while the link to the central unit is up (a central unit answered).
  virtual bool IsLinkUp() const = 0;
  // Sends the power-switch command (0x28 01 allowed) to the central unit and waits up to
  // 2000 ms for its acknowledgement; false without one.
  virtual bool SendPowerSwitch(bool delegateUnitPowerOffEnabled) = 0;

  // ---- media ----
  virtual int WaveOutputCount() const = 0;
  // Opens the file in the main window's media player as a test; false when it cannot be used.
  virtual bool OpenWarningSound(const QString& path) = 0;

  // ---- main window ----
  // The speaker-list control changed: the speaker-list buttons are evaluated again.
  virtual void SpeakerListControlChanged() = 0;
  // The reply function changed: the reply list, its caption and its action panel are visible
  // exactly when replyListVisible; the panels are laid out again and the public display is
  // shown again and laid out again.
  virtual void ReplyFunctionChanged(bool replyListVisible) = 0;
  // ShowReplyList changed: the public display is shown again and laid out again.
  virtual void ShowReplyListChanged() = 0;
  // OnlyShowMainDisplayDuringVote changed: while the display menu item is checked, the public
  // display is hidden when the option is set and shown when it is cleared.
  virtual void OnlyShowMainDisplayDuringVoteChanged(bool on) = 0;
  // The web display's settings changed: the publisher starts, moves or stops as they now say.
  virtual void WebDisplayChanged() {}
  // The camera set-up changed: the cameras follow the speakers as it now says.
  virtual void CamerasChanged() {}
  // The hall's language changed (already in force for the string table): the public display
  // and the browser display show their texts again.
  virtual void HallLanguageChanged() {}
  // The operator asked to restart the console so that its new language takes effect: the main
  // window closes as on Exit (with its usual questions) and the program starts again.
  virtual void RestartConsole() {}
};

}  // namespace murmex
