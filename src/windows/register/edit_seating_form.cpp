/*
 * The seating editor window shows a grid over the open database's seating table, with one row per
 * seat: seat number, the ordinary and the current delegate, Present, Voting and unit ID. Edit-menu
 * and popup commands go through SeatingCommands by way of RunCommand, which reloads the model and
 * then puts the grid cursor back on the table's row in the column that had focus. The grid cursor
 * and the table position follow each other. GridCellChanged moves the table after posting pending
 * edits, ShowTablePosition moves the grid, and syncing_ keeps one from echoing the other. Column
 * widths and window placement live in the settings store, and leaving the window posts edits and
 * rebuilds the host's seat info.
 */
#include "windows/register/edit_seating_form.h"

#include "common/string_table.h"
#include "settings/settings_store.h"
#include "storage/delegate_database.h"
#include "storage/post_refusal.h"
#include "storage/table_model.h"
#include "windows/register/find_text_dialog.h"
#include "windows/register/grid_delegates.h"
#include "windows/register/seating_editor_host.h"
#include "windows/widgets/window_placement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace murmex {
namespace {

// These are the model's columns in order. The Columns enum indexes this list, kTitles holds one
// title per entry, and the width settings keys are built from these names, so all three must stay
// aligned.
const QStringList kFields = {
    QStringLiteral("SeatNumber"),
    QStringLiteral("OrdinaryDelegateNameLookup"),
    QStringLiteral("OrdinaryDelegateOrganisationLookup"),
    QStringLiteral("DelegateNameLookup"),
    QStringLiteral("DelegateOrganisationLookup"),
    QStringLiteral("DelegateFunctionLookup"),
    QStringLiteral("Present"),
    QStringLiteral("Voting"),
    QStringLiteral("DelegateUnitID"),
};
// String ids for the column titles, in kFields order; both organisation columns use 11112.
const int kTitles[] = {11100, 11110, 11112, 11102, 11112, 11114, 11104, 11116, 11108};
// A field name is appended to form the width key, e.g. "EditSeatingFieldWidthSeatNumber".
const QString kSeatingWidthPrefix = QStringLiteral("EditSeatingFieldWidth");
const QString kSeatingPlacement = QStringLiteral("EditSeatingForm");

// Indices into kFields that the code acts on; seat number (0) and the current delegate's
// organisation and function (4, 5) need no name here.
enum Columns {
  kOrdinaryName = 1,
  kOrdinaryOrganisation = 2,
  kDelegateName = 3,
  kPresent = 6,
  kVoting = 7,
  kUnit = 8
};

// Shows the hourglass while a walk over every seat runs.
class WaitCursor {
 public:
  // Each override set here is undone by the destructor when the command's scope ends, and copying
  // is deleted so one object cannot restore twice.
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Two delegates of one name are told apart by their organisation and function.
LookupComboDelegate::Choices ChoicesOf(DelegateDatabase& dm) {
  // The delegate table is refreshed when stale so the pick list matches it. A missing organisation
  // or function field (negative index) is skipped. "Anna Berg" with organisation "Org A" and
  // function "Chair" becomes "Anna Berg — Org A, Chair"; with only a function it becomes "Anna
  // Berg — Chair"; with neither it is the bare name.
  Table& delegates = dm.DelegateLookupTable();
  delegates.RefreshIfStale();
  const int name = delegates.FieldIndex(QStringLiteral("FirstLastNameCalculated"));
  const int organisation = delegates.FieldIndex(QStringLiteral("Organisation"));
  const int function = delegates.FieldIndex(QStringLiteral("Function"));
  const int key = delegates.FieldIndex(QStringLiteral("DelegateID"));
  LookupComboDelegate::Choices choices;
  for (int row = 0; row < delegates.RecordCount(); ++row) {
    QStringList details;
    for (const int field : {organisation, function}) {
      const QString text =
          field >= 0 ? delegates.ValueAt(row, field).toString().trimmed() : QString();
      if (!text.isEmpty())
        details << text;
    }
    QString text = delegates.ValueAt(row, name).toString();
    if (!details.isEmpty())
      text += QStringLiteral(" — ") + details.join(QStringLiteral(", "));
    choices.append({text, delegates.ValueAt(row, key)});
  }
  // Sorted by the user's locale, not by code point, so accented names fall where the operator
  // expects.
  std::sort(choices.begin(), choices.end(),
            [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
  return choices;
}

// A modal pick list of the choices; nullopt means cancelled or nothing to pick.
std::optional<QVariant> AskDelegate(QWidget* owner, const LookupComboDelegate::Choices& choices,
                                    const QVariant& current) {
  QDialog dialog(owner);
  // The menu text is reused as the title, without its accelerator marker.
  dialog.setWindowTitle(Str(11051).remove(u'&'));
  auto* caption = new QLabel(Str(11102), &dialog);
  auto* list = new QComboBox(&dialog);
  list->setAccessibleName(Str(11102).remove(u'&'));
  caption->setBuddy(list);
  for (const auto& [text, key] : choices)
    list->addItem(text, key);
  // findData gives -1 when the current key is not listed, so the first entry is preselected
  // instead.
  list->setCurrentIndex(std::max(0, list->findData(current)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(Str(62));
  buttons->button(QDialogButtonBox::Cancel)->setText(Str(63));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(caption);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // With no choices the combo's index stays -1, and that counts as cancelled.
  if (dialog.exec() != QDialog::Accepted || list->currentIndex() < 0)
    return std::nullopt;
  return list->currentData();
}

}  // namespace

// A command added only to the main menu has no popup entry, so popup may be null.
void TEditSeatingForm::Pair::SetEnabled(bool on) const {
  main->setEnabled(on);
  if (popup != nullptr)
    popup->setEnabled(on);
}

// The SeatingCommands callbacks ask the host each time they are called, so they see the conference
// state of that moment.
TEditSeatingForm::TEditSeatingForm(DelegateDatabase& dm, MessageSink& messages,
                                   SettingsStore& settings, SeatingEditorHost& host,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window),
      dm_(dm),
      messages_(messages),
      settings_(settings),
      host_(host),
      seatCommands_(
          dm, messages, [this] { return host_.ConferenceRunning(); },
          [this] { return host_.ConferenceClockText(); }) {
  setObjectName(QStringLiteral("EditSeatingForm"));
  setWindowTitle(Str(11000));
  resize(900, 480);

  // A new seat starts absent and voting.
  dm_.SetNewSeatPresent(dm_.NoText());
  dm_.SetNewSeatVoting(dm_.YesText());

  // The model shows only kFields, and its titles come from the string table in the same order.
  model_ = new TableModel(dm_.SeatingTable(), kFields, this);
  QStringList titles;
  for (int id : kTitles)
    titles << Str(id);
  model_->SetTitles(titles);
  // Present and Voting change by double click, the unit column by typing.
  model_->SetReadOnlyFields({kFields[kPresent], kFields[kVoting]});
  // These name columns are edited through the LookupComboDelegate set below, not as free text.
  model_->SetEditableLookups({kFields[kOrdinaryName], kFields[kDelegateName]});

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("SeatingDBGrid"));
  grid_->setAccessibleName(Str(11000));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Double click is left out of the edit triggers because it toggles Present and Voting
  // (GridDoubleClicked).
  grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::SelectedClicked);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter catches Space and Return before the grid handles them; see eventFilter.
  grid_->installEventFilter(this);
  // One delegate serves both name columns, and it rebuilds the choice list each time an editor
  // opens.
  auto* names = new LookupComboDelegate([this] { return ChoicesOf(dm_); }, this);
  grid_->setItemDelegateForColumn(kOrdinaryName, names);
  grid_->setItemDelegateForColumn(kDelegateName, names);

  CreateMenus();
  findDialog_ = new TFindTextDialog(false, this);
  connect(findDialog_, &TFindTextDialog::FindNext, this,
          [this] { FindName(findDialog_->Text(), findDialog_->MatchCase()); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(grid_);

  connect(grid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup_->popup(grid_->viewport()->mapToGlobal(at)); });
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) { GridCellChanged(current); });
  connect(grid_, &QAbstractItemView::doubleClicked, this, &TEditSeatingForm::GridDoubleClicked);
  // After any reload the cursor returns to the table's current row.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { ShowTablePosition(); });
  connect(model_, &TableModel::ValueRefused, this,
          [this](Table::PostError error, const QString& field) {
            Tell(messages_, PostRefusal(dm_.SeatingTable(), error, field));
          });

  // Widths are loaded while every column is still visible, so ApplyColumnChoice then stores the
  // loaded widths of the columns it hides in hiddenWidths_. The actions start unchecked, so
  // setChecked(false) emits no toggled signal, and ApplyColumnChoice is called directly.
  ReloadColumnWidths();
  showOrdinary_->setChecked(false);
  showUnit_->setChecked(false);
  ApplyColumnChoice();
  ReadPlacement();
  UpdateCommands();
  RebuildSeatInfo();
}

// Placement is saved only here; column widths are saved on every hide.
TEditSeatingForm::~TEditSeatingForm() {
  WritePlacement();
}

// Registers the action under its object name so Command(name) can find it. A repeated name
// replaces the earlier entry.
QAction* TEditSeatingForm::AddCommand(QMenu* menu, int text, const char* name) {
  QAction* action = menu->addAction(Str(text));
  action->setObjectName(QString::fromLatin1(name));
  commands_.insert(action->objectName(), action);
  return action;
}

// "SelectDelegate" yields "SelectDelegateMenu" in the Edit menu and "SelectDelegatePopupMenu" in
// the popup. A popupText of 0 reuses the Edit text.
TEditSeatingForm::Pair TEditSeatingForm::AddPair(QMenu* edit, int text, const char* name,
                                                 int popupText) {
  const QString mainName = QString::fromLatin1(name) + QStringLiteral("Menu");
  const QString popupName = QString::fromLatin1(name) + QStringLiteral("PopupMenu");
  Pair pair;
  pair.main = AddCommand(edit, text, mainName.toLatin1().constData());
  pair.popup =
      AddCommand(popup_, popupText != 0 ? popupText : text, popupName.toLatin1().constData());
  return pair;
}

void TEditSeatingForm::CreateMenus() {
  menuBar_ = new QMenuBar(this);
  popup_ = new QMenu(this);

  QMenu* file = menuBar_->addMenu(Str(11150));
  file->setObjectName(QStringLiteral("FileMenu"));
  QMenu* print = file->addMenu(Str(11152));
  print->setObjectName(QStringLiteral("PrintMenu"));
  QAction* printBySeat = AddCommand(print, 11154, "PrintParticipantsBySeatMenu");
  QAction* printByName = AddCommand(print, 11155, "PrintParticipantsByNameMenu");
  QMenu* exportMenu = file->addMenu(Str(11160));
  exportMenu->setObjectName(QStringLiteral("ExportMenu"));
  QAction* exportBySeat = AddCommand(exportMenu, 11162, "ExportParticipantsBySeatMenu");
  QAction* exportByName = AddCommand(exportMenu, 11163, "ExportParticipantsByNameMenu");
  connect(printBySeat, &QAction::triggered, this, [this] { host_.PrintParticipants(false); });
  connect(printByName, &QAction::triggered, this, [this] { host_.PrintParticipants(true); });
  connect(exportBySeat, &QAction::triggered, this, [this] { host_.ExportParticipants(false); });
  connect(exportByName, &QAction::triggered, this, [this] { host_.ExportParticipants(true); });
  // This must follow the AddCommand calls above, because EnablePrintCommands looks the print
  // actions up by name and would get null before they exist.
  EnablePrintCommands();
  file->addSeparator();
  QAction* close = AddCommand(file, 11164, "CloseMenu");
  connect(close, &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar_->addMenu(Str(11050));
  edit->setObjectName(QStringLiteral("EditMenu"));
  select_ = AddPair(edit, 11051, "SelectDelegate");
  replace_ = AddPair(edit, 11058, "ReplaceDelegate");
  notPresent_ = AddPair(edit, 11059, "DelegateNotPresent");
  ordinary_ = AddPair(edit, 11052, "OrdinaryDelegate", 11110);
  noDelegate_ = AddPair(edit, 11053, "NoDelegate");
  edit->addSeparator();
  popup_->addSeparator();
  allOrdinary_ = AddCommand(edit, 11056, "AllDelegatesOrdinaryMenu");
  allVote_ = AddCommand(edit, 11060, "AllDelegatesVoteMenu");
  edit->addSeparator();
  newSeat_ = AddPair(edit, 11054, "NewSeat");
  eraseSeat_ = AddPair(edit, 11055, "EraseSeat");
  // The shortcuts are on the Edit-menu entries only, so one key press does not match two actions.
  newSeat_.main->setShortcut(QKeySequence(Qt::Key_Insert));
  eraseSeat_.main->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));

