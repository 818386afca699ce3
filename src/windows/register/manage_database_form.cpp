/*
 * Shows the catalog's databases in a list and runs the manager's commands on whichever one is
 * selected. Moving through the list changes the catalog's selection, and that selection decides
 * which buttons are enabled and what the backup line says. Each command asks the operator first
 * (for a name or a server entry), then runs the catalog call, under a progress window where it
 * uses one. It then reports the outcome through the message sink and refills the list. marked_
 * holds the database that was open when the form was shown, and filling_ mutes the row signal
 * while the list is being rebuilt.
 */
#include "windows/register/manage_database_form.h"

#include "common/string_table.h"
#include "storage/database_catalog.h"
#include "storage/message_sink.h"
#include "storage/pg_client_tools.h"
#include "storage/pg_store.h"
#include "storage/write_result.h"
#include "windows/widgets/progress_bar_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Message numbers that WriteResult::From reports when the matching catalog call returns false.
constexpr int kNotAdded = 22120;
constexpr int kNotCopied = 22121;
constexpr int kNotDeleted = 22122;
constexpr int kBackupNotWritten = 22123;
constexpr int kNotRestored = 22124;
constexpr int kNotRenamed = 22126;

// The address of server entry index; an empty one for an entry the list cannot read.
ServerAddress AddressOf(const DatabaseCatalog& catalog, int index) {
  // If the directory does not parse, a default address is used, so ShowServerProblem still has an
  // address to diagnose.
  return ServerAddress::Parse(catalog.Directory(index)).value_or(ServerAddress{});
}

}  // namespace

