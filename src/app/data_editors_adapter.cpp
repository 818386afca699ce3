/*
 * Builds the register, seating and database-manager windows for the main window and binds them to
 * its menu actions. It answers their requests for conference state, seat rebuilding, printing and
 * export by forwarding them to the main window. The register and seating commands are checkable
 * actions whose check marks follow each editor's visibility through CheckCommand, including when a
 * password is refused. The database manager runs modally while the tables are closed. Afterwards
 * the tables are reopened, the grids and column widths are reloaded, and the selected database is
 * written into the program settings and the status bar.
 */
#include "app/data_editors_adapter.h"

#include "app/app_logging.h"
#include "app/main_form.h"
#include "common/string_table.h"
#include "rules/display/seat_views.h"
#include "rules/meeting/conference_session.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/write_result.h"
#include "windows/config/ask_password.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/register/edit_delegate_form.h"
#include "windows/register/edit_seating_form.h"
#include "windows/register/manage_database_form.h"
#include "windows/reports/editor_report_commands.h"
#include "windows/widgets/input_string_form.h"

#include <QAction>

namespace murmex {
namespace {

constexpr int kDatabaseNotOpened = 22125;

}  // namespace

// The editors receive this adapter as their host, so they call back into it for their shown state,
// the conference state and print or export requests.
DataEditorsAdapter::DataEditorsAdapter(TMainForm& form) : form_(form) {
  register_ = std::make_unique<TEditDelegateForm>(form_.DataModule(), form_.DataMessages(),
                                                  form_.Settings(), *this, &form_);
  seating_ = std::make_unique<TEditSeatingForm>(form_.DataModule(), form_.DataMessages(),
                                                form_.Settings(), *this, &form_);
  MainCommands& commands = form_.Commands();
  for (QAction* action : commands.Actions(MainCommand::DelegateList)) {
    // Checkable, so each trigger flips the check mark; ToggleEditor and the editors' shown
    // callbacks then keep it matching the window.
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, &DataEditorsAdapter::EditDelegateListMenuClick);
  }
  for (QAction* action : commands.Actions(MainCommand::SeatingList)) {
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, &DataEditorsAdapter::EditSeatingListMenuClick);
  }
  manager_ = std::make_unique<TManageDatabaseForm>(
      form_.Catalog(), form_.DataMessages(),
      [this] {
        AskStringRequest request{Str(14040), {}, {}, Str(62), Str(63)};
        request.maxLength = TManageDatabaseForm::kNameLength;
        request.required = true;
        return AskString(request, manager_.get());
      },
      &form_);
  manager_->SetSeatingViews(&form_.Views().dm);
  for (QAction* action : commands.Actions(MainCommand::ManageDatabase))
    connect(action, &QAction::triggered, this, &DataEditorsAdapter::ManageDatabaseMenuClick);
  // The three commands are made available only after all windows and connections exist.
  commands.SetAvailable(MainCommand::ManageDatabase, true);
  commands.SetAvailable(MainCommand::DelegateList, true);
  commands.SetAvailable(MainCommand::SeatingList, true);
}

DataEditorsAdapter::~DataEditorsAdapter() = default;

void DataEditorsAdapter::EditSeatingListMenuClick() {
  ToggleEditor(*seating_, MainCommand::SeatingList, form_.Program().ProtectSeatingTable);
}

void DataEditorsAdapter::EditDelegateListMenuClick() {
  ToggleEditor(*register_, MainCommand::DelegateList, form_.Program().ProtectDelegateDatabase);
}

void DataEditorsAdapter::ManageDatabaseMenuClick() {
  ProgramSettings& program = form_.Program();
  if (program.ProtectDatabaseManager && !AskPassword(program, form_.Prompts()))
    return;
  // Visibility is taken before hiding, so only the editors that were open before the manager come
  // back afterwards.
  const bool registerShown = register_->isVisible();
  const bool seatingShown = seating_->isVisible();
  register_->hide();
  seating_->hide();
  DelegateDatabase& dm = form_.DataModule();
  // The tables stay closed for the whole modal run and are reopened whatever was chosen there.
  dm.CloseTables();
  manager_->exec();
  // A failed reopen is logged and reported to the user, but the grids are still reloaded and the
  // settings updated below.
  if (!dm.OpenTables()) {
    qCWarning(lcAppShell) << "the chosen database cannot be opened";
    Tell(form_.DataMessages(), WriteResult::Failed(kDatabaseNotOpened));
  }
  register_->ReloadGrids();
  seating_->ReloadGrid();
  if (registerShown)
    register_->show();
  if (seatingShown)
    seating_->show();
  register_->RefreshEditorColumns();
  register_->ReloadColumnWidths();
  // The agenda editor may not exist, so its widths are reloaded only when it does.
  if (TEditAgendaForm* agenda = form_.AgendaEditor())
    agenda->ReloadColumnWidths();
  seating_->ReloadColumnWidths();
  DatabaseCatalog& catalog = form_.Catalog();
  // The choice is copied into the program settings and shown by name in the status bar.
  program.SelectedDatabase = catalog.Selected();
  form_.SetDatabaseStatusText(catalog.Name(catalog.Selected()));
  seating_->RebuildSeatInfo();
}

void DataEditorsAdapter::ToggleEditor(QWidget& editor, MainCommand command, bool isProtected) {
  if (editor.isVisible()) {
    editor.hide();
    return;
  }
  if (isProtected && !AskPassword(form_.Program(), form_.Prompts())) {
    // The triggered checkable action is already checked at this point, so a refused password
    // unchecks every action of the command. Hiding a shown editor above needs no password.
    CheckCommand(command, false);
    return;
  }
  editor.show();
  editor.raise();
  editor.activateWindow();
}

void DataEditorsAdapter::CheckCommand(MainCommand command, bool checked) {
  for (QAction* action : form_.Commands().Actions(command))
    action->setChecked(checked);
}

bool DataEditorsAdapter::ConferenceRunning() const {
  return form_.ConferenceState() == 1;
}

QString DataEditorsAdapter::ConferenceClockText() const {
  TConferenceDashForm* dash = form_.ConferenceDashboard();
  // Returns empty text when the main window has no conference dashboard.
  return dash != nullptr ? dash->Session().CurrentClockText() : QString();
}

void DataEditorsAdapter::RebuildSeatInfo() {
  form_.RebuildSeatInformation();
}

void DataEditorsAdapter::SeatingEditorShown(bool shown) {
  CheckCommand(MainCommand::SeatingList, shown);
}

void DataEditorsAdapter::RegisterEditorShown(bool shown) {
  CheckCommand(MainCommand::DelegateList, shown);
}

bool DataEditorsAdapter::PrinterAvailable() const {
  return form_.PrinterAvailable();
}

void DataEditorsAdapter::PrintParticipants(bool byName) {
  PrintSeatingReport(form_.Reports(), seating_.get(), form_.DataModule(), byName);
}

void DataEditorsAdapter::ExportParticipants(bool byName) {
  ExportSeatingReport(form_.Reports(), seating_.get(), form_.DataModule(), byName);
}

void DataEditorsAdapter::PrintRegister() {
  PrintDelegateListReport(form_.Reports(), register_.get(), form_.DataModule());
}

void DataEditorsAdapter::ExportRegister(bool spreadsheet) {
  ExportDelegateListReport(form_.Reports(), register_.get(), form_.DataModule(), spreadsheet);
}

}  // namespace murmex
