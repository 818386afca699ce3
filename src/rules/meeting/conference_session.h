#pragma once

#include "rules/meeting/conference_dash_host.h"

#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace murmex {

class MessageSink;
class DelegateDatabase;
class MeetingRecorder;

// Which controls of the conference dashboard are enabled, and the matter fields' texts.
struct ConferenceDashControls {
  bool start = true;
  bool stop = false;
  bool next = false;
  // Back to the previous matter: while running, when the agenda has one.
  bool back = false;
  bool editAgenda = true;
  bool print = false;
  bool exportReports = false;
  bool matterEdit = false;
  bool matterOrderEdit = false;
  QString matterOrder;
  QString matter;
  // Counts the session's changes of the two matter texts, so that a window can tell them from
  // what the operator typed since.
  int matterChanges = 0;
};

// The text the public display shows for a matter: "order. matter" when the order is to be shown
// and there is one, else the matter alone.
QString DisplayMatterText(const QString& matterOrder, const QString& matter, bool showMatterOrder);

// A conference session: start and stop with their attendance log entries and attendance marks,
// stepping through the agenda, and the reset when the dashboard closes after a stopped
// conference. The dashboard window wires its controls to these operations and mirrors
// Controls() after each of them.
class ConferenceSession {
 public:
  using Clock = std::function<QTime()>;

  // Installs the data module's view of the session (running, and the clock text that the
  // seating list writes into the log) and resets: the state is NotStarted afterwards. clock
  // gives the local time; the system clock when empty.
  ConferenceSession(DelegateDatabase& dm, MessageSink& messages, ConferenceDashHost& host,
                    Clock clock = {});
  ~ConferenceSession();
  ConferenceSession(const ConferenceSession&) = delete;
  ConferenceSession& operator=(const ConferenceSession&) = delete;

  // Where start, steps, stop and close are journaled; none by default.
  void SetRecorder(MeetingRecorder* recorder) { recorder_ = recorder; }

  ConferenceState State() const { return host_.GetConferenceState(); }
  const ConferenceDashControls& Controls() const { return controls_; }

  // Start and Stop change nothing when the attendance log does not take every present seat:
  // the operator is told and may try again.
  void Start(QTime startTime);
  void Stop(QTime stopTime);
  // Moves the agenda one matter on; at its end Next is disabled instead.
  void NextMatter();
  // Moves the agenda back one matter; Next is offered again.
  void PriorMatter();
  // Before the agenda editor opens: Next is offered again (the agenda may have grown).
  void BeforeAgendaEdit();
  // After it closed with result (kResultYes when a new current matter was accepted).
  void AfterAgendaEdit(int result);

  // Whether the dashboard may close. After a stopped conference it asks 1037 unless a report
  // was exported, then clears the attendance marks and the attendance log and resets for the
  // next meeting; when the database refuses, the operator is told and the conference stays
  // stopped with its marks and log.
  bool Close();

  void SetAttendanceExported() { attendanceExported_ = true; }
  void SetFeesExported() { feesExported_ = true; }
  bool AttendanceExported() const { return attendanceExported_; }
  bool FeesExported() const { return feesExported_; }

  std::optional<QTime> StartTime() const { return startTime_; }
  std::optional<QTime> StopTime() const { return stopTime_; }
  // Whole minutes from start to stop, over midnight when needed; 0 before a stop.
  int DurationMinutes() const { return durationMinutes_; }
  // The delegates of the attendance log, in order of their first entry (set by Stop).
  const QList<int>& AttendingDelegates() const { return attending_; }
  // The clock text written into the attendance log now.
  QString CurrentClockText() const;

 private:
  void Reset(bool creating);
  void ShowCurrentMatter();
  // Writes the departures of the present seats and marks the attending delegates, both or
  // neither.
  bool LogStopAndMarkAttending(const QString& timeText);
  bool ClearMarksAndLog();
  // Back follows the agenda's position after every step.
  void UpdateBack();

  DelegateDatabase& dm_;
  MessageSink& messages_;
  ConferenceDashHost& host_;
  Clock clock_;
  MeetingRecorder* recorder_ = nullptr;
  ConferenceDashControls controls_;
  std::optional<QTime> startTime_;
  std::optional<QTime> stopTime_;
  int durationMinutes_ = 0;
  bool attendanceExported_ = false;
  bool feesExported_ = false;
  QList<int> attending_;
  // The register's filter and order before the stop switched it to the attending delegates.
  bool delegateWasFiltered_ = false;
  QString delegateIndexName_;
  bool delegateHeld_ = false;
};

}  // namespace murmex
