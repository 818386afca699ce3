/*
 * An editor window for the delegate register and its lookup tables, with seven grids over two
 * tabs. Each grid pairs a TableModel with a QTableView over one table of the delegate database.
 * The handlers keep the table's current position and the view's current cell in step. A pending
 * edit is posted through PostGrid before the cursor moves, before sorting, filtering or importing,
 * and when the window loses activation. Menu and popup commands are registered by object name and
 * enabled from the focused grid and column. The window registers itself with the database as
 * register editor for its whole life, and its placement and column widths are saved in the
 * settings.
 */
#include "windows/register/edit_delegate_form.h"

#include "common/register_words.h"
#include "common/string_table.h"
#include "rules/meeting/conference_figures.h"
#include "settings/settings_store.h"
#include "storage/message_sink.h"
#include "storage/post_refusal.h"
#include "storage/register_import.h"
#include "storage/schema.h"
#include "storage/table_model.h"
#include "windows/register/find_text_dialog.h"
#include "windows/register/grid_delegates.h"
#include "windows/register/import_register_form.h"
#include "windows/register/register_editor_host.h"
#include "windows/widgets/window_placement.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Message id given with the result of Delete in EraseRecordClick.
constexpr int kRowNotDeleted = 22146;

// Prefix for each delegate column's width setting, followed by the field name; for example,
// "EditDatabaseFieldWidthBaseLastName".
const QString kWidthPrefix = QStringLiteral("EditDatabaseFieldWidthBase");
const QString kPlacement = QStringLiteral("EditDatabaseForm");

// A field name with the string id of its column title.
struct ColumnTitle {
  const char* field;
  int title;
};

// The register's columns in the order the grid shows them.
const ColumnTitle kRegisterColumns[] = {
    {"LastName", 10042},     {"FirstName", 10040},   {"Organisation", 10044},
    {"Function", 10046},     {"OrderNumber", 10048}, {"Region", 10052},
    {"SocSecNumber", 10050}, {"VoteWeight", 10060},  {"FeeTypeLookup", 10054},
    {"SpeakingTime", 10056}, {"ReplyTime", 10058},
};

// Titles for the fields of the other grids. RegionName has no entry, so TitleOf returns 0 for it
// and its column gets an empty title; that grid's header is hidden anyway.
const ColumnTitle kOtherColumns[] = {
    {"OrganisationName", 10100}, {"FunctionName", 10150}, {"SpeakingTimeData", 10200},
    {"FeeAmount", 10250},        {"FeeTime", 10252},      {"FeeName", 10260},
    {"FeeMethod", 10261},
};

// The sort items with the index each chooses.
const struct {
  const char* name;
  int text;
  const char* index;
} kSortings[] = {
    {"Sorting1", 10377, "byLastName"},
    {"Sorting2", 10378, "byFirstName"},
    {"Sorting3", 10376, "byLastNameOrganisation"},
    {"Sorting4", 10379, "byOrganisation"},
    {"Sorting5", 10380, "byRegOrgOrd"},
    {"Sorting6", 10381, "byFunction"},
    {"Sorting7", 10382, "byRegion"},
};

// Linear search, register columns first; it returns 0 for an unknown field, which CreateGrids
// shows as an empty title.
int TitleOf(const QString& field) {
  for (const ColumnTitle& c : kRegisterColumns)
    if (field == QLatin1String(c.field))
      return c.title;
  for (const ColumnTitle& c : kOtherColumns)
    if (field == QLatin1String(c.field))
      return c.title;
  return 0;
}

QStringList Fields(std::initializer_list<const char*> names) {
  QStringList fields;
  for (const char* name : names)
    fields << QString::fromLatin1(name);
  return fields;
}

}  // namespace

