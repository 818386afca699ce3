/*
 * Carries out the seating editor's commands on the current seat of the Seating table and decides
 * which of them are offered. Each single-seat command first posts any pending edit and checks its
 * preconditions. It then pauses the grid's controls while it sets values and posts the row; when
 * posting is refused, it cancels the edit and tells the operator. Presence changes go through
 * StoreWithLog, which posts the seat and runs the attendance log write in one database
 * transaction. Bulk commands are handed to the data module, with their outcome reported through
 * Tell. Whether a conference runs is asked of the running callback each time it matters.
 */
#include "storage/seating_commands.h"

#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/post_refusal.h"
#include "storage/seating_fields.h"

#include <set>

namespace murmex {
namespace {

using namespace seating_fields;

// Field names of the two name lookup columns: ColumnOf maps them to a Column, and FindByName reads
// them by field index.
const QString kOrdinaryName = QStringLiteral("OrdinaryDelegateNameLookup");
const QString kDelegateName = QStringLiteral("DelegateNameLookup");
// Message numbers for failed writes; the log one is shown with the seat number as its argument.
constexpr int kLogNotWritten = 22114;
constexpr int kSeatsNotWritten = 22113;
constexpr int kSeatNotErased = 22146;

// Stops the grid's updates for one command and lets them run again at its end.
class ControlsPause {
 public:
  // The destructor re-enables the controls on every way out of the command, early returns after a
  // refused post included.
  explicit ControlsPause(Table& table) : table_(table) { table_.DisableControls(); }
  ~ControlsPause() { table_.EnableControls(); }
  ControlsPause(const ControlsPause&) = delete;
  ControlsPause& operator=(const ControlsPause&) = delete;

 private:
  Table& table_;
};

// The editor's own toggles are not seat choices: the seating posting rules stand aside.
class CheckSeatingOff {
 public:
  // Keeps the previous setting and restores it as found, rather than switching checking on
  // unconditionally at the end.
  explicit CheckSeatingOff(DelegateDatabase& dm) : dm_(dm), saved_(dm.CheckSeating()) {
    dm_.SetCheckSeating(false);
  }
  ~CheckSeatingOff() { dm_.SetCheckSeating(saved_); }
  CheckSeatingOff(const CheckSeatingOff&) = delete;
  CheckSeatingOff& operator=(const CheckSeatingOff&) = delete;

