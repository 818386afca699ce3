// Runs one bulk operation of the data layer on a data root and is killed somewhere in it by the
// crash-safety test. Usage: crash_worker OPERATION DATA_ROOT. Writes 'R' to standard output when
// the operation starts and 'D' when it has returned; exit code 0 when it succeeded, 2 for a wrong
// call, 3 when the tables would not open, 4 when the operation failed.
#include "crash_operations.h"
#include "data_test_support.h"
#include "rules/meeting/vote_register.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/journal_writer.h"
#include "storage/meeting_journal.h"
#include "storage/seating_commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

#include <unistd.h>

#include <functional>
#include <map>

namespace murmex::crash {
namespace {

void Announce(char c) {
  // Unbuffered: the parent times its kill from this byte.
  [[maybe_unused]] const ssize_t written = ::write(STDOUT_FILENO, &c, 1);
}

bool RunOnCatalog(const QString& operation, DatabaseCatalog& catalog) {
  Announce('R');
  if (operation == kCopyDatabase)
    return catalog.CopyDatabase(0, QStringLiteral("Copy"));
  if (operation == kBackupDatabase)
    return catalog.BackupDatabase(0);
  if (operation == kFirstBackup)
    return catalog.BackupDatabase(1);
  if (operation == kRestoreDatabase)
    return catalog.RestoreDatabase(0);
  return false;
}

bool CheckedStep(const JournalResult& result) {
  return result.ok;
}

// Meetings journaled event by event, each event its own transaction, each meeting sealed; or,
// batched, with each matter's step and speeches written in one transaction as the journal writer
// does, and the vote after them.
bool JournalMeetings(DelegateDatabase& dm, bool batched) {
  JournalWriter writer(dm.Connection());
  MeetingJournal& journal = writer.Journal();
  const auto post = [&writer, batched](JournalWriter::Event event) {
    writer.Post(0, std::move(event));
    return batched || CheckedStep(writer.Flush());
  };
  QDateTime at(QDate(2026, 12, 13), QTime(9, 0));
  const auto tick = [&at] { return at = at.addSecs(30); };
  for (int meeting = 0; meeting < kJournalMeetingCount; ++meeting) {
    JournalRollCall rollCall{QStringLiteral("free arrival"), tick(), {}};
    for (int seat = 1; seat <= kJournalPresentSeats; ++seat)
      rollCall.present.append({seat, seat});
    if (!CheckedStep(journal.RecordRollCall(rollCall)) ||
        !CheckedStep(
            journal.BeginMeeting({tick(), QStringLiteral("Register"), QStringLiteral("Hall")})))
      return false;
    for (int matter = 1; matter <= 3; ++matter) {
      if (!post([order = QString::number(matter), when = tick()](MeetingJournal& j) {
            return j.StepMatter(order, QStringLiteral("Matter"), when);
          }))
        return false;
      for (int speech = 0; speech < kJournalSpeechesPerMatter; ++speech) {
        const int channel = 1 + speech % 3;
        const JournalSpeech started{
            channel,    speech % 4 == 3, speech + 1, QStringLiteral("Delegate"),
            speech + 1, 100 + speech,    tick()};
        if (!post([started](MeetingJournal& j) { return j.SpeechStarted(started); }) ||
            (speech % 2 == 1 &&
             !post([channel, when = tick(), interrupted = speech % 5 == 0](MeetingJournal& j) {
               return j.SpeechEnded(channel, when, interrupted);
             })))
          return false;
      }
      JournalVote vote;
      vote.serialNumber = matter;
      vote.open = matter != 2;
      vote.takenAt = tick();
      vote.yesCount = kJournalVoteKeys;
      for (int seat = 1; seat <= kJournalVoteKeys; ++seat)
        vote.keys.append({seat, QStringLiteral("Delegate"), seat, QStringLiteral("yes")});
      if (!CheckedStep(writer.Flush()) || !CheckedStep(journal.RecordVote(vote)))
        return false;
    }
    QList<JournalStay> stays;
    for (int seat = 1; seat <= kJournalPresentSeats; ++seat)
      stays.append({seat, QStringLiteral("Delegate"), seat, QStringLiteral("09:00:00"),
                    QStringLiteral("12:00:00"), 180});
    if (!CheckedStep(journal.StopMeeting(tick(), stays, {})) ||
        !CheckedStep(journal.SealOpenMeeting()))
      return false;
  }
  return true;
}

bool RunOnDataModule(const QString& operation, DelegateDatabase& dm, test::RecordingSink& sink) {
  if (operation == kJournalMeetings || operation == kJournalMeetingsInBatches) {
    Announce('R');
    return JournalMeetings(dm, operation == kJournalMeetingsInBatches);
  }
  if (operation == kMarkDelegates) {
    QList<int> attending;
    dm.CollectLoggedDelegates(attending);
    Announce('R');
    return dm.MarkDelegates(attending);
  }
  if (operation == kVoteResults) {
    QHash<int, QString> results;
    for (int id = 1; id <= kDelegates; ++id)
      results.insert(id, id % 3 == 0 ? QStringLiteral("Against") : QStringLiteral("For"));
    VoteRegister votes(dm, sink);
    Announce('R');
    return votes.WriteResults(results).Ok();
  }
  SeatingCommands seating(
      dm, sink, [] { return false; }, [] { return QString(); });
  const std::map<QString, std::function<bool()>> operations = {
      {kClearVoteResultMarks, [&] { return dm.ClearVoteResultMarks(); }},
      {kResetToOrdinary, [&] { return seating.AllOrdinary(); }},
      {kVotingOfAllSeats, [&] { return seating.AllVote(); }},
      {kReassignLog, [&] { return dm.ReassignLogDelegate(kBusyDelegate, kBusyDelegate + 1); }},
      {kDeleteLogOfDelegate, [&] { return dm.DeleteLogOfDelegate(kBusyDelegate); }},
      {kEmptyLog, [&] { return dm.EmptyDelegateLog(); }},
      {kLogPresentSeats, [&] { return dm.LogPresentSeats(true, QStringLiteral("09:00:00")); }},
  };
  const auto found = operations.find(operation);
  if (found == operations.end())
    return false;
  Announce('R');
  return found->second();
}

int Run(const QString& operation, const QString& root) {
  DatabaseCatalog catalog(root);
  catalog.UseList(
      DatabaseCatalog::LoadListFile(QDir(root).filePath(DatabaseCatalog::ListFileName())), 0);
  if (IsCatalogOperation(operation))
    return RunOnCatalog(operation, catalog) ? 0 : 4;
  test::RecordingSink sink;
  if (operation == kFeeUpgrade) {
    // Creating the data module converts the old fee tables of every database in the list.
    Announce('R');
    DelegateDatabase dm(catalog, sink);
    return dm.TablesOpen() ? 0 : 4;
  }
  DelegateDatabase dm(catalog, sink);
  if (!dm.TablesOpen())
    return 3;
  return RunOnDataModule(operation, dm, sink) ? 0 : 4;
}

}  // namespace
}  // namespace murmex::crash

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 3)
    return 2;
  const int code =
      murmex::crash::Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  murmex::crash::Announce('D');
  return code;
}