  QMenu* search = menuBar_->addMenu(Str(11220));
  search->setObjectName(QStringLiteral("SearchMenu"));
  QAction* searchName = AddCommand(search, 11221, "SearchNameMenu");
  searchName->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));

  QMenu* show = menuBar_->addMenu(Str(11075));
  show->setObjectName(QStringLiteral("ShowMenu"));
  showOrdinary_ = AddCommand(show, 11076, "ShowOrdinaryMenu");
  showUnit_ = AddCommand(show, 11077, "ShowUnitIDMenu");
  showOrdinary_->setCheckable(true);
  showUnit_->setCheckable(true);

  // Connects both entries of a pair to the same command; RunCommand ignores its bool result.
  const auto both = [this](const Pair& pair, const std::function<bool()>& command) {
    for (QAction* action : {pair.main, pair.popup})
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
  };
  both(select_, [this] { return SelectDelegateClick(); });
  both(replace_, [this] { return seatCommands_.ReplaceDelegate(); });
  both(notPresent_, [this] { return seatCommands_.DelegateNotPresent(); });
  both(ordinary_, [this] { return seatCommands_.MakeOrdinary(); });
  both(noDelegate_, [this] { return seatCommands_.NoDelegate(FocusedColumn()); });
  both(newSeat_, [this] { return seatCommands_.NewSeat(); });
  both(eraseSeat_, [this] { return seatCommands_.EraseSeat(); });
  // These two walk every seat, so the wait cursor shows for the whole walk.
  connect(allOrdinary_, &QAction::triggered, this, [this] {
    RunCommand([this] {
      WaitCursor wait;
      return seatCommands_.AllOrdinary();
    });
  });
  connect(allVote_, &QAction::triggered, this, [this] {
    RunCommand([this] {
      WaitCursor wait;
      return seatCommands_.AllVote();
    });
  });
  connect(searchName, &QAction::triggered, this, &TEditSeatingForm::SearchNameClick);
  connect(showOrdinary_, &QAction::toggled, this, &TEditSeatingForm::ApplyColumnChoice);
  connect(showUnit_, &QAction::toggled, this, &TEditSeatingForm::ApplyColumnChoice);
}