 private:
  DelegateDatabase& dm_;
  bool saved_;
};

// Without matchCase both sides are upper-cased before the substring test, so "ann" matches "Anna".
bool Contains(const QString& name, const QString& text, bool matchCase) {
  if (matchCase)
    return name.contains(text);
  return name.toUpper().contains(text.toUpper());
}

// A new seat needs a number: the one after the highest, or the smallest free one when the
// highest is already the last allowed.
int FreeSeatNumber(Table& seating) {
  std::set<int> used;
  for (int row = 0; row < seating.RecordCount(); ++row)
    used.insert(seating.ValueAt(row, seating.FieldIndex(kSeatNumber)).toInt());
  // std::set is ordered, so rbegin is the highest number; an empty seating starts at 1. Example:
  // numbers {3, 7} give 8.
  const int next = used.empty() ? 1 : *used.rbegin() + 1;
  if (next <= kMaxSeatNumber)
    return next;
  // Example: numbers {1, 2, 500} make next 501, above kMaxSeatNumber, so this search returns 3.
  for (int n = 1; n <= kMaxSeatNumber; ++n)
    if (used.count(n) == 0)
      return n;
  // Every number from 1 to kMaxSeatNumber is taken: the over-limit number is returned as it is.
  return next;
}

}  // namespace

// running may be empty, which Running treats as no conference; clockText may be empty too, which
// gives an empty time to the attendance log.
SeatingCommands::SeatingCommands(DelegateDatabase& dm, MessageSink& messages,
                                 std::function<bool()> running, std::function<QString()> clockText)
    : dm_(dm),
      messages_(messages),
      running_(std::move(running)),
      clockText_(std::move(clockText)) {}

// Only the two name lookup fields count as name columns; any other field, the ID fields included,
// is Other.
SeatingCommands::Column SeatingCommands::ColumnOf(const QString& field) {
  if (field == kOrdinaryName)
    return Column::Ordinary;
  if (field == kDelegateName)
    return Column::Delegate;
  return Column::Other;
}

// Depends on its input alone. Baseline: selecting needs at least one delegate in the register; new
// and erase need no running conference, and erase also needs a seat; all-vote is offered
// unconditionally; all-ordinary needs the clearing commands unlocked.
SeatingCommands::Enabling SeatingCommands::Decide(const EnablingInput& in) {
  Enabling e;
  e.select = in.delegateCount != 0;
  e.newSeat = !in.running;
  e.eraseSeat = !in.running && in.seatCount > 0;
  e.allVote = true;
  e.allOrdinary = !in.clearingLocked;
  switch (in.column) {
    // On the ordinary column, selecting is barred during a conference; otherwise clearing is
    // offered when an ordinary delegate is set.
    case Column::Ordinary:
      if (in.running)
        e.select = false;
      else
        e.noDelegate = in.ordinarySet;
      break;
    case Column::Delegate:
      e.makeOrdinary = in.ordinarySet;
      // Example: running with 5 delegates on the Delegate column gives select, replace and
      // notPresent true and noDelegate false; with 0 delegates all three are false.
      if (in.running) {
        e.replace = e.select;
        e.notPresent = e.select;
      } else {
        e.noDelegate = in.delegateSet;
      }
      break;
    case Column::Other:
      e.select = false;
      break;
  }
  // A locked session overrides the per-column choice, so neither clearing command is offered;
  // allOrdinary was already set from the same flag.
  if (in.clearingLocked)
    e.noDelegate = false;
  return e;
}

// anySeat also counts a seat being inserted into an empty table. With no seat at all, the column
// is forced to Other, so no name command is offered and the null tests are skipped.
SeatingCommands::Enabling SeatingCommands::Current(Column column, bool clearingLocked) const {
  Table& seating = dm_.SeatingTable();
  EnablingInput in;
  in.delegateCount = dm_.DelegateCount();
  in.seatCount = dm_.SeatCount();
  in.running = Running();
  in.clearingLocked = clearingLocked;
  in.column = column;
  const bool anySeat = !seating.IsEmpty() || seating.IsEditing();
  in.ordinarySet = anySeat && !seating.IsNull(kOrdinaryDelegateID);
  in.delegateSet = anySeat && !seating.IsNull(kDelegateID);
  if (!anySeat && column != Column::Other)
    in.column = Column::Other;
  return Decide(in);
}

// Returns an invalid QVariant when the register has no rows; ReplaceDelegate treats that as
// nothing chosen.
QVariant SeatingCommands::RegisterDelegateID() const {
  Table& delegates = dm_.DelegateTable();
  if (delegates.IsEmpty())
    return {};
  return delegates.Value(kDelegateID);
}

// The refused edit is cancelled, and false reports that the seating did not change.
bool SeatingCommands::PostOrCancel() {
  Table& seating = dm_.SeatingTable();
  if (seating.Post())
    return true;
  // The posting rules told the operator of their own refusals; anything else is told here.
  Tell(messages_, PostRefusal(seating, seating.LastPostError(), seating.LastErrorField()));
  seating.Cancel();
  return false;
}

bool SeatingCommands::StoreWithLog(int seatNumber, const std::function<bool()>& writeLog) {
  Table& seating = dm_.SeatingTable();
  bool posted = false;
  bool stored = false;
  {
    DbConnection::Transaction tx(seating.Connection());
    posted = seating.Post();
    // The && chain stops early: a refused post skips writeLog, and a failed log write skips
    // Commit, so nothing is committed unless both succeeded.
    stored = posted && writeLog() && tx.Commit();
  }
  if (stored)
    return true;
  // Posting was refused, so it is handled as in PostOrCancel; past this point the post worked but
  // the log write or the commit failed.
  if (!posted) {
    Tell(messages_, PostRefusal(seating, seating.LastPostError(), seating.LastErrorField()));
    seating.Cancel();
    return false;
  }
  // The rows in memory follow the database, which kept the seat and the log as they were.
  seating.Refresh();
  dm_.DelegateLogTable().Refresh();
  messages_.ShowMessage(kLogNotWritten, {seatNumber}, MessageIcon::Stop);
  return false;
}

// Called first by every command so that a half-edited seat is posted before the command acts on
// the current row; a refusal is reported inside PostOrCancel and the command carries on.
void SeatingCommands::PostPending() {
  if (dm_.SeatingTable().IsEditing())
    PostOrCancel();
}

bool SeatingCommands::SelectDelegate(Column column, const QVariant& chosen) {
  Table& seating = dm_.SeatingTable();
  PostPending();
  // Checked after posting the pending edit, so that edit is kept even when this command is
  // refused.
  if (column == Column::Ordinary && Running()) {
    messages_.ShowMessage(11211, {}, MessageIcon::Information);
    return false;
  }
  if (seating.IsEmpty() || !chosen.isValid())
    return false;
  ControlsPause pause(seating);
  if (column == Column::Ordinary) {
    seating.SetValue(kOrdinaryDelegateID, chosen);
  } else {
    // Only the Delegate column records a change in the seat memory, as the old and new IDs;
    // setting the ordinary delegate leaves the memory alone.
    dm_.SeatMemory().delegateChanged = {true, seating.IntValue(kDelegateID), chosen.toInt()};
    seating.SetValue(kDelegateID, chosen);
  }
  return PostOrCancel();
}

// Copies the ordinary column's value into the delegate column as it stands, and records the change
// before the copy overwrites the old ID.
bool SeatingCommands::MakeOrdinary() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (seating.IsEmpty())
    return false;
  ControlsPause pause(seating);
  SeatCommandMemory& memory = dm_.SeatMemory();
  memory.delegateChanged = {true, seating.IntValue(kDelegateID),
                            seating.IntValue(kOrdinaryDelegateID)};
  seating.SetValue(kDelegateID, seating.Value(kOrdinaryDelegateID));
  return PostOrCancel();
}