// The grids are made first because both pages take their views, and the pages come before
// RefreshEditorColumns because its filter refills read the combo boxes.
TEditDelegateForm::TEditDelegateForm(DelegateDatabase& dm, MessageSink& messages,
                                     SettingsStore& settings, RegisterEditorHost& host,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), dm_(dm), messages_(messages), settings_(settings), host_(host) {
  setObjectName(QStringLiteral("EditDelegateForm"));
  setWindowTitle(Str(10000));
  resize(980, 560);

  CreateGrids();
  CreateMenus();
  pages_ = new QTabWidget(this);
  pages_->setObjectName(QStringLiteral("PageControl"));
  pages_->addTab(CreateDelegatePage(), Str(10020));
  pages_->addTab(CreateDataPage(), Str(10021));
  findDialog_ = new TFindTextDialog(true, this);
  connect(findDialog_, &TFindTextDialog::FindNext, this, [this] {
    FindInColumn(findDialog_->Text(), findDialog_->MatchCase(), findDialog_->Upwards());
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(menuBar_);
  layout->addWidget(pages_);
  connect(pages_, &QTabWidget::currentChanged, this, &TEditDelegateForm::PageChanged);

  ReloadColumnWidths();
  // Registered before the pick lists are filled; the destructor removes the registration.
  dm_.SetRegisterEditor(this);
  RefreshEditorColumns();
  // The box already starts unchecked, so this emits no toggled signal and UseFilterClick does not
  // run. The loop below resets and disables the lists itself.
  useFilter_->setChecked(false);
  for (QComboBox* list : filterLists_) {
    list->setCurrentIndex(0);
    list->setEnabled(false);
  }
  // Also reloads the fee grid from the new cache.
  RebuildFeeCache();
  ReadWindowPlacement(settings_, kPlacement, *this);
}

// Unregisters first, so the database keeps no pointer to a window that is going away.
TEditDelegateForm::~TEditDelegateForm() {
  dm_.SetRegisterEditor(nullptr);
  WriteWindowPlacement(settings_, kPlacement, *this);
}

// Builds one grid and wires it. Cursor moves go to GridRowChanged, every model reset puts the view
// back on the table position, and refused values are reported through the message sink. Cell
// editors are chosen by the stored field type. Float and currency fields get decimal text editing.
// Stored strings get a pick list, and stored times get a time pick list, but only in the Delegate
// table.
void TEditDelegateForm::MakeGrid(GridIndex index, Table& table, const QStringList& fields,
                                 const char* name) {
  GridParts& parts = grids_[index];
  parts.table = &table;
  parts.model = new TableModel(table, fields, this);
  parts.view = new QTableView(this);
  parts.view->setObjectName(QString::fromLatin1(name));
  parts.view->setModel(parts.model);
  parts.view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab moves on to the next grid or control, so the filter and every grid are reachable by
  // keyboard; arrows move between cells, and Tab inside a cell editor still goes to the next cell.
  parts.view->setTabKeyNavigation(false);
  parts.view->setContextMenuPolicy(Qt::CustomContextMenu);
  // eventFilter uses this for focus tracking and for posting on Return.
  parts.view->installEventFilter(this);
  // All grids share one popup, and its commands act on current_, the grid that last had focus.
  connect(parts.view, &QWidget::customContextMenuRequested, this, [this, index](const QPoint& at) {
    popup_->popup(grids_[index].view->viewport()->mapToGlobal(at));
  });
  connect(parts.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, index](const QModelIndex& current, const QModelIndex&) {
            GridRowChanged(index, current);
          });
  // Each Reload resets the model, and this puts the view's cursor back on the row the table is
  // positioned at.
  connect(parts.model, &QAbstractItemModel::modelReset, this,
          [this, index] { ShowTablePosition(index); });
  connect(parts.model, &TableModel::ValueRefused, this,
          [this, &table](Table::PostError error, const QString& field) {
            Tell(messages_, PostRefusal(table, error, field));
          });
  for (const QString& field : fields) {
    const FieldDef* def = table.Def().Field(field);
    if (def != nullptr && def->kind == FieldKind::Stored &&
        (def->type == FieldType::Float || def->type == FieldType::Currency))
      parts.view->setItemDelegateForColumn(parts.model->ColumnOfField(field),
                                           new DecimalTextDelegate(this));
    if (def != nullptr && def->type == FieldType::String && def->kind == FieldKind::Stored) {
      auto* pick = new PickListDelegate(this);
      // Keyed by field name alone, so SetColumnPickList reaches exactly one delegate per name.
      pickLists_.insert(field, pick);
      parts.view->setItemDelegateForColumn(parts.model->ColumnOfField(field), pick);
    }
    if (def != nullptr && def->type == FieldType::Time && def->kind == FieldKind::Stored &&
        table.Def().name == QLatin1String("Delegate")) {
      auto* pick = new PickListDelegate(this);
      pick->SetTimeValues(true);
      pickLists_.insert(field, pick);
      parts.view->setItemDelegateForColumn(parts.model->ColumnOfField(field), pick);
    }
  }
}

void TEditDelegateForm::CreateGrids() {
  QStringList registerFields;
  for (const ColumnTitle& c : kRegisterColumns)
    registerFields << QString::fromLatin1(c.field);
  MakeGrid(kDelegates, dm_.DelegateTable(), registerFields, "DelegateDBGrid");
  MakeGrid(kOrganisations, dm_.OrganisationTable(), Fields({"OrganisationName"}), "OrgDBGrid");
  MakeGrid(kFunctions, dm_.FunctionTable(), Fields({"FunctionName"}), "FuncDBGrid");
  MakeGrid(kSpeakingTimes, dm_.SpeakingTimeTable(), Fields({"SpeakingTimeData"}),
           "SpeakTimeDBGrid");
  MakeGrid(kRegions, dm_.RegionTable(), Fields({"RegionName"}), "RegionDBGrid");
  MakeGrid(kFeeTypes, dm_.FeeTypeTable(), Fields({"FeeName", "FeeMethod"}), "FeeTypeDBGrid");
  MakeGrid(kFees, dm_.FeeTable(), Fields({"FeeAmount", "FeeTime"}), "FeeDBGrid");
  // The fee type is chosen by name; the delegate keeps its FeeID.
  grids_[kDelegates].model->SetEditableLookups({QStringLiteral("FeeTypeLookup")});
  // Builds one name/ID choice per fee-type row, in table order, each time the delegate calls it.
  auto* feeTypes = new LookupComboDelegate(
      [this] {
        Table& types = dm_.FeeTypeTable();
        const int name = types.FieldIndex(QStringLiteral("FeeName"));
        const int key = types.FieldIndex(QStringLiteral("FeeTypeID"));
        LookupComboDelegate::Choices choices;
        for (int row = 0; row < types.RecordCount(); ++row)
          choices.append({types.ValueAt(row, name).toString(), types.ValueAt(row, key)});
        return choices;
      },
      this);
  grids_[kDelegates].view->setItemDelegateForColumn(
      grids_[kDelegates].model->ColumnOfField(QStringLiteral("FeeTypeLookup")), feeTypes);
  // The group boxes name these grids.
  for (GridIndex untitled : {kOrganisations, kFunctions, kSpeakingTimes, kRegions}) {
    grids_[untitled].view->horizontalHeader()->hide();
    grids_[untitled].view->horizontalHeader()->setStretchLastSection(true);
  }
  grids_[kFeeTypes].view->horizontalHeader()->setStretchLastSection(true);
  grids_[kFees].view->horizontalHeader()->setStretchLastSection(true);
  // Fields without a known title get an empty heading.
  for (const GridParts& parts : grids_) {
    QStringList titles;
    for (int column = 0; column < parts.model->columnCount(); ++column) {
      const int title = TitleOf(parts.model->FieldOfColumn(column));
      titles << (title != 0 ? Str(title) : QString());
    }
    parts.model->SetTitles(titles);
  }
}

QWidget* TEditDelegateForm::CreateDelegatePage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("DelegateTabSheet"));
  auto* filter = new QGroupBox(Str(10400), page);
  filter->setObjectName(QStringLiteral("FilterGroupBox"));
  useFilter_ = new QCheckBox(Str(10402), filter);
  useFilter_->setObjectName(QStringLiteral("UseFilterCheckBox"));
  useFilter_->setAccessibleName(Str(10402));
  auto* row = new QHBoxLayout(filter);
  row->addWidget(useFilter_);
  const struct {
    const char* name;
    int hint;
  } lists[] = {{"FilterOrganisationComboBox", 10404},
               {"FilterFunctionComboBox", 10406},
               {"FilterRegionComboBox", 10408}};
  // The loop is bounded by filterLists_ but indexes lists[], so both need the same count. The
  // order organisation, function, region is the one FilterChanged and FilterList rely on.
  for (std::size_t i = 0; i < filterLists_.size(); ++i) {
    auto* list = new QComboBox(filter);
    list->setObjectName(QString::fromLatin1(lists[i].name));
    list->setToolTip(Str(lists[i].hint));
    list->setAccessibleName(Str(lists[i].hint));
    row->addWidget(list, 1);
    filterLists_[i] = list;
    // Any change of choice refilters the register at once.
    connect(list, &QComboBox::currentIndexChanged, this, &TEditDelegateForm::FilterChanged);
  }
  connect(useFilter_, &QCheckBox::toggled, this, &TEditDelegateForm::UseFilterClick);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(filter);
  layout->addWidget(grids_[kDelegates].view, 1);
  grids_[kDelegates].view->setAccessibleName(Str(10020));
  return page;
}

