#pragma once

#include "rules/meeting/conference_dash_host.h"

namespace murmex {

class TMainForm;

// The conference dashboard's view of the main window: the state byte and its effects on the
// main window's commands, the status bar and the controller.
class ConferenceDashAdapter final : public ConferenceDashHost {
 public:
  explicit ConferenceDashAdapter(TMainForm& form) : form_(form) {}

  ConferenceState GetConferenceState() const override;
  void SetConferenceState(ConferenceState state) override;

  // The main window derives these commands from the conference state it is given (MainCommands).
  void SetRollCallCommandEnabled(bool) override {}
  void SetVoteCommandEnabled(bool) override {}
  void SetDisplayConfigurationEnabled(bool) override {}
  void SetDatabaseManagerEnabled(bool) override {}
  void UpdateUnitTestCommand() override {}
  void SetDisplayMatterText(const QString& text) override;
  void ShowDisplaySpeakerListPage() override;
  void ShowDisplayWelcomePage(bool farewell) override;

  void SetSeatingEditorCommandsEnabled(bool enabled) override;
  void SetConferenceStatusText(const QString& text) override;
  void ResetBatteryList() override;
  void ResetVoteSerialNumber() override;
  bool PrinterAvailable() const override;
  bool ShowMatterOrder() const override;

 private:
  TMainForm& form_;
};

}  // namespace murmex