// The replacement is the row the register grid stands on, and it is recorded in the seat memory as
// a replacement, not as a change.
bool SeatingCommands::ReplaceDelegate() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  const QVariant chosen = RegisterDelegateID();
  if (seating.IsEmpty() || !chosen.isValid())
    return false;
  ControlsPause pause(seating);
  SeatCommandMemory& memory = dm_.SeatMemory();
  memory.delegateReplaced = {true, seating.IntValue(kDelegateID), chosen.toInt()};
  seating.SetValue(kDelegateID, chosen);
  return PostOrCancel();
}

// Only a seat whose Present value equals the yes text qualifies. The IDs are read before the
// change so the log call and the message use this seat.
bool SeatingCommands::DelegateNotPresent() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (seating.IsEmpty() || seating.Value(kPresent).toString() != dm_.YesText())
    return false;
  ControlsPause pause(seating);
  const int delegateID = seating.IntValue(kDelegateID);
  const int seatNumber = seating.IntValue(kSeatNumber);
  seating.SetValue(kPresent, dm_.NoText());
  // The delegate leaves no attendance behind: the seat and the log change together.
  return StoreWithLog(seatNumber, [&] { return dm_.DeleteLogOfDelegate(delegateID); });
}

// Any column other than Ordinary clears the delegate ID, so Other clears the delegate too.
bool SeatingCommands::NoDelegate(Column column) {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (seating.IsEmpty())
    return false;
  ControlsPause pause(seating);
  seating.SetValue(column == Column::Ordinary ? kOrdinaryDelegateID : kDelegateID, QVariant());
  return PostOrCancel();
}

