// The meeting journal on a local database: what journaling adds to a grant on the user-interface
// thread (goal: under one millisecond), what the batch written a moment later costs, and the
// archive list of 1,000 meetings (goal: under 200 ms).
#include "storage/db_connection.h"
#include "storage/journal_writer.h"
#include "storage/meeting_journal.h"
#include "storage/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace murmex {
namespace {

QCoreApplication& App() {
  static int argc = 1;
  static char name[] = "journal_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// A fresh database in a folder of its own.
struct Database {
  Database() {
    App();
    db.Open(dir.path(), true);
    CreateSchema(db);
  }
  QTemporaryDir dir;
  DbConnection db;
};

QDateTime At(int seconds) {
  return QDateTime(QDate(2026, 12, 13), QTime(8, 0)).addSecs(seconds);
}

// A speaker granted a channel: the speech before on that channel ends and the new one starts,
// in one transaction on a database kept on disk with full synchronous writes.
void BM_JournalGrant(benchmark::State& state) {
  Database d;
  MeetingJournal journal(d.db);
  if (!journal.BeginMeeting({At(0), QStringLiteral("Bench"), {}}).ok ||
      !journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At(1)).ok) {
    state.SkipWithError("no meeting");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    const bool ok = journal
                        .SpeechStarted({1 + i % 3, false, 1 + i % 500, QStringLiteral("Delegate"),
                                        1 + i % 500, 100 + i % 500, At(10 + i)})
                        .ok;
    benchmark::DoNotOptimize(ok);
    ++i;
  }
}
BENCHMARK(BM_JournalGrant)->Unit(benchmark::kMicrosecond);

JournalSpeech BenchSpeech(int i) {
  return {1 + i % 3,   false,         1 + i % 500, QStringLiteral("Delegate"),
          1 + i % 500, 100 + i % 500, At(10 + i)};
}

// What the console does on a grant: the speech is posted to the journal writer, which writes it
// with the others a moment later. The batches are written outside the timing.
void BM_JournalGrantPosted(benchmark::State& state) {
  Database d;
  JournalWriter writer(d.db);
  if (!writer.Journal().BeginMeeting({At(0), QStringLiteral("Bench"), {}}).ok) {
    state.SkipWithError("no meeting");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    writer.Post(0, [speech = BenchSpeech(i)](MeetingJournal& journal) {
      return journal.SpeechStarted(speech);
    });
    if (++i % 20 == 0) {
      state.PauseTiming();
      if (!writer.Flush().ok)
        state.SkipWithError("batch not written");
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_JournalGrantPosted)->Unit(benchmark::kMicrosecond);

// The batch the writer commits: the grants of a busy half second (speech ends and starts on
// three channels), in one synced transaction.
void BM_JournalBatchOf6(benchmark::State& state) {
  Database d;
  JournalWriter writer(d.db);
  if (!writer.Journal().BeginMeeting({At(0), QStringLiteral("Bench"), {}}).ok) {
    state.SkipWithError("no meeting");
    return;
  }
  int i = 0;
  for (auto _ : state) {
    for (int k = 0; k < 6; ++k, ++i)
      writer.Post(0, [speech = BenchSpeech(i)](MeetingJournal& journal) {
        return journal.SpeechStarted(speech);
      });
    if (!writer.Flush().ok)
      state.SkipWithError("batch not written");
  }
}
BENCHMARK(BM_JournalBatchOf6)->Unit(benchmark::kMicrosecond);

void BM_ArchiveListOf1000Meetings(benchmark::State& state) {
  Database d;
  MeetingJournal journal(d.db);
  {
    DbConnection::Transaction tx(d.db);
    for (int m = 0; m < 1000; ++m) {
      bool ok = journal.BeginMeeting({At(m * 3600), QStringLiteral("Bench"), {}}).ok;
      for (int step = 1; ok && step <= 5; ++step)
        ok =
            journal.StepMatter(QString::number(step), QStringLiteral("Matter"), At(m * 3600 + step))
                .ok;
      JournalVote vote;
      vote.takenAt = At(m * 3600 + 10);
      ok = ok && journal.RecordVote(vote).ok && journal.StopMeeting(At(m * 3600 + 60), {}, {}).ok &&
           journal.SealOpenMeeting().ok;
      if (!ok) {
        state.SkipWithError("archive not written");
        return;
      }
    }
    if (!tx.Commit()) {
      state.SkipWithError("archive not written");
      return;
    }
  }
  for (auto _ : state) {
    const auto meetings = ListArchivedMeetings(d.db);
    benchmark::DoNotOptimize(meetings);
  }
}
BENCHMARK(BM_ArchiveListOf1000Meetings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex
