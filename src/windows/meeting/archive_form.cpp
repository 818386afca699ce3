/*
 * Shows the archived meetings in a table narrowed by a date range and a text, with the selected
 * meeting's minutes on one tab and the speaking statistics of the range on the other. The date
 * edits and the search text feed ApplyFilter, which refills the list and the parallel shownIds_.
 * Selecting a row makes ShowSelected read that meeting's record, lay out the same ReportDocument
 * that printing uses, and redraw the vote chart. Statistics are read only while their tab is on
 * view and the range has changed; FillStatistics then fills the sortable table and the speaking
 * chart for the chosen grouping. Print and export act on whichever tab is on view, through the
 * report service set after construction.
 */
#include "windows/meeting/archive_form.h"

#include "common/string_table.h"
#include "reports/minutes_report.h"
#include "storage/message_sink.h"
#include "windows/reports/report_service.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace murmex {
namespace {

// Ids of the captions and hints passed to Str; the numbers are only keys into the string table.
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
constexpr int kDelegate = 22767;
constexpr int kOrganisation = 22768;
constexpr int kMatter = 22769;
constexpr int kSpeeches = 22770;
constexpr int kReplies = 22771;
constexpr int kTotal = 22772;
constexpr int kAverage = 22773;
constexpr int kShare = 22774;
constexpr int kYes = 22731;
constexpr int kNo = 22732;
constexpr int kAbstain = 22733;
constexpr int kNotVoted = 22734;
constexpr int kMinutesPage = 23000;
constexpr int kStatisticsPage = 23001;
constexpr int kShow = 23002;
constexpr int kShowHint = 23003;
constexpr int kStatisticsHint = 23004;
constexpr int kSpeakingChartHint = 23005;
constexpr int kSpeakingChartTitle = 23006;
constexpr int kMinutesAxis = 23007;
constexpr int kOthers = 23008;
constexpr int kVoteChartHint = 23009;
constexpr int kVoteChartTitle = 23010;
constexpr int kVoteNumber = 23011;
constexpr int kNoVotes = 23012;
constexpr int kPrintStatisticsHint = 23014;
constexpr int kExportStatisticsHint = 23015;
constexpr int kStatisticsTitle = 22766;

// The bars of the speaking chart: the longest speakers and one for the others.
constexpr int kChartBars = 12;

// A caption without its accelerator mark, as a screen reader says it.
QString Plain(int id) {
  // Removes every '&', so a caption written "&Close" is read out as "Close".
  return Str(id).remove(u'&');
}

// A read-only cell: selectable and enabled but without Qt::ItemIsEditable, so no table here can be
// edited in place.
QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// A cell that shows a text and sorts by a number (times sort by their seconds).
class NumberCell : public QTableWidgetItem {
 public:
  // Read-only and right-aligned like the other number columns; value_ is the sort key, while the
  // text is only shown.
  NumberCell(const QString& text, double value) : QTableWidgetItem(text), value_(value) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Table sorting calls this. Between two NumberCells it compares the numbers, so with seconds as
  // values 540 sorts below 600 whatever their texts would compare as. Against any other item it
  // falls back to the text comparison.
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* number = dynamic_cast<const NumberCell*>(&other);
    return number != nullptr ? value_ < number->value_ : QTableWidgetItem::operator<(other);
  }

 private:
  double value_;
};

// The hint serves as both the screen-reader name and the tooltip; the minimum size keeps bars and
// labels legible when the splitters are narrowed.
QChartView* ChartView(const QString& objectName, const QString& hint, QWidget* parent) {
  auto* view = new QChartView(parent);
  view->setObjectName(objectName);
  view->setAccessibleName(hint);
  view->setToolTip(hint);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(320, 220);
  return view;
}

