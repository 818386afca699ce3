#pragma once

#include "rules/meeting/fee_cache.h"
#include "storage/column_clipboard.h"
#include "storage/delegate_database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QMenuBar;
class QTabWidget;
class QTableView;

namespace murmex {

class MessageSink;
struct RegisterImportPlan;
class PickListDelegate;
class RegisterEditorHost;
class SettingsStore;
class TFindTextDialog;
class TableModel;

// The delegate register editor: the delegates of the open database on the first page, the small
// tables that feed their fields (organisations, functions, speaking times, regions, fee types and
// fee steps) on the second. It also keeps the fee cache. Created at start-up and shown and hidden
// by the main window.
class TEditDelegateForm : public QWidget, public RegisterEditorHooks {
  Q_OBJECT

 public:
  // The grids, in the order of their tables.
  enum GridIndex {
    kDelegates,
    kOrganisations,
    kFunctions,
    kSpeakingTimes,
    kRegions,
    kFeeTypes,
    kFees,
    kGridCount
  };

  TEditDelegateForm(DelegateDatabase& dm, MessageSink& messages, SettingsStore& settings,
                    RegisterEditorHost& host, QWidget* parent = nullptr);
  ~TEditDelegateForm() override;

  // Titles and pick lists of the grids, and the three filter lists.
  void RefreshEditorColumns();
  void ReloadColumnWidths();
  void RebuildFeeCache();
  // Shows the tables again after they were closed and opened (another database).
  void ReloadGrids();
  const QList<feecache>& FeeCache() const { return feeCache_; }

  // RegisterEditorHooks.
  bool HasRegisterColumn(const QString& field) const override;
  void SetColumnPickList(const QString& field, const QStringList& items) override;
  void SetFilterList(FilterList list, const QStringList& items) override;

  // Find in the register's focused column from the current row; true on a hit.
  bool FindInColumn(const QString& text, bool matchCase, bool upwards);
  // Imports a delegate list file after the operator has seen its preview; true when rows were
  // stored. confirm shows the preview (the import dialog when not set).
  bool ImportFile(const QString& path);
  void SetImportConfirmation(std::function<bool(const RegisterImportPlan&)> confirm) {
    confirmImport_ = std::move(confirm);
  }
  // The grid whose table New and Erase act on.
  GridIndex CurrentGrid() const { return current_; }

  QTabWidget* Pages() const { return pages_; }
  QTableView* Grid(GridIndex grid) const { return grids_[grid].view; }
  TableModel* Model(GridIndex grid) const { return grids_[grid].model; }
  QCheckBox* UseFilterCheckBox() const { return useFilter_; }
  QComboBox* FilterList(FilterList list) const;
  QMenuBar* MenuBar() const { return menuBar_; }
  TFindTextDialog* FindDialog() const { return findDialog_; }
  QStringList PickList(const QString& field) const;
  // Commands by object name ("EditCopyMenu", "NewRecordMenu", "Sorting3", ...).
  QAction* Command(const QString& name) const { return commands_.value(name); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct GridParts {
    Table* table = nullptr;
    QTableView* view = nullptr;
    TableModel* model = nullptr;
  };

  void CreateGrids();
  QWidget* CreateDelegatePage();
  QWidget* CreateDataPage();
  void CreateMenus();
  QAction* AddCommand(QMenu* menu, int text, const char* name);
  void MakeGrid(GridIndex index, Table& table, const QStringList& fields, const char* name);
  void PageChanged(int page);
  void GridFocused(GridIndex grid);
  void ColumnChanged();
  void GridRowChanged(GridIndex grid, const QModelIndex& current);
  void ShowTablePosition(GridIndex grid);
  // Posts the grid's row in editing; a refusal is told to the operator once per reason.
  bool PostGrid(GridIndex grid);
  void CopyClick();
  void PasteClick();
  void NewRecordClick();
  void EraseRecordClick();
  void UseFilterClick(bool on);
  void FilterChanged();
  void ApplySorting();
  void SearchInColumnClick();
  void ImportClick();
  // The register report: print only with a printer installed; while the filter is in use the
  // operator confirms that the filtered list is what is wanted.
  void EnablePrintCommand();
  bool ReportFilterAccepted(int question);
  void PrintClick();
  void ExportClick(bool spreadsheet);
  void FocusLost();
  void WriteColumnWidths();
  QString FocusedField() const;

  DelegateDatabase& dm_;
  MessageSink& messages_;
  SettingsStore& settings_;
  RegisterEditorHost& host_;
  std::array<GridParts, kGridCount> grids_{};
  // Per grid, the refusal last told for its row in editing ("error field"); empty once stored.
  std::array<QString, kGridCount> toldRefusal_{};
  GridIndex current_ = kDelegates;
  ColumnClipboard clipboard_;
  QList<feecache> feeCache_;
  QHash<QString, PickListDelegate*> pickLists_;
  QHash<QString, QAction*> commands_;
  QTabWidget* pages_ = nullptr;
  QCheckBox* useFilter_ = nullptr;
  std::array<QComboBox*, 3> filterLists_{};
  QMenuBar* menuBar_ = nullptr;
  QMenu* popup_ = nullptr;
  QMenu* sortingMenu_ = nullptr;
  QMenu* searchMenu_ = nullptr;
  QActionGroup* sortGroup_ = nullptr;
  TFindTextDialog* findDialog_ = nullptr;
  QString sortIndex_;
  std::function<bool(const RegisterImportPlan&)> confirmImport_;
  bool syncing_ = false;
};

}  // namespace murmex