// Grid column to field name to SeatingCommands column.
SeatingCommands::Column TEditSeatingForm::FocusedColumn() const {
  return SeatingCommands::ColumnOf(model_->FieldOfColumn(grid_->currentIndex().column()));
}

// The column is read before the command runs because the reload resets the grid's current index.
// The reload happens even when the command returns false, and the row then comes from the table's
// position.
void TEditSeatingForm::RunCommand(const std::function<bool()>& command) {
  const int column = grid_->currentIndex().column();
  command();
  model_->Reload();
  ShowTablePosition(column);
}

// Each command's enabled state depends on the focused column and on whether the host has locked
// clearing.
void TEditSeatingForm::UpdateCommands() {
  const SeatingCommands::Enabling e = seatCommands_.Current(FocusedColumn(), clearingLocked_);
  select_.SetEnabled(e.select);
  ordinary_.SetEnabled(e.makeOrdinary);
  replace_.SetEnabled(e.replace);
  notPresent_.SetEnabled(e.notPresent);
  noDelegate_.SetEnabled(e.noDelegate);
  allOrdinary_->setEnabled(e.allOrdinary);
  allVote_->setEnabled(e.allVote);
  newSeat_.SetEnabled(e.newSeat);
  eraseSeat_.SetEnabled(e.eraseSeat);
}