// A chart of its own, with its title; its legend below.
QChart* NewChart(const QString& title) {
  // Returns a chart with no parent; whoever takes it, a view through Show or a scene in Picture,
  // decides when it is deleted.
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

// Cuts text longer than length to length - 1 characters plus an ellipsis, so the result never
// exceeds length: with 32, a 40-character name becomes its first 31 characters and the ellipsis,
// while a 32-character name stays whole.
QString Shortened(const QString& text, int length) {
  return text.size() > length ? text.left(length - 1) + QChar(0x2026) : text;
}

// Speaking time in minutes, the longest at the top and the rest in one bar.
QChart* SpeakingChart(const QList<SpeakingFigures>& figures, const QString& grouping) {
  // grouping is the combo box's current text and fills the title's placeholder.
  QChart* chart = NewChart(Str(kSpeakingChartTitle).arg(grouping));
  // A horizontal bar series draws its first category at the bottom.
  QList<SpeakingFigures> bars = ChartFigures(figures, kChartBars, Str(kOthers));
  std::reverse(bars.begin(), bars.end());
  auto* set = new QBarSet(Str(kMinutesAxis));
  QStringList names;
  double longest = 0;
  for (const SpeakingFigures& f : bars) {
    // Seconds become fractional minutes, so 90 seconds draws a bar of 1.5.
    const double minutes = static_cast<double>(f.seconds) / 60.0;
    *set << minutes;
    longest = std::max(longest, minutes);
    // Names are cut to 32 characters so long names do not squeeze the plot area.
    names << Shortened(f.name, 32);
  }
  auto* series = new QHorizontalBarSeries;
  series->append(set);
  chart->addSeries(series);
  auto* axisNames = new QBarCategoryAxis;
  axisNames->append(names);
  chart->addAxis(axisNames, Qt::AlignLeft);
  series->attachAxis(axisNames);
  auto* minutes = new QValueAxis;
  minutes->setTitleText(Str(kMinutesAxis));
  minutes->setLabelFormat(QStringLiteral("%d"));
  // At least 1, so a chart whose bars are all zero still gets a valid range of 0 to 1.
  // applyNiceNumbers then widens the range to round tick values.
  minutes->setRange(0, std::max(1.0, longest));
  minutes->applyNiceNumbers();
  chart->addAxis(minutes, Qt::AlignBottom);
  series->attachAxis(minutes);
  // A single set needs no legend; its name is already the axis title.
  chart->legend()->hide();
  return chart;
}

// Yes, no, abstained and not voted of each vote, the first vote at the top.
QChart* VoteChart(QList<MeetingRecord::Vote> votes) {
  // An empty list gives a chart with only the no-votes title and no series.
  QChart* chart = NewChart(votes.isEmpty() ? Str(kNoVotes) : Str(kVoteChartTitle));
  if (votes.isEmpty())
    return chart;
  // votes is taken by value, so this reversal, which puts the first vote at the top, leaves the
  // caller's list untouched.
  std::reverse(votes.begin(), votes.end());
  auto* yes = new QBarSet(Str(kYes));
  auto* no = new QBarSet(Str(kNo));
  auto* abstain = new QBarSet(Str(kAbstain));
  auto* notVoted = new QBarSet(Str(kNotVoted));
  // A fixed colour per answer, so the view and the printed picture, both built by this function,
  // colour the answers alike.
  yes->setColor(QColor(0x2e, 0x7d, 0x32));
  no->setColor(QColor(0xc6, 0x28, 0x28));
  abstain->setColor(QColor(0xf9, 0xa8, 0x25));
  notVoted->setColor(QColor(0x9e, 0x9e, 0x9e));
  QStringList names;
  int most = 0;
  for (const MeetingRecord::Vote& v : votes) {
    *yes << v.yesCount;
    *no << v.noCount;
    *abstain << v.abstainCount;
    *notVoted << v.notVotedCount;
    // most is the largest number of ballots in any one vote, the length of the longest stacked
    // bar.
    most = std::max(most, v.yesCount + v.noCount + v.abstainCount + v.notVotedCount);
    // Each category label fills the vote-number caption with the vote's serial number and its
    // matter cut to 28 characters.
    names << Str(kVoteNumber).arg(v.serialNumber).arg(Shortened(v.matter, 28));
  }
  auto* series = new QHorizontalStackedBarSeries;
  series->append({yes, no, abstain, notVoted});
  chart->addSeries(series);
  auto* axisNames = new QBarCategoryAxis;
  axisNames->append(names);
  chart->addAxis(axisNames, Qt::AlignLeft);
  series->attachAxis(axisNames);
  auto* counts = new QValueAxis;
  counts->setLabelFormat(QStringLiteral("%d"));
  // At least 1, so a vote with no counts still has a range of 0 to 1. With most at 7 the range is
  // 0 to 7 and eight ticks fall on 0, 1, ... 7; above 10, applyNiceNumbers picks rounder steps.
  counts->setRange(0, std::max(1, most));
  // Whole votes on the ticks.
  if (most <= 10)
    counts->setTickCount(std::max(1, most) + 1);
  else
    counts->applyNiceNumbers();
  chart->addAxis(counts, Qt::AlignBottom);
  series->attachAxis(counts);
  return chart;
}

// The view shows chart; the one it showed before goes.
void Show(QChartView* view, QChart* chart) {
  // The old chart is taken before setChart, which releases the view's ownership of it. Deleting it
  // afterwards keeps each refresh from leaving a chart behind, so no chart pointer taken earlier
  // from the view may be used after this call.
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

// A chart for the page: drawn on a scene of its own at a size that suits the printable width,
// three pixels to the point so that the printer gets a sharp picture.
QImage Picture(QChart* chart) {
  // The scene spans 640 by 320 units and the image three times that, 1920 by 960 pixels; render
  // scales the whole scene rectangle onto the whole image.
  constexpr qreal kWidth = 640;
  constexpr qreal kHeight = 320;
  constexpr int kScale = 3;
  // The scene lives only in this function, so the chart passed in is gone when it returns; callers
  // hand in a freshly built chart, never one shown in a view.
  QGraphicsScene scene;
  scene.addItem(chart);  // the scene deletes it
  chart->resize(kWidth, kHeight);
  QImage image(static_cast<int>(kWidth) * kScale, static_cast<int>(kHeight) * kScale,
               QImage::Format_RGB32);
  // A freshly constructed QImage holds undefined pixels, hence the white fill before drawing.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  scene.render(&painter, QRectF(0, 0, image.width(), image.height()),
               QRectF(0, 0, kWidth, kHeight));
  return image;
}

}  // namespace