QWidget* TEditDelegateForm::CreateDataPage() {
  auto* page = new QWidget(this);
  page->setObjectName(QStringLiteral("ValidationTabSheet"));
  const auto box = [&](const char* name, int caption, std::initializer_list<GridIndex> grids) {
    auto* group = new QGroupBox(Str(caption), page);
    group->setObjectName(QString::fromLatin1(name));
    auto* inner = new QVBoxLayout(group);
    for (GridIndex grid : grids) {
      // Reparents a view built in CreateGrids into this group box.
      grids_[grid].view->setParent(group);
      grids_[grid].view->setAccessibleName(Str(caption).trimmed());
      inner->addWidget(grids_[grid].view, 1);
    }
    return group;
  };
  auto* layout = new QGridLayout(page);
  layout->addWidget(box("OrganisationGroupBox", 10030, {kOrganisations}), 0, 0, 1, 3);
  layout->addWidget(box("FunctionGroupBox", 10031, {kFunctions}), 0, 3, 1, 3);
  layout->addWidget(box("SpeakingTimeGroupBox", 10032, {kSpeakingTimes}), 1, 0, 1, 2);
  layout->addWidget(box("RegionGroupBox", 10034, {kRegions}), 1, 2, 1, 2);
  layout->addWidget(box("FeeGroupBox", 10033, {kFeeTypes, kFees}), 1, 4, 1, 2);
  // The fees grid shares a box with the fee types, so it gets its own name instead of the box
  // caption.
  grids_[kFees].view->setAccessibleName(Str(10250));
  // Six equal columns: the top row splits them three and three, the bottom row two, two and two.
  for (int column = 0; column < 6; ++column)
    layout->setColumnStretch(column, 1);
  layout->setRowStretch(0, 1);
  layout->setRowStretch(1, 1);
  return page;
}