void TEditSeatingForm::SetSeatingEditorCommandsEnabled(bool enabled) {
  clearingLocked_ = !enabled;
  UpdateCommands();
}

// Moves the grid makes itself (syncing_) are ignored. An edit on the old row is posted before the
// table position moves, so the edit is stored against the row it was made on. A move within the
// same row posts nothing.
void TEditSeatingForm::GridCellChanged(const QModelIndex& current) {
  if (syncing_)
    return;
  Table& seating = dm_.SeatingTable();
  if (current.isValid() && current.row() != seating.Position()) {
    seatCommands_.PostPending();
    seating.SetPosition(current.row());
  }
  UpdateCommands();
}

// A negative column keeps the grid's current column, or column 0 when there is none. With an empty
// table (position below 0) the grid cursor is left as it is.
void TEditSeatingForm::ShowTablePosition(int column) {
  syncing_ = true;
  const int row = dm_.SeatingTable().Position();
  const int at = column >= 0 ? column : qMax(0, grid_->currentIndex().column());
  if (row >= 0)
    grid_->setCurrentIndex(model_->index(row, at));
  syncing_ = false;
  UpdateCommands();
}

TEditSeatingForm::DelegateChoices TEditSeatingForm::Delegates() const {
  return ChoicesOf(dm_);
}

