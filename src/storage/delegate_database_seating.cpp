/*
 * Applies the posting rules of the seating table, along with its bulk rewrites and the check
 * against the seating view. Before a post, SeatingBeforePost checks a new seat and the seat
 * number, records the seat's ID and copies the row as the database holds it. After the post,
 * SeatingAfterPost scans all seats for conflicts, takes the post back through TakeBackSeatPost
 * when it finds one, and writes the attendance log while a conference runs. All of this depends on
 * checkSeating_, which the bulk rewrites and the take-back switch off and then restore.
 * VerifySeatingView merges the seating list with the view's seat objects.
 */
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seating_fields.h"

#include <QLoggingCategory>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcSeating, "murmex.data")

using namespace seating_fields;

// The first conflict SeatingAfterPost finds, tested in this order for each row.
enum class Finding { None, DuplicateNumber, UnitTaken, OrdinaryTaken, DelegateTaken };

}  // namespace

void DelegateDatabase::SeatingAfterInsert(Table& table) {
  // New seats take the texts set by SetNewSeatPresent and SetNewSeatVoting.
  table.SetValue(kPresent, newSeatPresentText_);
  table.SetValue(kVoting, newSeatVotingText_);
}

bool DelegateDatabase::SeatingBeforePost(Table& table) {
  if (!checkSeating_)
    return true;
  // A new seat must be empty: an insert that carries a delegate, an ordinary delegate or a nonzero
  // unit is refused with 11210.
  if (table.CurrentState() == Table::State::Insert &&
      (!table.IsNull(kOrdinaryDelegateID) || !table.IsNull(kDelegateID) ||
       table.IntValue(kDelegateUnitID) != 0)) {
    messages_.ShowMessage(11210, {}, MessageIcon::Information);
    return false;
  }
  // Numbers up to and including kMaxSeatNumber pass.
  if (table.IntValue(kSeatNumber) > kMaxSeatNumber) {
    messages_.ShowMessage(11214, {kMaxSeatNumber}, MessageIcon::Information);
    return false;
  }
  // The ID read here tells the conflict scan after the post which row is the posted seat.
  postedSeatNumberID_ = table.IntValue(kSeatNumberID);
  RememberStoredSeat(table);
  return true;
}

// A refused change goes back to what the seat holds in the database, whoever made it (a seat
// command or a name typed into the grid); a new delegate on the seat is a change of who sits
// there, which the attendance log follows.
void DelegateDatabase::RememberStoredSeat(Table& table) {
  storedSeat_.clear();
  postedNewSeat_ = table.CurrentState() == Table::State::Insert;
  // Only an edited seat has a stored row to return to; a new seat is deleted instead.
  if (table.CurrentState() != Table::State::Edit)
    return;
  const std::optional<qint64> key = table.Key();
  const QList<QVariant>* stored = key ? table.FindRowByKey(*key) : nullptr;
  if (stored == nullptr)
    return;
  storedSeat_ = *stored;
  const int storedDelegate = stored->at(table.FieldIndex(kDelegateID)).toInt();
  const int delegate = table.IntValue(kDelegateID);
  // A note that a seat command has already left takes precedence; otherwise, a different delegate
  // on the stored seat is noted as a change from the stored ID to the new one.
  if (!seatMemory_.delegateChanged.set && !seatMemory_.delegateReplaced.set &&
      delegate != storedDelegate)
    seatMemory_.delegateChanged = {true, storedDelegate, delegate};
}

// Takes back a post the seating rules refused, on the posted seat alone: a new seat goes again,
// an edited one gets every field it had before. The rules stand aside for this post, so the
// operator hears of the refusal once.
void DelegateDatabase::TakeBackSeatPost(Table& table, std::optional<qint64> postedKey) {
  // The cursor must stand on the posted seat again; if its key is gone, nothing is taken back.
  if (!postedKey || !table.GotoKey(*postedKey)) {
    qCWarning(lcSeating) << "the refused seat is gone from the seating list";
    return;
  }
  const int seatNumber = table.IntValue(kSeatNumber);
  const bool saved = checkSeating_;
  // With the rules off, the Delete or Post below does not run the seat checks again.
  checkSeating_ = false;
  bool undone = false;
  if (postedNewSeat_) {
    undone = table.Delete();
  } else if (storedSeat_.isEmpty()) {
    qCWarning(lcSeating) << "seat" << seatNumber << "was not read before its post";
  } else {
    const std::vector<FieldDef>& fields = table.Def().fields;
    // Only stored fields other than the auto-increment key are copied back, matched by their
    // position in the definition.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].kind == FieldKind::Stored && fields[i].type != FieldType::AutoInc)
        table.SetValue(fields[i].name, storedSeat_.at(static_cast<qsizetype>(i)));
    undone = table.Post();
    if (!undone)
      table.Cancel();
  }
  checkSeating_ = saved;
  // Message 22111 tells the operator that the seat could not be put back.
  if (!undone)
    messages_.ShowMessage(22111, {seatNumber}, MessageIcon::Stop);
}

