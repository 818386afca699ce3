#include "windows/meeting/edit_agenda_form.h"

#include "common/string_table.h"
#include "reports/report_layouts.h"
#include "reports/report_sources.h"
#include "rules/meeting/agenda_rules.h"
#include "settings/settings_store.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/post_refusal.h"
#include "windows/meeting/agenda_grid_model.h"
#include "windows/reports/report_service.h"
#include "windows/widgets/window_placement.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QVBoxLayout>

namespace murmex {

// The agenda's grid; closing the editor stores what is typed in an open cell editor.
class AgendaGrid : public QTableView {
 public:
  using QTableView::QTableView;

  bool Editing() const { return state() == EditingState; }

  void CommitOpenEditor() {
    if (state() != EditingState)
      return;
    // Cell editors are direct children of the viewport; others are not editors of this view
    // and are left alone by commitData.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (editor->isVisible()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
      }
    }
  }
};

namespace {

constexpr int kMatterNotDeleted = 22146;

// The decision rule of a matter in its text form; empty: the council's default rule.
const QStringList kAgendaFields = {QStringLiteral("MatterOrderNumber"), QStringLiteral("Matter"),
                                   QStringLiteral("DecisionRule")};
const QString kWidthPrefix = QStringLiteral("EditAgendaFieldWidth");
const QString kAgendaPlacement = QStringLiteral("EditAgendaForm");

}  // namespace

TEditAgendaForm::TEditAgendaForm(DelegateDatabase& dm, MessageSink& messages,
                                 SettingsStore& settings, std::function<bool()> conferenceRunning,
                                 QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      messages_(messages),
      settings_(settings),
      conferenceRunning_(std::move(conferenceRunning)) {
  setObjectName(QStringLiteral("EditAgendaForm"));
  setWindowTitle(Str(13000));
  resize(480, 360);

  model_ = new AgendaGridModel(dm_.AgendaTable(), kAgendaFields, this);
  model_->SetTitles({Str(13010), Str(13011), Str(22514)});
  grid_ = new AgendaGrid(this);
  grid_->setObjectName(QStringLiteral("AgendaDBGrid"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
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
  SetReportService(nullptr);

  QMenu* editMenu = menuBar_->addMenu(Str(11030));
  editMenu->setObjectName(QStringLiteral("EditMenu"));
  newMatterMenu_ = editMenu->addAction(Str(11032));
  newMatterMenu_->setShortcut(QKeySequence(Qt::Key_Insert));
  eraseMatterMenu_ = editMenu->addAction(Str(11034));
  eraseMatterMenu_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

  popup_ = new QMenu(this);
  newMatterPopup_ = popup_->addAction(Str(11032));
  eraseMatterPopup_ = popup_->addAction(Str(11034));

  newMatterMenu_->setEnabled(true);
  newMatterPopup_->setEnabled(true);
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
  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TEditAgendaForm::GridRowChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, &TEditAgendaForm::ShowTablePosition);
  connect(model_, &AgendaGridModel::ValueRefused, this,
          [this](Table::PostError error, const QString& field) {
            Tell(messages_, PostRefusal(dm_.AgendaTable(), error, field));
          });
  // Return in a cell editor submits; the view is still busy with that editor, so the new row is
  // stored once it is done.
  connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              QMetaObject::invokeMethod(this, &TEditAgendaForm::StoreNewRow, Qt::QueuedConnection);
          });

  ReloadColumnWidths();
  ReadPlacement();
}

TEditAgendaForm::~TEditAgendaForm() {
  WritePlacement();
}

QTableView* TEditAgendaForm::AgendaDBGrid() const {
  return grid_;
}

void TEditAgendaForm::SetReportService(ReportService* reports) {
  reports_ = reports;
  printAgendaMenu_->setEnabled(reports_ != nullptr && reports_->PrinterAvailable());
  exportAgendaMenu_->setEnabled(reports_ != nullptr);
}

namespace {

ReportDocument AgendaDocument(DelegateDatabase& dm, const ReportService& reports) {
  return AgendaReport(reports.Settings().reportHeader, QDateTime::currentDateTime(),
                      ReadAgenda(dm));
}

}  // namespace

void TEditAgendaForm::PrintAgendaClick() {
  if (reports_ == nullptr)
    return;
  // The service tells the operator of a refused print or export; the agenda keeps no record.
  [[maybe_unused]] const bool printed =
      reports_->Print(this, [this] { return AgendaDocument(dm_, *reports_); });
}

void TEditAgendaForm::ExportAgendaClick() {
  if (reports_ == nullptr)
    return;
  [[maybe_unused]] const std::optional<QString> written = reports_->Export(
      this, Str(10328), {ReportFormat::Rtf}, [this] { return AgendaDocument(dm_, *reports_); });
}

void TEditAgendaForm::ReloadColumnWidths() {
  for (int column = 0; column < kAgendaFields.size(); ++column)
    grid_->setColumnWidth(column, settings_.ReadIntSetting(kWidthPrefix + kAgendaFields[column],
                                                           grid_->columnWidth(column)));
}

void TEditAgendaForm::WriteColumnWidths() {
  for (int column = 0; column < kAgendaFields.size(); ++column)
    settings_.WriteIntSetting(kWidthPrefix + kAgendaFields[column], grid_->columnWidth(column));
}