// Registers the action by its object name for Command(). The names must be unique, because a
// repeated name replaces the earlier entry.
QAction* TEditDelegateForm::AddCommand(QMenu* menu, int text, const char* name) {
  QAction* action = menu->addAction(Str(text));
  action->setObjectName(QString::fromLatin1(name));
  commands_.insert(action->objectName(), action);
  return action;
}

void TEditDelegateForm::CreateMenus() {
  menuBar_ = new QMenuBar(this);
  popup_ = new QMenu(this);

  QMenu* file = menuBar_->addMenu(Str(10300));
  file->setObjectName(QStringLiteral("FileMenu"));
  QMenu* print = file->addMenu(Str(10302));
  print->setObjectName(QStringLiteral("PrintMenu"));
  QAction* printDelegates = AddCommand(print, 10304, "PrintDelegatesMenu");
  QMenu* exportMenu = file->addMenu(Str(10306));
  exportMenu->setObjectName(QStringLiteral("ExportMenu"));
  QAction* toRtf = AddCommand(exportMenu, 10308, "ExportDelegatesToRTFMenu");
  QAction* toExcel = AddCommand(exportMenu, 10312, "ExportDelegatesToExcelMenu");
  file->addSeparator();
  connect(AddCommand(file, 20327, "ImportDelegatesMenu"), &QAction::triggered, this,
          &TEditDelegateForm::ImportClick);
  connect(printDelegates, &QAction::triggered, this, &TEditDelegateForm::PrintClick);
  connect(toRtf, &QAction::triggered, this, [this] { ExportClick(false); });
  connect(toExcel, &QAction::triggered, this, [this] { ExportClick(true); });
  // Needs PrintDelegatesMenu, which is registered above.
  EnablePrintCommand();
  file->addSeparator();
  connect(AddCommand(file, 10313, "CloseMenu"), &QAction::triggered, this, &QWidget::close);

  QMenu* edit = menuBar_->addMenu(Str(10350));
  edit->setObjectName(QStringLiteral("EditMenu"));
  QAction* copy = AddCommand(edit, 10356, "EditCopyMenu");
  QAction* paste = AddCommand(edit, 10358, "EditPasteMenu");
  QAction* newRecord = AddCommand(edit, 10352, "NewRecordMenu");
  QAction* erase = AddCommand(edit, 10354, "EraseRecordMenu");
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  paste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  newRecord->setShortcut(QKeySequence(Qt::Key_Insert));
  erase->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The popup has its own actions with distinct names, so every enabling step sets both copies.
  QAction* copyPopup = AddCommand(popup_, 10356, "CopyPopupMenu");
  QAction* pastePopup = AddCommand(popup_, 10358, "PastePopupMenu");
  QAction* newPopup = AddCommand(popup_, 10352, "NewRecordPopupMenu");
  QAction* erasePopup = AddCommand(popup_, 10354, "EraseRecordPopupMenu");
  for (QAction* action : {copy, copyPopup})
    connect(action, &QAction::triggered, this, &TEditDelegateForm::CopyClick);
  for (QAction* action : {paste, pastePopup})
    connect(action, &QAction::triggered, this, &TEditDelegateForm::PasteClick);
  for (QAction* action : {newRecord, newPopup})
    connect(action, &QAction::triggered, this, &TEditDelegateForm::NewRecordClick);
  for (QAction* action : {erase, erasePopup})
    connect(action, &QAction::triggered, this, &TEditDelegateForm::EraseRecordClick);

  searchMenu_ = menuBar_->addMenu(Str(11450));
  searchMenu_->setObjectName(QStringLiteral("SearchMenu"));
  QAction* inColumn = AddCommand(searchMenu_, 11451, "SearchInColumnMenu");
  inColumn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(inColumn, &QAction::triggered, this, &TEditDelegateForm::SearchInColumnClick);

  sortingMenu_ = menuBar_->addMenu(Str(10375));
  sortingMenu_->setObjectName(QStringLiteral("SortingMenu"));
  sortGroup_ = new QActionGroup(this);
  for (const auto& sorting : kSortings) {
    QAction* item = AddCommand(sortingMenu_, sorting.text, sorting.name);
    item->setCheckable(true);
    item->setData(QString::fromLatin1(sorting.index));
    sortGroup_->addAction(item);
  }
  sortingMenu_->addSeparator();
  QAction* useSorting = AddCommand(sortingMenu_, 10383, "UseSortingMenu");
  useSorting->setCheckable(true);
  // The checked item and sortIndex_ start in agreement. Nothing is sorted until UseSortingMenu,
  // which starts unchecked, is turned on.
  Command(QStringLiteral("Sorting1"))->setChecked(true);
  sortIndex_ = QStringLiteral("byLastName");
  // Choosing an item stores its index and reapplies; ApplySorting uses the index only while
  // sorting is on.
  connect(sortGroup_, &QActionGroup::triggered, this, [this](QAction* item) {
    sortIndex_ = item->data().toString();
    ApplySorting();
  });
  connect(useSorting, &QAction::toggled, this, &TEditDelegateForm::ApplySorting);

  // Copy and paste stay off until ColumnChanged finds a column with a clipboard slot.
  for (QAction* action : {copy, paste, copyPopup, pastePopup})
    action->setEnabled(false);
}

