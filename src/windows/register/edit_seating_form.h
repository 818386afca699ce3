#pragma once

#include "storage/seating_commands.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace murmex {

class MessageSink;
class SeatingEditorHost;
class SettingsStore;
class DelegateDatabase;
class TFindTextDialog;
class TableModel;

// The seating list editor: which unit sits at which seat, the seat's ordinary delegate and who
// sits there now, present and voting. Created at start-up and shown and hidden by the main
// window; when the operator leaves it, the seat information is built again.
class TEditSeatingForm : public QWidget {
  Q_OBJECT

 public:
  TEditSeatingForm(DelegateDatabase& dm, MessageSink& messages, SettingsStore& settings,
                   SeatingEditorHost& host, QWidget* parent = nullptr);
  ~TEditSeatingForm() override;

  // Posts a pending seat and builds the seat information again.
  void RebuildSeatInfo();
  void ReloadColumnWidths();
  // Shows the table again after it was closed and opened (another database).
  void ReloadGrid();
  // The conference session takes the commands that clear delegates away while it runs.
  void SetSeatingEditorCommandsEnabled(bool enabled);
  // Enables the seat commands for the focused column and the current seat.
  void UpdateCommands();
  // Find by name from the seat after the current one; true on a hit.
  bool FindName(const QString& text, bool matchCase);

  QTableView* SeatingDBGrid() const { return grid_; }
  TableModel* Model() const { return model_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  QMenu* Popup() const { return popup_; }
  TFindTextDialog* FindDialog() const { return findDialog_; }
  // Commands by object name ("SelectDelegateMenu", "NewSeatPopupMenu", ...).
  QAction* Command(const QString& name) const { return commands_.value(name); }

  // The delegates a seat may take, as the drop-down lists them (name, organisation, function)
  // with their DelegateID, in name order.
  using DelegateChoices = QList<QPair<QString, QVariant>>;
  DelegateChoices Delegates() const;
  // Asks the operator for a delegate among choices (the seat's current one preselected);
  // nothing on Cancel. The standard asker is a small dialog with the drop-down.
  using DelegateAsker =
      std::function<std::optional<QVariant>(const DelegateChoices&, const QVariant& current)>;
  void SetDelegateAsker(DelegateAsker asker) { askDelegate_ = std::move(asker); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pair {
    QAction* main = nullptr;
    QAction* popup = nullptr;
    void SetEnabled(bool on) const;
  };

  void CreateMenus();
  QAction* AddCommand(QMenu* menu, int text, const char* name);
  // The two print commands are offered only with a printer installed.
  void EnablePrintCommands();
  Pair AddPair(QMenu* edit, int text, const char* name, int popupText = 0);
  SeatingCommands::Column FocusedColumn() const;
  void GridCellChanged(const QModelIndex& current);
  void GridDoubleClicked(const QModelIndex& index);
  void ShowTablePosition(int column = -1);
  void ApplyColumnChoice();
  void RunCommand(const std::function<bool()>& command);
  // "Select delegate": the delegate the operator chooses now, never the register's selection.
  bool SelectDelegateClick();
  void FocusLost();
  void SearchNameClick();
  void WriteColumnWidths();
  void ReadPlacement();
  void WritePlacement();

  DelegateDatabase& dm_;
  MessageSink& messages_;
  SettingsStore& settings_;
  SeatingEditorHost& host_;
  SeatingCommands seatCommands_;
  TableModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* popup_ = nullptr;
  TFindTextDialog* findDialog_ = nullptr;
  QHash<QString, QAction*> commands_;
  Pair select_, replace_, notPresent_, ordinary_, noDelegate_, newSeat_, eraseSeat_;
  QAction* allOrdinary_ = nullptr;
  QAction* allVote_ = nullptr;
  QAction* showOrdinary_ = nullptr;
  QAction* showUnit_ = nullptr;
  QHash<int, int> hiddenWidths_;
  bool clearingLocked_ = false;
  bool syncing_ = false;
  DelegateAsker askDelegate_;
};

}  // namespace murmex
