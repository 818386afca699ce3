/*
 * Runs the modal window that lists voters with bad readings and lets the operator settle each one.
 * BadReadingModel reads the session's bad-reading list and, for each row, the seat snapshot to
 * build seat, name and vote cells. THandleBadReadingsForm turns button clicks into VotePolling
 * calls: a manual vote, a retry, or finishing with readings left. Every action first disables the
 * buttons and reloads the model. BadReadingsChanged re-enables the buttons from whether the list
 * has entries.
 */
#include "windows/units/handle_bad_readings_form.h"

#include "common/string_table.h"
#include "link/vote_polling.h"
#include "rules/meeting/vote_rules.h"
#include "rules/meeting/vote_session.h"
#include "storage/message_sink.h"
#include "storage/seat_info.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murmex {

namespace {

// Column 1 gets whatever width is left after these; see SizeColumns.
constexpr int kSeatColumnWidth = 40;
constexpr int kStatusColumnWidth = 100;
constexpr int kOtherColumnsWidth = 170;

// Auto-default is off so that a focused button does not become the dialog's default and fire on
// Enter.
QPushButton* MakeButton(QWidget* parent, const char* name, int caption) {
  auto* button = new QPushButton(Str(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

BadReadingModel::BadReadingModel(VoteSession& session, SeatInformation& seats, QObject* parent)
    : QAbstractTableModel(parent), session_(session), seats_(seats) {}

// Flat table: only the invisible root has children, so any valid parent gets 0 rows.
int BadReadingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int BadReadingModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

// Keeps rows_ in step with the list through the model's insert and remove notifications so the
// attached view adjusts its rows without a full reset.
void BadReadingModel::Reload() {
  const int entries = static_cast<int>(session_.BadReadingList().size());
  // The grid keeps one data row, drawn blank, while the list is empty.
  const int rows = std::max(1, entries);
  // Example: 1 row shown, 3 entries now: rows 1..2 are inserted and rows_ becomes 3.
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    // Example: 3 rows shown, list now empty: rows becomes 1 and rows 1..2 are removed, leaving the
    // blank row.
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  hasEntries_ = entries > 0 ? 1 : 0;
  // Every remaining cell is redrawn because entries may have shifted up after a removal or changed
  // their vote.
  emit dataChanged(index(0, 0), index(rows_ - 1, 2));
}

QVariant BadReadingModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && section >= 0 && section < 3) {
    // The three headers take consecutive string ids from 16010.
    if (role == Qt::DisplayRole)
      return Str(16010 + section);
    if (role == Qt::TextAlignmentRole)
      return Qt::AlignCenter;
  }
  return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant BadReadingModel::data(const QModelIndex& index, int role) const {
  const std::vector<int>& list = session_.BadReadingList();
  // The blank row kept for an empty list, and any row past the list's end, show nothing.
  if (!index.isValid() || hasEntries_ == 0 || index.row() >= static_cast<int>(list.size()))
    return {};
  if (role == Qt::TextAlignmentRole && index.column() == 0)
    return Qt::AlignCenter;
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
    return {};
  // The list holds indexes into presentVoters, and each present voter's SeatIndex selects the seat
  // record.
  const int voter = list[static_cast<std::size_t>(index.row())];
  const SeatInformation::Reader snapshot = seats_.Read();
  // A list index outside the present voters gives an empty cell rather than a read past the
  // vector.
  if (voter < 0 || voter >= static_cast<int>(snapshot->presentVoters.size()))
    return {};
  const SeatInfo& seat =
      snapshot->seats[static_cast<std::size_t>(snapshot->presentVoters[voter].SeatIndex)];
  switch (index.column()) {
    case 0:
      return QString::number(seat.SeatNumber);
    case 1:
      return seat.DelegateName.ToString();
    default:
      // The operator sees the real vote here, in a closed vote too.
      return VoteCodeText(seat.VoteKey.load(), seat.ManualVote.load(), emphasize_);
  }
}

// The dialog is modal, and the form keeps only the references it acts on; the seat store goes to
// the model.
THandleBadReadingsForm::THandleBadReadingsForm(VoteSession& session, VotePolling& votes,
                                               SeatInformation& seats, MessageSink& messages,
                                               QWidget* parent)
    : QDialog(parent), session_(session), votes_(votes), messages_(messages) {
  setObjectName(QStringLiteral("HandleBadReadingsForm"));
  setWindowTitle(Str(16000));
  setMinimumSize(340, 210);
  setModal(true);

  model_ = new BadReadingModel(session, seats, this);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("BadReadingShowStringGrid"));
  grid_->setAccessibleName(Str(16000));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setStretchLastSection(false);
  // Row 0 always exists because rows_ starts at 1, so a current index is set before any reload.
  grid_->setCurrentIndex(model_->index(0, 0));

  voterControlGroupBox_ = new QGroupBox(Str(16013), this);
  voterControlGroupBox_->setObjectName(QStringLiteral("VoterControlGroupBox"));
  yesButton_ = MakeButton(voterControlGroupBox_, "YesButton", 16022);
  noButton_ = MakeButton(voterControlGroupBox_, "NoButton", 16023);
  abstainButton_ = MakeButton(voterControlGroupBox_, "AbstainButton", 16024);
  noVoteButton_ = MakeButton(voterControlGroupBox_, "NoVoteButton", 16025);
  auto* voteButtons = new QHBoxLayout(voterControlGroupBox_);
  for (QPushButton* b : {yesButton_, noButton_, abstainButton_, noVoteButton_})
    voteButtons->addWidget(b);

  tryAgainButton_ = MakeButton(this, "TryAgainButton", 16026);
  finishButton_ = MakeButton(this, "FinishVoteButton", 16021);
  okButton_ = MakeButton(this, "OKButton", 16020);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(tryAgainButton_);
  bottom->addWidget(finishButton_);
  bottom->addStretch(1);
  bottom->addWidget(okButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(voterControlGroupBox_);
  layout->addLayout(bottom);
  resize(520, 320);

  // Key codes passed to VotePolling: yes 3, no 1, abstain 2, no vote 0.
  connect(yesButton_, &QPushButton::clicked, this, [this] { ManualVoteClick(3); });
  connect(noButton_, &QPushButton::clicked, this, [this] { ManualVoteClick(1); });
  connect(abstainButton_, &QPushButton::clicked, this, [this] { ManualVoteClick(2); });
  connect(noVoteButton_, &QPushButton::clicked, this, [this] { ManualVoteClick(0); });
  connect(tryAgainButton_, &QPushButton::clicked, this,
          &THandleBadReadingsForm::TryAgainButtonClick);
  connect(finishButton_, &QPushButton::clicked, this,
          &THandleBadReadingsForm::FinishVoteButtonClick);
  // OK is never disabled by EnableButtons, so the window can always be closed.
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  // The vote buttons start disabled; showEvent or BadReadingsChanged turns them on when entries
  // exist.
  EnableButtons(false);
}

// All six action buttons follow enabled, except that Finish also needs the poller to return counts
// with finalSweep set.
void THandleBadReadingsForm::EnableButtons(bool enabled) {
  for (QPushButton* b :
       {finishButton_, tryAgainButton_, yesButton_, noButton_, abstainButton_, noVoteButton_})
    b->setEnabled(enabled);
  // Finishing belongs to the final sweep only.
  if (enabled) {
    VoteSummary counts;
    finishButton_->setEnabled(votes_.GetVoteCounts(counts) && counts.finalSweep != 0);
  }
  // Any enable change also refreshes the grid, so callers see the current list after this call.
  model_->Reload();
}

void THandleBadReadingsForm::BadReadingsChanged() {
  model_->Reload();
  // HasEntries is read after the reload above, so it matches the current list.
  EnableButtons(model_->HasEntries() != 0);
}

int THandleBadReadingsForm::CurrentListIndex() const {
  // With no current cell the first row is used.
  const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
  const int entries = static_cast<int>(session_.BadReadingList().size());
  // Example: empty list, row 0 selected (the blank row): 0 < 0 fails and -1 is returned, so the
  // actions do nothing.
  return row < entries ? row : -1;
}

void THandleBadReadingsForm::ManualVoteClick(int key) {
  const int index = CurrentListIndex();
  if (index < 0)
    return;
  // Disabling first stops a second click before the poller reports the result.
  EnableButtons(false);
  // The voter stays in the list; the controller's VoteResultChanged brings the buttons back.
  votes_.SetManualVote(session_.BadReadingList()[static_cast<std::size_t>(index)], key);
  model_->Reload();
}

void THandleBadReadingsForm::TryAgainButtonClick() {
  const int index = CurrentListIndex();
  if (index < 0)
    return;
  EnableButtons(false);
  // The voter is read before RemoveBadReading, which would otherwise shift a different voter into
  // this index.
  votes_.RetryBadReading(session_.BadReadingList()[static_cast<std::size_t>(index)]);
  session_.RemoveBadReading(index);
  model_->Reload();
  // Keeps the selection at the same position, clamped to the new last row. Example: 3 rows, index
  // 2 retried: 2 rows remain and row 1 is selected.
  grid_->setCurrentIndex(model_->index(std::min(index, model_->rowCount() - 1), 0));
}

void THandleBadReadingsForm::FinishVoteButtonClick() {
  // Nothing changes unless the operator answers yes.
  if (messages_.Ask(16001, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return;
  // Refused, the window stays open with the bad readings the operator can still settle.
  if (!votes_.FinishWithBadReadings()) {
    messages_.ShowMessage(22005, {}, MessageIcon::Warning);
    BadReadingsChanged();
    return;
  }
  // The session is told only after the poller agreed to finish.
  session_.BadReadingsFinished();
  accept();
}

void THandleBadReadingsForm::showEvent(QShowEvent* event) {
  SizeColumns();
  // Uses the entry mark from the model's latest reload; EnableButtons then reloads again.
  EnableButtons(model_->HasEntries() != 0);
  QDialog::showEvent(event);
}

void THandleBadReadingsForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  SizeColumns();
}

void THandleBadReadingsForm::SizeColumns() {
  grid_->setColumnWidth(0, kSeatColumnWidth);
  // Column 1 fills the grid width left by the other columns, but never below 60 pixels. Example:
  // width 500 gives 330; width 200 would give 30, so 60 is used.
  grid_->setColumnWidth(1, std::max(60, grid_->width() - kOtherColumnsWidth));
  grid_->setColumnWidth(2, kStatusColumnWidth);
}

}  // namespace murmex