// With the ordinary column focused, the ordinary delegate is preselected; any other column uses
// the current delegate. askDelegate_, when set, replaces the dialog. A cancel or an invalid key
// changes nothing and returns false.
bool TEditSeatingForm::SelectDelegateClick() {
  const SeatingCommands::Column column = FocusedColumn();
  Table& seating = dm_.SeatingTable();
  if (seating.IsEmpty())
    return false;
  const QVariant current = seating.Value(column == SeatingCommands::Column::Ordinary
                                             ? QStringLiteral("OrdinaryDelegateID")
                                             : QStringLiteral("DelegateID"));
  const DelegateChoices choices = Delegates();
  const std::optional<QVariant> chosen =
      askDelegate_ ? askDelegate_(choices, current) : AskDelegate(this, choices, current);
  if (!chosen || !chosen->isValid())
    return false;
  return seatCommands_.SelectDelegate(column, *chosen);
}

// The table is moved to the clicked row first, so the toggle acts on that seat. Double clicks on
// other columns do nothing.
void TEditSeatingForm::GridDoubleClicked(const QModelIndex& index) {
  if (!index.isValid())
    return;
  Table& seating = dm_.SeatingTable();
  seating.SetPosition(index.row());
  if (index.column() == kPresent)
    RunCommand([this] { return seatCommands_.TogglePresent(); });
  else if (index.column() == kVoting)
    RunCommand([this] { return seatCommands_.ToggleVoting(); });
}

// Ordinary columns are searched only while they are shown. The cursor lands on the name column of
// the hit.
bool TEditSeatingForm::FindName(const QString& text, bool matchCase) {
  const std::optional<SeatingCommands::Hit> hit =
      seatCommands_.FindByName(text, matchCase, showOrdinary_->isChecked());
  if (!hit)
    return false;
  ShowTablePosition(hit->column == SeatingCommands::Column::Ordinary ? kOrdinaryName
                                                                     : kDelegateName);
  grid_->setFocus();
  return true;
}

void TEditSeatingForm::SearchNameClick() {
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
}

