#include "storage/journal_writer.h"

#include "storage/db_connection.h"

#include <QLoggingCategory>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcJournalWriter, "murmex.data")

}  // namespace

JournalWriter::JournalWriter(DbConnection& db) : db_(db), journal_(db) {
  timer_.setSingleShot(true);
  timer_.setInterval(kBatchDelayMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Failures went to the listener.
    static_cast<void>(Flush());
  });
}

JournalWriter::~JournalWriter() {
  listener_ = nullptr;
  if (const JournalResult result = Flush(); !result.ok)
    qCWarning(lcJournalWriter) << "journal events lost at the end:" << result.failure;
}

void JournalWriter::Post(int kind, Event event) {
  waiting_.push_back({kind, std::move(event)});
  if (!timer_.isActive())
    timer_.start();
}

bool JournalWriter::WriteBatch(const std::vector<Posted>& batch) {
  DbConnection::Transaction tx(db_);
  for (const Posted& posted : batch)
    if (!posted.event(journal_).ok)
      return false;
  return tx.Commit();
}

JournalResult JournalWriter::Flush() {
  timer_.stop();
  if (waiting_.empty())
    return JournalResult::Done();
  const std::vector<Posted> batch = std::exchange(waiting_, {});
  const MeetingJournal::Memory before = journal_.Remembered();
  if (WriteBatch(batch))
    return JournalResult::Done();
  // The batch was rolled back whole; each event is tried on its own, so that one the database
  // refuses does not take the others with it.
  journal_.Restore(before);
  JournalResult overall = JournalResult::Done();
  for (const Posted& posted : batch) {
    JournalResult result = posted.event(journal_);
    if (result.ok)
      continue;
    if (listener_)
      listener_(posted.kind, result);
    overall = std::move(result);
  }
  return overall;
}

}  // namespace murmex
