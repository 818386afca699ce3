/*
 * A dialog for editing the agenda table in a grid, with menu and popup commands to add or erase
 * matters and to print or export the agenda. The grid shows the table through a TableModel, and
 * the grid's current row and the table's position are kept in step in both directions.
 * GridRowChanged moves the table when the user moves. ShowTablePosition moves the grid when the
 * table moves, and sets syncing_ so that the move does not echo back. Every command that moves or
 * closes first posts a pending edit, or cancels it when posting fails. showEvent records the
 * current matter, which done hands to ConfirmAgendaMatter. Column widths and window geometry
 * persist through SettingsStore.
 */
#include "meeting/edit_agenda_form.h"

#include "common/string_table.h"
#include "data/message_sink.h"
#include "data/table_model.h"
#include "data/tdm1.h"
#include "meeting/agenda_rules.h"
#include "reports/report_layouts.h"
#include "reports/report_service.h"
#include "reports/report_sources.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace murmex {
namespace {

// The position of each field is its grid column, so the titles and the stored widths follow this
// order. Column 0 is where NewMatterClick opens the editor.
const QStringList kAgendaFields = {QStringLiteral("MatterOrderNumber"), QStringLiteral("Matter")};
// A width key is this prefix followed by the field name, for example "EditAgendaFieldWidthMatter".
const QString kWidthPrefix = QStringLiteral("EditAgendaFieldWidth");
// The prefix of the four geometry keys, for example "EditAgendaFormLeft".
const QString kPlacement = QStringLiteral("EditAgendaForm");

}  // namespace

