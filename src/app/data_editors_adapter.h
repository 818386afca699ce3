#pragma once

#include "app/main_commands.h"
#include "windows/register/register_editor_host.h"
#include "windows/register/seating_editor_host.h"

#include <QObject>

#include <memory>

namespace murmex {

class TEditDelegateForm;
class TManageDatabaseForm;
class TEditSeatingForm;
class TMainForm;

// The data editors next to the main window: creates and owns them, shows and hides them from
// the main window's commands (after the password check where the settings protect them) and is
// their view of the main window.
class DataEditorsAdapter final : public QObject,
                                 public SeatingEditorHost,
                                 public RegisterEditorHost {
  Q_OBJECT

 public:
  explicit DataEditorsAdapter(TMainForm& form);
  ~DataEditorsAdapter() override;

  TEditSeatingForm& Seating() { return *seating_; }
  TEditDelegateForm& Register() { return *register_; }
  TManageDatabaseForm& DatabaseManager() { return *manager_; }

  // The main window's seating command: shows the editor, or hides it when it is shown.
  void EditSeatingListMenuClick();
  // The main window's register command, the same way.
  void EditDelegateListMenuClick();
  // The database manager, modally, with the tables closed meanwhile; the editors that were
  // shown come back on the database chosen there.
  void ManageDatabaseMenuClick();

  // SeatingEditorHost.
  bool ConferenceRunning() const override;
  QString ConferenceClockText() const override;
  void RebuildSeatInfo() override;
  void SeatingEditorShown(bool shown) override;
  bool PrinterAvailable() const override;
  void PrintParticipants(bool byName) override;
  void ExportParticipants(bool byName) override;

  // RegisterEditorHost.
  void RegisterEditorShown(bool shown) override;
  void PrintRegister() override;
  void ExportRegister(bool spreadsheet) override;

 private:
  void CheckCommand(MainCommand command, bool checked);
  void ToggleEditor(QWidget& editor, MainCommand command, bool isProtected);

  TMainForm& form_;
  std::unique_ptr<TEditDelegateForm> register_;
  std::unique_ptr<TEditSeatingForm> seating_;
  std::unique_ptr<TManageDatabaseForm> manager_;
};

}  // namespace murmex
