// Kills a worker process with SIGKILL at random points of each bulk operation of the data layer
// and checks what a console starting afterwards would find: every database intact and every
// table either as it was before the operation or as the operation leaves it, never a mix.
//
// MURMEX_CRASH_KILLS sets the runs killed per operation (18 by default), MURMEX_CRASH_SEED the
// random sequence; the same seed kills at the same fractions of each operation again.
#include "crash_fixture.h"
#include "crash_operations.h"
#include "data_test_support.h"
#include "root_state.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/meeting_journal.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

namespace murmex::crash {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// Eighteen kills per operation unless MURMEX_CRASH_KILLS gives another number.
constexpr int kDefaultKills = 18;
constexpr unsigned kDefaultSeed = 1;
// Each wait for a byte from the worker gives up after 60 seconds.
constexpr int kWorkerTimeoutMs = 60000;
// Three uninterrupted runs give the operation's length as their median.
constexpr int kReferenceRuns = 3;

// An unset or empty variable gives the fallback; text that is not a number gives 0 through atoi.
int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

struct WorkerRun {
  bool started = false;  // the worker announced the operation
  bool killed = false;   // the kill found it still running
  // After a kill WIFEXITED is false, so this stays -1.
  int exitCode = -1;     // when it ended by itself
  Micros operationTime{0};
};

// Fails on a timeout, on end of file, which a worker that died or closed its output gives, and on
// any other byte.
bool ReadByte(int fd, char expected) {
  pollfd wait{fd, POLLIN, 0};
  char c = 0;
  return ::poll(&wait, 1, kWorkerTimeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c == expected;
}

// Starts the worker on root; with killAfter, kills it that long after it announced the
// operation, otherwise lets it finish and measures the operation.
WorkerRun RunWorker(const QString& operation, const QString& root,
                    std::optional<Micros> killAfter) {
  const QByteArray program = QByteArrayLiteral(MURMEX_CRASH_WORKER);
  const QByteArray op = operation.toLocal8Bit();
  const QByteArray dir = root.toLocal8Bit();
  // argv needs non-const char pointers; the byte arrays keep the strings alive until the spawn has
  // copied them.
  char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(op.constData()),
                        const_cast<char*>(dir.constData()), nullptr};
  // The worker's standard output becomes the pipe's write end; the parent closes its own copy
  // after the spawn, so a worker that dies gives end of file instead of the full timeout.
  int pipeFds[2];
  if (::pipe(pipeFds) != 0)
    return {};
  // posix_spawn does not copy this large (sanitized) process the way fork would.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  ::posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  ::posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = -1;
  // posix_spawn reports failure through its return value; pid -1 then marks no worker. environ
  // passes the environment, so the MURMEX variables reach the worker too.
  if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
    pid = -1;
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  WorkerRun run;
  // 'R' announces that the operation begins; timing starts only then, so the kill delay counts
  // from the operation and not from the process start.
  if (pid > 0 && ReadByte(pipeFds[0], 'R')) {
    run.started = true;
    const Clock::time_point start = Clock::now();
    if (killAfter) {
      // Until waitpid reaps the worker its pid cannot be reused, so a kill that comes after the
      // worker has finished hits only its own unreaped process.
      std::this_thread::sleep_until(start + *killAfter);
      ::kill(pid, SIGKILL);
    } else if (ReadByte(pipeFds[0], 'D')) {
      // 'D' marks the operation done; its time excludes start-up and teardown.
      run.operationTime = std::chrono::duration_cast<Micros>(Clock::now() - start);
    }
  } else if (pid > 0) {
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  if (pid > 0)
    ::waitpid(pid, &status, 0);
  ::close(pipeFds[0]);
  // Only a death by SIGKILL counts as killed; a worker that finished before the kill shows an exit
  // code instead.
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Figures {
  int kills = 0;          // the worker died in the operation
  int finishedFirst = 0;  // it had finished before the kill came
  // Runs whose tables matched the state before the operation, and those that matched the state
  // after it.
  int oldState = 0;
  int newState = 0;
  double seconds = 0;
};

struct Operation {
  QString name;
  // Lets gtest print the parameter by its operation name.
  friend void PrintTo(const Operation& operation, std::ostream* out) {
    *out << operation.name.toStdString();
  }
};

class CrashSafetyTest : public ::testing::TestWithParam<Operation> {
 protected:
  // Both templates are built once per suite and only copied afterwards, since every trial starts
  // from a fresh copy.
  static void SetUpTestSuite() {
    test::EnsureCoreApplication();
    scratch_ = new QTemporaryDir;
    ASSERT_TRUE(BuildRegisterRoot(RegisterTemplate()));
    ASSERT_TRUE(BuildOldFeeRoot(OldFeeTemplate()));
  }
  static void TearDownTestSuite() {
    // The totals are static and never reset, so when the journal suite ends its line includes the
    // bulk suite's kills too.
    std::printf("crash safety: %d kills survived in %.1f s\n", totalKills_, totalSeconds_);
    delete scratch_;
    scratch_ = nullptr;
  }

  static QString RegisterTemplate() { return scratch_->filePath(QStringLiteral("register")); }
  static QString OldFeeTemplate() { return scratch_->filePath(QStringLiteral("old-fees")); }
  static QString WorkRoot() { return scratch_->filePath(QStringLiteral("work")); }

  static QString TemplateOf(const QString& operation) {
    // Only the fee upgrade starts from the root with the old fee tables.
    return operation == kFeeUpgrade ? OldFeeTemplate() : RegisterTemplate();
  }

  static void Record(const Figures& figures) {
    totalKills_ += figures.kills;
    totalSeconds_ += figures.seconds;
  }

  static inline QTemporaryDir* scratch_ = nullptr;
  static inline int totalKills_ = 0;
  static inline double totalSeconds_ = 0;
};

TEST_P(CrashSafetyTest, AKillLeavesTheOldOrTheNewStateIntact) {
  const QString operation = GetParam().name;
  const Clock::time_point begin = Clock::now();

  // The before state must read without faults, or no later state could be judged against it.
  ASSERT_TRUE(CopyTree(TemplateOf(operation), WorkRoot()));
  const RootState before = ReadRootState(WorkRoot());
  ASSERT_TRUE(before.faults.isEmpty()) << before.faults.join(u'\n').toStdString();
  // Uninterrupted runs give the new state and the operation's length: the median of three,
  // since one run on a busy machine can take several times as long as the others.
  RootState after;
  std::vector<Micros::rep> lengths;
  for (int run = 0; run < kReferenceRuns; ++run) {
    // Every reference run starts from a fresh copy, and all three must end in the same digest, or
    // an old-or-new comparison would be meaningless.
    ASSERT_TRUE(CopyTree(TemplateOf(operation), WorkRoot()));
    const WorkerRun reference = RunWorker(operation, WorkRoot(), std::nullopt);
    ASSERT_TRUE(reference.started);
    ASSERT_EQ(reference.exitCode, 0) << "the operation fails without a kill";
    const RootState state = ReadRootState(WorkRoot());
    ASSERT_TRUE(state.faults.isEmpty()) << state.faults.join(u'\n').toStdString();
    ASSERT_TRUE(run == 0 || state.digest == after.digest) << "the operation is not repeatable";
    after = state;
    lengths.push_back(reference.operationTime.count());
  }
  // An operation that changed nothing could not tell a finished run from an interrupted one.
  ASSERT_NE(after.digest, before.digest) << "the operation changes nothing";
  std::sort(lengths.begin(), lengths.end());
  // With three sorted lengths this takes index 1: 40, 42 and 130 ms give 42 ms.
  const Micros operationTime(lengths[lengths.size() / 2]);

  const int kills = EnvironmentNumber("MURMEX_CRASH_KILLS", kDefaultKills);
  // Mixing the name's hash into the seed gives each operation its own sequence, repeatable under
  // the same MURMEX_CRASH_SEED.
  std::seed_seq seed{EnvironmentNumber("MURMEX_CRASH_SEED", kDefaultSeed),
                     static_cast<int>(qHash(operation, 0))};
  std::mt19937 random(seed);
  // The seed repeats the points as fractions of the operation; its length varies with the load.
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  Figures figures;
  for (int trial = 0; trial < kills; ++trial) {
    ASSERT_TRUE(CopyTree(TemplateOf(operation), WorkRoot()));
    // A fraction of 0.25 of a 42000 µs operation kills 10500 µs after the worker's 'R'.
    const Micros killAfter(static_cast<Micros::rep>(fraction(random) * operationTime.count()));
    const WorkerRun run = RunWorker(operation, WorkRoot(), killAfter);
    ASSERT_TRUE(run.started);
    const RootState state = ReadRootState(WorkRoot());
    const std::string where =
        "kill " + std::to_string(trial) + " after " + std::to_string(killAfter.count()) + " us";
    ASSERT_TRUE(state.faults.isEmpty()) << where << ": " << state.faults.join(u'\n').toStdString();
    // A digest that matches neither state means the tables hold part of the operation.
    ASSERT_TRUE(state.digest == before.digest || state.digest == after.digest)
        << where << ": the tables hold neither the old nor the new state";
    // Every copy kept before the fee conversion must equal that database's content before the
    // operation.
    for (const auto& [dir, copy] : state.feeCopies)
      ASSERT_EQ(copy, before.databases.at(dir))
          << where << ": the copy kept before the fee conversion differs from the database";
    // A worker that was not killed ran to its end and must have succeeded.
    if (!run.killed) {
      ASSERT_EQ(run.exitCode, 0) << where << ": the operation failed";
    }
    (run.killed ? figures.kills : figures.finishedFirst) += 1;
    (state.digest == before.digest ? figures.oldState : figures.newState) += 1;
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  Record(figures);
  std::printf(
      "crash safety: %-24s %3d kills survived (old state %d, new state %d; %d more runs finished "
      "before the kill); operation %.1f ms; %.1f s\n",
      qPrintable(operation), figures.kills, figures.oldState, figures.newState,
      figures.finishedFirst, operationTime.count() / 1000.0, figures.seconds);
}

// The journaling operations are left out here; their states are not a single before and after, so
// they have a suite of their own.
INSTANTIATE_TEST_SUITE_P(BulkOperations, CrashSafetyTest,
                         ::testing::Values(Operation{kMarkDelegates},
                                           Operation{kClearVoteResultMarks},
                                           Operation{kVoteResults}, Operation{kResetToOrdinary},
                                           Operation{kVotingOfAllSeats}, Operation{kReassignLog},
                                           Operation{kDeleteLogOfDelegate}, Operation{kEmptyLog},
                                           Operation{kLogPresentSeats}, Operation{kFeeUpgrade},
                                           Operation{kCopyDatabase}, Operation{kBackupDatabase},
                                           Operation{kFirstBackup}, Operation{kRestoreDatabase}),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           // gtest parameter names may hold only letters, digits and underscores,
                           // so the hyphens are replaced.
                           return QString(info.param.name).replace(u'-', u'_').toStdString();
                         });

// What a console starting after a kill finds in the journal: the faults, and how many meetings
// are sealed once the next start has sealed the one left open.
struct JournalFindings {
  QStringList faults;
  int sealed = 0;
  bool leftOpen = false;
};

// Opens the first database of the work root's list, checks the journal chain and the
// whole-or-nothing rules, then starts a new meeting as the next console start would and checks the
// chain again; sealed counts the meetings after that second check.
JournalFindings ReadJournal(const QString& root, bool batched) {
  JournalFindings found;
  DatabaseCatalog catalog(root);
  catalog.UseList(
      DatabaseCatalog::LoadListFile(QDir(root).filePath(DatabaseCatalog::ListFileName())), 0);
  DbConnection db;
  if (!db.Open(catalog.CurrentDatabaseDir(), false)) {
    found.faults << QStringLiteral("the database does not open");
    return found;
  }
  ChainCheck check = VerifyJournalChain(db);
  // An unreadable chain or any broken link counts as a fault.
  if (!check.readable || check.firstBroken)
    found.faults << QStringLiteral("a sealed meeting does not verify");
  // A meeting left open is allowed here; only the second check must verify it once sealed.
  found.leftOpen = check.openMeeting.has_value();
  // Each vote, roll call and stop is written whole or not at all; a closed vote has no keys.
  const struct {
    const char* what;
    QString sql;
  } rules[] = {
      {"an open vote with part of its keys",
       QStringLiteral("SELECT COUNT(*) FROM \"MeetingVote\" v WHERE v.\"OpenVote\" = 1 AND "
                      "(SELECT COUNT(*) FROM \"MeetingVoteKey\" k WHERE k.\"VoteID\" = "
                      "v.\"VoteID\") <> %1")
           .arg(kJournalVoteKeys)},
      {"a key of a closed vote",
       QStringLiteral("SELECT COUNT(*) FROM \"MeetingVoteKey\" k JOIN \"MeetingVote\" v ON "
                      "k.\"VoteID\" = v.\"VoteID\" WHERE v.\"OpenVote\" = 0")},
      {"a roll call with part of its presence",
       QStringLiteral("SELECT COUNT(*) FROM \"MeetingRollCall\" r WHERE r.\"PresentCount\" <> "
                      "(SELECT COUNT(*) FROM \"MeetingPresence\" p WHERE p.\"RollCallID\" = "
                      "r.\"RollCallID\")")},
      {"two running speeches on one channel",
       QStringLiteral("SELECT COUNT(*) FROM (SELECT \"Channel\" FROM \"MeetingSpeech\" WHERE "
                      "\"EndedAt\" IS NULL GROUP BY \"MeetingID\", \"Channel\" HAVING "
                      "COUNT(*) > 1) t")},
      {"a stop with part of its stays",
       QStringLiteral("SELECT COUNT(*) FROM \"Meeting\" m WHERE (SELECT COUNT(*) FROM "
                      "\"MeetingStay\" s WHERE s.\"MeetingID\" = m.\"MeetingID\") <> CASE "
                      "WHEN m.\"StoppedAt\" IS NULL THEN 0 ELSE %1 END")
           .arg(kJournalPresentSeats)},
  };
  // Batched, a matter's step and its speeches are written in one transaction: all or nothing.
  const QString partOfAMatter =
      QStringLiteral(
          "SELECT COUNT(*) FROM \"MeetingStep\" s WHERE (SELECT COUNT(*) FROM "
          "\"MeetingSpeech\" p WHERE p.\"StepID\" = s.\"StepID\") <> %1")
          .arg(kJournalSpeechesPerMatter);
  const struct {
    const char* what;
    QString sql;
  } everyRun[] = {
      {"a speech that ends before it starts",
       QStringLiteral("SELECT COUNT(*) FROM \"MeetingSpeech\" WHERE \"EndedAt\" < \"StartedAt\"")},
      {"a speech of a matter of another meeting",
       QStringLiteral("SELECT COUNT(*) FROM \"MeetingSpeech\" p LEFT JOIN \"MeetingStep\" s ON "
                      "s.\"StepID\" = p.\"StepID\" WHERE s.\"MeetingID\" IS NULL OR "
                      "s.\"MeetingID\" <> p.\"MeetingID\"")},
      {"a matter with part of its speeches", batched ? partOfAMatter : QStringLiteral("SELECT 0")},
  };
  // These rules hold in both modes; the matter rule only when batched, since events written one by
  // one may stop between a matter's speeches, and "SELECT 0" always passes.
  for (const auto& rule : everyRun) {
    QSqlQuery query(db.Database());
    // A query that fails or returns no row counts as a fault, just as a nonzero count does.
    if (!query.exec(rule.sql) || !query.next() || query.value(0).toInt() != 0)
      found.faults << QString::fromLatin1(rule.what);
  }
  for (const auto& rule : rules) {
    QSqlQuery query(db.Database());
    if (!query.exec(rule.sql) || !query.next() || query.value(0).toInt() != 0)
      found.faults << QString::fromLatin1(rule.what);
  }
  // The next start seals the meeting the kill left open, and the chain holds with it.
  MeetingJournal journal(db);
  // The new meeting goes into the work copy, which the next trial replaces anyway.
  if (!journal.BeginMeeting({QDateTime::currentDateTime(), {}, {}}).ok)
    found.faults << QStringLiteral("the next meeting does not start");
  check = VerifyJournalChain(db);
  if (!check.readable || check.firstBroken)
    found.faults << QStringLiteral("the meeting left open does not verify once sealed");
  // After the reseal the count includes the meeting that was left open, if any.
  found.sealed = check.sealedMeetings;
  return found;
}

// Not one bulk operation but a run of events: its states are the events written so far. The
// events are written one by one, or in the journal writer's batches.
class JournalCrashTest : public CrashSafetyTest {};

// One uninterrupted run, not three, sets the range for the kills here, and it must end with all
// four meetings sealed and every rule met.
TEST_P(JournalCrashTest, AKillWhileMeetingsAreJournaledLeavesEverySealedMeetingVerifiable) {
  const QString operation = GetParam().name;
  const bool batched = operation == kJournalMeetingsInBatches;
  const Clock::time_point begin = Clock::now();
  ASSERT_TRUE(CopyTree(RegisterTemplate(), WorkRoot()));
  const WorkerRun reference = RunWorker(operation, WorkRoot(), std::nullopt);
  ASSERT_TRUE(reference.started);
  ASSERT_EQ(reference.exitCode, 0) << "journaling fails without a kill";
  JournalFindings done = ReadJournal(WorkRoot(), batched);
  ASSERT_TRUE(done.faults.isEmpty()) << done.faults.join(u'\n').toStdString();
  ASSERT_EQ(done.sealed, kJournalMeetingCount);

  const int kills = EnvironmentNumber("MURMEX_CRASH_KILLS", kDefaultKills);
  std::seed_seq seed{EnvironmentNumber("MURMEX_CRASH_SEED", kDefaultSeed),
                     static_cast<int>(qHash(operation, 0))};
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> fraction(0.0, 1.0);
  Figures figures;
  for (int trial = 0; trial < kills; ++trial) {
    ASSERT_TRUE(CopyTree(RegisterTemplate(), WorkRoot()));
    const Micros killAfter(
        static_cast<Micros::rep>(fraction(random) * reference.operationTime.count()));
    const WorkerRun run = RunWorker(operation, WorkRoot(), killAfter);
    ASSERT_TRUE(run.started);
    // The root must read without faults before the journal itself is checked.
    const RootState state = ReadRootState(WorkRoot());
    const std::string where =
        "kill " + std::to_string(trial) + " after " + std::to_string(killAfter.count()) + " us";
    ASSERT_TRUE(state.faults.isEmpty()) << where << ": " << state.faults.join(u'\n').toStdString();
    const JournalFindings found = ReadJournal(WorkRoot(), batched);
    ASSERT_TRUE(found.faults.isEmpty()) << where << ": " << found.faults.join(u'\n').toStdString();
    (run.killed ? figures.kills : figures.finishedFirst) += 1;
    (found.leftOpen ? figures.newState : figures.oldState) += 1;
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  Record(figures);
  std::printf(
      "crash safety: %-24s %3d kills survived (%d left a meeting open; %d more runs finished "
      "before the kill); journaling %.1f ms; %.1f s\n",
      qPrintable(operation), figures.kills, figures.newState, figures.finishedFirst,
      reference.operationTime.count() / 1000.0, figures.seconds);
}

// Each journaling mode is its own parameter, so a seed gives the two modes different kill points.
INSTANTIATE_TEST_SUITE_P(Journal, JournalCrashTest,
                         ::testing::Values(Operation{kJournalMeetings},
                                           Operation{kJournalMeetingsInBatches}),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           return QString(info.param.name).replace(u'-', u'_').toStdString();
                         });

}  // namespace
}  // namespace murmex::crash