// Refills every pick list and filter list from the lookup tables. The column lists are filled with
// FillPickList's second argument false, the filter lists with true.
void TEditDelegateForm::RefreshEditorColumns() {
  const struct {
    const char* field;
    Table& table;
    const char* source;
    RegisterEditorHooks::FilterList list;
  } lists[] = {
      {"Organisation", dm_.OrganisationTable(), "OrganisationName", FilterList::Organisation},
      {"Function", dm_.FunctionTable(), "FunctionName", FilterList::Function},
      {"Region", dm_.RegionTable(), "RegionName", FilterList::Region},
  };
  for (const auto& l : lists) {
    const QString source = QString::fromLatin1(l.source);
    SetColumnPickList(QString::fromLatin1(l.field),
                      DelegateDatabase::FillPickList(l.table, false, source));
    SetFilterList(l.list, DelegateDatabase::FillPickList(l.table, true, source));
  }
  // Speaking and reply times offer the same list.
  const QStringList times = DelegateDatabase::FillPickList(dm_.SpeakingTimeTable(), false,
                                                           QStringLiteral("SpeakingTimeData"));
  SetColumnPickList(QStringLiteral("SpeakingTime"), times);
  SetColumnPickList(QStringLiteral("ReplyTime"), times);
  // Offered in the console's language; the model stores the register's words.
  SetColumnPickList(QStringLiteral("FeeMethod"), {ShownRegisterValue(dm_.FeeMethodHourText()),
                                                  ShownRegisterValue(dm_.FeeMethodPeriodText())});
  FilterChanged();
}

// Sizes every column to its contents first, then uses that width as the default for each stored
// setting.
void TEditDelegateForm::ReloadColumnWidths() {
  QTableView* view = grids_[kDelegates].view;
  TableModel* model = grids_[kDelegates].model;
  // Without a stored width a column is as wide as its title and texts.
  view->resizeColumnsToContents();
  for (int column = 0; column < model->columnCount(); ++column)
    view->setColumnWidth(column,
                         settings_.ReadIntSetting(kWidthPrefix + model->FieldOfColumn(column),
                                                  view->columnWidth(column)));
}

void TEditDelegateForm::WriteColumnWidths() {
  QTableView* view = grids_[kDelegates].view;
  TableModel* model = grids_[kDelegates].model;
  for (int column = 0; column < model->columnCount(); ++column)
    settings_.WriteIntSetting(kWidthPrefix + model->FieldOfColumn(column),
                              view->columnWidth(column));
}

// ColumnOfField gives a negative number for a field the grid does not show.
bool TEditDelegateForm::HasRegisterColumn(const QString& field) const {
  return grids_[kDelegates].model->ColumnOfField(field) >= 0;
}

// A field with no pick-list delegate is ignored.
void TEditDelegateForm::SetColumnPickList(const QString& field, const QStringList& items) {
  if (PickListDelegate* pick = pickLists_.value(field))
    pick->SetItems(items);
}

QStringList TEditDelegateForm::PickList(const QString& field) const {
  PickListDelegate* pick = pickLists_.value(field);
  return pick != nullptr ? pick->Items() : QStringList();
}

// The enum value is used as the array index, so its order must match the combo boxes built in
// CreateDelegatePage.
QComboBox* TEditDelegateForm::FilterList(RegisterEditorHooks::FilterList list) const {
  return filterLists_[static_cast<std::size_t>(list)];
}