// Qt reports a hidden column's width as 0, so the width is kept in hiddenWidths_ before hiding and
// restored on showing. The early return stops a repeated hide from overwriting the kept width with
// 0.
void TEditSeatingForm::ApplyColumnChoice() {
  const auto show = [this](int column, bool on) {
    if (grid_->isColumnHidden(column) == !on)
      return;
    if (on) {
      grid_->setColumnHidden(column, false);
      if (hiddenWidths_.contains(column))
        grid_->setColumnWidth(column, hiddenWidths_.value(column));
    } else {
      hiddenWidths_.insert(column, grid_->columnWidth(column));
      grid_->setColumnHidden(column, true);
    }
  };
  show(kOrdinaryName, showOrdinary_->isChecked());
  show(kOrdinaryOrganisation, showOrdinary_->isChecked());
  show(kUnit, showUnit_->isChecked());
}

void TEditSeatingForm::ReloadGrid() {
  model_->Reload();
}

// Pending edits are posted first so the host rebuilds from stored values.
void TEditSeatingForm::RebuildSeatInfo() {
  seatCommands_.PostPending();
  host_.RebuildSeatInfo();
}

void TEditSeatingForm::FocusLost() {
  // Whatever the operator changed reaches the controller once the editor is left.
  RebuildSeatInfo();
}

void TEditSeatingForm::EnablePrintCommands() {
  for (const char* name : {"PrintParticipantsBySeatMenu", "PrintParticipantsByNameMenu"})
    Command(QLatin1String(name))->setEnabled(host_.PrinterAvailable());
}

// The table is refreshed from the database before the model reloads, and the cursor is placed
// after the reload.
void TEditSeatingForm::showEvent(QShowEvent* event) {
  host_.SeatingEditorShown(true);
  EnablePrintCommands();
  ApplyColumnChoice();
  dm_.SeatingTable().Refresh();
  model_->Reload();
  ShowTablePosition();
  QWidget::showEvent(event);
}

void TEditSeatingForm::hideEvent(QHideEvent* event) {
  host_.SeatingEditorShown(false);
  WriteColumnWidths();
  QWidget::hideEvent(event);
}

// Losing activation to the find dialog does not count as leaving the editor, so searching does not
// post edits and rebuild seat info.
void TEditSeatingForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      UpdateCommands();
    else if (isVisible() && !findDialog_->isActiveWindow())
      FocusLost();
  }
  QWidget::changeEvent(event);
}

bool TEditSeatingForm::eventFilter(QObject* watched, QEvent* event) {
  // Space on Present or Voting acts as a double click. Return posts the row being edited, and the
  // key is consumed.
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The keyboard's double click on Present and Voting.
    const int column = grid_->currentIndex().column();
    if (key == Qt::Key_Space && (column == kPresent || column == kVoting)) {
      GridDoubleClicked(grid_->currentIndex());
      return true;
    }
    // A cell editor's own Return reaches the grid too; it stores the cell first.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid_->hasFocus() &&
        dm_.SeatingTable().IsEditing()) {
      seatCommands_.PostPending();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// resizeColumnsToContents supplies the default for each column with no stored width. A hidden
// column's width goes into hiddenWidths_ and is applied when the column is shown.
void TEditSeatingForm::ReloadColumnWidths() {
  // Without a stored width a column is as wide as its title and texts.
  grid_->resizeColumnsToContents();
  for (int column = 0; column < kFields.size(); ++column) {
    const int width =
        settings_.ReadIntSetting(kSeatingWidthPrefix + kFields[column], grid_->columnWidth(column));
    if (grid_->isColumnHidden(column))
      hiddenWidths_.insert(column, width);
    else
      grid_->setColumnWidth(column, width);
  }
}

// A hidden column writes its kept width, or the header's default size when none was kept.
void TEditSeatingForm::WriteColumnWidths() {
  for (int column = 0; column < kFields.size(); ++column) {
    const int width =
        grid_->isColumnHidden(column)
            ? hiddenWidths_.value(column, grid_->horizontalHeader()->defaultSectionSize())
            : grid_->columnWidth(column);
    settings_.WriteIntSetting(kSeatingWidthPrefix + kFields[column], width);
  }
}

void TEditSeatingForm::ReadPlacement() {
  ReadWindowPlacement(settings_, kSeatingPlacement, *this);
}

void TEditSeatingForm::WritePlacement() {
  WriteWindowPlacement(settings_, kSeatingPlacement, *this);
}

}  // namespace murmex