// A No answer to the confirmation leaves the seating untouched; a failed reset is reported with
// kSeatsNotWritten.
bool SeatingCommands::AllOrdinary() {
  PostPending();
  if (messages_.Ask(11057, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return false;
  return Tell(messages_, WriteResult::From(dm_.ResetSeatsToOrdinary(), kSeatsNotWritten));
}

// Unlike AllOrdinary, no confirmation is asked before all seats are set to the yes text.
bool SeatingCommands::AllVote() {
  PostPending();
  return Tell(messages_,
              WriteResult::From(dm_.SetVotingOfAllSeats(dm_.YesText()), kSeatsNotWritten));
}

// Refused while a conference runs, matching newSeat in Decide.
bool SeatingCommands::NewSeat() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (Running())
    return false;
  // Present and Voting are preset by the data module; the number can be typed over.
  const int number = FreeSeatNumber(seating);
  seating.Insert();
  seating.SetValue(kSeatNumber, number);
  return PostOrCancel();
}

bool SeatingCommands::EraseSeat() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (Running() || seating.IsEmpty())
    return false;
  // The confirmation comes after the running and empty checks, so it is only asked when erasing is
  // possible.
  if (messages_.Ask(42, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return false;
  return Tell(messages_, WriteResult::From(seating.Delete(), kSeatNotErased));
}

bool SeatingCommands::TogglePresent() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (seating.IsEmpty())
    return false;
  // present holds the state being left: a present seat is marked absent and logs a departure, an
  // absent one is marked present and logs an arrival.
  const bool present = seating.Value(kPresent).toString() == dm_.YesText();
  // Only marking a seat present needs a delegate unit; marking it absent has no such check.
  if (!present && seating.IntValue(kDelegateUnitID) == 0) {
    messages_.ShowMessage(11212, {}, MessageIcon::Stop);
    return false;
  }
  // Seating posting rules stay off until the function returns, the final refresh included.
  CheckSeatingOff off(dm_);
  const int delegateID = seating.IntValue(kDelegateID);
  const int seatNumber = seating.IntValue(kSeatNumber);
  seating.SetValue(kPresent, present ? dm_.NoText() : dm_.YesText());
  const bool stored = StoreWithLog(seatNumber, [&] {
    // Nobody sits on a seat without a delegate: there is no attendance to log.
    if (!Running() || delegateID == 0)
      return true;
    const QString clock = clockText_ ? clockText_() : QString();
    return present ? dm_.LogDeparture(delegateID, seatNumber, clock)
                   : dm_.LogArrival(delegateID, seatNumber, clock);
  });
  // Refreshed after a failed store as well as a successful one.
  seating.Refresh();
  return stored;
}

bool SeatingCommands::ToggleVoting() {
  Table& seating = dm_.SeatingTable();
  PostPending();
  if (seating.IsEmpty())
    return false;
  CheckSeatingOff off(dm_);
  // Any value other than the yes text counts as not voting, so it becomes the yes text.
  const bool voting = seating.Value(kVoting).toString() == dm_.YesText();
  seating.SetValue(kVoting, voting ? dm_.NoText() : dm_.YesText());
  if (!PostOrCancel())
    return false;
  seating.Refresh();
  return true;
}

std::optional<SeatingCommands::Hit> SeatingCommands::FindByName(const QString& text, bool matchCase,
                                                                bool withOrdinary) {
  Table& seating = dm_.SeatingTable();
  PostPending();
  const int count = seating.RecordCount();
  // Example: with 5 rows and the current row 3, rows 4, 0, 1, 2 are tested in that order. A
  // negative position counts as row 0. With one row or none, nothing is tested and the not-found
  // message is shown.
  const int start = qMax(0, seating.Position());
  const int ordinary = seating.FieldIndex(kOrdinaryName);
  const int delegate = seating.FieldIndex(kDelegateName);
  for (int step = 1; step < count; ++step) {
    const int row = (start + step) % count;
    std::optional<Column> found;
    // A row matching on both names reports Ordinary; the delegate name is tested only when the
    // ordinary one does not match or withOrdinary is off.
    if (withOrdinary && Contains(seating.ValueAt(row, ordinary).toString(), text, matchCase))
      found = Column::Ordinary;
    else if (Contains(seating.ValueAt(row, delegate).toString(), text, matchCase))
      found = Column::Delegate;
    if (found) {
      seating.SetPosition(row);
      return Hit{row, *found};
    }
  }
  messages_.ShowMessage(11222, {}, MessageIcon::Information);
  return std::nullopt;
}

}  // namespace murmex