void TEditDelegateForm::SetFilterList(RegisterEditorHooks::FilterList list,
                                      const QStringList& items) {
  QComboBox* combo = FilterList(list);
  const QString chosen = combo->currentText();
  // Signals are blocked so that clearing and refilling do not call FilterChanged with a passing
  // selection; the earlier blocked state is restored afterwards.
  const bool blocked = combo->blockSignals(true);
  combo->clear();
  combo->addItems(items);
  // The operator's choice stays while the refilled list still offers it; either way the
  // register is filtered again by what the lists now show.
  combo->setCurrentIndex(std::max(0, combo->findText(chosen)));
  combo->blockSignals(blocked);
  FilterChanged();
}

void TEditDelegateForm::ReloadGrids() {
  for (const GridParts& parts : grids_)
    parts.model->Reload();
}

// The member shadows the free function of the same name, so the call is qualified by namespace.
void TEditDelegateForm::RebuildFeeCache() {
  feeCache_ = murmex::RebuildFeeCache(dm_);
  grids_[kFees].model->Reload();
}

// Sorting and search apply only to the delegates page, page 0. The other page starts on the
// organisations grid, and the fee cache is rebuilt on every page change.
void TEditDelegateForm::PageChanged(int page) {
  const bool delegates = page == 0;
  sortingMenu_->setEnabled(delegates);
  searchMenu_->setEnabled(delegates);
  for (QAction* action : searchMenu_->actions())
    action->setEnabled(delegates);
  GridFocused(delegates ? kDelegates : kOrganisations);
  grids_[current_].view->setFocus();
  RebuildFeeCache();
}

void TEditDelegateForm::GridFocused(GridIndex grid) {
  current_ = grid;
  // Erasing is offered only while the focused table has rows.
  const bool any = !grids_[grid].table->IsEmpty();
  Command(QStringLiteral("EraseRecordMenu"))->setEnabled(any);
  Command(QStringLiteral("EraseRecordPopupMenu"))->setEnabled(any);
  ColumnChanged();
}

// With no current cell the column is -1, and qMax makes it the first field.
QString TEditDelegateForm::FocusedField() const {
  const GridParts& parts = grids_[current_];
  return parts.model->FieldOfColumn(qMax(0, parts.view->currentIndex().column()));
}

// Copy is enabled for a field that has a clipboard slot; paste also needs that slot to be filled.
void TEditDelegateForm::ColumnChanged() {
  const std::optional<int> slot = ColumnClipboard::SlotOf(FocusedField());
  const bool copy = slot.has_value();
  const bool paste = slot && clipboard_.Filled(*slot);
  for (const char* name : {"EditCopyMenu", "CopyPopupMenu"})
    Command(QString::fromLatin1(name))->setEnabled(copy);
  for (const char* name : {"EditPasteMenu", "PastePopupMenu"})
    Command(QString::fromLatin1(name))->setEnabled(paste);
}

// Returns true when nothing is being edited or the post succeeds, and clears the remembered
// refusal. On false the row stays in editing.
bool TEditDelegateForm::PostGrid(GridIndex grid) {
  Table& table = *grids_[grid].table;
  QString& told = toldRefusal_[static_cast<std::size_t>(grid)];
  if (!table.IsEditing() || table.Post()) {
    told.clear();
    return true;
  }
  // A refused row stays in editing for the operator to complete. He hears why once: leaving
  // the window (which a message box does) tries the post again.
  const QString refusal =
      QString::number(static_cast<int>(table.LastPostError())) + u' ' + table.LastErrorField();
  if (refusal != told) {
    told = refusal;
    Tell(messages_, PostRefusal(table, table.LastPostError(), table.LastErrorField()));
  }
  return false;
}

// Posts the row being left before moving the table; a refused post puts the cursor back on the
// table's row.
void TEditDelegateForm::GridRowChanged(GridIndex grid, const QModelIndex& current) {
  // syncing_ is set while ShowTablePosition moves the cursor itself, so that move is not handled
  // here as the operator's.
  if (syncing_ || !current.isValid())
    return;
  GridParts& parts = grids_[grid];
  Table& table = *parts.table;
  // The insert row has no table position, so entering it moves nothing.
  const bool insertRow = parts.model->IsInsertRow(current.row());
  if (!insertRow && (current.row() != table.Position() || table.IsEditing())) {
    if (!PostGrid(grid)) {
      ShowTablePosition(grid);
      return;
    }
    table.SetPosition(current.row());
    parts.model->Reload();
  }
  if (grid == kFeeTypes)
    grids_[kFees].model->Reload();
  if (grid == current_)
    ColumnChanged();
}

