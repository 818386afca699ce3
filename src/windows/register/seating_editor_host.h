#pragma once

#include <QString>

namespace murmex {

// What the seating list editor needs from the window that hosts it (the main window). All calls
// come on the user-interface thread.
class SeatingEditorHost {
 public:
  virtual ~SeatingEditorHost() = default;

  // The conference session: whether it runs, and its clock text for the attendance log.
  virtual bool ConferenceRunning() const = 0;
  virtual QString ConferenceClockText() const = 0;
  // Builds the seat information again from the seating list (the controller reads it).
  virtual void RebuildSeatInfo() = 0;
  // The main window's menu item is checked while the editor is shown.
  virtual void SeatingEditorShown(bool shown) = 0;
  virtual bool PrinterAvailable() const = 0;

  // Reports of the seating list, by seat or by name (the two print and the two export commands).
  virtual void PrintParticipants(bool byName) = 0;
  virtual void ExportParticipants(bool byName) = 0;
};

}  // namespace murmex
