#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seating_fields.h"

namespace murmex {
namespace {

using namespace seating_fields;

// The value a conflicting delegate field goes back to: the remembered one, where 0 means
// nobody. When the remembered value is the conflicting one itself (a choice made without a seat
// command, or a remembered delegate who sits elsewhere too), going back to it would repeat the
// conflict on every post without end; the seat is left without that delegate instead.
QVariant RestoredId(int remembered, int conflicting) {
  return remembered == 0 || remembered == conflicting ? QVariant() : QVariant(remembered);
}

enum class Finding { None, DuplicateNumber, UnitTaken, OrdinaryTaken, DelegateTaken };

}  // namespace

void DelegateDatabase::SeatingAfterInsert(Table& table) {
  table.SetValue(kPresent, newSeatPresentText_);
  table.SetValue(kVoting, newSeatVotingText_);
}

bool DelegateDatabase::SeatingBeforePost(Table& table) {
  if (!checkSeating_)
    return true;
  if (table.CurrentState() == Table::State::Insert &&
      (!table.IsNull(kOrdinaryDelegateID) || !table.IsNull(kDelegateID) ||
       table.IntValue(kDelegateUnitID) != 0)) {
    messages_.ShowMessage(11210, {}, MessageIcon::Information);
    return false;
  }
  if (table.IntValue(kSeatNumber) > kMaxSeatNumber) {
    messages_.ShowMessage(11214, {kMaxSeatNumber}, MessageIcon::Information);
    return false;
  }
  postedSeatNumberID_ = table.IntValue(kSeatNumberID);
  return true;
}

void DelegateDatabase::SeatingAfterPost(Table& table) {
  if (!checkSeating_)
    return;
  table.DisableControls();
  const std::optional<qint64> postedKey = table.Key();
  const int s = table.IntValue(kSeatNumber);
  const int u = table.IntValue(kDelegateUnitID);
  const int o = table.IntValue(kOrdinaryDelegateID);
  const int d = table.IntValue(kDelegateID);
  const bool present = table.Value(kPresent).toString() == yesText_;

  Finding finding = Finding::None;
  int n = 0;
  int sameNumber = 0;
  for (table.First(); !table.Eof() && finding == Finding::None; table.Next()) {
    const bool otherSeat = table.IntValue(kSeatNumberID) != postedSeatNumberID_;
    if (table.IntValue(kSeatNumber) == s && ++sameNumber == 2)
      finding = Finding::DuplicateNumber;
    else if (u != 0 && table.IntValue(kDelegateUnitID) == u && otherSeat)
      finding = Finding::UnitTaken;
    else if (postedSeatNumberID_ != 0 && !table.IsNull(kOrdinaryDelegateID) && o != 0 &&
             table.IntValue(kOrdinaryDelegateID) == o && otherSeat)
      finding = Finding::OrdinaryTaken;
    else if (postedSeatNumberID_ != 0 && !table.IsNull(kDelegateID) && d != 0 &&
             (table.IntValue(kDelegateID) == d || table.IntValue(kOrdinaryDelegateID) == d) &&
             otherSeat)
      finding = Finding::DelegateTaken;
    if (finding != Finding::None)
      n = table.IntValue(kSeatNumber);
  }
  if (postedKey)
    table.GotoKey(*postedKey);

  QString resetField;
  QVariant resetValue;
  switch (finding) {
    case Finding::None:
      break;
    case Finding::DuplicateNumber:
      messages_.ShowMessage(12013, {}, MessageIcon::Stop);
      table.Delete();
      break;
    case Finding::UnitTaken:
      messages_.ShowMessage(12010, {n}, MessageIcon::Stop);
      resetField = kDelegateUnitID;
      resetValue = 0;
      break;
    case Finding::OrdinaryTaken:
      messages_.ShowMessage(12011, {n}, MessageIcon::Stop);
      resetField = kOrdinaryDelegateID;
      resetValue = RestoredId(seatMemory_.previousOrdinaryDelegateID, o);
      break;
    case Finding::DelegateTaken:
      messages_.ShowMessage(12012, {n}, MessageIcon::Stop);
      resetField = kDelegateID;
      resetValue = RestoredId(seatMemory_.previousDelegateID, d);
      seatMemory_.delegateChanged = {};
      seatMemory_.delegateReplaced = {};
      break;
  }
  if (!resetField.isEmpty()) {
    table.SetValue(resetField, resetValue);
    // Posting again runs these rules once more on the repaired seat.
    if (!table.Post())
      table.Cancel();
  }

  if (ConferenceRunning() && present) {
    const QString clock = ClockText();
    if (seatMemory_.delegateChanged.set) {
      LogDeparture(seatMemory_.delegateChanged.oldDelegateID, s, clock);
      LogArrival(seatMemory_.delegateChanged.newDelegateID, s, clock);
    }
    if (seatMemory_.delegateReplaced.set)
      ReassignLogDelegate(seatMemory_.delegateReplaced.oldDelegateID,
                          seatMemory_.delegateReplaced.newDelegateID);
  }
  seatMemory_.delegateChanged = {};
  seatMemory_.delegateReplaced = {};
  table.EnableControls();
}

bool DelegateDatabase::ResetSeatsToOrdinary() {
  return RewriteEverySeat(
      [](Table& t) { return t.SetValue(kDelegateID, t.Value(kOrdinaryDelegateID)); });
}

bool DelegateDatabase::SetVotingOfAllSeats(const QString& text) {
  return RewriteEverySeat([&text](Table& t) { return t.SetValue(kVoting, text); });
}

// A bulk change of every seat in one transaction, without the per-seat conflict checks; the
// seating cursor returns to where it was.
bool DelegateDatabase::RewriteEverySeat(const std::function<bool(Table&)>& change) {
  const bool saved = checkSeating_;
  checkSeating_ = false;
  Table& t = *seating_;
  t.DisableControls();
  const Table::Bookmark position = t.GetBookmark();
  bool ok = true;
  {
    DbConnection::Transaction tx(connection_);
    for (t.First(); ok && !t.Eof(); t.Next()) {
      t.Edit();
      ok = change(t) && t.Post();
    }
    ok = ok && tx.Commit();
  }
  t.Cancel();
  t.Refresh();
  t.GotoBookmark(position);
  t.EnableControls();
  checkSeating_ = saved;
  return ok;
}

bool DelegateDatabase::VerifySeatingView(bool ask, const std::vector<int>& viewSeatNumbers,
                                         SeatingViewEditor& view) {
  Table& t = *seating_;
  t.DisableControls();
  const Table::Bookmark position = t.GetBookmark();
  std::vector<int> toCreate;
  std::vector<int> toDelete;
  bool allEqual = true;
  bool cancelled = false;
  size_t v = 0;
  t.First();
  while (!(t.Eof() && v >= viewSeatNumbers.size())) {
    const bool viewDone = v >= viewSeatNumbers.size();
    const int listSeat = t.Eof() ? 0 : t.IntValue(kSeatNumber);
    if (!t.Eof() && !viewDone && listSeat == viewSeatNumbers[v]) {
      t.Next();
      ++v;
      continue;
    }
    allEqual = false;
    if (!ask)
      break;
    if (!t.Eof() && (viewDone || listSeat < viewSeatNumbers[v])) {
      const int answer =
          messages_.Ask(6232, {listSeat}, MessageIcon::Question, MessageButtons::YesNoCancel);
      if (answer == kResultCancel) {
        cancelled = true;
        break;
      }
      if (answer == kResultYes)
        toCreate.push_back(listSeat);
      t.Next();
    } else {
      const int answer = messages_.Ask(6231, {viewSeatNumbers[v]}, MessageIcon::Question,
                                       MessageButtons::YesNoCancel);
      if (answer == kResultCancel) {
        cancelled = true;
        break;
      }
      if (answer == kResultYes)
        toDelete.push_back(viewSeatNumbers[v]);
      ++v;
    }
  }
  if (ask && !cancelled) {
    if (allEqual) {
      messages_.ShowMessage(6233, {}, MessageIcon::Information);
    } else {
      for (int seat : toCreate)
        view.CreateSeatObject(seat);
      for (int seat : toDelete)
        view.DeleteSeatObject(seat);
      view.RefreshView();
      messages_.ShowMessage(6234,
                            {static_cast<int>(toCreate.size()), static_cast<int>(toDelete.size())},
                            MessageIcon::Information);
    }
  }
  t.GotoBookmark(position);
  t.Refresh();
  t.EnableControls();
  return allEqual;
}

}  // namespace murmex
