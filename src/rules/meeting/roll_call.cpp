#include "rules/meeting/roll_call.h"

#include "common/string_table.h"
#include "rules/meeting/meeting_log.h"
#include "rules/meeting/meeting_recorder.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seating_fields.h"
#include "storage/write_result.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace murmex {

QString WrongAnswersText(const RollCallWrongAnswers& wrong) {
  QStringList units;
  for (const auto& [unit, answers] : wrong.units)
    units << (answers > 1 ? QStringLiteral("%1 (%2)").arg(unit).arg(answers)
                          : QString::number(unit));
  return Str(12639) + QLatin1Char('\n') + Str(22200) + units.join(QStringLiteral(", ")) +
         QLatin1Char('\n') + FillNumberPlaces(Str(22201), {wrong.answers});
}

QString RollCallResultText(const RollCallResult& result) {
  return FillNumberPlaces(Str(22202), {result.present, result.seats});
}

namespace {

using namespace seating_fields;

const QString kDelegateName = QStringLiteral("DelegateNameLookup");
const QString kDelegateOrganisation = QStringLiteral("DelegateOrganisationLookup");
const QString kSeparator = QStringLiteral(", ");
constexpr int kStartNotStored = 22109;
constexpr int kCancelNotStored = 22110;
constexpr int kSeatNotStored = 22111;
constexpr int kFreeArrivalsNotStored = 22112;
constexpr int kSeatNotChanged = 22114;

// The seating list's cursor with its conflict checks switched off for as long as it lives; the
// roll call's bulk rewrites and free arrivals stand outside the per-seat checks.
class SeatChecksOff {
 public:
  explicit SeatChecksOff(DelegateDatabase& dm) : dm_(dm), saved_(dm.CheckSeating()) {
    dm_.SetCheckSeating(false);
  }
  ~SeatChecksOff() { dm_.SetCheckSeating(saved_); }
  SeatChecksOff(const SeatChecksOff&) = delete;
  SeatChecksOff& operator=(const SeatChecksOff&) = delete;

 private:
  DelegateDatabase& dm_;
  bool saved_;
};

}  // namespace

RollCall::RollCall(DelegateDatabase& dm, MessageSink& messages, RollCallDashHost& host)
    : dm_(dm), messages_(messages), host_(host) {}

RollCall::~RollCall() = default;

bool RollCall::Start(RollCallMethod method) {
  if (Running() || busy_)
    return false;
  if (method == RollCallMethod::ConnectUnitIdentity && host_.ProtectConnectIDRollCall() &&
      !host_.AskPassword())
    return false;
  SetBusy(true);
  method_ = method;
  state_ = 1 + static_cast<int>(method);
  saved_.clear();
  lastResult_.reset();
  AcknowledgeWrongAnswers();
  // The state is set: units that answer while the seats are being reset are queued from here on
  // and judged once the walk is over.
  ResetQueues();
  numberPresent_ = 0;
  host_.SetRollCallRunning(true);

  Table& t = dm_.SeatingTable();
  bool stored = false;
  {
    SeatChecksOff checksOff(dm_);
    messages_.OpenProgress(12643, t.RecordCount());
    t.DisableControls();
    saved_.reserve(static_cast<std::size_t>(t.RecordCount()));
    DbConnection::Transaction tx(t.Connection());
    bool ok = true;
    for (t.First(); ok && !t.Eof(); t.Next()) {
      saved_.push_back({t.Key().value_or(0), t.Value(kDelegateUnitID), t.Value(kPresent)});
      const bool wasPresent = CurrentSeatPresent();
      const int delegateID = t.IntValue(kDelegateID);
      const int seatNumber = t.IntValue(kSeatNumber);
      t.Edit();
      if (method == RollCallMethod::ConnectUnitIdentity)
        t.SetValue(kDelegateUnitID, 0);
      t.SetValue(kPresent, dm_.NoText());
      // One refused seat keeps every seat as it was: the whole walk is rolled back.
      ok = t.Post() && (!wasPresent || WriteAttendance(delegateID, seatNumber, false));
      if (!ok)
        t.Cancel();
      messages_.StepProgress();
    }
    stored = ok && tx.Commit();
  }
  messages_.CloseProgress();
  if (!stored)
    ReloadAfterFailure();
  t.First();
  t.EnableControls();
  t.Refresh();
  if (!stored) {
    state_ = 0;
    saved_.clear();
    ResetQueues();
    host_.SetRollCallRunning(false);
    SetBusy(false);
    Tell(messages_, WriteResult::Failed(kStartNotStored));
    return false;
  }
  SetBusy(false);
  CurrentSeatChanged();
  return true;
}

