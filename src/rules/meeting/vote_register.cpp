/*
 * Keeps vote marks and results in the delegate table through one generic walk. MarkVoters comes
 * first: it writes the seat numbers that WriteResults uses to pick records, and it narrows the
 * table's index and filter. ClearMarks wipes both fields and restores the index and filter saved
 * at the first marking. Each walk runs in one transaction with the table's controls disabled.
 */
#include "rules/meeting/vote_register.h"

#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seat_info.h"
#include "storage/table.h"

namespace murmex {

namespace {

const QString kDelegateID = QStringLiteral("DelegateID");
const QString kVoteResult = QStringLiteral("VoteResult");
const QString kSeatNumber = QStringLiteral("VoteResultSeatNumber");
const QString kByLastName = QStringLiteral("byLastName");
constexpr int kUpdatingDatabase = 66;
constexpr int kMarksNotStored = 22100;
constexpr int kResultsNotStored = 22101;
constexpr int kMarksNotCleared = 22102;

}  // namespace

template <typename Change>
bool VoteRegister::Walk(Change change, bool progress) {
  Table& table = dm_.DelegateTable();
  bool ok = true;
  table.DisableControls();
  const bool filtered = table.Filtered();
  // Lifting the filter reaches records outside the current view, and the filter is put back at the
  // end whatever the outcome.
  table.SetFiltered(false);
  if (progress)
    messages_.OpenProgress(kUpdatingDatabase, table.RecordCount());
  {
    DbConnection::Transaction tx(table.Connection());
    // The loop stops at the first failed Post, and Commit is then skipped; a change that answers
    // false is never posted.
    for (table.First(); ok && !table.Eof(); table.Next()) {
      if (change(table))
        ok = table.Post();
      if (progress)
        messages_.StepProgress();
    }
    ok = ok && tx.Commit();
  }
  if (progress)
    messages_.CloseProgress();
  // Cancel drops the pending edit and Refresh rereads the table.
  if (!ok) {
    table.Cancel();
    table.Refresh();
  }
  table.SetFiltered(filtered);
  table.First();
  table.EnableControls();
  return ok;
}

WriteResult VoteRegister::MarkVoters(const SeatInfoSnapshot& seats) {
  QHash<int, int> seatOfDelegate;
  // Only voter seats with a delegate enter the map; other delegates keep their fields.
  for (const std::int32_t index : seats.VoterSeats) {
    const SeatInfo& seat = seats.seats[static_cast<std::size_t>(index)];
    if (seat.DelegateID != 0)
      seatOfDelegate.insert(seat.DelegateID, seat.SeatNumber);
  }
  Table& table = dm_.DelegateTable();
  const bool ok = Walk(
      [&](Table& t) {
        const auto seat = seatOfDelegate.constFind(t.IntValue(kDelegateID));
        if (seat != seatOfDelegate.cend()) {
          t.SetValue(kVoteResult, QVariant());
          t.SetValue(kSeatNumber, *seat);
          return true;
        }
        return false;
      },
      true);
  // Saved only on the first marking, so a repeated MarkVoters keeps the register's earlier
  // settings.
  if (!marked_) {
    savedIndex_ = table.IndexName();
    savedFiltered_ = table.Filtered();
    marked_ = true;
  }
  table.SetIndexName(kByLastName);
  dm_.SetVoteResultFilter(true);
  table.SetFiltered(true);
  table.First();
  return WriteResult::From(ok, kMarksNotStored);
}

WriteResult VoteRegister::WriteResults(const QHash<int, QString>& results) {
  const bool ok = Walk(
      [&](Table& t) {
        // A null seat number marks an unmarked delegate; delegates missing from results stay as
        // they are.
        if (t.IsNull(kSeatNumber))
          return false;
        const auto result = results.constFind(t.IntValue(kDelegateID));
        if (result == results.cend())
          return false;
        t.SetValue(kVoteResult, *result);
        return true;
      },
      false);
  return WriteResult::From(ok, kResultsNotStored);
}

WriteResult VoteRegister::ClearMarks() {
  const bool ok = Walk(
      [](Table& t) {
        if (t.IsNull(kSeatNumber) && t.IsNull(kVoteResult))
          return false;
        t.SetValue(kVoteResult, QVariant());
        t.SetValue(kSeatNumber, QVariant());
        return true;
      },
      true);
  // Without a prior marking, the index and filter are left alone.
  if (marked_) {
    Table& table = dm_.DelegateTable();
    dm_.SetVoteResultFilter(false);
    table.SetFiltered(savedFiltered_);
    table.SetIndexName(savedIndex_);
    table.First();
    marked_ = false;
  }
  return WriteResult::From(ok, kMarksNotCleared);
}

}  // namespace murmex
