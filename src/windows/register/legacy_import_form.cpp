/*
 * Drives the import of a folder of older databases in two steps. Check asks PlanLegacyImport for a
 * plan and shows it as a tree of databases with their tables, a node for the seating views, and a
 * list of refused records; Import hands that same plan to ApplyLegacyImport and accepts the dialog
 * on success. planned_ ties the steps together: only a plan from the folder as last checked can be
 * imported, and typing in the folder field drops it. Both long steps report through FormProgress.
 */
#include "windows/register/legacy_import_form.h"

#include "common/string_table.h"
#include "legacy/legacy_report.h"
#include "storage/database_catalog.h"
#include "storage/message_sink.h"
#include "storage/server_address.h"
#include "windows/widgets/message_box_form.h"
#include "windows/widgets/progress_bar_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Icon codes passed to ShowMessageBox for failures and for the closing notice.
constexpr int kIconStop = 5;
constexpr int kIconInformation = 2;

// The progress of reading and writing the tables in the program's progress window; the window
// system's events go on while the operator's input waits.
class FormProgress : public MessageSink {
 public:
  FormProgress(MessageSink& messages, QWidget* owner) : messages_(messages), owner_(owner) {}
  ~FormProgress() override { CloseProgress(); }

  // Messages and questions go straight through to the wrapped sink; only the progress part belongs
  // to this form.
  void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) override {
    messages_.ShowMessage(stringId, args, icon);
  }
  int Ask(int stringId, const QList<int>& args, MessageIcon icon, MessageButtons buttons) override {
    return messages_.Ask(stringId, args, icon, buttons);
  }
  bool ProgressOpen() const override { return progress_ != nullptr; }
  // A second open replaces the first window rather than stacking another.
  void OpenProgress(int captionStringId, int maximum) override {
    CloseProgress();
    progress_ = new TProgressBarForm(owner_, maximum);
    progress_->setWindowTitle(Str(captionStringId));
    // Application-modal, so the rest of the program takes no input while tables are read or
    // written.
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->show();
    // Lets the new window paint before the work goes on; user input events are held back, so no
    // button of this form fires in the middle of the work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void SetProgressMaximum(int maximum) override {
    if (progress_ != nullptr)
      progress_->SetMaximum(maximum);
  }
  void StepProgress() override {
    if (progress_ != nullptr)
      progress_->StepIt();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void CloseProgress() override {
    // QPointer turns null once the form is deleted, so ProgressOpen then reports false and the
    // destructor's second CloseProgress does nothing.
    if (progress_ != nullptr) {
      progress_->close();
      delete progress_;
    }
  }

 private:
  MessageSink& messages_;
  QWidget* owner_;
  QPointer<TProgressBarForm> progress_;
};

