#pragma once

#include "storage/meeting_journal.h"

#include <QTimer>

#include <functional>
#include <vector>

namespace murmex {

class DbConnection;

// Writes the meeting journal in batches. Every journal event costs a synced commit of its own,
// some milliseconds; a grant that waited for it would stall the operator's next click. Events
// posted here wait a moment and are then written together in one transaction, in the order they
// were posted and with the times they carry. Flush writes what waits at once: the recorder
// flushes before a vote, a roll call, the stop and the seal, and the console before it closes,
// so every event is on disk before its meeting is sealed.
//
// A batch the database refuses is rolled back and written again one event at a time, so only
// the events that fail are lost; each of them goes to the failure listener with the kind it was
// posted with.
class JournalWriter {
 public:
  using Event = std::function<JournalResult(MeetingJournal&)>;
  using FailureListener = std::function<void(int kind, const JournalResult&)>;

  // How long a posted event waits for others to share its commit.
  static constexpr int kBatchDelayMs = 500;

  explicit JournalWriter(DbConnection& db);
  // Writes what still waits; a failure then only reaches the log.
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  void SetFailureListener(FailureListener listener) { listener_ = std::move(listener); }

  // Queues an event; it is written within kBatchDelayMs (the writer's thread runs an event loop).
  void Post(int kind, Event event);
  // Writes every waiting event now. Failed when any of them was not written; those went to the
  // listener as well.
  [[nodiscard]] JournalResult Flush();
  qsizetype Waiting() const { return static_cast<qsizetype>(waiting_.size()); }

  // The journal behind the writer, for what is read or written at once.
  MeetingJournal& Journal() { return journal_; }

 private:
  struct Posted {
    int kind = 0;
    Event event;
  };
  bool WriteBatch(const std::vector<Posted>& batch);

  DbConnection& db_;
  MeetingJournal journal_;
  std::vector<Posted> waiting_;
  FailureListener listener_;
  QTimer timer_;
};

}  // namespace murmex