// Builds the filter row, the meeting list, the two tab pages and the buttons, then wires the
// signals. Nothing is read from db_ until Reload, which exec calls. reports_ is still null here,
// so UpdateButtons at the end leaves print and export off until SetReportService.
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
  // Each label gets its widget as buddy, so the label's accelerator moves focus to that widget.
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

  // Five columns: number, date, duration, matters and votes, with column 3 taking the spare width.
  // Sorting is never turned on for this table, so row i always belongs to shownIds_[i].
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

  // Starts with three columns; ShowSelected resets the count to the report's own columns.
  minutes_ = new QTableWidget(0, 3, this);
  minutes_->setObjectName(QStringLiteral("MinutesView"));
  minutes_->setAccessibleName(Str(kMinutesHint));
  minutes_->setSelectionMode(QAbstractItemView::NoSelection);
  minutes_->verticalHeader()->hide();
  minutes_->setWordWrap(true);
  minutes_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // Wrapped lines take the height they need at the width the window gives them.
  minutes_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  grouping_ = new QComboBox(this);
  grouping_->setObjectName(QStringLiteral("GroupingBox"));
  // The item order fixes the indexes ChosenFigures reads: 0 delegates, 1 organisations, 2 matters.
  grouping_->addItems({Str(kDelegate), Str(kOrganisation), Str(kMatter)});
  grouping_->setAccessibleName(Str(kShowHint));
  grouping_->setToolTip(Str(kShowHint));
  // Six columns, matching what FillStatistics writes: name, speeches, replies, total, average and
  // share.
  statisticsTable_ = new QTableWidget(0, 6, this);
  statisticsTable_->setObjectName(QStringLiteral("StatisticsTable"));
  statisticsTable_->setAccessibleName(Str(kStatisticsHint));
  statisticsTable_->setToolTip(Str(kStatisticsHint));
  statisticsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  statisticsTable_->verticalHeader()->hide();
  statisticsTable_->setWordWrap(false);
  statisticsTable_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  statisticsTable_->horizontalHeader()->setSortIndicatorShown(true);
  statisticsTable_->setSortingEnabled(true);
  speakingChart_ = ChartView(QStringLiteral("SpeakingChart"), Str(kSpeakingChartHint), this);
  voteChart_ = ChartView(QStringLiteral("VoteChart"), Str(kVoteChartHint), this);

  auto* statisticsPage = new QWidget(this);
  auto* groupingRow = new QHBoxLayout;
  auto* showLabel = new QLabel(Str(kShow), statisticsPage);
  showLabel->setBuddy(grouping_);
  groupingRow->addWidget(showLabel);
  groupingRow->addWidget(grouping_);
  groupingRow->addStretch(1);
  auto* charts = new QSplitter(Qt::Vertical, statisticsPage);
  charts->addWidget(speakingChart_);
  charts->addWidget(voteChart_);
  auto* figures = new QSplitter(Qt::Horizontal, statisticsPage);
  figures->addWidget(statisticsTable_);
  figures->addWidget(charts);
  // Initial widths of the table and of the chart column; the splitter lets them be dragged.
  figures->setSizes({560, 500});
  auto* statisticsLayout = new QVBoxLayout(statisticsPage);
  statisticsLayout->setContentsMargins(0, 4, 0, 0);
  statisticsLayout->addLayout(groupingRow);
  statisticsLayout->addWidget(figures, 1);

  // The order of the tabs matters: OnStatistics takes index 1 to be the statistics page.
  views_ = new QTabWidget(this);
  views_->setObjectName(QStringLiteral("ArchiveViews"));
  views_->addTab(minutes_, Str(kMinutesPage));
  views_->addTab(statisticsPage, Str(kStatisticsPage));

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(list_);
  splitter->addWidget(views_);
  splitter->setStretchFactor(1, 2);

  print_ = new QPushButton(Str(kPrint), this);
  export_ = new QPushButton(Str(kExport), this);
  close_ = new QPushButton(Str(kClose), this);
  print_->setObjectName(QStringLiteral("PrintButton"));
  export_->setObjectName(QStringLiteral("ExportButton"));
  close_->setObjectName(QStringLiteral("CloseButton"));
  // Screen readers get the captions without '&'; the tooltips carry the longer hints, which
  // UpdateButtons swaps with the page.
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

  // Every change of a date or of the text refilters at once; Reload blocks the date signals while
  // it sets both dates.
  connect(from_, &QDateEdit::dateChanged, this, &TArchiveForm::ApplyFilter);
  connect(to_, &QDateEdit::dateChanged, this, &TArchiveForm::ApplyFilter);
  connect(text_, &QLineEdit::textChanged, this, &TArchiveForm::ApplyFilter);
  // ApplyFilter blocks this signal while it refills the list, then calls ShowSelected itself.
  connect(list_, &QTableWidget::itemSelectionChanged, this, &TArchiveForm::ShowSelected);
  connect(print_, &QPushButton::clicked, this, &TArchiveForm::PrintShown);
  connect(export_, &QPushButton::clicked, this, &TArchiveForm::ExportShown);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  // Switching tabs reads the statistics if needed and retitles the buttons.
  connect(views_, &QTabWidget::currentChanged, this, &TArchiveForm::ShowStatistics);
  // A new grouping only refills from the statistics already read; it reads nothing from the
  // database.
  connect(grouping_, &QComboBox::currentIndexChanged, this, &TArchiveForm::FillStatistics);
  UpdateButtons();
}

