#pragma once

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QAbstractButton;
class QIcon;
class QLineEdit;
class QListWidget;

namespace murmex {

class DatabaseCatalog;
class MessageSink;

// The database manager: the operator chooses the database to open, adds new ones (empty or as a
// copy), deletes and renames them and keeps one backup of each. The tables are closed while it
// is shown; closing it makes the selected database the current one.
class TManageDatabaseForm : public QDialog {
  Q_OBJECT

 public:
  // Asks for a database name; nothing when the operator cancels.
  using AskName = std::function<std::optional<QString>()>;

  TManageDatabaseForm(DatabaseCatalog& catalog, MessageSink& messages, AskName askName,
                      QWidget* parent = nullptr);

  QListWidget* AvailableDatabasesListBox() const { return list_; }
  QLineEdit* DatabaseDirectoryEdit() const { return backupState_; }
  // Buttons by object name ("AddButton", "RestoreButton", ...).
  QAbstractButton* Button(const QString& name) const { return buttons_.value(name); }
  int MarkedIndex() const { return marked_; }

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
  void AddClick();
  void CopyClick();
  void DeleteClick();
  void RenameClick();
  void BackupClick();
  void RestoreClick();

  DatabaseCatalog& catalog_;
  MessageSink& messages_;
  AskName askName_;
  QListWidget* list_ = nullptr;
  QLineEdit* backupState_ = nullptr;
  QHash<QString, QAbstractButton*> buttons_;
  int marked_ = -1;
  bool filling_ = false;
};

}  // namespace murmex
