/*
 * Declares the ConfigureTarget that the configuration dialog works through. It ties the dialog to
 * three objects of the console, all held by reference: the ConsoleLink, the WarningSound and the
 * main window. Most conference setters take a checkOnly flag and return a bool, and each has a
 * const getter beside it. The port, link, power-switch and sound members also return results,
 * while the change notifications at the end return nothing.
 */
#pragma once

#include "windows/config/configure_target.h"

namespace murmex {

class ConsoleLink;
class TMainForm;
class WarningSound;

// The configuration dialog's view of the console: the conference controller's settings, the
// serial link, the media player and the main window's reactions.
class ConfigureAdapter : public ConfigureTarget {
 public:
  // Stores the three references and owns none of the objects, so each must outlive the adapter.
  // Because the members are references, the adapter cannot be copy-assigned or rebound to another
  // link, sound or window.
  ConfigureAdapter(ConsoleLink& link, WarningSound& sound, TMainForm& mainForm);

  // Takes the privileged-automatic switch together with the control in one call, unlike the other
  // setters.
  bool SetSpeakerListControl(int control, bool privilegedAutomatic, bool checkOnly) override;
  int GetSpeakerListControl() const override;
  bool GetPriviligedSpeakersAutomatic() const override;
  bool SetChairmanMode(int mode, bool checkOnly) override;
  int GetChairmanMode() const override;
  bool SetChairmanUnit(std::uint32_t unit, bool checkOnly) override;
  std::uint32_t GetChairmanUnit() const override;
  bool SetPriorityUnit(std::uint32_t unit, bool checkOnly) override;
  std::uint32_t GetPriorityUnit() const override;
  bool SetVoteMode(int mode, bool checkOnly) override;
  int GetVoteMode() const override;
  bool SetVoteType(int type, bool checkOnly) override;
  int GetVoteType() const override;
  bool SetSpeakerListSize(int size, bool checkOnly) override;
  int GetSpeakerListSize() const override;
  bool SetReplyListSize(int size, bool checkOnly) override;
  int GetReplyListSize() const override;
  bool SetReplyFunction(int function, bool checkOnly) override;
  int GetReplyFunction() const override;
  bool SetNumberOfConcSpeakers(int number, bool checkOnly) override;
  int GetNumberOfConcSpeakers() const override;
  bool SetSpeakerTimeForewarning(int seconds, bool checkOnly) override;
  int GetSpeakerTimeForewarning() const override;
  bool SetDelegateVoteTime(int seconds, bool checkOnly) override;
  int GetDelegateVoteTime() const override;
  // These four setters take no checkOnly flag and return nothing.
  void SetUseSpeakerTimeWarning(bool use) override;
  bool GetUseSpeakerTimeWarning() const override;
  void SetSpeakerTimeWarningSound(const QString& file) override;
  QString GetSpeakerTimeWarningSound() const override;
  void SetInterruptSpeakerAutomatically(bool on) override;
  bool GetInterruptSpeakerAutomatically() const override;
  void SetLimitReplyTime(bool on) override;
  bool GetLimitReplyTime() const override;

  QString PortInForce() const override;
  bool ReplacePort(const QString& name) override;
  bool ReopenPort() override;
  bool IsLinkUp() const override;
  bool SendPowerSwitch(bool delegateUnitPowerOffEnabled) override;

  int WaveOutputCount() const override;
  bool OpenWarningSound(const QString& path) override;

  // Notifications with no result, each named for a setting of the dialog that has changed,
  // followed by a console restart.
  void SpeakerListControlChanged() override;
  void ReplyFunctionChanged(bool replyListVisible) override;
  void ShowReplyListChanged() override;
  void OnlyShowMainDisplayDuringVoteChanged(bool on) override;
  void WebDisplayChanged() override;
  void CamerasChanged() override;
  void HallLanguageChanged() override;
  void RestartConsole() override;

 private:
  ConsoleLink& link_;
  WarningSound& sound_;
  TMainForm& mainForm_;
};

}  // namespace murmex
