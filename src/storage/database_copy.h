#pragma once

#include <QString>

namespace murmex {

class DbConnection;
class MessageSink;

// How a copy between two delegate databases ended.
enum class CopyOutcome {
  Copied,
  SourceUnavailable,  // cannot be opened: missing, unreachable, or held by another console
  TargetUnavailable,
  SourceOutdated,  // the source has an older layout; the console converts it when it opens it
  TargetHasData,   // the target already holds delegates or other rows
  Failed,
};

// Copies every row of the ten tables from one delegate database into another, whatever engine
// each of them lives on: a hall takes a server database home as a local one, the secretariat
// publishes a local one to a server. The keys are kept, so that seats, fees and logs still point
// at the same delegates, and the target's key counters continue after the largest key. The target
// must be empty (its tables are made when it has none); everything is written in one transaction
// on the target, so a failed copy leaves it as it was.
class DatabaseCopy {
 public:
  // progress (may be null) shows one step per table under the caption captionId.
  explicit DatabaseCopy(MessageSink* progress = nullptr, int captionId = 0);

  // Both connections are open; from is only read.
  CopyOutcome Run(DbConnection& from, DbConnection& to);
  // Opens both databases exclusively (a database in use elsewhere is refused) and copies; a
  // missing local target is made.
  CopyOutcome Run(const QString& fromLocation, const QString& toLocation);

 private:
  bool TargetIsEmpty(DbConnection& to);
  bool CopyTables(DbConnection& from, DbConnection& to);

  MessageSink* progress_;
  int captionId_;
};

}  // namespace murmex