void TEditDelegateForm::ShowTablePosition(GridIndex grid) {
  GridParts& parts = grids_[grid];
  syncing_ = true;
  const int insertRow = parts.model->InsertRow();
  // The insert row takes precedence over the table position. A negative row leaves the cursor
  // where it is, and the column is kept.
  const int row = insertRow >= 0 ? insertRow : parts.table->Position();
  if (row >= 0)
    parts.view->setCurrentIndex(
        parts.model->index(row, qMax(0, parts.view->currentIndex().column())));
  syncing_ = false;
  // Refreshes erase, copy and paste for the grid in focus.
  if (grid == current_)
    GridFocused(grid);
}

void TEditDelegateForm::CopyClick() {
  GridParts& parts = grids_[current_];
  const QModelIndex cell = parts.view->currentIndex();
  // The table follows the cell unless a row is being edited, so an edit in progress is not moved
  // away from.
  if (cell.isValid() && !parts.model->IsInsertRow(cell.row()) && !parts.table->IsEditing())
    parts.table->SetPosition(cell.row());
  clipboard_.Copy(*parts.table, FocusedField());
  ColumnChanged();
}

void TEditDelegateForm::PasteClick() {
  GridParts& parts = grids_[current_];
  const QModelIndex cell = parts.view->currentIndex();
  if (cell.isValid() && !parts.model->IsInsertRow(cell.row()) && !parts.table->IsEditing())
    parts.table->SetPosition(cell.row());
  if (!clipboard_.Paste(*parts.table, FocusedField()))
    return;
  // An existing row takes the pasted value at once; a new row keeps it until it is stored.
  if (parts.table->CurrentState() == Table::State::Edit)
    PostGrid(current_);
  parts.model->Reload();
}

void TEditDelegateForm::NewRecordClick() {
  GridParts& parts = grids_[current_];
  // A refused post keeps the unfinished row and adds no new one.
  if (!PostGrid(current_))
    return;
  parts.table->Insert();
  parts.model->Reload();
  parts.view->setFocus();
  // Opens an editor on the first column of the new insert row.
  const QModelIndex cell = parts.model->index(parts.model->InsertRow(), 0);
  parts.view->edit(cell);
}

void TEditDelegateForm::EraseRecordClick() {
  GridParts& parts = grids_[current_];
  // An empty table with no row being added has nothing to erase.
  if (parts.table->IsEmpty() && !parts.table->IsEditing())
    return;
  if (messages_.Ask(42, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return;
  const QModelIndex cell = parts.view->currentIndex();
  // On the insert row the position is left as it is.
  if (cell.isValid() && !parts.model->IsInsertRow(cell.row()))
    parts.table->SetPosition(cell.row());
  Tell(messages_, WriteResult::From(parts.table->Delete(), kRowNotDeleted));
  parts.model->Reload();
}

void TEditDelegateForm::UseFilterClick(bool on) {
  for (QComboBox* list : filterLists_)
    list->setEnabled(on);
  // Posted first, because filtering changes which rows the table holds.
  PostGrid(kDelegates);
  dm_.DelegateTable().SetFiltered(on);
  dm_.DelegateLookupTable().RefreshIfStale();
  grids_[kDelegates].model->Reload();
}

void TEditDelegateForm::FilterChanged() {
  // The three texts are passed in the order organisation, function, region.
  dm_.SetDelegateFilterSelection(filterLists_[0]->currentText(), filterLists_[1]->currentText(),
                                 filterLists_[2]->currentText());
  dm_.DelegateLookupTable().RefreshIfStale();
  grids_[kDelegates].model->Reload();
}

void TEditDelegateForm::ApplySorting() {
  PostGrid(kDelegates);
  const bool sorted = Command(QStringLiteral("UseSortingMenu"))->isChecked();
  // An empty index name is passed when sorting is off.
  dm_.DelegateTable().SetIndexName(sorted ? sortIndex_ : QString());
  grids_[kDelegates].model->Reload();
}

void TEditDelegateForm::SearchInColumnClick() {
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
}

void TEditDelegateForm::EnablePrintCommand() {
  Command(QStringLiteral("PrintDelegatesMenu"))->setEnabled(host_.PrinterAvailable());
}

// With the filter off it returns true without asking.
bool TEditDelegateForm::ReportFilterAccepted(int question) {
  return !useFilter_->isChecked() ||
         messages_.Ask(question, {}, MessageIcon::Warning, MessageButtons::YesNo) == kResultYes;
}

void TEditDelegateForm::PrintClick() {
  if (ReportFilterAccepted(10314))
    host_.PrintRegister();
}

void TEditDelegateForm::ExportClick(bool spreadsheet) {
  if (ReportFilterAccepted(10316))
    host_.ExportRegister(spreadsheet);
}

void TEditDelegateForm::ImportClick() {
  const QString dirKey = QStringLiteral("ReportExportDir");
  // A cancelled dialog gives an empty path. The folder is shared with reports through the
  // ReportExportDir setting.
  const QString path = QFileDialog::getOpenFileName(
      this, Str(20320), settings_.ReadStringSetting(dirKey, QString()), Str(20328));
  if (path.isEmpty())
    return;
  settings_.WriteStringSetting(dirKey, QFileInfo(path).absolutePath());
  ImportFile(path);
}

bool TEditDelegateForm::ImportFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    messages_.ShowMessage(20330, {}, MessageIcon::Stop);
    return false;
  }
  // Maps each fee name to its ID; for a repeated name, the last row wins.
  QHash<QString, int> feeTypes;
  Table& types = dm_.FeeTypeTable();
  const int name = types.FieldIndex(QStringLiteral("FeeName"));
  const int key = types.FieldIndex(QStringLiteral("FeeTypeID"));
  for (int row = 0; row < types.RecordCount(); ++row)
    feeTypes.insert(types.ValueAt(row, name).toString(), types.ValueAt(row, key).toInt());
  const RegisterImportPlan plan = PlanRegisterImport(file.readAll(), DelegateTableDef(), feeTypes);
  if (!plan.error.isEmpty()) {
    messages_.ShowMessage(20330, {}, MessageIcon::Stop);
    return false;
  }
  // confirmImport_, when set, replaces the confirmation dialog.
  const bool accepted = confirmImport_
                            ? confirmImport_(plan)
                            : TImportRegisterForm(plan, this).exec() == QDialog::Accepted;
  // A refused or empty import returns without a message and changes nothing.
  if (!accepted || plan.rows.empty())
    return false;
  PostGrid(kDelegates);
  const bool stored = ApplyRegisterImport(dm_.DelegateTable(), plan);
  dm_.DelegateLookupTable().Refresh();
  grids_[kDelegates].model->Reload();
  // Reports the number of rows stored, or 0 with the failure text.
  messages_.ShowMessage(stored ? 20331 : 20333, {stored ? static_cast<int>(plan.rows.size()) : 0},
                        stored ? MessageIcon::Information : MessageIcon::Stop);
  return stored;
}

