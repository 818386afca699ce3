/*
 * Implements ConferenceDashHost with plain public fields that a test reads after driving the
 * dashboard. Each setter overwrites its field, display matter texts pile up in call order, and
 * counters record how often a reset or refresh ran. GetConferenceState returns whatever
 * SetConferenceState last stored, so the code under test reads back its own transitions. The
 * printer and matter-order queries answer with fields a test can change beforehand.
 */
#pragma once

#include "rules/meeting/conference_dash_host.h"

#include <QStringList>

namespace murmex::test {

// Records what the conference dashboard does to its host. Commands start in the state the main
// window gives them before any conference: roll call on, vote off.
class FakeDashHost : public ConferenceDashHost {
 public:
  ConferenceState GetConferenceState() const override { return state; }
  void SetConferenceState(ConferenceState s) override { state = s; }
  void SetRollCallCommandEnabled(bool on) override { rollCall = on; }
  void SetVoteCommandEnabled(bool on) override { vote = on; }
  void SetDisplayConfigurationEnabled(bool on) override { displayConfiguration = on; }
  void SetDatabaseManagerEnabled(bool on) override { databaseManager = on; }
  // The unit test command is derived from the state stored at call time, so it only turns off if
  // SetConferenceState ran first; unitTestUpdates lets a test check that the refresh happened at
  // all.
  void UpdateUnitTestCommand() override {
    unitTest = state == ConferenceState::NotStarted;
    ++unitTestUpdates;
  }
  void SetConferenceStatusText(const QString& text) override { statusPanel4 = text; }
  void SetSeatingEditorCommandsEnabled(bool on) override { seatingCommands = on; }
  // Appended rather than replaced, so the list keeps every matter text the display was given, in
  // order.
  void SetDisplayMatterText(const QString& text) override { displayMatter.append(text); }
  void ShowDisplaySpeakerListPage() override { displayPage = QStringLiteral("speakers"); }
  void ShowDisplayWelcomePage(bool farewell) override {
    displayPage = farewell ? QStringLiteral("farewell") : QStringLiteral("welcome");
  }
  void ResetBatteryList() override { ++batteryResets; }
  // Sets the number back to 0 instead of counting calls, so a test only sees the reset if it gave
  // the field a nonzero value first.
  void ResetVoteSerialNumber() override { voteSerialNumber = 0; }
  bool PrinterAvailable() const override { return printer; }
  bool ShowMatterOrder() const override { return showMatterOrder; }

  ConferenceState state = ConferenceState::NotStarted;
  bool rollCall = true;
  bool vote = false;
  bool displayConfiguration = true;
  bool databaseManager = true;
  bool unitTest = true;
  int unitTestUpdates = 0;
  bool seatingCommands = true;
  QString statusPanel4;
  QStringList displayMatter;
  QString displayPage;
  int batteryResets = 0;
  int voteSerialNumber = 0;
  bool printer = true;
  bool showMatterOrder = true;
};

}  // namespace murmex::test
