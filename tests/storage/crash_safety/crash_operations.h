#pragma once

#include <QString>
#include <QStringList>

// The bulk operations the crash-safety test interrupts, by the names the worker takes.
namespace murmex::crash {

inline const QString kMarkDelegates = QStringLiteral("mark-delegates");
inline const QString kClearVoteResultMarks = QStringLiteral("clear-vote-result-marks");
inline const QString kVoteResults = QStringLiteral("vote-results");
inline const QString kResetToOrdinary = QStringLiteral("reset-to-ordinary");
inline const QString kVotingOfAllSeats = QStringLiteral("voting-of-all-seats");
inline const QString kReassignLog = QStringLiteral("reassign-log");
inline const QString kDeleteLogOfDelegate = QStringLiteral("delete-log-of-delegate");
inline const QString kEmptyLog = QStringLiteral("empty-log");
inline const QString kLogPresentSeats = QStringLiteral("log-present-seats");
inline const QString kFeeUpgrade = QStringLiteral("fee-upgrade");
inline const QString kCopyDatabase = QStringLiteral("copy-database");
inline const QString kBackupDatabase = QStringLiteral("backup-database");
inline const QString kFirstBackup = QStringLiteral("first-backup");
inline const QString kRestoreDatabase = QStringLiteral("restore-database");
// Not a bulk operation: meetings journaled event by event and sealed, one after the other.
inline const QString kJournalMeetings = QStringLiteral("journal-meetings");
// The same meetings as the console journals them: the speeches of a matter posted with its step
// and written in one batch, votes, roll calls, stops and seals at once after what waits.
inline const QString kJournalMeetingsInBatches = QStringLiteral("journal-meetings-in-batches");

// What the journaling worker writes: per meeting, the open votes' keys and the roll call's
// presence, each written whole with its vote or roll call.
constexpr int kJournalMeetingCount = 4;
constexpr int kJournalVoteKeys = 60;
constexpr int kJournalPresentSeats = 60;
constexpr int kJournalSpeechesPerMatter = 12;

// The database manager's operations run with the tables closed.
inline bool IsCatalogOperation(const QString& operation) {
  return operation == kCopyDatabase || operation == kBackupDatabase || operation == kFirstBackup ||
         operation == kRestoreDatabase;
}

// The register of the fixture: delegates 1 to kDelegates; kBusyDelegate fills half of the
// attendance log, so that rewriting his entries touches many rows.
constexpr int kDelegates = 500;
constexpr int kBusyDelegate = 1;

}  // namespace murmex::crash