// The service supplies the report header and the printer check; setting it may enable the buttons.
void TArchiveForm::SetReportService(ReportService* reports) {
  reports_ = reports;
  UpdateButtons();
}

// Reads the archive afresh before each modal showing, so meetings stored since the last opening
// appear.
int TArchiveForm::exec() {
  Reload();
  return QDialog::exec();
}

void TArchiveForm::Reload() {
  // On a read failure the operator is warned and the window shows an empty archive.
  const std::optional<QList<ArchivedMeeting>> meetings = ListArchivedMeetings(db_);
  if (!meetings)
    messages_.ShowMessage(kArchiveUnreadable, {}, MessageIcon::Warning);
  meetings_ = meetings.value_or(QList<ArchivedMeeting>{});
  // Dropping the cached statistics makes ShowStatistics read again even if the range comes out
  // unchanged.
  statistics_.reset();
  // The range opens on the whole archive: its first day to today.
  QDate first = QDate::currentDate();
  // startedAt is an ISO date-time string whose first ten characters are the date. first only moves
  // back from today, so with no meetings the range is today alone.
  for (const ArchivedMeeting& m : meetings_)
    first = std::min(first, QDate::fromString(m.startedAt.left(10), Qt::ISODate));
  {
    // Blocking both edits keeps each setDate from running ApplyFilter with half-set dates; the
    // single call below filters once.
    const QSignalBlocker blockFrom(from_);
    const QSignalBlocker blockTo(to_);
    from_->setDate(first);
    // The end date never precedes the start date.
    to_->setDate(std::max(first, QDate::currentDate()));
  }
  ApplyFilter();
}