void RollCall::RecordPresence() {
  if (recorder_ == nullptr)
    return;
  // The methods are stored in the same words whatever the language.
  static const char* const kMethods[] = {"connect unit identity", "verify unit identity",
                                         "free arrival"};
  QList<JournalPresence> present;
  Table& t = dm_.SeatingTable();
  const Table::Bookmark position = t.GetBookmark();
  t.DisableControls();
  for (t.First(); !t.Eof(); t.Next())
    if (CurrentSeatPresent())
      present.append({t.IntValue(kDelegateID), t.IntValue(kSeatNumber)});
  t.GotoBookmark(position);
  t.EnableControls();
  recorder_->RollCallTaken(QString::fromLatin1(kMethods[static_cast<int>(method_)]), present);
}

void RollCall::Finish() {
  if (!Running() || busy_)
    return;
  RecordPresence();
  // The count on screen starts again at 0; the result stays readable until the next Start.
  lastResult_ = CountPresentSeats();
  qCInfo(lcMeeting).noquote() << QStringLiteral("roll call finished: %1 of %2 seats present")
                                     .arg(lastResult_->present)
                                     .arg(lastResult_->seats);
  End();
}

void RollCall::End() {
  state_ = 0;
  numberPresent_ = 0;
  ResetQueues();
  SetWelcomeText(QString());
  host_.SetRollCallRunning(false);
  host_.RebuildSeatInfo();
}

RollCallResult RollCall::CountPresentSeats() const {
  const Table& t = dm_.SeatingTable();
  const int present = t.FieldIndex(kPresent);
  RollCallResult result;
  result.seats = t.RecordCount();
  for (int row = 0; row < result.seats; ++row)
    if (t.ValueAt(row, present).toString() == dm_.YesText())
      ++result.present;
  return result;
}

void RollCall::Cancel() {
  if (!Running() || busy_)
    return;
  SetBusy(true);
  Table& t = dm_.SeatingTable();
  bool stored = false;
  {
    SeatChecksOff checksOff(dm_);
    messages_.OpenProgress(12644, static_cast<int>(saved_.size()));
    t.DisableControls();
    DbConnection::Transaction tx(t.Connection());
    bool ok = true;
    for (const seatinfohold& seat : saved_) {
      if (!t.GotoKey(seat.seatNumberID)) {
        qCWarning(lcMeeting) << "a saved seat is gone from the seating list";
        continue;
      }
      const bool wasPresent = CurrentSeatPresent();
      const int delegateID = t.IntValue(kDelegateID);
      const int seatNumber = t.IntValue(kSeatNumber);
      t.Edit();
      if (method_ == RollCallMethod::ConnectUnitIdentity)
        t.SetValue(kDelegateUnitID, seat.delegateUnitID);
      t.SetValue(kPresent, seat.present);
      ok = t.Post() && (CurrentSeatPresent() == wasPresent ||
                        WriteAttendance(delegateID, seatNumber, !wasPresent));
      messages_.StepProgress();
      if (!ok) {
        t.Cancel();
        break;
      }
    }
    stored = ok && tx.Commit();
  }
  messages_.CloseProgress();
  if (!stored)
    ReloadAfterFailure();
  t.First();
  t.EnableControls();
  t.Refresh();
  if (!stored) {
    // The seats stay as the roll call left them: it goes on, to be cancelled again or finished.
    SetBusy(false);
    Tell(messages_, WriteResult::Failed(kCancelNotStored));
    return;
  }
  SetBusy(false);
  End();
}

