#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;
class QTableView;

namespace murmex {

class ReportService;

class MessageSink;
class AgendaGrid;
class AgendaGridModel;
class SettingsStore;
class DelegateDatabase;

// The agenda editor: the list of matters in the order of their numbers (as texts) and the choice
// of the current matter. The conference and vote dashboards show it modally; the matter on which
// the agenda stands when it closes is the one they take over. Closed during a running conference
// on another matter, it asks whether that matter becomes the current one and answers kResultYes
// or kResultNo; otherwise it answers as an ordinary dialog.
class TEditAgendaForm : public QDialog {
  Q_OBJECT

 public:
  // conferenceRunning tells whether a conference session runs now.
  TEditAgendaForm(DelegateDatabase& dm, MessageSink& messages, SettingsStore& settings,
                  std::function<bool()> conferenceRunning, QWidget* parent = nullptr);
  ~TEditAgendaForm() override;

  // Reads the grid's column widths from the settings (also after the database changed).
  void ReloadColumnWidths();

  QTableView* AgendaDBGrid() const;
  QAction* NewMatterMenu() const { return newMatterMenu_; }
  QAction* EraseMatterMenu() const { return eraseMatterMenu_; }
  QAction* NewMatterPopupMenu() const { return newMatterPopup_; }
  QAction* EraseMatterPopupMenu() const { return eraseMatterPopup_; }
  QAction* PrintAgendaMenu() const { return printAgendaMenu_; }
  QAction* ExportAgendaMenu() const { return exportAgendaMenu_; }
  QMenuBar* MenuBar() const { return menuBar_; }

  // The agenda's print and export commands; they stay disabled until a report service is set
  // (print also while no printer is installed).
  void SetReportService(ReportService* reports);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void NewMatterClick();
  void EraseMatterClick();
  void GridRowChanged(const QModelIndex& current, const QModelIndex& previous);
  // Stores the typed new matter (or drops an untouched one) and puts the cursor where the
  // operator is: on the stored matter after Return, on the matter he moved to otherwise.
  void StoreNewRow();
  void ShowTablePosition();
  void UpdateEraseCommands();
  void WriteColumnWidths();
  void ReadPlacement();
  void WritePlacement();
  void PrintAgendaClick();
  void ExportAgendaClick();

  DelegateDatabase& dm_;
  MessageSink& messages_;
  SettingsStore& settings_;
  ReportService* reports_ = nullptr;
  std::function<bool()> conferenceRunning_;
  std::optional<int> matterAtShow_;
  AgendaGridModel* model_ = nullptr;
  AgendaGrid* grid_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* newMatterMenu_ = nullptr;
  QAction* eraseMatterMenu_ = nullptr;
  QAction* newMatterPopup_ = nullptr;
  QAction* eraseMatterPopup_ = nullptr;
  QAction* printAgendaMenu_ = nullptr;
  QAction* exportAgendaMenu_ = nullptr;
  bool syncing_ = false;
  bool placementKnown_ = false;  // a stored or shown position, not that of a new window
};

}  // namespace murmex
