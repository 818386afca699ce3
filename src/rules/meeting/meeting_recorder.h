#pragma once

#include "storage/journal_writer.h"
#include "storage/meeting_journal.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <set>

namespace murmex {

class DelegateDatabase;
class MessageSink;

// Who sits at a unit, as the seat information knows it; empty for a unit without a seat.
struct SpeakerIdentity {
  int delegateId = 0;
  QString name;
  int seatNumber = 0;
};

// Writes what happens in a meeting into the journal of the open database, as it happens. The
// conference session, the vote session, the roll call and the main window report their events
// here; a failed write reaches the operator once per kind of event and meeting, saying what was
// kept, and the meeting goes on. Speeches and agenda steps are written in batches a moment after
// they happen (see JournalWriter), so a grant does not wait for the disk; every other event
// writes what waits before it and is written at once.
class MeetingRecorder {
 public:
  using Clock = std::function<QDateTime()>;

  MeetingRecorder(DelegateDatabase& dm, MessageSink& messages, Clock clock = {});

  // What the console's settings say when a meeting starts and stops.
  struct Context {
    QString databaseName;
    QString hallName;
    int feeMethod = 0;
  };
  void SetContextSource(std::function<Context()> source) { context_ = std::move(source); }

  // Told of the meeting's start, stop and matter as they are reported here, whether or not the
  // journal takes them (the event API follows the meeting this way).
  struct Watcher {
    std::function<void(const QString& matterOrder, const QString& matter)> started;
    std::function<void(const QString& matterOrder, const QString& matter)> matter;
    std::function<void()> stopped;
  };
  void SetWatcher(Watcher watcher) { watcher_ = std::move(watcher); }

  // The operator's confirmed start time, with the matter on view.
  void MeetingStarted(QTime startTime, const QString& matterOrder, const QString& matter);
  // The matter on view while the meeting runs; a matter equal to the last one is no new step.
  void MatterShown(const QString& matterOrder, const QString& matter);
  // A channel (1 to 3, 4 = platform) got a speaker, or none (unit 0).
  void SpeakerChanged(int channel, std::uint32_t unit, const SpeakerIdentity& speaker);
  // The operator took the channel from its speaker: the speech ends interrupted.
  void SpeakerInterrupted(int channel);
  // The operator gave the floor from the reply list: the next speaker to start is a reply.
  void ReplyGranted() { replyExpected_ = true; }
  // No channel was free for it after all.
  void ReplyNotGranted() { replyExpected_ = false; }
  void VoteCompleted(const JournalVote& vote);
  void RollCallTaken(const QString& method, const QList<JournalPresence>& present);
  // After the attendance log took the stop: stays and fee lines of the attending delegates.
  void MeetingStopped(QTime stopTime, int conferenceMinutes);
  // The dashboard closed after the stop: the meeting is sealed.
  void MeetingClosed();
  // Writes the events still waiting, before the console closes or the database changes; a
  // failure reaches the operator as the events' own failures do.
  [[nodiscard]] JournalResult Flush();

  bool Running() const { return running_; }

 private:
  QDateTime At(QTime time) const;
  // Tells a failure once per kind and meeting; answers whether the event was journaled.
  bool Report(const JournalResult& result, int stringId);
  // An event written at once, after the waiting ones; answers whether it was journaled.
  bool WriteNow(int stringId, JournalWriter::Event event);

  DelegateDatabase& dm_;
  MessageSink& messages_;
  Clock clock_;
  JournalWriter writer_;
  std::function<Context()> context_;
  Watcher watcher_;
  bool running_ = false;   // from the start to the stop
  bool open_ = false;      // from the start until the dashboard closes after the stop
  bool journaled_ = true;  // the journal took the meeting's start
  bool replyExpected_ = false;
  QString lastOrder_;
  QString lastMatter_;
  std::set<int> interrupted_;
  std::set<int> speaking_;  // channels with a speech posted and not ended
  std::set<int> told_;
};

}  // namespace murmex