void RollCall::MarkPresent() {
  if (Running() && !busy_ && PostCurrentSeat(std::nullopt, true))
    ++numberPresent_;
}

void RollCall::MarkAbsent() {
  if (Running() && !busy_ && PostCurrentSeat(std::nullopt, false))
    --numberPresent_;
}

void RollCall::CurrentSeatChanged() {
  if (!Running() || method_ == RollCallMethod::FreeArrival || dm_.SeatingTable().IsEmpty())
    return;
  SetWelcomeText(Str(12638) + SeatDescription());
}

void RollCall::RequestReceived(std::uint32_t unit) {
  // Address 0 is the central unit itself; no seat answers with it. Answers that come while
  // Start walks the seats wait in the queue for the first tick after the walk.
  if (Running() && unit != 0)
    arrivals_.push_back(unit);
}

void RollCall::Tick() {
  // A message shown while judging runs its own event loop, in which further ticks arrive.
  if (!Running() || busy_ || processing_)
    return;
  processing_ = true;
  if (method_ == RollCallMethod::FreeArrival) {
    FreeArrivals();
  } else {
    while (!arrivals_.empty() && Running()) {
      const std::uint32_t unit = arrivals_.front();
      arrivals_.pop_front();
      if (method_ == RollCallMethod::ConnectUnitIdentity)
        ConnectUnit(unit);
      else
        VerifyUnit(unit);
    }
  }
  processing_ = false;
}

void RollCall::ConnectUnit(std::uint32_t unit) {
  Table& t = dm_.SeatingTable();
  if (t.IsEmpty())
    return;
  const auto current = static_cast<std::uint32_t>(t.IntValue(kDelegateUnitID));
  if (connected_.count(unit) != 0 && current != unit) {
    messages_.ShowMessage(12636, {}, MessageIcon::Stop);
    return;
  }
  if (current != 0 && current != unit) {
    messages_.ShowMessage(12637, {}, MessageIcon::Stop);
    return;
  }
  if (current == unit) {
    // The seat's own unit again only marks it present once more; it was counted when it was
    // bound, whatever the operator marked in between.
    PostCurrentSeat(std::nullopt, true);
    return;
  }
  // A unit is counted when it is bound to a seat that had none.
  PostCurrentSeat(unit, true);
  if (static_cast<std::uint32_t>(t.IntValue(kDelegateUnitID)) != unit)
    return;
  connected_.insert(unit);
  ++numberPresent_;
}

void RollCall::VerifyUnit(std::uint32_t unit) {
  Table& t = dm_.SeatingTable();
  if (t.IsEmpty())
    return;
  if (static_cast<std::uint32_t>(t.IntValue(kDelegateUnitID)) != unit) {
    AddWrongAnswer(unit);
    return;
  }
  if (PostCurrentSeat(std::nullopt, true))
    ++numberPresent_;
}

void RollCall::AddWrongAnswer(std::uint32_t unit) {
  auto& units = wrongAnswers_.units;
  auto known = std::find_if(units.begin(), units.end(),
                            [unit](const auto& entry) { return entry.first == unit; });
  if (known == units.end())
    units.emplace_back(unit, 1);
  else
    ++known->second;
  ++wrongAnswers_.answers;
  if (wrongAnswersObserver_)
    wrongAnswersObserver_(wrongAnswers_);
}

void RollCall::FreeArrivals() {
  if (displayHold_ > 0 && --displayHold_ > 0)
    return;
  const bool showNames = host_.ShowNamesAtFreeArrival();
  if (arrivals_.empty()) {
    if (showNames && !welcomeText_.isEmpty())
      SetWelcomeText(QString());
    return;
  }
  Table& t = dm_.SeatingTable();
  const Table::Bookmark position = t.GetBookmark();
  t.DisableControls();
  std::vector<std::uint32_t> unknown;
  bool stored = false;
  {
    // Many units may answer within one tick: their seats are stored together.
    DbConnection::Transaction tx(t.Connection());
    while (!arrivals_.empty()) {
      const std::uint32_t unit = arrivals_.front();
      arrivals_.pop_front();
      if (!FreeArrival(unit, showNames))
        unknown.push_back(unit);
      // With names on the display, the next arrival waits until this name was seen.
      if (showNames)
        break;
    }
    stored = tx.Commit();
  }
  if (!stored)
    ReloadAfterFailure();
  t.GotoBookmark(position);
  t.EnableControls();
  if (!stored)
    Tell(messages_, WriteResult::Failed(kFreeArrivalsNotStored));
  for (std::size_t i = 0; i < unknown.size(); ++i)
    messages_.ShowMessage(12642, {}, MessageIcon::Stop);
}

