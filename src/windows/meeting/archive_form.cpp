#include "windows/meeting/archive_form.h"

#include "common/string_table.h"
#include "reports/minutes_report.h"
#include "storage/message_sink.h"
#include "windows/reports/report_service.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace murmex {
namespace {

constexpr int kTitle = 22745;
constexpr int kFrom = 22746;
constexpr int kTo = 22747;
constexpr int kSearch = 22748;
constexpr int kDateColumn = 22749;
constexpr int kDurationColumn = 22750;
constexpr int kMattersColumn = 22751;
constexpr int kVotesColumn = 22752;
constexpr int kPrint = 22753;
constexpr int kExport = 22754;
constexpr int kClose = 22755;
constexpr int kFromHint = 22757;
constexpr int kToHint = 22758;
constexpr int kSearchHint = 22759;
constexpr int kListHint = 22760;
constexpr int kMinutesHint = 22761;
constexpr int kArchiveUnreadable = 22762;
constexpr int kNumberColumn = 22763;
constexpr int kPrintHint = 22764;
constexpr int kExportHint = 22765;

// A caption without its accelerator mark, as a screen reader says it.
QString Plain(int id) {
  return Str(id).remove(u'&');
}

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

TArchiveForm::TArchiveForm(DbConnection& db, MessageSink& messages, QWidget* parent)
    : QDialog(parent), db_(db), messages_(messages) {
  setObjectName(QStringLiteral("ArchiveForm"));
  setWindowTitle(Str(kTitle));
  resize(1100, 640);

  from_ = new QDateEdit(this);
  to_ = new QDateEdit(this);
  for (QDateEdit* edit : {from_, to_}) {
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  }
  from_->setObjectName(QStringLiteral("FromDateEdit"));
  to_->setObjectName(QStringLiteral("ToDateEdit"));
  from_->setAccessibleName(Str(kFromHint));
  to_->setAccessibleName(Str(kToHint));
  from_->setToolTip(Str(kFromHint));
  to_->setToolTip(Str(kToHint));
  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("SearchEdit"));
  text_->setAccessibleName(Str(kSearchHint));
  text_->setToolTip(Str(kSearchHint));
  text_->setClearButtonEnabled(true);

  auto* filterRow = new QHBoxLayout;
  const auto label = [this](int id, QWidget* buddy) {
    auto* l = new QLabel(Str(id), this);
    l->setBuddy(buddy);
    return l;
  };
  filterRow->addWidget(label(kFrom, from_));
  filterRow->addWidget(from_);
  filterRow->addWidget(label(kTo, to_));
  filterRow->addWidget(to_);
  filterRow->addWidget(label(kSearch, text_));
  filterRow->addWidget(text_, 1);

  list_ = new QTableWidget(0, 5, this);
  list_->setObjectName(QStringLiteral("MeetingList"));
  list_->setAccessibleName(Str(kListHint));
  list_->setHorizontalHeaderLabels({Str(kNumberColumn), Str(kDateColumn), Str(kDurationColumn),
                                    Str(kMattersColumn), Str(kVotesColumn)});
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  list_->setColumnWidth(0, 40);
  list_->setColumnWidth(1, 130);
  list_->setColumnWidth(2, 110);
  list_->setColumnWidth(4, 110);

  minutes_ = new QTableWidget(0, 3, this);
  minutes_->setObjectName(QStringLiteral("MinutesView"));
  minutes_->setAccessibleName(Str(kMinutesHint));
  minutes_->setSelectionMode(QAbstractItemView::NoSelection);
  minutes_->verticalHeader()->hide();
  minutes_->setWordWrap(true);
  minutes_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Wrapped lines take the height they need at the width the window gives them.
  minutes_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(list_);
  splitter->addWidget(minutes_);
  splitter->setStretchFactor(1, 2);

  print_ = new QPushButton(Str(kPrint), this);
  export_ = new QPushButton(Str(kExport), this);
  close_ = new QPushButton(Str(kClose), this);
  print_->setObjectName(QStringLiteral("PrintButton"));
  export_->setObjectName(QStringLiteral("ExportButton"));
  close_->setObjectName(QStringLiteral("CloseButton"));
  print_->setAccessibleName(Plain(kPrint));
  export_->setAccessibleName(Plain(kExport));
  close_->setAccessibleName(Plain(kClose));
  print_->setToolTip(Str(kPrintHint));
  export_->setToolTip(Str(kExportHint));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(print_);
  buttons->addWidget(export_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterRow);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  connect(from_, &QDateEdit::dateChanged, this, &TArchiveForm::ApplyFilter);
  connect(to_, &QDateEdit::dateChanged, this, &TArchiveForm::ApplyFilter);
  connect(text_, &QLineEdit::textChanged, this, &TArchiveForm::ApplyFilter);
  connect(list_, &QTableWidget::itemSelectionChanged, this, &TArchiveForm::ShowSelected);
  connect(print_, &QPushButton::clicked, this, &TArchiveForm::PrintMinutes);
  connect(export_, &QPushButton::clicked, this, &TArchiveForm::ExportMinutes);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  UpdateButtons();
}

