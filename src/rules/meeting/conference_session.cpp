/*
 * Runs the conference from start to close for the dashboard. Reset sets NotStarted and empties the
 * log. Start stores the present seats as arrivals and switches to Running. NextMatter, PriorMatter
 * and the agenda-edit hooks change the shown matter. Stop stores departures, marks the attending
 * delegates and filters the register to them. Close clears the marks and the log and resets. The
 * conference state is handed to the host, while buttons and texts live in controls_. Start, Stop
 * and Close report their writes through Tell and change nothing further when a write failed.
 */
#include "rules/meeting/conference_session.h"

#include "common/string_table.h"
#include "rules/meeting/agenda_rules.h"
#include "rules/meeting/meeting_clock.h"
#include "rules/meeting/meeting_log.h"
#include "rules/meeting/meeting_recorder.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/write_result.h"

namespace murmex {
namespace {

// The delegate index set while stopped, so the register lists attendees by last name until Close
// restores the saved index.
const QString kByLastName = QStringLiteral("byLastName");
constexpr int kArrivalsNotStored = 22103;
constexpr int kStopNotStored = 22104;
constexpr int kCloseNotStored = 22106;
constexpr int kLogNotEmptied = 22107;

}  // namespace

// For example, order "3" and matter "Budget" give "3. Budget" when showMatterOrder is on. With an
// empty order, or the setting off, the result is "Budget" alone.
QString DisplayMatterText(const QString& matterOrder, const QString& matter, bool showMatterOrder) {
  if (showMatterOrder && !matterOrder.isEmpty())
    return matterOrder + QStringLiteral(". ") + matter;
  return matter;
}

ConferenceSession::ConferenceSession(DelegateDatabase& dm, MessageSink& messages,
                                     ConferenceDashHost& host, Clock clock)
    : dm_(dm), messages_(messages), host_(host), clock_(std::move(clock)) {
  // An empty clock falls back to the wall clock. A supplied clock fixes every time text the
  // session produces.
  if (!clock_)
    clock_ = [] { return QTime::currentTime(); };
  // The database asks through these lambdas whether a conference runs and what time it is. Both
  // capture this, which is why the destructor clears them.
  dm_.SetConferenceProbe([this] { return State() == ConferenceState::Running; },
                         [this] { return CurrentClockText(); });
  // creating = true leaves the roll call command as the host has it. Every other Reset enables it.
  Reset(true);
}

ConferenceSession::~ConferenceSession() {
  dm_.SetConferenceProbe({}, {});
  // After a successful Stop the register's controls stay disabled until Close. A session destroyed
  // while still stopped re-enables them here.
  if (delegateHeld_)
    dm_.DelegateTable().EnableControls();
}

QString ConferenceSession::CurrentClockText() const {
  return ClockText(clock_());
}

// Logs the departures, collects the delegates found in the log into attending_, and marks them,
// all in one transaction. attending_ keeps its contents only when all three steps and the commit
// succeed.
bool ConferenceSession::LogStopAndMarkAttending(const QString& timeText) {
  bool stored = false;
  {
    DbConnection::Transaction tx(dm_.Connection());
    if (dm_.LogPresentSeats(false, timeText)) {
      dm_.CollectLoggedDelegates(attending_);
      stored = dm_.MarkDelegates(attending_) && tx.Commit();
    }
  }
  if (!stored) {
    // Neither the departures nor the marks are in the database: the rows in memory follow it.
    attending_.clear();
    dm_.DelegateLogTable().Refresh();
    dm_.DelegateTable().Refresh();
  }
  return stored;
}

bool ConferenceSession::ClearMarksAndLog() {
  bool stored = false;
  {
    DbConnection::Transaction tx(dm_.Connection());
    // The && short-circuits: if clearing the marks fails, the log is not emptied and nothing is
    // committed.
    stored = dm_.ClearVoteResultMarks() && dm_.EmptyDelegateLog() && tx.Commit();
  }
  if (!stored) {
    dm_.DelegateLogTable().Refresh();
    dm_.DelegateTable().Refresh();
  }
  return stored;
}

void ConferenceSession::UpdateBack() {
  // Back is offered only while running and only when a matter exists before the current one.
  controls_.back = State() == ConferenceState::Running && HasPriorMatter(dm_);
}

void ConferenceSession::ShowCurrentMatter() {
  Table& agenda = dm_.AgendaTable();
  // Counts every refresh, including one that blanks the texts for an empty agenda.
  ++controls_.matterChanges;
  UpdateBack();
  if (agenda.IsEmpty()) {
    controls_.matterOrder.clear();
    controls_.matter.clear();
    return;
  }
  controls_.matterOrder = agenda.DisplayText(QStringLiteral("MatterOrderNumber"));
  controls_.matter = agenda.DisplayText(QStringLiteral("Matter"));
}

void ConferenceSession::Start(QTime startTime) {
  // Nothing shows the conference running before its arrivals are stored.
  if (!Tell(messages_,
            WriteResult::From(dm_.LogPresentSeats(true, ClockText(startTime)), kArrivalsNotStored)))
    return;
  startTime_ = startTime;
  stopTime_.reset();
  durationMinutes_ = 0;

  host_.SetConferenceState(ConferenceState::Running);
  controls_.start = false;
  controls_.next = true;
  controls_.stop = true;

  host_.SetRollCallCommandEnabled(false);
  host_.SetVoteCommandEnabled(true);
  host_.SetDisplayConfigurationEnabled(false);
  host_.SetDatabaseManagerEnabled(false);
  host_.UpdateUnitTestCommand();
  host_.SetSeatingEditorCommandsEnabled(false);

  controls_.matterEdit = true;
  controls_.matterOrderEdit = true;
  // The conference always opens on the first agenda matter.
  dm_.AgendaTable().First();
  ShowCurrentMatter();

  // The recorder gets the texts that ShowCurrentMatter has just set.
  if (recorder_)
    recorder_->MeetingStarted(startTime, controls_.matterOrder, controls_.matter);

  host_.ShowDisplaySpeakerListPage();
  host_.SetConferenceStatusText(Str(1021));
  host_.ResetBatteryList();
}

void ConferenceSession::Stop(QTime stopTime) {
  // The register shows only the attending delegates until the dashboard is closed; its views
  // stay still meanwhile.
  Table& delegates = dm_.DelegateTable();
  // The register is frozen and unfiltered while the stop is written. On failure the filter and
  // controls are restored and nothing else changes.
  delegates.DisableControls();
  const bool wasFiltered = delegates.Filtered();
  delegates.SetFiltered(false);
  messages_.OpenProgress(66, dm_.SeatCount());
  const bool stored = LogStopAndMarkAttending(ClockText(stopTime));
  messages_.CloseProgress();
  if (!Tell(messages_, WriteResult::From(stored, kStopNotStored))) {
    delegates.SetFiltered(wasFiltered);
    delegates.EnableControls();
    return;
  }
  // From here the register stays disabled until Close or the destructor. The earlier filter is
  // kept so Close can put it back.
  delegateHeld_ = true;
  delegateWasFiltered_ = wasFiltered;
  stopTime_ = stopTime;
  // For example, a start at 09:00 and a stop at 10:30 give 90 minutes. With no start time, the
  // measurement runs from the stop time to itself.
  durationMinutes_ = murmex::DurationMinutes(startTime_.value_or(stopTime), stopTime);

  delegateIndexName_ = delegates.IndexName();
  delegates.SetIndexName(kByLastName);
  // Together with SetFiltered(true) below, the register shows only the delegates that were marked
  // as attending.
  dm_.SetVoteResultFilter(true);
  delegates.SetFiltered(true);
  delegates.First();
  // The stays and fees of the attending delegates, as the reports show them now.
  if (recorder_)
    recorder_->MeetingStopped(stopTime, durationMinutes_);

  controls_.print = host_.PrinterAvailable();
  controls_.exportReports = true;
  controls_.stop = false;
  controls_.next = false;
  controls_.back = false;
  controls_.matterOrder.clear();
  controls_.matter.clear();
  ++controls_.matterChanges;
  controls_.matterEdit = false;
  controls_.editAgenda = false;

  host_.ShowDisplayWelcomePage(true);
  host_.SetConferenceStatusText(Str(1023));
  // The state changes to Stopped only after the display and status text are updated.
  host_.SetConferenceState(ConferenceState::Stopped);
  host_.ResetBatteryList();
}

void ConferenceSession::NextMatter() {
  Table& agenda = dm_.AgendaTable();
  agenda.Next();
  // At the end only Next goes off. The shown matter and the recorder are left as they were.
  if (agenda.Eof()) {
    controls_.next = false;
    return;
  }
  ShowCurrentMatter();
  if (recorder_)
    recorder_->MatterShown(controls_.matterOrder, controls_.matter);
}

void ConferenceSession::PriorMatter() {
  if (State() != ConferenceState::Running || !murmex::PriorMatter(dm_))
    return;
  // After a step back there is always a matter ahead, so Next is offered again.
  controls_.next = true;
  ShowCurrentMatter();
}

void ConferenceSession::BeforeAgendaEdit() {
  // Outside a running conference the table of states keeps Next off.
  if (State() == ConferenceState::Running)
    controls_.next = true;
}

void ConferenceSession::AfterAgendaEdit(int result) {
  UpdateBack();
  // While running, only a confirmed change (kResultYes) refreshes the shown matter; after No, the
  // agenda was moved back. Outside a running conference the matter always refreshes, but the
  // recorder hears of it only while running.
  if (State() == ConferenceState::Running && result != kResultYes)
    return;
  ShowCurrentMatter();
  if (recorder_ && State() == ConferenceState::Running)
    recorder_->MatterShown(controls_.matterOrder, controls_.matter);
}

bool ConferenceSession::Close() {
  // Only a stopped session has marks, a log and a filtered register to undo.
  if (State() != ConferenceState::Stopped)
    return true;
  // Asks only when neither report was exported. Any answer but Yes keeps the dashboard open.
  if (!attendanceExported_ && !feesExported_ &&
      messages_.Ask(1037, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
    return false;

  // A failed clear keeps the session Stopped with the register still filtered.
  if (!Tell(messages_, WriteResult::From(ClearMarksAndLog(), kCloseNotStored)))
    return false;
  // Undoes Stop's register changes: vote filter, filter, index, then controls.
  dm_.SetVoteResultFilter(false);
  Table& delegates = dm_.DelegateTable();
  delegates.SetFiltered(delegateWasFiltered_);
  delegates.SetIndexName(delegateIndexName_);
  if (delegateHeld_) {
    delegateHeld_ = false;
    delegates.EnableControls();
  }
  if (recorder_)
    recorder_->MeetingClosed();
  Reset(false);
  return true;
}

void ConferenceSession::Reset(bool creating) {
  host_.SetConferenceState(ConferenceState::NotStarted);
  // A failure to empty the log is reported, but the reset carries on.
  Tell(messages_, WriteResult::From(dm_.EmptyDelegateLog(), kLogNotEmptied));
  controls_.editAgenda = true;
  controls_.start = true;
  controls_.next = false;
  controls_.back = false;
  controls_.stop = false;
  controls_.print = false;
  controls_.exportReports = false;
  if (!creating)
    host_.SetRollCallCommandEnabled(true);
  host_.SetVoteCommandEnabled(false);
  host_.SetDisplayConfigurationEnabled(true);
  host_.SetDatabaseManagerEnabled(true);
  host_.UpdateUnitTestCommand();
  host_.SetSeatingEditorCommandsEnabled(true);
  controls_.matterEdit = false;
  startTime_.reset();
  stopTime_.reset();
  durationMinutes_ = 0;
  // The next vote is numbered from 1 again, and both export flags are cleared for the next
  // conference.
  host_.ResetVoteSerialNumber();
  attendanceExported_ = false;
  feesExported_ = false;
  attending_.clear();
  host_.SetConferenceStatusText(QString());
  host_.ShowDisplayWelcomePage(false);
}

}  // namespace murmex