void TArchiveForm::ApplyFilter() {
  // ArchiveMatches decides for each meeting from the two dates and the text.
  const ArchiveFilter filter{from_->date(), to_->date(), text_->text()};
  // With list_ blocked, clearing the rows and selecting row 0 emit no itemSelectionChanged;
  // ShowSelected runs once at the end instead.
  const QSignalBlocker block(list_);
  list_->setRowCount(0);
  // shownIds_ is rebuilt in step with the rows, so shownIds_[row] is the meeting shown in that
  // row.
  shownIds_.clear();
  for (const ArchivedMeeting& m : meetings_) {
    if (!ArchiveMatches(m, filter))
      continue;
    const int row = list_->rowCount();
    list_->insertRow(row);
    list_->setItem(row, 0, Cell(QString::number(m.id)));
    // Turns an ISO value of the form "YYYY-MM-DDThh:mm:ss" into "YYYY-MM-DD hh:mm" by replacing
    // the T and keeping 16 characters.
    list_->setItem(row, 1, Cell(QString(m.startedAt).replace(u'T', u' ').left(16)));
    list_->setItem(row, 2, Cell(ArchiveDurationText(m)));
    list_->setItem(row, 3, Cell(m.matters.join(QStringLiteral("; "))));
    list_->setItem(row, 4, Cell(QString::number(m.votes)));
    shownIds_.append(m.id);
  }
  // The first match is selected, so the minutes tab is filled whenever the list has rows; with no
  // rows, ShowSelected clears it.
  if (!shownIds_.isEmpty())
    list_->selectRow(0);
  ShowSelected();
  // The range may have changed; ShowStatistics reads only if its tab is on view and the dates
  // differ from the cached ones.
  ShowStatistics();
}

void TArchiveForm::SelectMeeting(qint64 meetingId) {
  // A meeting the filter hides leaves the selection as it was, and ShowSelected then shows
  // whatever is selected.
  const qsizetype row = shownIds_.indexOf(meetingId);
  if (row >= 0)
    list_->selectRow(static_cast<int>(row));
  ShowSelected();
}