void TArchiveForm::SetReportService(ReportService* reports) {
  reports_ = reports;
  UpdateButtons();
}

int TArchiveForm::exec() {
  Reload();
  return QDialog::exec();
}

void TArchiveForm::Reload() {
  const std::optional<QList<ArchivedMeeting>> meetings = ListArchivedMeetings(db_);
  if (!meetings)
    messages_.ShowMessage(kArchiveUnreadable, {}, MessageIcon::Warning);
  meetings_ = meetings.value_or(QList<ArchivedMeeting>{});
  // The range opens on the whole archive: its first day to today.
  QDate first = QDate::currentDate();
  for (const ArchivedMeeting& m : meetings_)
    first = std::min(first, QDate::fromString(m.startedAt.left(10), Qt::ISODate));
  {
    const QSignalBlocker blockFrom(from_);
    const QSignalBlocker blockTo(to_);
    from_->setDate(first);
    to_->setDate(std::max(first, QDate::currentDate()));
  }
  ApplyFilter();
}

void TArchiveForm::ApplyFilter() {
  const ArchiveFilter filter{from_->date(), to_->date(), text_->text()};
  const QSignalBlocker block(list_);
  list_->setRowCount(0);
  shownIds_.clear();
  for (const ArchivedMeeting& m : meetings_) {
    if (!ArchiveMatches(m, filter))
      continue;
    const int row = list_->rowCount();
    list_->insertRow(row);
    list_->setItem(row, 0, Cell(QString::number(m.id)));
    list_->setItem(row, 1, Cell(QString(m.startedAt).replace(u'T', u' ').left(16)));
    list_->setItem(row, 2, Cell(ArchiveDurationText(m)));
    list_->setItem(row, 3, Cell(m.matters.join(QStringLiteral("; "))));
    list_->setItem(row, 4, Cell(QString::number(m.votes)));
    shownIds_.append(m.id);
  }
  if (!shownIds_.isEmpty())
    list_->selectRow(0);
  ShowSelected();
}

void TArchiveForm::SelectMeeting(qint64 meetingId) {
  const qsizetype row = shownIds_.indexOf(meetingId);
  if (row >= 0)
    list_->selectRow(static_cast<int>(row));
  ShowSelected();
}

void TArchiveForm::ShowSelected() {
  record_.reset();
  const QList<QTableWidgetSelectionRange> ranges = list_->selectedRanges();
  if (!ranges.isEmpty() && ranges.front().topRow() < shownIds_.size()) {
    record_ = ReadMeetingRecord(db_, shownIds_[ranges.front().topRow()]);
    if (!record_)
      messages_.ShowMessage(kArchiveUnreadable, {}, MessageIcon::Warning);
  }
  minutes_->setRowCount(0);
  if (record_) {
    const ReportDocument doc = Minutes();
    QStringList titles;
    for (const ReportColumn& c : doc.columns)
      titles << c.title;
    minutes_->setColumnCount(static_cast<int>(titles.size()));
    minutes_->setHorizontalHeaderLabels(titles);
    const auto addRow = [this](const QStringList& cells, bool bold) {
      const int row = minutes_->rowCount();
      minutes_->insertRow(row);
      for (int c = 0; c < cells.size() && c < minutes_->columnCount(); ++c) {
        QTableWidgetItem* item =
            Cell(QString(cells[c]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QFont font = item->font();
        font.setBold(bold);
        item->setFont(font);
        minutes_->setItem(row, c, item);
      }
    };
    addRow({QString(), doc.heading, QString()}, true);
    for (const ReportField& f : doc.headerFields)
      addRow({QString(), f.caption + u' ' + f.value, QString()}, false);
    for (const ReportRow& r : doc.rows)
      addRow(r.cells, r.underline);
    for (const ReportField& f : doc.summaryFields)
      addRow({QString(), f.caption + u' ' + f.value, QString()}, true);
    minutes_->setColumnWidth(0, 80);
    minutes_->setColumnWidth(2, 110);
  }
  UpdateButtons();
}

void TArchiveForm::UpdateButtons() {
  const bool shown = record_.has_value() && reports_ != nullptr;
  print_->setEnabled(shown && reports_->PrinterAvailable());
  export_->setEnabled(shown);
}

ReportDocument TArchiveForm::Minutes() const {
  const QString header = reports_ != nullptr ? reports_->Settings().reportHeader : QString();
  return MinutesReport(*record_, {header, QDateTime::currentDateTime()});
}

void TArchiveForm::PrintMinutes() {
  if (!record_ || reports_ == nullptr)
    return;
  // The service tells the operator itself when the printer fails.
  reports_->Print(this, [this] { return Minutes(); });
}

void TArchiveForm::ExportMinutes() {
  if (!record_ || reports_ == nullptr)
    return;
  reports_->Export(this, Str(kTitle),
                   {ReportFormat::Pdf, ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx},
                   [this] { return Minutes(); });
}

}  // namespace murmex