void DelegateDatabase::SeatingAfterPost(Table& table) {
  if (!checkSeating_)
    return;
  // The scan below moves the cursor over every seat, so the views are held still and the cursor
  // returns to postedKey afterwards.
  table.DisableControls();
  const std::optional<qint64> postedKey = table.Key();
  // The posted seat's values are read before the scan moves the cursor away.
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
    // The posted seat matches its own number once, so a second match is a duplicate; because of
    // the &&, only rows with that number are counted.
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
    // n is the conflicting row's seat number, which the unit, ordinary and delegate messages show.
    if (finding != Finding::None)
      n = table.IntValue(kSeatNumber);
  }
  if (postedKey)
    table.GotoKey(*postedKey);

  switch (finding) {
    case Finding::None:
      break;
    case Finding::DuplicateNumber:
      messages_.ShowMessage(12013, {}, MessageIcon::Stop);
      break;
    case Finding::UnitTaken:
      messages_.ShowMessage(12010, {n}, MessageIcon::Stop);
      break;
    case Finding::OrdinaryTaken:
      messages_.ShowMessage(12011, {n}, MessageIcon::Stop);
      break;
    case Finding::DelegateTaken:
      messages_.ShowMessage(12012, {n}, MessageIcon::Stop);
      break;
  }
  if (finding != Finding::None) {
    // Nobody changed seats: the attendance notes go with the refused post.
    seatMemory_.delegateChanged = {};
    seatMemory_.delegateReplaced = {};
    TakeBackSeatPost(table, postedKey);
  }

  // A log entry the database refuses fails the seat's post as a whole (see Table::Post): the
  // caller tells the operator, and the seat and the log stay as they were.
  if (ConferenceRunning() && present) {
    // Logging runs only while a conference runs and the posted seat is present; after a refusal
    // both notes are empty, so nothing is logged.
    const QString clock = ClockText();
    const SeatNote changed = seatMemory_.delegateChanged;
    const SeatNote replaced = seatMemory_.delegateReplaced;
    bool logged = true;
    // A change writes a departure and an arrival on seat s; a replacement then moves the old
    // delegate's log entries to the new delegate.
    if (changed.set)
      logged = LogSeatChange(changed.oldDelegateID, changed.newDelegateID, s, clock);
    if (logged && replaced.set)
      logged = ReassignLogDelegate(replaced.oldDelegateID, replaced.newDelegateID);
    if (!logged)
      qCWarning(lcSeating) << "the attendance log refused the change of seat" << s;
  }
  // The notes are cleared after every checked post, so the next post starts without them.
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
  // The rules are off for the bulk rewrite and are restored at the end whatever the outcome.
  const bool saved = checkSeating_;
  checkSeating_ = false;
  Table& t = *seating_;
  t.DisableControls();
  const Table::Bookmark position = t.GetBookmark();
  bool ok = true;
  {
    DbConnection::Transaction tx(connection_);
    // The first refused change or post ends the loop and skips Commit.
    for (t.First(); ok && !t.Eof(); t.Next()) {
      t.Edit();
      ok = change(t) && t.Post();
    }
    ok = ok && tx.Commit();
  }
  // Cancel drops an edit a refused post left pending, and Refresh rereads the seats before the
  // bookmark is restored.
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
  // Both sequences are ascending, so they are merged like sorted lists, and equal numbers advance
  // both. Example: list 1, 2, 4 and view 1, 3, 4. Seat 1 matches. 2 is less than 3, so seat 2 is
  // offered for creation. 4 is greater than 3, so view seat 3 is offered for deletion. Finally 4
  // matches.
  while (!(t.Eof() && v >= viewSeatNumbers.size())) {
    const bool viewDone = v >= viewSeatNumbers.size();
    const int listSeat = t.Eof() ? 0 : t.IntValue(kSeatNumber);
    if (!t.Eof() && !viewDone && listSeat == viewSeatNumbers[v]) {
      t.Next();
      ++v;
      continue;
    }
    allEqual = false;
    // Without ask, the first difference ends the walk and only the result is returned.
    if (!ask)
      break;
    // A list seat that is smaller than the view's next number, or left over after the view ends,
    // has no seat object.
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
      // A view seat left over after the list ends, or smaller than the list's current number, has
      // no seat in the list.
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
  // After a cancel, the view is left unchanged, no summary is shown, and the method returns false.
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