// conferenceRunning may be an empty function; done treats that the same as a conference that is
// not running.
TEditAgendaForm::TEditAgendaForm(TDM1& dm, MessageSink& messages, SettingsStore& settings,
                                 std::function<bool()> conferenceRunning, QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      messages_(messages),
      settings_(settings),
      conferenceRunning_(std::move(conferenceRunning)) {
  setObjectName(QStringLiteral("EditAgendaForm"));
  setWindowTitle(Str(13000));
  resize(480, 360);

  // The model exposes only the two agenda fields. The titles below are given in the same order as
  // kAgendaFields.
  model_ = new TableModel(dm_.AgendaTable(), kAgendaFields, this);
  model_->SetTitles({Str(13010), Str(13011)});
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("AgendaDBGrid"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // Needed so that customContextMenuRequested is emitted; the connection below shows the popup.
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Lets eventFilter see the grid's key presses before the grid handles them.
  grid_->installEventFilter(this);

  menuBar_ = new QMenuBar(this);
  QMenu* fileMenu = menuBar_->addMenu(Str(10320));
  fileMenu->setObjectName(QStringLiteral("FileMenu"));
  QMenu* printMenu = fileMenu->addMenu(Str(10322));
  printMenu->setObjectName(QStringLiteral("PrintMenu"));
  printAgendaMenu_ = printMenu->addAction(Str(10324));
  QMenu* exportMenu = fileMenu->addMenu(Str(10326));
  exportMenu->setObjectName(QStringLiteral("ExportMenu"));
  exportAgendaMenu_ = exportMenu->addAction(Str(10328));
  // This call must come after both report actions exist, because it enables or disables them. With
  // no service, print and export start disabled.
  SetReportService(nullptr);

  QMenu* editMenu = menuBar_->addMenu(Str(11030));
  editMenu->setObjectName(QStringLiteral("EditMenu"));
  newMatterMenu_ = editMenu->addAction(Str(11032));
  newMatterMenu_->setShortcut(QKeySequence(Qt::Key_Insert));
  eraseMatterMenu_ = editMenu->addAction(Str(11034));
  // Only the menu-bar actions carry shortcuts; the popup actions trigger the same slots.
  eraseMatterMenu_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

  popup_ = new QMenu(this);
  newMatterPopup_ = popup_->addAction(Str(11032));
  eraseMatterPopup_ = popup_->addAction(Str(11034));

  newMatterMenu_->setEnabled(true);
  newMatterPopup_->setEnabled(true);
  // Erase stays disabled until UpdateEraseCommands finds at least one matter.
  eraseMatterMenu_->setEnabled(false);
  eraseMatterPopup_->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar_);
  layout->addWidget(grid_);

  connect(printAgendaMenu_, &QAction::triggered, this, &TEditAgendaForm::PrintAgendaClick);
  connect(exportAgendaMenu_, &QAction::triggered, this, &TEditAgendaForm::ExportAgendaClick);
  connect(newMatterMenu_, &QAction::triggered, this, &TEditAgendaForm::NewMatterClick);
  connect(newMatterPopup_, &QAction::triggered, this, &TEditAgendaForm::NewMatterClick);
  connect(eraseMatterMenu_, &QAction::triggered, this, &TEditAgendaForm::EraseMatterClick);
  connect(eraseMatterPopup_, &QAction::triggered, this, &TEditAgendaForm::EraseMatterClick);
  // The request arrives in viewport coordinates, and popup expects global ones.
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
  // The grid creates its selection model in setModel, so this connection has to follow that call.
  connect(
      grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
      [this](const QModelIndex& current, const QModelIndex&) { GridRowChanged(current.row()); });
  // A model reset loses the grid cursor, so it is restored from the table position.
  connect(model_, &QAbstractItemModel::modelReset, this, &TEditAgendaForm::ShowTablePosition);

  // Widths are read once the columns exist. Placement is read last, so a stored geometry replaces
  // the resize above.
  ReloadColumnWidths();
  ReadPlacement();
}

// Only the placement is saved here; column widths are saved in done.
TEditAgendaForm::~TEditAgendaForm() {
  WritePlacement();
}

// Can be called at any time. Print also needs an available printer; export needs only a service.
void TEditAgendaForm::SetReportService(ReportService* reports) {
  reports_ = reports;
  printAgendaMenu_->setEnabled(reports_ != nullptr && reports_->PrinterAvailable());
  exportAgendaMenu_->setEnabled(reports_ != nullptr);
}

namespace {

// Reads the agenda and the clock when the callback runs, not when the command is set up.
ReportDocument AgendaDocument(TDM1& dm, const ReportService& reports) {
  return AgendaReport(reports.Settings().reportHeader, QDateTime::currentDateTime(),
                      ReadAgenda(dm));
}

}  // namespace

void TEditAgendaForm::PrintAgendaClick() {
  // The document is built lazily by the service through the lambda, which reads reports_ at the
  // time it runs.
  if (reports_ != nullptr)
    reports_->Print(this, [this] { return AgendaDocument(dm_, *reports_); });
}

void TEditAgendaForm::ExportAgendaClick() {
  // RTF is the only format offered for export.
  if (reports_ != nullptr)
    reports_->Export(this, Str(10328), {ReportFormat::Rtf},
                     [this] { return AgendaDocument(dm_, *reports_); });
}

// The current width is the default, so a missing setting leaves the column as it is.
void TEditAgendaForm::ReloadColumnWidths() {
  for (int column = 0; column < kAgendaFields.size(); ++column)
    grid_->setColumnWidth(column, settings_.ReadIntSetting(kWidthPrefix + kAgendaFields[column],
                                                           grid_->columnWidth(column)));
}

void TEditAgendaForm::WriteColumnWidths() {
  for (int column = 0; column < kAgendaFields.size(); ++column)
    settings_.WriteIntSetting(kWidthPrefix + kAgendaFields[column], grid_->columnWidth(column));
}

// The designed geometry supplies the defaults; stored values are applied as they are.
void TEditAgendaForm::ReadPlacement() {
  const QRect designed = geometry();
  const int left = settings_.ReadIntSetting(kPlacement + QStringLiteral("Left"), designed.x());
  const int top = settings_.ReadIntSetting(kPlacement + QStringLiteral("Top"), designed.y());
  const int width =
      settings_.ReadIntSetting(kPlacement + QStringLiteral("Width"), designed.width());
  const int height =
      settings_.ReadIntSetting(kPlacement + QStringLiteral("Height"), designed.height());
  setGeometry(left, top, width, height);
}

void TEditAgendaForm::WritePlacement() {
  const QRect placed = geometry();
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Left"), placed.x());
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Top"), placed.y());
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Width"), placed.width());
  settings_.WriteIntSetting(kPlacement + QStringLiteral("Height"), placed.height());
}

// The table is refreshed before the current matter is captured, so done compares against the
// reloaded data.
void TEditAgendaForm::showEvent(QShowEvent* event) {
  dm_.AgendaTable().Refresh();
  matterAtShow_ = CurrentMatterID(dm_);
  ShowTablePosition();
  QDialog::showEvent(event);
}

// The order matters. Widths are saved, a pending edit is posted or dropped so the confirmation
// sees stored data, and then a non-empty answer replaces the dialog's result.
void TEditAgendaForm::done(int result) {
  WriteColumnWidths();
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  const bool running = conferenceRunning_ && conferenceRunning_();
  if (const std::optional<int> answer = ConfirmAgendaMatter(dm_, messages_, running, matterAtShow_))
    result = *answer;
  QDialog::done(result);
}

bool TEditAgendaForm::eventFilter(QObject* watched, QEvent* event) {
  // Enter or Return during an edit posts it, and cancels when the post fails. Returning true
  // consumes the key so the grid does not act on it too. Every other event passes on.
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    Table& agenda = dm_.AgendaTable();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && agenda.IsEditing()) {
      if (!agenda.Post())
        agenda.Cancel();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// A pending edit is settled first. The new row is then inserted and posted at once; if that post
// fails, it is cancelled and no editor opens.
void TEditAgendaForm::NewMatterClick() {
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  // The new matter is stored at once and its number typed in the grid, which stores each cell
  // as it is left.
  agenda.Insert();
  if (!agenda.Post()) {
    agenda.Cancel();
    return;
  }
  ShowTablePosition();
  // After the post, the table position is the new row, and its first column receives the editor.
  const QModelIndex cell = model_->index(agenda.Position(), 0);
  grid_->setFocus();
  grid_->edit(cell);
}

void TEditAgendaForm::EraseMatterClick() {
  Table& agenda = dm_.AgendaTable();
  // Erasing from an empty table is a no-op, and nothing is asked.
  if (agenda.IsEmpty())
    return;
  // Only a Yes answer deletes; any other answer leaves the table unchanged.
  if (messages_.Ask(42, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return;
  agenda.Delete();
  ShowTablePosition();
}

void TEditAgendaForm::GridRowChanged(int row) {
  // syncing_ blocks the echo from ShowTablePosition. A row of -1 means the grid has no current
  // index.
  if (syncing_ || row < 0)
    return;
  Table& agenda = dm_.AgendaTable();
  // Leaving a row commits its edit before the table moves, so the edit is not carried to another
  // row.
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  agenda.SetPosition(row);
  UpdateEraseCommands();
}

// The grid keeps the column of its current cell; qMax turns -1 (no current cell) into column 0. A
// negative table position leaves the grid as it is.
void TEditAgendaForm::ShowTablePosition() {
  syncing_ = true;
  const int row = dm_.AgendaTable().Position();
  if (row >= 0)
    grid_->setCurrentIndex(model_->index(row, qMax(0, grid_->currentIndex().column())));
  syncing_ = false;
  UpdateEraseCommands();
}

// Decided from the row count alone, so an empty agenda disables both erase commands.
void TEditAgendaForm::UpdateEraseCommands() {
  const bool any = dm_.AgendaCount() > 0;
  eraseMatterMenu_->setEnabled(any);
  eraseMatterPopup_->setEnabled(any);
}

}  // namespace murmex