bool RollCall::FreeArrival(std::uint32_t unit, bool showName) {
  Table& t = dm_.SeatingTable();
  if (!t.Locate(kDelegateUnitID, static_cast<qint64>(unit)))
    return false;
  if (!CurrentSeatPresent()) {
    SeatChecksOff checksOff(dm_);
    if (PostCurrentSeat(std::nullopt, true))
      ++numberPresent_;
  }
  if (showName) {
    SetWelcomeText(Str(12640) + SeatDescription() + kSeparator + Str(12641));
    displayHold_ = kDisplayHoldTicks;
  }
  return true;
}

bool RollCall::PostCurrentSeat(std::optional<std::uint32_t> unit, bool present) {
  Table& t = dm_.SeatingTable();
  if (t.IsEmpty())
    return false;
  const bool wasPresent = CurrentSeatPresent();
  if (wasPresent == present && !unit)
    return false;
  const int delegateID = t.IntValue(kDelegateID);
  const int seatNumber = t.IntValue(kSeatNumber);
  bool posted = false;
  bool stored = false;
  {
    // The seat and its attendance line are stored together or not at all: a present seat
    // without its arrival would cost the delegate his minutes and his fee.
    DbConnection::Transaction tx(t.Connection());
    t.Edit();
    if (unit)
      t.SetValue(kDelegateUnitID, static_cast<qint64>(*unit));
    t.SetValue(kPresent, present ? dm_.YesText() : dm_.NoText());
    posted = t.Post();
    if (!posted)
      t.Cancel();
    stored = posted &&
             (wasPresent == present || WriteAttendance(delegateID, seatNumber, present)) &&
             tx.Commit();
  }
  if (!posted) {
    Tell(messages_, WriteResult::Failed(kSeatNotStored, {seatNumber}));
    return false;
  }
  if (!stored) {
    ReloadAfterFailure();
    Tell(messages_, WriteResult::Failed(kSeatNotChanged, {seatNumber}));
    return false;
  }
  return wasPresent != present;
}

bool RollCall::CurrentSeatPresent() const {
  return dm_.SeatingTable().Value(kPresent).toString() == dm_.YesText();
}

bool RollCall::WriteAttendance(int delegateID, int seatNumber, bool arrived) {
  // Only a running conference keeps an attendance log.
  if (!host_.ConferenceRunning())
    return true;
  const QString clock = host_.ConferenceClockText();
  return arrived ? dm_.LogArrival(delegateID, seatNumber, clock)
                 : dm_.LogDeparture(delegateID, seatNumber, clock);
}

void RollCall::ReloadAfterFailure() {
  // The kept rows must not show what the database did not take.
  dm_.SeatingTable().Refresh();
  dm_.DelegateLogTable().Refresh();
}

void RollCall::SetWelcomeText(const QString& text) {
  welcomeText_ = text;
  host_.SetDisplayWelcomeText(text);
}

QString RollCall::SeatDescription() const {
  const Table& t = dm_.SeatingTable();
  QString text = t.DisplayText(kSeatNumber) + kSeparator + t.Value(kDelegateName).toString();
  const QString organisation = t.Value(kDelegateOrganisation).toString();
  if (!organisation.isEmpty())
    text += kSeparator + organisation;
  return text;
}

void RollCall::SetBusy(bool busy) {
  busy_ = busy;
  if (busyObserver_)
    busyObserver_(busy);
}

void RollCall::ResetQueues() {
  connected_.clear();
  arrivals_.clear();
  displayHold_ = 0;
}

}  // namespace murmex