void TArchiveForm::ShowSelected() {
  // The old record is dropped first, so a failed read or an empty selection leaves no minutes and
  // turns the buttons off.
  record_.reset();
  const QList<QTableWidgetSelectionRange> ranges = list_->selectedRanges();
  // Single selection gives at most one range; the size check keeps a stale selection from indexing
  // past shownIds_.
  if (!ranges.isEmpty() && ranges.front().topRow() < shownIds_.size()) {
    record_ = ReadMeetingRecord(db_, shownIds_[ranges.front().topRow()]);
    if (!record_)
      messages_.ShowMessage(kArchiveUnreadable, {}, MessageIcon::Warning);
  }
  minutes_->setRowCount(0);
  if (record_) {
    // Without a report service the header is empty; the minutes still show.
    const QString header = reports_ != nullptr ? reports_->Settings().reportHeader : QString();
    // The screen shows the very ReportDocument that MinutesReport builds for printing, so screen
    // and paper agree.
    const ReportDocument doc = MinutesReport(*record_, {header, QDateTime::currentDateTime()});
    QStringList titles;
    for (const ReportColumn& c : doc.columns)
      titles << c.title;
    minutes_->setColumnCount(static_cast<int>(titles.size()));
    minutes_->setHorizontalHeaderLabels(titles);
    // Adds one table row from report cells. Cells beyond the column count are dropped, and CR LF
    // pairs become single newlines, so each line break counts once in a wrapped cell.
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
    // The heading and the header and summary fields go in the middle, stretched column with blank
    // outer cells. Report rows that are underlined on paper show bold here.
    addRow({QString(), doc.heading, QString()}, true);
    for (const ReportField& f : doc.headerFields)
      addRow({QString(), f.caption + u' ' + f.value, QString()}, false);
    for (const ReportRow& r : doc.rows)
      addRow(r.cells, r.underline);
    for (const ReportField& f : doc.summaryFields)
      addRow({QString(), f.caption + u' ' + f.value, QString()}, true);
    // The outer widths are fixed after filling; column 1 takes the rest.
    minutes_->setColumnWidth(0, 80);
    minutes_->setColumnWidth(2, 110);
  }
  // The vote chart follows the selection even while the statistics tab is on view.
  ShowVoteChart();
  UpdateButtons();
}

void TArchiveForm::ShowStatistics() {
  // Reading a season of speeches takes a moment: only for the page on view, once per range.
  UpdateButtons();
  // The cache is keyed on the two dates only, since the text filter does not narrow the
  // statistics.
  if (!OnStatistics() ||
      (statistics_ && statistics_->from == from_->date() && statistics_->to == to_->date()))
    return;
  statistics_ = ReadSpeakingStatistics(db_, from_->date(), to_->date());
  // On failure statistics_ stays empty, so FillStatistics shows an empty table and chart.
  if (!statistics_)
    messages_.ShowMessage(kArchiveUnreadable, {}, MessageIcon::Warning);
  FillStatistics();
  // Runs again now that statistics_ may have changed, so the buttons reflect the new data.
  UpdateButtons();
}

void TArchiveForm::FillStatistics() {
  // A reference into statistics_, or to an empty static list when none were read.
  const QList<SpeakingFigures>& figures = ChosenFigures();
  // Shares are percentages of the range's total meeting time; with no statistics the total passed
  // to SharePercent is 0.
  const qint64 meetingSeconds = statistics_ ? statistics_->meetingSeconds : 0;

  // Sorting stays off while filling, so rows do not move under setItem; it is turned back on and
  // applied once at the end.
  statisticsTable_->setSortingEnabled(false);
  statisticsTable_->setRowCount(0);
  // The first header follows the grouping, so it reads delegate, organisation or matter.
  statisticsTable_->setHorizontalHeaderLabels({grouping_->currentText(), Str(kSpeeches),
                                               Str(kReplies), Str(kTotal), Str(kAverage),
                                               Str(kShare)});
  statisticsTable_->setRowCount(static_cast<int>(figures.size()));
  for (int row = 0; row < figures.size(); ++row) {
    const SpeakingFigures& f = figures[row];
    const double share = f.SharePercent(meetingSeconds);
    statisticsTable_->setItem(row, 0, Cell(f.name));
    // The numeric columns use NumberCell, so they sort by value: speeches and replies by count,
    // total and average by seconds, share by percent.
    statisticsTable_->setItem(row, 1, new NumberCell(QString::number(f.speeches), f.speeches));
    statisticsTable_->setItem(row, 2, new NumberCell(QString::number(f.replies), f.replies));
    statisticsTable_->setItem(
        row, 3, new NumberCell(SpeakingTimeText(f.seconds), static_cast<double>(f.seconds)));
    statisticsTable_->setItem(row, 4,
                              new NumberCell(SpeakingTimeText(f.AverageSeconds()),
                                             static_cast<double>(f.AverageSeconds())));
    // The share shows one decimal, so 12.34 reads 12.3, but it sorts by the full value.
    statisticsTable_->setItem(row, 5, new NumberCell(QString::number(share, 'f', 1), share));
  }
  statisticsTable_->setSortingEnabled(true);
  // The table opens sorted by total speaking time, longest first.
  statisticsTable_->sortByColumn(3, Qt::DescendingOrder);
  for (int column = 1; column < 6; ++column)
    statisticsTable_->resizeColumnToContents(column);

  // The chart is rebuilt from the same list, so a change of grouping redraws it too.
  Show(speakingChart_, SpeakingChart(figures, grouping_->currentText()));
}