TManageDatabaseForm::TManageDatabaseForm(DatabaseCatalog& catalog, MessageSink& messages,
                                         AskName askName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      catalog_(catalog),
      messages_(messages),
      askName_(std::move(askName)),
      askServer_([this](const QString& title, const ServerEntry& initial) {
        return AskServerEntry(title, initial, this);
      }) {
  setObjectName(QStringLiteral("ManageDatabaseForm"));
  setWindowTitle(Str(14000));

  auto* caption = new QLabel(Str(14010), this);
  caption->setObjectName(QStringLiteral("AvailableDatabasesCaption"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("AvailableDatabasesListBox"));
  list_->setAccessibleName(Str(14010));
  caption->setBuddy(list_);
  // The backup line can be longer than the window is wide: it wraps instead of scrolling out of
  // sight, and it can still be selected and copied.
  backupState_ = new QLabel(this);
  backupState_->setObjectName(QStringLiteral("DatabaseDirectoryEdit"));
  backupState_->setWordWrap(true);
  backupState_->setFrameShape(QFrame::StyledPanel);
  backupState_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  backupState_->setAccessibleName(Str(14024));

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  // Each tool button is built by AddButton, added to the row in call order, and connected to its
  // handler, given as a pointer to a member function.
  const auto add = [&](const char* name, int hint, QStyle::StandardPixmap icon,
                       void (TManageDatabaseForm::*handler)()) {
    QAbstractButton* button = AddButton(name, hint, style()->standardIcon(icon));
    tools->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  add("AddButton", 14021, QStyle::SP_FileDialogNewFolder, &TManageDatabaseForm::AddClick);
  add("AddServerButton", 14051, QStyle::SP_DriveNetIcon, &TManageDatabaseForm::AddServerClick);
  add("CopyButton", 14023, QStyle::SP_FileLinkIcon, &TManageDatabaseForm::CopyClick);
  add("PublishButton", 14053, QStyle::SP_ArrowUp, &TManageDatabaseForm::PublishClick);
  add("DeleteButton", 14022, QStyle::SP_TrashIcon, &TManageDatabaseForm::DeleteClick);
  add("BackupButton", 14024, QStyle::SP_DialogSaveButton, &TManageDatabaseForm::BackupClick);
  add("RestoreButton", 14026, QStyle::SP_BrowserReload, &TManageDatabaseForm::RestoreClick);
  add("RenameButton", 14025, QStyle::SP_FileDialogDetailedView, &TManageDatabaseForm::RenameClick);
  add("ServerSettingsButton", 14052, QStyle::SP_FileDialogInfoView,
      &TManageDatabaseForm::ServerSettingsClick);
  tools->addStretch(1);

  auto* switchTo = new QPushButton(Str(22402), this);
  switchTo->setObjectName(QStringLiteral("SwitchButton"));
  switchTo->setAccessibleName(Str(22402));
  // Registered by object name so that Button() can find it; SelectionChanged enables and disables
  // the buttons through those names.
  buttons_.insert(switchTo->objectName(), switchTo);
  connect(switchTo, &QPushButton::clicked, this, &TManageDatabaseForm::SwitchClick);

  auto* close = new QPushButton(Str(14030), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  // The caption may contain an ampersand mnemonic marker, which is stripped from the name read
  // aloud.
  close->setAccessibleName(Str(14030).remove(u'&'));
  close->setDefault(true);
  buttons_.insert(close->objectName(), close);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(switchTo);
  bottom->addStretch(1);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(caption);
  layout->addWidget(list_, 1);
  layout->addWidget(backupState_);
  layout->addLayout(bottom);
  resize(620, 340);

  // Every change of row updates the catalog's selection; a double click acts like the switch
  // button.
  connect(list_, &QListWidget::currentRowChanged, this, &TManageDatabaseForm::SelectionChanged);
  connect(list_, &QListWidget::itemDoubleClicked, this, &TManageDatabaseForm::SwitchClick);
}

QAbstractButton* TManageDatabaseForm::AddButton(const char* name, int hint, const QIcon& icon) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(icon);
  button->setIconSize(QSize(22, 22));
  button->setToolTip(Str(hint));
  button->setAccessibleName(Str(hint));
  button->setMinimumSize(32, 28);
  // Every command is reachable with the Tab key.
  button->setFocusPolicy(Qt::StrongFocus);
  // Button() looks buttons up here, and an unregistered name gives a null pointer, which
  // SelectionChanged would dereference.
  buttons_.insert(button->objectName(), button);
  return button;
}

void TManageDatabaseForm::showEvent(QShowEvent* event) {
  // The database selected when the form opens is the one in use; it keeps the " (*)" mark until a
  // delete moves it.
  marked_ = catalog_.Selected();
  FillList();
  QDialog::showEvent(event);
}

void TManageDatabaseForm::FillList() {
  // Clearing and adding rows emits currentRowChanged, and the first added row can become current.
  // Without this guard, SelectionChanged would overwrite the catalog's selection with 0 before it
  // is read below.
  filling_ = true;
  list_->clear();
  for (int i = 0; i < catalog_.Count(); ++i) {
    QString text = catalog_.Name(i) + (i == marked_ ? QStringLiteral(" (*)") : QString());
    const std::optional<ServerAddress> address =
        catalog_.IsServerDatabase(i) ? ServerAddress::Parse(catalog_.RelativeDir(i)) : std::nullopt;
    if (!address) {
      list_->addItem(text);
      continue;
    }
    text += QStringLiteral(" \u2014 %1 %2").arg(Str(14054), address->DisplayText());
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DriveNetIcon), text);
    item->setToolTip(address->DisplayText());
    list_->addItem(item);
  }
  const int selected = catalog_.Selected();
  // An out-of-range selection falls back to the first row; for example, with 3 databases, a
  // selection of 3 or -1 shows row 0.
  const int row = selected >= 0 && selected < catalog_.Count() ? selected : 0;
  list_->setCurrentRow(row);
  filling_ = false;
  // Called directly because the guard ignored the signal, and setCurrentRow emits nothing when the
  // row was already current.
  SelectionChanged(row);
}

void TManageDatabaseForm::SelectionChanged(int row) {
  if (filling_ || row < 0)
    return;
  catalog_.SetSelected(row);
  const bool backup = catalog_.HasBackup(row);
  const bool server = catalog_.IsServerDatabase(row);
  // A server database is saved by the server's own dump program, which may be missing here.
  const bool dumpMissing = server && pg_client::FindProgram(QStringLiteral("pg_dump")).isEmpty();
  Button(QStringLiteral("BackupButton"))->setEnabled(!dumpMissing);
  Button(QStringLiteral("RestoreButton"))->setEnabled(backup);
  Button(QStringLiteral("ServerSettingsButton"))->setEnabled(server);
  Button(QStringLiteral("PublishButton"))->setEnabled(!server);
  // Switching to the database that is already open is disabled.
  Button(QStringLiteral("SwitchButton"))->setEnabled(row != marked_);
  if (backup)
    backupState_->setText(Str(14047) +
                          QLocale().toString(catalog_.BackupTime(row), QLocale::ShortFormat));
  else
    backupState_->setText(Str(14046) + Str(dumpMissing ? 22406 : 22405));
}

void TManageDatabaseForm::SwitchClick() {
  // Guards the double-click path, which bypasses the disabled button.
  if (catalog_.Selected() == marked_)
    return;
  if (messages_.Ask(22403, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return;
  // accept() goes through done(), which makes sure a valid database is selected.
  accept();
}

std::optional<QString> TManageDatabaseForm::AskNewName() {
  for (;;) {
    // A missing name callback counts as a cancel.
    std::optional<QString> name = askName_ ? askName_() : std::nullopt;
    if (!name)
      return name;
    // A blank name would make a line nobody can see; a long one could not be shown whole.
    *name = name->trimmed();
    // Example: "   " trims to empty and is refused, and so is a name of 65 characters; the message
    // is given kNameLength (64).
    if (name->isEmpty() || name->size() > kNameLength) {
      messages_.ShowMessage(22404, {kNameLength}, MessageIcon::Stop);
      continue;
    }
    // A name already in the catalog is refused, and the loop asks again until the operator gives a
    // free name or cancels.
    if (!catalog_.ContainsName(*name))
      return name;
    messages_.ShowMessage(14041, {}, MessageIcon::Stop);
  }
}

void TManageDatabaseForm::WithProgress(int captionId, const std::function<void()>& operation) {
  TProgressBarForm progress(this, 1);
  progress.setWindowTitle(Str(captionId));
  progress.show();
  // Lets the progress window paint before the operation blocks the user-interface thread.
  QApplication::processEvents();
  operation();
  progress.StepIt();
  progress.close();
}

void TManageDatabaseForm::AddClick() {
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  bool ok = false;
  WithProgress(15001, [&] { ok = catalog_.AddDatabase(*name); });
  Tell(messages_, WriteResult::From(ok, kNotAdded));
  FillList();
}

void TManageDatabaseForm::CopyClick() {
  // The source index is read before the name dialog, which does not change the selection.
  const int from = catalog_.Selected();
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  // A server database comes home through CopyToLocal, which reports a detailed outcome; a local
  // one uses CopyLocal, which only succeeds or fails.
  if (catalog_.IsServerDatabase(from))
    ShowCopyOutcome(catalog_.CopyToLocal(from, *name, &messages_), AddressOf(catalog_, from), true);
  else
    CopyLocal(from, *name);
  FillList();
}

void TManageDatabaseForm::CopyLocal(int from, const QString& name) {
  bool ok = false;
  WithProgress(15001, [&] { ok = catalog_.CopyDatabase(from, name); });
  Tell(messages_, WriteResult::From(ok, kNotCopied));
}

void TManageDatabaseForm::DeleteClick() {
  // Refuses to delete when fewer than two databases exist, so the catalog never becomes empty
  // through this form.
  if (catalog_.Count() < 2) {
    messages_.ShowMessage(14044, {}, MessageIcon::Information);
    return;
  }
  if (messages_.Ask(14042, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return;
  const int index = catalog_.Selected();
  bool ok = false;
  WithProgress(14043, [&] { ok = catalog_.DeleteDatabase(index); });
  // The mark follows the open database to its new line.
  if (ok && index == marked_)
    marked_ = -1;
  else if (ok && index < marked_)
    --marked_;
  Tell(messages_, WriteResult::From(ok, kNotDeleted));
  FillList();
}

void TManageDatabaseForm::RenameClick() {
  const int index = catalog_.Selected();
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  Tell(messages_, WriteResult::From(catalog_.RenameDatabase(index, *name), kNotRenamed));
  FillList();
}

void TManageDatabaseForm::BackupClick() {
  const int index = catalog_.Selected();
  bool ok = false;
  WithProgress(14048, [&] { ok = catalog_.BackupDatabase(index); });
  // When a server database fails, its connection is diagnosed; other failures get the generic
  // message.
  if (!ok && catalog_.IsServerDatabase(index))
    ShowServerProblem(AddressOf(catalog_, index), 14071);
  else
    Tell(messages_, WriteResult::From(ok, kBackupNotWritten));
  FillList();
}

void TManageDatabaseForm::RestoreClick() {
  const int index = catalog_.Selected();
  // Nothing is asked when no backup exists, so restore never runs without one.
  if (!catalog_.HasBackup(index))
    return;
  if (messages_.Ask(14049, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return;
  bool ok = false;
  WithProgress(14050, [&] { ok = catalog_.RestoreDatabase(index); });
  if (!ok && catalog_.IsServerDatabase(index))
    ShowServerProblem(AddressOf(catalog_, index), 14072);
  else
    Tell(messages_, WriteResult::From(ok, kNotRestored));
  FillList();
}

std::optional<ServerEntry> TManageDatabaseForm::AskServerEntryWithFreeName(
    int titleId, ServerEntry initial, const QString& keepName) {
  for (;;) {
    std::optional<ServerEntry> entry =
        askServer_ ? askServer_(Str(titleId), initial) : std::nullopt;
    // A name matching keepName is allowed, so a server entry can keep its own name while its
    // settings are edited.
    if (!entry || entry->name == keepName || !catalog_.ContainsName(entry->name))
      return entry;
    messages_.ShowMessage(14041, {}, MessageIcon::Stop);
    // The form reopens with what the operator typed, not with the first values.
    initial = *entry;
  }
}

void TManageDatabaseForm::ShowServerProblem(const ServerAddress& address, int fallbackId) {
  int id = fallbackId;
  // Each connection problem maps to its own message; OpenProblem::None keeps fallbackId.
  switch (pg_store::DiagnoseOpen(address)) {
    case pg_store::OpenProblem::Unreachable:
      id = 14062;
      break;
    case pg_store::OpenProblem::Refused:
      id = 14063;
      break;
    case pg_store::OpenProblem::InUse:
      id = 14064;
      break;
    case pg_store::OpenProblem::CannotConnect:
      id = 14065;
      break;
    case pg_store::OpenProblem::None:
      break;
  }
  messages_.ShowMessage(id, {}, MessageIcon::Stop);
}

void TManageDatabaseForm::ShowCopyOutcome(CopyOutcome outcome, const ServerAddress& server,
                                          bool serverIsSource) {
  // serverIsSource tells which side is the server: the source when copying home, the target when
  // publishing. The diagnosis is run only on the unavailable side if that side is the server.
  switch (outcome) {
    case CopyOutcome::Copied:
      return;
    case CopyOutcome::SourceUnavailable:
      if (serverIsSource)
        ShowServerProblem(server, 14070);
      else
        messages_.ShowMessage(14068, {}, MessageIcon::Stop);
      return;
    // When the server is the source, the unavailable target is local and needs no server
    // diagnosis.
    case CopyOutcome::TargetUnavailable:
      if (serverIsSource)
        messages_.ShowMessage(14070, {}, MessageIcon::Stop);
      else
        ShowServerProblem(server, 14070);
      return;
    case CopyOutcome::SourceOutdated:
      messages_.ShowMessage(14069, {}, MessageIcon::Stop);
      return;
    case CopyOutcome::TargetHasData:
      messages_.ShowMessage(14067, {}, MessageIcon::Stop);
      return;
    case CopyOutcome::Failed:
      messages_.ShowMessage(14070, {}, MessageIcon::Stop);
      return;
  }
}

void TManageDatabaseForm::AddServerClick() {
  ServerEntry initial;
  // On failure, the problem is shown and the form opens again with the last entry until the add
  // succeeds or the operator cancels.
  for (;;) {
    const std::optional<ServerEntry> entry = AskServerEntryWithFreeName(14080, initial);
    if (!entry)
      break;
    bool ok = false;
    WithProgress(15001, [&] { ok = catalog_.AddServerDatabase(entry->name, entry->address); });
    if (ok)
      break;
    // The operator corrects the settings in the form again.
    ShowServerProblem(entry->address, 14066);
    initial = *entry;
  }
  FillList();
}

void TManageDatabaseForm::ServerSettingsClick() {
  const int index = catalog_.Selected();
  const std::optional<ServerAddress> address = ServerAddress::Parse(catalog_.Directory(index));
  // Acts only on a server database whose directory parses as an address.
  if (!catalog_.IsServerDatabase(index) || !address)
    return;
  ServerEntry initial{catalog_.Name(index), *address};
  for (;;) {
    const std::optional<ServerEntry> entry =
        AskServerEntryWithFreeName(14052, initial, catalog_.Name(index));
    if (!entry)
      break;
    bool ok = false;
    WithProgress(15001, [&] { ok = catalog_.SetServerAddress(index, entry->address); });
    if (ok) {
      // The address is stored first and the name afterwards. A failed rename is reported, but the
      // new address stays.
      Tell(messages_, WriteResult::From(catalog_.RenameDatabase(index, entry->name), kNotRenamed));
      break;
    }
    ShowServerProblem(entry->address, 14066);
    initial = *entry;
  }
  FillList();
}

void TManageDatabaseForm::PublishClick() {
  const int from = catalog_.Selected();
  if (catalog_.IsServerDatabase(from))
    return;
  const std::optional<ServerEntry> entry =
      AskServerEntryWithFreeName(14053, {catalog_.Name(from), {}});
  if (!entry)
    return;
  ShowCopyOutcome(catalog_.PublishDatabase(from, entry->name, entry->address, &messages_),
                  entry->address, false);
  FillList();
}

void TManageDatabaseForm::done(int result) {
  // Closing in any way opens the selected database.
  if (catalog_.Selected() < 0 || catalog_.Selected() >= catalog_.Count())
    catalog_.SetSelected(0);
  QDialog::done(result);
}

}  // namespace murmex
