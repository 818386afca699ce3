#pragma once

#include <QString>

namespace murmex {

// What the roll call needs from the window that hosts it (the main window): the settings that
// steer it, the public display's welcome text, the console's command state, the seat
// information and the conference session's clock. All calls come on the user-interface thread.
class RollCallDashHost {
 public:
  virtual ~RollCallDashHost() = default;

  // ProtectConnectIDRollCall of the program settings: the connect method asks for the password.
  virtual bool ProtectConnectIDRollCall() const = 0;
  // The function password; true when the protected function may proceed.
  virtual bool AskPassword() = 0;
  // ShowNamesAtFreeArrival of the program settings.
  virtual bool ShowNamesAtFreeArrival() const = 0;

  // The public display's WelcomeLabel.
  virtual void SetDisplayWelcomeText(const QString& text) = 0;
  // Main window commands that must wait while a roll call rewrites the seating list.
  virtual void SetRollCallRunning(bool running) = 0;
  // Builds the seat information again from the seating list, so that the controller and the
  // vote command see the presence and unit addresses the roll call left.
  virtual void RebuildSeatInfo() = 0;

  // Whether a conference session runs, and the clock text its attendance log takes now.
  virtual bool ConferenceRunning() const = 0;
  virtual QString ConferenceClockText() const = 0;
};

}  // namespace murmex
