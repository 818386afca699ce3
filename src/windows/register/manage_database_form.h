#pragma once

#include "storage/database_copy.h"
#include "windows/register/server_database_form.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QAbstractButton;
class QIcon;
class QLabel;
class QListWidget;

namespace murmex {

class DatabaseCatalog;
class MessageSink;

// The database manager: the operator chooses the database to open, adds new ones (empty, as a
// copy, or on a PostgreSQL server), deletes and renames them and keeps one backup of each. A
// server database is copied home as a local one, a local one published to a server. The tables
// are closed while it is shown; closing it makes the selected database the current one.
class TManageDatabaseForm : public QDialog {
  Q_OBJECT

 public:
  // The longest database name; the list shows whole names of this length.
  static constexpr int kNameLength = 64;

  // Asks for a database name; nothing when the operator cancels.
  using AskName = std::function<std::optional<QString>()>;
  // Asks for a server database's name and connection settings, starting from initial.
  using AskServer =
      std::function<std::optional<ServerEntry>(const QString& title, const ServerEntry& initial)>;

  TManageDatabaseForm(DatabaseCatalog& catalog, MessageSink& messages, AskName askName,
                      QWidget* parent = nullptr);

  QListWidget* AvailableDatabasesListBox() const { return list_; }
  QLabel* DatabaseDirectoryEdit() const { return backupState_; }
  // Buttons by object name ("AddButton", "RestoreButton", ...).
  QAbstractButton* Button(const QString& name) const { return buttons_.value(name); }
  int MarkedIndex() const { return marked_; }
  // Replaces the connection settings form (tests answer it themselves).
  void SetAskServer(AskServer askServer) { askServer_ = std::move(askServer); }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QAbstractButton* AddButton(const char* name, int hint, const QIcon& icon);
  void FillList();
  void SelectionChanged(int row);
  std::optional<QString> AskNewName();
  // Runs a folder operation under the progress window titled with the text of captionId.
  void WithProgress(int captionId, const std::function<void()>& operation);
  // Asks first, then closes the manager, which opens the selected database.
  void SwitchClick();
  void AddClick();
  void CopyClick();
  void CopyLocal(int from, const QString& name);
  void DeleteClick();
  void RenameClick();
  void BackupClick();
  void RestoreClick();
  void AddServerClick();
  void ServerSettingsClick();
  void PublishClick();
  // Asks for a server entry until its name is free (or is keepName); nothing on cancel.
  std::optional<ServerEntry> AskServerEntryWithFreeName(int titleId, ServerEntry initial,
                                                        const QString& keepName = {});
  // Tells the operator plainly why the server database at address cannot be used; fallbackId
  // when the server itself takes connections.
  void ShowServerProblem(const ServerAddress& address, int fallbackId);
  void ShowCopyOutcome(CopyOutcome outcome, const ServerAddress& server, bool serverIsSource);

  DatabaseCatalog& catalog_;
  MessageSink& messages_;
  AskName askName_;
  AskServer askServer_;
  QListWidget* list_ = nullptr;
  QLabel* backupState_ = nullptr;
  QHash<QString, QAbstractButton*> buttons_;
  int marked_ = -1;
  bool filling_ = false;
};

}  // namespace murmex