void TArchiveForm::ShowVoteChart() {
  // With no record the chart shows only the no-votes title.
  Show(voteChart_, VoteChart(record_ ? record_->votes : QList<MeetingRecord::Vote>{}));
}

bool TArchiveForm::OnStatistics() const {
  return views_->currentIndex() == 1;
}

const QList<SpeakingFigures>& TArchiveForm::ChosenFigures() const {
  // Static, so the returned reference stays valid after the function returns.
  static const QList<SpeakingFigures> none;
  if (!statistics_)
    return none;
  // The indexes follow the combo box items; any other index, including -1 with nothing chosen,
  // gives the delegates.
  switch (grouping_->currentIndex()) {
    case 1:
      return statistics_->organisations;
    case 2:
      return statistics_->matters;
    default:
      return statistics_->delegates;
  }
}

void TArchiveForm::UpdateButtons() {
  // The buttons act on the page on view: the minutes or the statistics.
  const bool statistics = OnStatistics();
  // A page counts as shown only with data behind it: the record for the minutes, the statistics
  // for the other tab. shown is false whenever reports_ is null, so the PrinterAvailable call
  // below never runs on a null service.
  const bool shown =
      reports_ != nullptr && (statistics ? statistics_.has_value() : record_.has_value());
  print_->setEnabled(shown && reports_->PrinterAvailable());
  export_->setEnabled(shown);
  // The tooltips follow the page even while the buttons are off.
  print_->setToolTip(Str(statistics ? kPrintStatisticsHint : kPrintHint));
  export_->setToolTip(Str(statistics ? kExportStatisticsHint : kExportHint));
}

// Reached only through the print and export callbacks, which run only while the matching button is
// enabled. UpdateButtons enables the buttons only while statistics_ or record_ holds a value, and
// the dereferences below rely on that.
ReportDocument TArchiveForm::Shown() const {
  const QString header = reports_ != nullptr ? reports_->Settings().reportHeader : QString();
  const QDateTime now = QDateTime::currentDateTime();
  // Printed and in PDF the page carries its chart below the table.
  if (OnStatistics()) {
    ReportDocument doc = SpeakingReport(*statistics_, header, now);
    // A fresh chart goes to Picture because the scene there deletes it; the chart in the view
    // stays where it is.
    doc.pictures = {Picture(SpeakingChart(ChosenFigures(), grouping_->currentText()))};
    return doc;
  }
  ReportDocument doc = MinutesReport(*record_, {header, now});
  // Minutes without votes carry no picture rather than a chart that holds only its title.
  if (!record_->votes.isEmpty())
    doc.pictures = {Picture(VoteChart(record_->votes))};
  return doc;
}

void TArchiveForm::PrintShown() {
  // Checking the button's state applies the rules of UpdateButtons, so a click that arrives after
  // the data is gone prints nothing.
  if (!print_->isEnabled() || reports_ == nullptr)
    return;
  // The service tells the operator itself when the printer fails; a cancel needs no word.
  if (!reports_->Print(this, [this] { return Shown(); }))
    return;
}

void TArchiveForm::ExportShown() {
  // The same guard as for printing; the title and the four formats offered follow the page on
  // view.
  if (!export_->isEnabled() || reports_ == nullptr)
    return;
  // The service tells the operator itself when the file cannot be written.
  if (!reports_->Export(
          this, Str(OnStatistics() ? kStatisticsTitle : kTitle),
          {ReportFormat::Pdf, ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx},
          [this] { return Shown(); }))
    return;
}

}  // namespace murmex
