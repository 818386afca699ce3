/*
 * Writes and rewrites the attendance log and the delegates' vote-result marks. Single entries go
 * through WriteLog, while a seat change goes in as one multi-row insert. Walks over the log or the
 * delegate table run inside a WalkScope, so the filter is off during the walk and the cursor and
 * views come back as they were. Multi-row changes run in one transaction and stop at the first
 * refused row; after a failure the table is read again from the database and the caller gets
 * false.
 */
#include "storage/delegate_database.h"
#include "storage/message_sink.h"

#include <QSet>

namespace murmex {
namespace {

// Also used as the delegate table's key field in MarkDelegates and ClearVoteResultMarks.
const QString kLogDelegateID = QStringLiteral("DelegateID");
const QString kVoteResultSeatNumber = QStringLiteral("VoteResultSeatNumber");

// Switches a table's filter off for a walk and restores it, with the views held still and the
// position kept.
class WalkScope {
 public:
  // The filter state and the bookmark are taken before the filter goes off, so the destructor can
  // restore both.
  explicit WalkScope(Table& table)
      : table_(table), filtered_(table.Filtered()), position_(table.GetBookmark()) {
    table_.DisableControls();
    table_.SetFiltered(false);
  }
  ~WalkScope() {
    // Cancel first drops any edit a refused post left pending, before the filter and position are
    // restored.
    table_.Cancel();
    table_.SetFiltered(filtered_);
    table_.GotoBookmark(position_);
    table_.EnableControls();
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  Table& table_;
  bool filtered_;
  Table::Bookmark position_;
};

}  // namespace

bool DelegateDatabase::EmptyDelegateLog() {
  return log_->EmptyTable();
}

bool DelegateDatabase::WriteLog(int delegateID, int seatNumber, const char* eventType,
                                const QString& timeText) {
  // Insert opens a new row on the log cursor; the values go into it, and Post writes it.
  log_->Insert();
  log_->SetValue(kLogDelegateID, delegateID);
  log_->SetValue(QStringLiteral("SeatNumber"), seatNumber);
  // The event names are stored in the same words whatever the language.
  log_->SetValue(QStringLiteral("EventType"), QString::fromLatin1(eventType));
  log_->SetValue(QStringLiteral("EventTime"), timeText);
  if (log_->Post())
    return true;
  // A refused row is cancelled, so no half-written entry stays on the cursor.
  log_->Cancel();
  return false;
}

bool DelegateDatabase::LogArrival(int delegateID, int seatNumber, const QString& timeText) {
  return WriteLog(delegateID, seatNumber, "Arrived", timeText);
}

bool DelegateDatabase::LogDeparture(int delegateID, int seatNumber, const QString& timeText) {
  return WriteLog(delegateID, seatNumber, "Departed", timeText);
}

bool DelegateDatabase::LogSeatChange(int oldDelegateID, int newDelegateID, int seatNumber,
                                     const QString& timeText) {
  // One statement for both rows: a refusal leaves neither in the log, nor in its rows in memory.
  std::vector<QList<QVariant>> rows;
  const auto row = [&](int delegateID, const char* eventType) {
    // Every field starts null; only the four event fields are filled.
    QList<QVariant> values(static_cast<qsizetype>(log_->Def().fields.size()));
    values[log_->FieldIndex(kLogDelegateID)] = delegateID;
    values[log_->FieldIndex(QStringLiteral("SeatNumber"))] = seatNumber;
    values[log_->FieldIndex(QStringLiteral("EventType"))] = QString::fromLatin1(eventType);
    values[log_->FieldIndex(QStringLiteral("EventTime"))] = timeText;
    rows.push_back(values);
  };
  // A 0 stands for nobody: LogSeatChange(0, 7, ...) writes one arrival, and (0, 0, ...) writes
  // nothing and succeeds.
  if (oldDelegateID != 0)
    row(oldDelegateID, "Departed");
  if (newDelegateID != 0)
    row(newDelegateID, "Arrived");
  return rows.empty() || log_->InsertRows(rows);
}

bool DelegateDatabase::LogPresentSeats(bool arrival, const QString& timeText) {
  Table& seating = *seating_;
  const Table::Bookmark position = seating.GetBookmark();
  seating.DisableControls();
  bool ok = true;
  {
    // All seats or none: a log with half of the hall in it would count the others absent.
    DbConnection::Transaction tx(connection_);
    for (seating.First(); ok && !seating.Eof(); seating.Next()) {
      // Only seats whose Present text equals the Yes word count; any other text, including an
      // empty one, is skipped.
      if (seating.Value(QStringLiteral("Present")).toString() != yesText_)
        continue;
      const int delegateID = seating.IntValue(kLogDelegateID);
      const int seatNumber = seating.IntValue(QStringLiteral("SeatNumber"));
      // A refused entry ends the loop, and Commit is then skipped.
      ok = arrival ? LogArrival(delegateID, seatNumber, timeText)
                   : LogDeparture(delegateID, seatNumber, timeText);
      if (messages_.ProgressOpen())
        messages_.StepProgress();
    }
    ok = ok && tx.Commit();
  }
  if (!ok)
    log_->Refresh();
  seating.GotoBookmark(position);
  seating.EnableControls();
  return ok;
}

bool DelegateDatabase::ReassignLogDelegate(int fromDelegateID, int toDelegateID) {
  bool ok = true;
  {
    WalkScope walk(*log_);
    DbConnection::Transaction tx(connection_);
    // WalkScope turns the log filter off, so the walk sees every delegate's entries, not only
    // those of the filtered delegate.
    for (log_->First(); ok && !log_->Eof(); log_->Next()) {
      if (log_->IntValue(kLogDelegateID) != fromDelegateID)
        continue;
      // Each matching entry is edited and posted in place; the first refusal stops the walk.
      ok = log_->SetValue(kLogDelegateID, toDelegateID) && log_->Post();
    }
    ok = ok && tx.Commit();
  }
  if (!ok)
    log_->Refresh();
  return ok;
}

bool DelegateDatabase::DeleteLogOfDelegate(int delegateID) {
  bool ok = true;
  {
    WalkScope walk(*log_);
    DbConnection::Transaction tx(connection_);
    log_->First();
    while (ok && !log_->Eof()) {
      // After a deletion the cursor stands on the row that followed, which is tested next.
      if (log_->IntValue(kLogDelegateID) == delegateID)
        ok = log_->Delete();
      else
        log_->Next();
    }
    ok = ok && tx.Commit();
  }
  if (!ok)
    log_->Refresh();
  return ok;
}

void DelegateDatabase::CollectLoggedDelegates(QList<int>& delegateIDs) {
  WalkScope walk(*log_);
  delegateIDs.clear();
  // Each ID is collected once, in the order of its first entry in the log.
  QSet<int> seen;
  for (log_->First(); !log_->Eof(); log_->Next()) {
    const int id = log_->IntValue(kLogDelegateID);
    if (seen.contains(id))
      continue;
    seen.insert(id);
    delegateIDs.append(id);
  }
}

// The marks are written for all delegates at once: a post per delegate would be a round trip
// to a server for each of them.
bool DelegateDatabase::MarkDelegates(const QList<int>& delegateIDs) {
  // Duplicates in the list collapse into one, and IDs without a delegate row are ignored.
  const QSet<int> marked(delegateIDs.cbegin(), delegateIDs.cend());
  bool ok = true;
  {
    WalkScope walk(*delegate_);
    const bool progress = messages_.ProgressOpen();
    if (progress)
      messages_.SetProgressMaximum(delegate_->RecordCount());
    QList<qint64> keys;
    for (delegate_->First(); !delegate_->Eof(); delegate_->Next()) {
      const int id = delegate_->IntValue(kLogDelegateID);
      if (marked.contains(id))
        keys << id;
      if (progress)
        messages_.StepProgress();
    }
    // A single call writes 1 into VoteResultSeatNumber for all the collected keys.
    ok = delegate_->SetValueOfRows(kVoteResultSeatNumber, 1, keys);
  }
  if (!ok)
    delegate_->Refresh();
  return ok;
}

bool DelegateDatabase::ClearVoteResultMarks() {
  bool ok = true;
  {
    WalkScope walk(*delegate_);
    // Unlike MarkDelegates, this opens and closes its own progress and steps it once per delegate.
    messages_.OpenProgress(66, delegate_->RecordCount());
    QList<qint64> keys;
    for (delegate_->First(); !delegate_->Eof(); delegate_->Next()) {
      if (!delegate_->IsNull(kVoteResultSeatNumber))
        keys << delegate_->IntValue(kLogDelegateID);
      messages_.StepProgress();
    }
    // Null clears the mark on each delegate that had one; delegates already unmarked are not
    // written.
    ok = delegate_->SetValueOfRows(kVoteResultSeatNumber, QVariant(), keys);
    messages_.CloseProgress();
  }
  if (!ok)
    delegate_->Refresh();
  return ok;
}

void DelegateDatabase::SetLogFilterDelegateID(int delegateID) {
  logFilterDelegateID_ = delegateID;
  // A negative ID shows the whole log again.
  log_->Refilter();
}

}  // namespace murmex