// One child row per table: name, rows read, rows refused and a note, with the two counts
// right-aligned.
QTreeWidgetItem* TableItem(const LegacyTableSummary& table) {
  auto* item = new QTreeWidgetItem({table.table, QString::number(table.rows),
                                    QString::number(table.refused), LegacyTableNote(table)});
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// The folder chooser, message box and server dialog are held as callables set up here, and the
// rest of the form reaches them only through these members.
TLegacyImportForm::TLegacyImportForm(DatabaseCatalog& catalog, SeatingViewTables* views,
                                     MessageSink& messages, QWidget* parent)
    : QDialog(parent),
      catalog_(catalog),
      views_(views),
      messages_(messages),
      chooseFolder_([this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, Str(23236), start);
      }),
      tell_([](const QString& text, bool failure) {
        ShowMessageBox(text, failure ? kIconStop : kIconInformation, ApplicationTitle(), 0, 0);
      }),
      askServer_([this](const QString& title, const ServerEntry& initial) {
        return AskServerEntry(title, initial, this);
      }) {
  setObjectName(QStringLiteral("LegacyImportForm"));
  setWindowTitle(Str(23201));

  auto* folderCaption = new QLabel(Str(23202), this);
  folder_ = new QLineEdit(this);
  folder_->setObjectName(QStringLiteral("FolderEdit"));
  folder_->setAccessibleName(Str(23202));
  folderCaption->setBuddy(folder_);
  choose_ = new QPushButton(Str(23203), this);
  choose_->setObjectName(QStringLiteral("ChooseButton"));
  choose_->setAccessibleName(Str(23203));
  check_ = new QPushButton(Str(23229), this);
  check_->setObjectName(QStringLiteral("CheckButton"));
  check_->setAccessibleName(Str(23229));

  preview_ = new QTreeWidget(this);
  preview_->setObjectName(QStringLiteral("PreviewTree"));
  preview_->setAccessibleName(Str(23201));
  preview_->setHeaderLabels({Str(23206), Str(23207), Str(23208), Str(23209)});
  preview_->setRootIsDecorated(true);
  preview_->header()->setStretchLastSection(true);
  preview_->setColumnWidth(0, 440);
  preview_->setColumnWidth(1, 60);
  preview_->setColumnWidth(2, 80);

  server_ = new QPushButton(Str(23240), this);
  server_->setObjectName(QStringLiteral("ServerButton"));
  server_->setAccessibleName(Str(23240));
  server_->setToolTip(Str(23241));
  // Server settings and Import wait for a checked plan; SetBusy enables them later.
  server_->setEnabled(false);

  auto* refusalCaption = new QLabel(Str(23216), this);
  refusals_ = new QPlainTextEdit(this);
  refusals_->setObjectName(QStringLiteral("RefusalText"));
  refusals_->setAccessibleName(Str(23216));
  refusals_->setReadOnly(true);
  refusals_->setMaximumHeight(110);
  refusalCaption->setBuddy(refusals_);

  import_ = new QPushButton(Str(23204), this);
  import_->setObjectName(QStringLiteral("ImportButton"));
  import_->setAccessibleName(Str(23204));
  import_->setEnabled(false);
  cancel_ = new QPushButton(Str(23205), this);
  cancel_->setObjectName(QStringLiteral("CancelButton"));
  cancel_->setAccessibleName(Str(23205));

  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(choose_);
  folderRow->addWidget(check_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(server_);
  buttons->addStretch(1);
  buttons->addWidget(import_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folderCaption);
  layout->addLayout(folderRow);
  layout->addWidget(preview_, 1);
  layout->addWidget(refusalCaption);
  layout->addWidget(refusals_);
  layout->addLayout(buttons);
  resize(900, 560);

  connect(choose_, &QPushButton::clicked, this, &TLegacyImportForm::ChooseClick);
  connect(check_, &QPushButton::clicked, this, &TLegacyImportForm::Check);
  connect(folder_, &QLineEdit::returnPressed, this, &TLegacyImportForm::Check);
  connect(import_, &QPushButton::clicked, this, &TLegacyImportForm::Import);
  connect(server_, &QPushButton::clicked, this, &TLegacyImportForm::ServerClick);
  // Selecting another tree row runs SetBusy(false) again, so the server button follows whether a
  // database row is selected.
  connect(preview_, &QTreeWidget::currentItemChanged, this, [this] { SetBusy(false); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited fires only on the operator's typing, not on setText from ChooseClick, so a typed
  // change discards the plan while a chosen folder is checked at once.
  connect(folder_, &QLineEdit::textEdited, this, [this] {
    planned_ = false;
    import_->setEnabled(false);
  });
}

void TLegacyImportForm::ChooseClick() {
  const QString folder = chooseFolder_(folder_->text());
  // An empty result means the chooser was cancelled; folder and plan stay as they were.
  if (folder.isEmpty())
    return;
  folder_->setText(folder);
  Check();
}

// Busy disables everything but the tree; when not busy, Import needs a plan, and the server button
// also needs a selected database.
void TLegacyImportForm::SetBusy(bool busy) {
  for (QPushButton* button : {choose_, check_, cancel_})
    button->setEnabled(!busy);
  folder_->setEnabled(!busy);
  import_->setEnabled(!busy && planned_);
  server_->setEnabled(!busy && planned_ && SelectedDatabase() >= 0);
}

int TLegacyImportForm::SelectedDatabase() const {
  QTreeWidgetItem* item = preview_->currentItem();
  // A table row counts for the database it sits under, so the walk climbs to its top-level row.
  while (item != nullptr && item->parent() != nullptr)
    item = item->parent();
  const int index = item != nullptr ? preview_->indexOfTopLevelItem(item) : -1;
  // The views node is the last top-level row, one past the databases, so it gives -1: with two
  // databases it sits at index 2, outside the range.
  return index >= 0 && index < int(plan_.databases.size()) ? index : -1;
}

void TLegacyImportForm::ServerClick() {
  const int index = SelectedDatabase();
  if (index < 0)
    return;
  // Changes land in plan_ itself, so the next Import uses the chosen target name and server.
  LegacyDatabasePlan& db = plan_.databases[size_t(index)];
  ServerEntry initial;
  initial.name = db.targetName;
  // A server location that does not parse leaves the address at its default in the dialog.
  if (const std::optional<ServerAddress> address = ServerAddress::Parse(db.serverLocation))
    initial.address = *address;
  // Cancelling the connection settings writes the database as a local one again.
  const std::optional<ServerEntry> entry = askServer_(Str(23240), initial);
  if (entry) {
    db.targetName = entry->name;
    db.serverLocation = entry->address.ToString();
  } else if (!db.serverLocation.isEmpty()) {
    db.serverLocation.clear();
    // Going back to local takes a name the catalog gives as free, based on the database's own
    // name.
    db.targetName = catalog_.FreeName(db.name);
  }
  // ShowPlan rebuilds the tree and loses the selection, so the same database row is selected
  // again, which through currentItemChanged also refreshes the buttons.
  ShowPlan();
  preview_->setCurrentItem(preview_->topLevelItem(index));
}

void TLegacyImportForm::Check() {
  planned_ = false;
  SetBusy(true);
  {
    // The inner scope closes the progress window before the plan is shown or an error is told.
    FormProgress progress(messages_, this);
    plan_ = PlanLegacyImport(folder_->text().trimmed(), catalog_, views_, &progress);
  }
  // A plan with an error counts as not planned: ShowPlan leaves the tree empty and Import stays
  // disabled.
  planned_ = plan_.error.isEmpty();
  ShowPlan();
  SetBusy(false);
  if (!planned_)
    tell_(plan_.error, true);
}

void TLegacyImportForm::ShowPlan() {
  preview_->clear();
  refusals_->clear();
  if (!plan_.error.isEmpty())
    return;
  for (const LegacyDatabasePlan& db : plan_.databases) {
    // A database row shows the totals of its tables' rows and refused rows.
    int rows = 0;
    int refused = 0;
    for (const LegacyTableSummary& t : db.tables) {
      rows += t.rows;
      refused += t.refused;
    }
    auto* item = new QTreeWidgetItem(
        {LegacyDatabaseLine(db), QString::number(rows), QString::number(refused), QString()});
    item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    for (const LegacyTableSummary& t : db.tables)
      item->addChild(TableItem(t));
    preview_->addTopLevelItem(item);
  }
  int viewRefused = 0;
  for (const LegacyTableSummary& t : plan_.views.tables)
    viewRefused += t.refused;
  // The views node counts views in its second column and refusals from the view tables in its
  // third.
  auto* views = new QTreeWidgetItem({Str(23220), QString::number(plan_.views.views.size()),
                                     QString::number(viewRefused), QString()});
  views->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  views->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  for (const LegacyTableSummary& t : plan_.views.tables)
    views->addChild(TableItem(t));
  for (size_t i = 0; i < plan_.views.views.size(); ++i)
    views->addChild(new QTreeWidgetItem(
        {FormatTextArgs(Str(23228), {plan_.views.views[i].record.viewName,
                                     plan_.views.targetNames.value(int(i))}),
         QString::number(plan_.views.views[i].objects.size()), QString(), QString()}));
  // Only the per-view rows added after the view tables need aligning here; TableItem already
  // aligns the table rows, and the missing-picture rows come afterwards with no count.
  for (int i = plan_.views.tables.size(); i < views->childCount(); ++i)
    views->child(i)->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  for (const QString& missing : plan_.views.missingPictures)
    views->addChild(new QTreeWidgetItem(
        {QString(), QString(), QString(), FormatTextArgs(Str(23221), {missing})}));
  preview_->addTopLevelItem(views);
  preview_->expandAll();
  QStringList lines;
  // Each refused record as database · table · record · reason; a refusal without a database is
  // labelled with the views node's caption.
  for (const LegacyRefusal& r : plan_.refusals)
    lines << QStringLiteral("%1 · %2 · %3 · %4")
                 .arg(r.database.isEmpty() ? Str(23220) : r.database, r.table)
                 .arg(r.record)
                 .arg(r.reason);
  refusals_->setPlainText(lines.join(u'\n'));
}

void TLegacyImportForm::Import() {
  if (!planned_)
    return;
  SetBusy(true);
  import_->setEnabled(false);
  {
    FormProgress progress(messages_, this);
    result_ = ApplyLegacyImport(plan_, catalog_, views_, &progress);
  }
  // On failure planned_ stays set, so the operator can try the same plan again after the message.
  if (!result_.ok) {
    SetBusy(false);
    tell_(result_.error, true);
    return;
  }
  // Success clears planned_ so the applied plan cannot be imported again, then reports how many
  // databases and views were written and how many records were refused.
  planned_ = false;
  SetBusy(false);
  tell_(FormatTextArgs(Str(23224), {QString::number(result_.databases.size()),
                                    QString::number(result_.views.size()),
                                    QString::number(plan_.refusals.size())}),
        false);
  accept();
}

}  // namespace murmex
