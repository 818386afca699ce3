#pragma once

#include "legacy/legacy_import.h"
#include "windows/register/server_database_form.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace murmex {

class DatabaseCatalog;
class MessageSink;
class SeatingViewTables;

// Import from an older installation: the operator chooses its data folder, checks it (the
// preview shows per database and table what comes over, with every refused row and why), and
// imports. The preview is read before anything is written; the import writes each database and
// the views in one transaction and keeps nothing when a write fails. One action at a time: the
// buttons are off while a folder is read or written.
class TLegacyImportForm : public QDialog {
  Q_OBJECT

 public:
  using ChooseFolder = std::function<QString(const QString& start)>;
  // Tells the operator how a check or an import ended (failure: the stop icon).
  using Tell = std::function<void(const QString& text, bool failure)>;

  TLegacyImportForm(DatabaseCatalog& catalog, SeatingViewTables* views, MessageSink& messages,
                    QWidget* parent = nullptr);

  // Replaces the folder chooser (tests answer it themselves).
  void SetChooseFolder(ChooseFolder choose) { chooseFolder_ = std::move(choose); }
  // Replaces the message box (tests read the texts).
  void SetTell(Tell tell) { tell_ = std::move(tell); }
  // Asks for the server database the selected database is written into; nothing to write it as
  // a local database.
  using AskServer =
      std::function<std::optional<ServerEntry>(const QString& title, const ServerEntry& initial)>;
  void SetAskServer(AskServer ask) { askServer_ = std::move(ask); }
  // Reads the folder in the folder field and shows the preview.
  void Check();
  // Writes what the preview shows; closes the form when done.
  void Import();

  QLineEdit* FolderEdit() const { return folder_; }
  QTreeWidget* PreviewTree() const { return preview_; }
  QPlainTextEdit* RefusalText() const { return refusals_; }
  QPushButton* ImportButton() const { return import_; }
  QPushButton* CheckButton() const { return check_; }
  QPushButton* ServerButton() const { return server_; }
  const LegacyImportPlan& Plan() const { return plan_; }
  const LegacyImportResult& Result() const { return result_; }

 private:
  void ChooseClick();
  void ShowPlan();
  void SetBusy(bool busy);
  void ServerClick();
  // The database of the preview's current row (or of its table rows), -1 for none.
  int SelectedDatabase() const;

  DatabaseCatalog& catalog_;
  SeatingViewTables* views_;
  MessageSink& messages_;
  ChooseFolder chooseFolder_;
  Tell tell_;
  AskServer askServer_;
  QLineEdit* folder_ = nullptr;
  QPushButton* choose_ = nullptr;
  QPushButton* check_ = nullptr;
  QTreeWidget* preview_ = nullptr;
  QPlainTextEdit* refusals_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* server_ = nullptr;
  QPushButton* cancel_ = nullptr;
  LegacyImportPlan plan_;
  LegacyImportResult result_;
  bool planned_ = false;
};

}  // namespace murmex
