/*
 * Mirrors the catalog in the dialog's list. showEvent records the database selected on showing as
 * marked_ and fills the list, and each change of row becomes the catalog's selection and sets the
 * Restore button and backup line. Each command acts on the selected database, most of them under a
 * one-step progress window, then refills the list. filling_ keeps the rows passed through while
 * refilling from reaching the catalog, and marked_ follows the marked line as deletions shift the
 * rows.
 */
#include "data/editors/manage_database_form.h"

#include "common/string_table.h"
#include "data/database_catalog.h"
#include "data/dialogs/progress_bar_form.h"
#include "data/message_sink.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {

TManageDatabaseForm::TManageDatabaseForm(DatabaseCatalog& catalog, MessageSink& messages,
                                         AskName askName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      catalog_(catalog),
      messages_(messages),
      askName_(std::move(askName)) {
  setObjectName(QStringLiteral("ManageDatabaseForm"));
  setWindowTitle(Str(14000));

  auto* caption = new QLabel(Str(14010), this);
  caption->setObjectName(QStringLiteral("AvailableDatabasesCaption"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("AvailableDatabasesListBox"));
  list_->setAccessibleName(Str(14010));
  caption->setBuddy(list_);
  backupState_ = new QLineEdit(this);
  backupState_->setObjectName(QStringLiteral("DatabaseDirectoryEdit"));
  backupState_->setReadOnly(true);
  backupState_->setAccessibleName(Str(14024));

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  // Makes each tool button in order, lays it out and wires it to its handler; the hint number
  // supplies both tooltip and accessible name.
  const auto add = [&](const char* name, int hint, QStyle::StandardPixmap icon,
                       void (TManageDatabaseForm::*handler)()) {
    QAbstractButton* button = AddButton(name, hint, style()->standardIcon(icon));
    tools->addWidget(button);
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  add("AddButton", 14021, QStyle::SP_FileDialogNewFolder, &TManageDatabaseForm::AddClick);
  add("CopyButton", 14023, QStyle::SP_FileLinkIcon, &TManageDatabaseForm::CopyClick);
  add("DeleteButton", 14022, QStyle::SP_TrashIcon, &TManageDatabaseForm::DeleteClick);
  add("BackupButton", 14024, QStyle::SP_DialogSaveButton, &TManageDatabaseForm::BackupClick);
  add("RestoreButton", 14026, QStyle::SP_BrowserReload, &TManageDatabaseForm::RestoreClick);
  add("RenameButton", 14025, QStyle::SP_FileDialogDetailedView, &TManageDatabaseForm::RenameClick);
  tools->addStretch(1);

  auto* close = new QPushButton(Str(14030), this);
  close->setObjectName(QStringLiteral("CloseButton"));
  // The accessible name drops the '&' that marks the keyboard shortcut in the caption.
  close->setAccessibleName(Str(14030).remove(u'&'));
  close->setDefault(true);
  // Stored with the tool buttons so Button also finds it by object name.
  buttons_.insert(close->objectName(), close);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(caption);
  layout->addWidget(list_, 1);
  layout->addWidget(backupState_);
  layout->addLayout(bottom);
  resize(420, 340);

  connect(list_, &QListWidget::currentRowChanged, this, &TManageDatabaseForm::SelectionChanged);
  // A double click accepts the dialog with the clicked row already made the selection through
  // currentRowChanged.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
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
  buttons_.insert(button->objectName(), button);
  return button;
}

void TManageDatabaseForm::showEvent(QShowEvent* event) {
  // Later selection changes move the list cursor but never the mark, which only a deletion
  // adjusts.
  marked_ = catalog_.Selected();
  FillList();
  QDialog::showEvent(event);
}

void TManageDatabaseForm::FillList() {
  filling_ = true;
  list_->clear();
  // Example: databases A, B and C with B open when shown give the lines "A", "B (*)" and "C".
  for (int i = 0; i < catalog_.Count(); ++i)
    list_->addItem(catalog_.Name(i) + (i == marked_ ? QStringLiteral(" (*)") : QString()));
  const int selected = catalog_.Selected();
  // An out-of-range selection such as -1 falls back to the first row.
  const int row = selected >= 0 && selected < catalog_.Count() ? selected : 0;
  list_->setCurrentRow(row);
  // filling_ is cleared before the call, so the signals from clear and setCurrentRow are ignored
  // and only the final row is written to the catalog and the Restore state.
  filling_ = false;
  SelectionChanged(row);
}

void TManageDatabaseForm::SelectionChanged(int row) {
  if (filling_ || row < 0)
    return;
  catalog_.SetSelected(row);
  const bool backup = catalog_.HasBackup(row);
  Button(QStringLiteral("RestoreButton"))->setEnabled(backup);
  backupState_->setText(
      backup ? Str(14047) + QLocale().toString(catalog_.BackupTime(row), QLocale::ShortFormat)
             : Str(14046));
}

std::optional<QString> TManageDatabaseForm::AskNewName() {
  for (;;) {
    // Without a name callback this returns nothing, just as when the operator cancels.
    const std::optional<QString> name = askName_ ? askName_() : std::nullopt;
    if (!name || !catalog_.ContainsName(*name))
      return name;
    // A name already in the catalog is refused with a message, and the question is asked again
    // until a new name or a cancel.
    messages_.ShowMessage(14041, {}, MessageIcon::Stop);
  }
}

void TManageDatabaseForm::WithProgress(int captionId, const std::function<void()>& operation) {
  TProgressBarForm progress(this, 1);
  progress.setWindowTitle(Str(captionId));
  progress.show();
  // Lets the progress window paint before the operation holds up the event loop.
  QApplication::processEvents();
  operation();
  progress.StepIt();
  progress.close();
}

void TManageDatabaseForm::AddClick() {
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  WithProgress(15001, [&] { catalog_.AddDatabase(*name); });
  FillList();
}

void TManageDatabaseForm::CopyClick() {
  const int from = catalog_.Selected();
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  WithProgress(15001, [&] { catalog_.CopyDatabase(from, *name); });
  FillList();
}

void TManageDatabaseForm::DeleteClick() {
  // The last remaining database cannot be deleted.
  if (catalog_.Count() < 2) {
    messages_.ShowMessage(14044, {}, MessageIcon::Information);
    return;
  }
  if (messages_.Ask(14042, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return;
  const int index = catalog_.Selected();
  // The mark follows the open database to its new line.
  if (index == marked_)
    marked_ = -1;
  else if (index < marked_)
    --marked_;
  WithProgress(14043, [&] { catalog_.DeleteDatabase(index); });
  FillList();
}

void TManageDatabaseForm::RenameClick() {
  const int index = catalog_.Selected();
  const std::optional<QString> name = AskNewName();
  if (!name)
    return;
  catalog_.RenameDatabase(index, *name);
  FillList();
}

void TManageDatabaseForm::BackupClick() {
  const int index = catalog_.Selected();
  WithProgress(14048, [&] { catalog_.BackupDatabase(index); });
  FillList();
}

void TManageDatabaseForm::RestoreClick() {
  const int index = catalog_.Selected();
  // Returns without asking when the selected database has no backup.
  if (!catalog_.HasBackup(index))
    return;
  if (messages_.Ask(14049, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return;
  WithProgress(14050, [&] { catalog_.RestoreDatabase(index); });
  FillList();
}

void TManageDatabaseForm::done(int result) {
  // Closing in any way opens the selected database.
  if (catalog_.Selected() < 0 || catalog_.Selected() >= catalog_.Count())
    catalog_.SetSelected(0);
  QDialog::done(result);
}

}  // namespace murmex
