#pragma once

#include <QString>

#include <cstdint>

namespace murmex {

// The conference state byte: requests to speak are queued, the seating list logs arrivals and
// departures and the vote command is offered only while it is Running; Stopped keeps the results
// on view until the dashboard is closed.
enum class ConferenceState : std::uint8_t { NotStarted = 0, Running = 1, Stopped = 3 };

// What the conference dashboard needs from the window that hosts it (the main window): the
// conference state and its effects on the other windows and on the controller. All calls come
// on the user-interface thread.
class ConferenceDashHost {
 public:
  virtual ~ConferenceDashHost() = default;

  // The byte is kept by the host, which also hands it to the controller: the controller reads it
  // on its own thread to decide whether a request to speak joins the lists.
  virtual ConferenceState GetConferenceState() const = 0;
  virtual void SetConferenceState(ConferenceState state) = 0;

  // Main window commands; each switches the menu item and the tool button together.
  virtual void SetRollCallCommandEnabled(bool enabled) = 0;
  virtual void SetVoteCommandEnabled(bool enabled) = 0;
  virtual void SetDisplayConfigurationEnabled(bool enabled) = 0;
  virtual void SetDatabaseManagerEnabled(bool enabled) = 0;
  // The delegate unit test is offered only while no conference has started and the seating list
  // is not empty; the host evaluates that again.
  virtual void UpdateUnitTestCommand() = 0;
  // Status bar panel 4.
  virtual void SetConferenceStatusText(const QString& text) = 0;

  // The seating editor's commands that clear a seat's delegate or make all delegates ordinary.
  virtual void SetSeatingEditorCommandsEnabled(bool enabled) = 0;

  // Public display: its matter label and its vote matter label both get text.
  virtual void SetDisplayMatterText(const QString& text) = 0;
  virtual void ShowDisplaySpeakerListPage() = 0;
  // The welcome page with the welcome picture, or with the farewell picture.
  virtual void ShowDisplayWelcomePage(bool farewell) = 0;

  // Controller: empties the battery status list.
  virtual void ResetBatteryList() = 0;
  // Vote dashboard: the next vote is numbered 1 again.
  virtual void ResetVoteSerialNumber() = 0;

  // Whether a printer is installed (the print command is offered only then).
  virtual bool PrinterAvailable() const = 0;
  // ShowMatterOrder of the program settings.
  virtual bool ShowMatterOrder() const = 0;
};

}  // namespace murmex