void TEditAgendaForm::ReadPlacement() {
  // Without a stored placement the editor opens in its designed size centred on its owner (at
  // its first showing, when the owner stands where the operator put it).
  const auto value = [this](const char* name) {
    return settings_.ReadIntIfPresent(kAgendaPlacement + QLatin1String(name));
  };
  const std::optional<int> left = value("Left");
  const std::optional<int> top = value("Top");
  const std::optional<int> width = value("Width");
  const std::optional<int> height = value("Height");
  if (width && height)
    resize(*width, *height);
  placementKnown_ = left && top;
  // The stored values are those of the window's geometry (inside its frame).
  if (placementKnown_)
    setGeometry(QRect(QPoint(*left, *top), size()));
}

void TEditAgendaForm::WritePlacement() {
  const QRect placed = geometry();
  settings_.WriteIntSetting(kAgendaPlacement + QStringLiteral("Left"), placed.x());
  settings_.WriteIntSetting(kAgendaPlacement + QStringLiteral("Top"), placed.y());
  settings_.WriteIntSetting(kAgendaPlacement + QStringLiteral("Width"), placed.width());
  settings_.WriteIntSetting(kAgendaPlacement + QStringLiteral("Height"), placed.height());
}

void TEditAgendaForm::showEvent(QShowEvent* event) {
  PlaceWindow(*this, placementKnown_);
  placementKnown_ = true;
  dm_.AgendaTable().Refresh();
  matterAtShow_ = CurrentMatterID(dm_);
  ShowTablePosition();
  QDialog::showEvent(event);
}

void TEditAgendaForm::done(int result) {
  WriteColumnWidths();
  grid_->CommitOpenEditor();
  // A typed new matter is stored with the closing; an untouched or refused one goes.
  if (model_->HasNewRow()) {
    const int stored = model_->FinishNewRow();
    model_->DropNewRow();
    if (stored >= 0)
      dm_.AgendaTable().SetPosition(stored);
  }
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  const bool running = conferenceRunning_ && conferenceRunning_();
  if (const std::optional<int> answer = ConfirmAgendaMatter(dm_, messages_, running, matterAtShow_))
    result = *answer;
  QDialog::done(result);
}

bool TEditAgendaForm::eventFilter(QObject* watched, QEvent* event) {
  // Return in a cell editor comes here too once the editor has let it pass; the delegate stores
  // that cell and submits.
  if (watched == grid_ && event->type() == QEvent::KeyPress && !grid_->Editing()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    Table& agenda = dm_.AgendaTable();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && model_->HasNewRow()) {
      StoreNewRow();
      return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && agenda.IsEditing()) {
      if (!agenda.Post())
        agenda.Cancel();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TEditAgendaForm::NewMatterClick() {
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  // The new matter lives in the grid until something is typed in it and the row is left or
  // Return pressed. A cell still being edited is stored first, without submitting.
  grid_->CommitOpenEditor();
  model_->BeginNewRow();
  const QModelIndex cell = model_->index(model_->NewRowIndex(), 0);
  grid_->setCurrentIndex(cell);
  grid_->setFocus();
  grid_->edit(cell);
}

void TEditAgendaForm::StoreNewRow() {
  if (!model_->HasNewRow())
    return;
  const QModelIndex current = grid_->currentIndex();
  const bool onNewRow = !current.isValid() || current.row() == model_->NewRowIndex();
  const qint64 movedTo = onNewRow ? -1 : model_->KeyOfRow(current.row());
  const bool typed = model_->NewRowTouched();
  // Still on the new row with nothing typed, or typing in one of its cells: it waits for the
  // operator.
  if (onNewRow && (!typed || grid_->Editing()))
    return;
  const int stored = model_->FinishNewRow();
  if (typed && stored < 0) {
    // Refused (the operator was told why): back on the typed row to correct it.
    grid_->setCurrentIndex(model_->index(model_->NewRowIndex(), 0));
    return;
  }
  const int row = movedTo >= 0 ? model_->RowOfKey(movedTo) : stored;
  if (row < 0)
    return;
  dm_.AgendaTable().SetPosition(row);
  ShowTablePosition();
}

void TEditAgendaForm::EraseMatterClick() {
  if (model_->HasNewRow() && grid_->currentIndex().row() == model_->NewRowIndex()) {
    // A matter not stored yet: nothing to ask about.
    model_->DropNewRow();
    ShowTablePosition();
    return;
  }
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEmpty())
    return;
  if (messages_.Ask(42, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return;
  Tell(messages_, WriteResult::From(agenda.Delete(), kMatterNotDeleted));
  ShowTablePosition();
}

void TEditAgendaForm::GridRowChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (syncing_)
    return;
  const int newRow = model_->NewRowIndex();
  if (newRow >= 0 && previous.isValid() && previous.row() == newRow && current.row() != newRow) {
    // Leaving the new row stores it (or drops it untouched) once the view has moved on.
    QMetaObject::invokeMethod(this, &TEditAgendaForm::StoreNewRow, Qt::QueuedConnection);
  }
  const int row = current.row();
  if (row < 0 || row == newRow)
    return;
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEditing() && !agenda.Post())
    agenda.Cancel();
  agenda.SetPosition(row);
  UpdateEraseCommands();
}

void TEditAgendaForm::ShowTablePosition() {
  syncing_ = true;
  const int row = dm_.AgendaTable().Position();
  if (row >= 0)
    grid_->setCurrentIndex(model_->index(row, qMax(0, grid_->currentIndex().column())));
  syncing_ = false;
  UpdateEraseCommands();
}

void TEditAgendaForm::UpdateEraseCommands() {
  const bool any = dm_.AgendaCount() > 0;
  eraseMatterMenu_->setEnabled(any);
  eraseMatterPopup_->setEnabled(any);
}

}  // namespace murmex
