/*
 * Lays out a read-only review of a RegisterImportPlan worked out beforehand: the column-to-field
 * mapping, the first rows, the problems with their line numbers and the count of rows to import.
 * The dialog changes nothing itself; Import accepts, Cancel rejects, and the caller acts on that
 * result. Both grids use NoEditTriggers, so the operator can only look.
 */
#include "windows/register/import_register_form.h"

#include "common/string_table.h"
#include "storage/message_sink.h"
#include "storage/register_import.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Turns a register field name into its caption; a name not in the table, including the empty name
// value() gives for a row with no mapping, gets the one fallback caption.
QString FieldTitle(const QString& field) {
  const struct {
    const char* field;
    int title;
  } titles[] = {{"LastName", 10042},     {"FirstName", 10040},   {"Organisation", 10044},
                {"Function", 10046},     {"OrderNumber", 10048}, {"Region", 10052},
                {"SocSecNumber", 10050}, {"VoteWeight", 10060},  {"FeeTypeLookup", 10054},
                {"SpeakingTime", 10056}, {"ReplyTime", 10058}};
  for (const auto& t : titles)
    if (field == QLatin1String(t.field))
      return Str(t.title);
  return Str(20323);
}

// Makes a label that names its buddy both for keyboard focus and, through the accessible name, for
// screen readers.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  buddy->setAccessibleName(text);
  return label;
}

}  // namespace

TImportRegisterForm::TImportRegisterForm(const RegisterImportPlan& plan, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ImportRegisterForm"));
  setWindowTitle(Str(20320));

  auto* encoding = new QLabel(
      Str(20332) + plan.encoding + QStringLiteral(", «") + QString(plan.separator) + u'»', this);

  mapping_ = new QTableWidget(static_cast<int>(plan.headers.size()), 2, this);
  mapping_->setObjectName(QStringLiteral("MappingGrid"));
  mapping_->setHorizontalHeaderLabels({Str(20321), Str(20322)});
  mapping_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One mapping row per file column: the file's header on the left and the field it feeds on the
  // right.
  for (int row = 0; row < plan.headers.size(); ++row) {
    mapping_->setItem(row, 0, new QTableWidgetItem(plan.headers[row]));
    mapping_->setItem(row, 1, new QTableWidgetItem(FieldTitle(plan.mappedFields.value(row))));
  }
  mapping_->resizeColumnsToContents();
  mapping_->horizontalHeader()->setStretchLastSection(true);

  preview_ = new QTableWidget(static_cast<int>(plan.preview.size()),
                              static_cast<int>(plan.headers.size()), this);
  preview_->setObjectName(QStringLiteral("PreviewGrid"));
  preview_->setHorizontalHeaderLabels(plan.headers);
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // value() fills a short preview line with empty cells rather than reading past its end.
  for (int row = 0; row < plan.preview.size(); ++row)
    for (int column = 0; column < plan.headers.size(); ++column)
      preview_->setItem(row, column, new QTableWidgetItem(plan.preview[row].value(column)));
  preview_->resizeColumnsToContents();

  problems_ = new QListWidget(this);
  problems_->setObjectName(QStringLiteral("ProblemList"));
  for (const ImportProblem& problem : plan.problems)
    problems_->addItem(FillNumberPlaces(Str(20315), {problem.line}) + problem.reason);

  auto* count =
      new QLabel(FillNumberPlaces(Str(20329), {static_cast<int>(plan.rows.size())}), this);
  import_ = new QPushButton(Str(20326), this);
  import_->setObjectName(QStringLiteral("ImportButton"));
  import_->setAccessibleName(Str(20326));
  // With no valid rows Import stays disabled, so the dialog can only be cancelled.
  import_->setEnabled(!plan.rows.empty());
  import_->setDefault(true);
  auto* cancel = new QPushButton(Str(63), this);
  cancel->setAccessibleName(Str(63));
  connect(import_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(count, 1);
  buttons->addWidget(import_);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(encoding);
  layout->addWidget(mapping_, 2);
  layout->addWidget(Caption(Str(20324), preview_, this));
  layout->addWidget(preview_, 2);
  layout->addWidget(Caption(Str(20325), problems_, this));
  layout->addWidget(problems_, 1);
  layout->addLayout(buttons);
  resize(760, 620);
}

}  // namespace murmex