// Searches the delegates grid's current column, after posting any edit. When a row is found, the
// view moves to the table's new position.
bool TEditDelegateForm::FindInColumn(const QString& text, bool matchCase, bool upwards) {
  GridParts& parts = grids_[kDelegates];
  if (!PostGrid(kDelegates))
    return false;
  const QString field = parts.model->FieldOfColumn(qMax(0, parts.view->currentIndex().column()));
  if (!FindInRegisterColumn(*parts.table, field, text, matchCase, upwards)) {
    messages_.ShowMessage(11452, {}, MessageIcon::Information);
    return false;
  }
  ShowTablePosition(kDelegates);
  parts.view->setFocus();
  return true;
}

// Runs when the window loses activation: it stores the pending edit, rebuilds the seat information
// and saves the column widths.
void TEditDelegateForm::FocusLost() {
  PostGrid(kDelegates);
  host_.RebuildSeatInfo();
  WriteColumnWidths();
}

void TEditDelegateForm::showEvent(QShowEvent* event) {
  host_.RegisterEditorShown(true);
  EnablePrintCommand();
  dm_.DelegateTable().Refresh();
  dm_.DelegateLookupTable().Refresh();
  // Changing to page 0 emits currentChanged, which runs PageChanged. When page 0 is already
  // current there is no signal, so PageChanged is called directly.
  if (pages_->currentIndex() != 0)
    pages_->setCurrentIndex(0);
  else
    PageChanged(0);
  grids_[kDelegates].model->Reload();
  QWidget::showEvent(event);
}

void TEditDelegateForm::hideEvent(QHideEvent* event) {
  host_.RegisterEditorShown(false);
  QWidget::hideEvent(event);
}

void TEditDelegateForm::changeEvent(QEvent* event) {
  // Activation moving to the window's own find dialog does not count as leaving.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible() &&
      !findDialog_->isActiveWindow())
    FocusLost();
  QWidget::changeEvent(event);
}

bool TEditDelegateForm::eventFilter(QObject* watched, QEvent* event) {
  for (int grid = 0; grid < kGridCount; ++grid) {
    if (watched != grids_[grid].view)
      continue;
    // Records which grid has focus; the popup and menu commands act on that grid.
    if (event->type() == QEvent::FocusIn)
      GridFocused(static_cast<GridIndex>(grid));
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // A cell editor's own Return reaches the grid too; it stores the cell first.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grids_[grid].view->hasFocus() &&
          grids_[grid].table->IsEditing()) {
        PostGrid(static_cast<GridIndex>(grid));
        grids_[grid].model->Reload();
        // Returning true consumes the key, so the view does not also handle this Return.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace murmex
