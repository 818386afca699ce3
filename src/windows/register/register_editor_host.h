#pragma once

namespace murmex {

// What the delegate register editor needs from the window that hosts it (the main window). All
// calls come on the user-interface thread.
class RegisterEditorHost {
 public:
  virtual ~RegisterEditorHost() = default;

  // Builds the seat information again, so that name and weight changes reach the seats.
  virtual void RebuildSeatInfo() = 0;
  // The main window's menu item is checked while the editor is shown.
  virtual void RegisterEditorShown(bool shown) = 0;
  virtual bool PrinterAvailable() const = 0;

  // The register report, printed or exported as rich text or spreadsheet.
  virtual void PrintRegister() = 0;
  virtual void ExportRegister(bool spreadsheet) = 0;
};

}  // namespace murmex
