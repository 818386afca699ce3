// Rendering speed of the largest reports: a full vote report of 500 delegates to PDF (goal: under
// one second), a delegate list of 10,000 to a spreadsheet (goal: under two seconds) and the
// minutes of an 8-hour meeting of 500 delegates with 2,000 speeches and 50 votes to PDF (goal:
// under two seconds), and the speaking statistics over 200 such meetings kept in a local
// database (goal: under one second).
#include "reports/minutes_report.h"
#include "reports/report_layouts.h"
#include "reports/report_renderer.h"
#include "reports/report_writers.h"
#include "reports/speaking_statistics.h"
#include "storage/db_connection.h"
#include "storage/meeting_journal.h"
#include "storage/schema.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace murmex {
namespace {

// Builds a full vote report of the given size. The counts split half yes, a quarter no and a
// quarter abstain by integer division, so 500 delegates give 250/125/125.
VoteReportInput FullVote(int delegates) {
  VoteReportInput in;
  in.reportHeader = QStringLiteral("Городской совет");
  in.printedAt = QDateTime::currentDateTime();
  in.full = true;
  in.matter = QStringLiteral("Об утверждении бюджета города на 2007 год");
  in.serialNumber = 1;
  in.yes = delegates / 2;
  in.no = delegates / 4;
  in.abstain = delegates / 4;
  // Each delegate row is numbered from 1 and its surname carries the index, so no two rows are
  // alike. Odd and even indices alternate between the two choice texts.
  for (int i = 0; i < delegates; ++i)
    in.delegates.append({i + 1, QStringLiteral("Кузнецова-%1").arg(i), QStringLiteral("Екатерина"),
                         QStringLiteral("Член комиссии"),
                         i % 2 ? QStringLiteral("За") : QStringLiteral("Против")});
  return in;
}

// Builds delegate-list rows. The committee text cycles through 40 values via i % 40, and the last
// column is 1000000 + i, so 10,000 rows run from 1000000 to 1009999.
QList<DelegateListRow> Register(int delegates) {
  QList<DelegateListRow> rows;
  for (int i = 0; i < delegates; ++i)
    rows.append({QStringLiteral("Смирнов-%1").arg(i), QStringLiteral("Александр"),
                 QStringLiteral("Комитет по бюджету №%1").arg(i % 40), QStringLiteral("Депутат"),
                 QString::number(1000000 + i)});
  return rows;
}

// The input is built once, outside the timing. Each iteration lays out the report again and
// overwrites the same PDF in the temporary folder, so the time covers both layout and rendering.
void BM_FullVoteReportToPdf(benchmark::State& state) {
  const VoteReportInput in = FullVote(static_cast<int>(state.range(0)));
  QTemporaryDir dir;
  for (auto _ : state) {
    QString error;
    const bool ok =
        WritePdfReport(VoteReport(in), dir.filePath(QStringLiteral("vote.pdf")), &error);
    benchmark::DoNotOptimize(ok);
  }
}
// All times are second offsets from one 9:00 start, written as ISO text. There are 25 steps 1150 s
// apart. The 2000 speeches start every 14 s and last 12 s, so the last one starts at 27986 s,
// inside the 28800 s of eight hours. Speech i falls under step i/80 + 1, which gives 80 speeches
// to each step. Speakers cycle through 500 delegates.
MeetingRecord EightHourMeeting() {
  MeetingRecord m;
  m.id = 1;
  const QDateTime start(QDate(2026, 12, 13), QTime(9, 0));
  const auto at = [&start](int seconds) {
    return start.addSecs(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  };
  m.startedAt = at(0);
  m.stoppedAt = at(8 * 3600);
  m.hallName = QStringLiteral("Большой зал");
  m.digest = QString(64, u'a');
  for (int step = 0; step < 25; ++step)
    m.steps.append({step + 1, QString::number(step + 1),
                    QStringLiteral("О проекте решения городского совета №%1").arg(step),
                    at(step * 1150)});
  for (int i = 0; i < 2000; ++i)
    m.speeches.append({i / 80 + 1, i % 10 == 0, i % 500 + 1,
                       QStringLiteral("Кузнецова-%1 Екатерина").arg(i % 500), i % 500 + 1,
                       100 + i % 500, 1 + i % 3, at(i * 14), at(i * 14 + 12), i % 7 == 0});
  // Votes come two per step (stepId v/2 + 1 covers steps 1 to 25) and are taken every 570 s
  // starting at 500 s. Only even-numbered votes are open and carry 500 keys, each third one "no".
  // Every vote has the same counts, summing to 500.
  for (int v = 0; v < 50; ++v) {
    MeetingRecord::Vote vote;
    vote.id = v + 1;
    vote.stepId = v / 2 + 1;
    vote.serialNumber = v + 1;
    vote.open = v % 2 == 0;
    vote.takenAt = at(v * 570 + 500);
    vote.yesCount = 300;
    vote.noCount = 150;
    vote.abstainCount = 50;
    if (vote.open)
      for (int d = 0; d < 500; ++d)
        vote.keys.append({d + 1, QStringLiteral("Кузнецова-%1 Екатерина").arg(d), d + 1,
                          d % 3 == 0 ? QStringLiteral("no") : QStringLiteral("yes")});
    m.votes.append(vote);
  }
  // Each of the 500 delegates has one stay of 480 minutes, from 09:00 to 17:00.
  for (int d = 0; d < 500; ++d)
    m.stays.append({d + 1, QStringLiteral("Кузнецова-%1 Екатерина").arg(d), d + 1,
                    QStringLiteral("09:00:00"), QStringLiteral("17:00:00"), 480});
  return m;
}

// The record is built once. Each iteration builds the minutes layout with a fresh print time and
// writes the PDF.
void BM_MinutesOfAnEightHourMeetingToPdf(benchmark::State& state) {
  const MeetingRecord meeting = EightHourMeeting();
  QTemporaryDir dir;
  for (auto _ : state) {
    QString error;
    const bool ok = WritePdfReport(
        MinutesReport(meeting, {QStringLiteral("Совет"), QDateTime::currentDateTime()}),
        dir.filePath(QStringLiteral("minutes.pdf")), &error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_MinutesOfAnEightHourMeetingToPdf)->Unit(benchmark::kMillisecond);

// Builds an archive of 200 meetings, one a day. Each meeting has 2000 speeches 14 s apart, with a
// new step every 80 speeches. Everything is written in a single transaction that is committed once
// after the loop. Because the calls are chained with &&, the first failure skips the remaining
// writes of that meeting, and the benchmark is then skipped before any timing.
void BM_SpeakingStatisticsOver200Meetings(benchmark::State& state) {
  QTemporaryDir dir;
  DbConnection db;
  if (!db.Open(dir.path(), true) || !CreateSchema(db)) {
    state.SkipWithError("no database");
    return;
  }
  {
    MeetingJournal journal(db);
    DbConnection::Transaction tx(db);
    for (int m = 0; m < 200; ++m) {
      // Day offsets 0 to 199 keep every meeting inside the year range queried below.
      const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0)).addDays(m);
      bool ok = journal.BeginMeeting({start, QStringLiteral("Совет"), {}}).ok;
      for (int i = 0; ok && i < 2000; ++i) {
        if (i % 80 == 0)
          ok = journal
                   .StepMatter(QString::number(i / 80 + 1), QStringLiteral("Пункт"),
                               start.addSecs(i * 14))
                   .ok;
        ok = ok && journal
                       .SpeechStarted({1 + i % 3, i % 10 == 0, i % 500 + 1,
                                       QStringLiteral("Делегат %1").arg(i % 500), i % 500 + 1,
                                       100 + i % 500, start.addSecs(i * 14)})
                       .ok;
      }
      // Each meeting is stopped eight hours after its start and sealed before the next one begins.
      ok = ok && journal.StopMeeting(start.addSecs(8 * 3600), {}, {}).ok &&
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
  // Only the read is timed. The queried range spans the whole year, so it covers all 200 meetings.
  for (auto _ : state) {
    const auto statistics = ReadSpeakingStatistics(db, QDate(2026, 1, 1), QDate(2026, 12, 31));
    benchmark::DoNotOptimize(statistics);
  }
}
BENCHMARK(BM_SpeakingStatisticsOver200Meetings)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_FullVoteReportToPdf)->Arg(500)->Unit(benchmark::kMillisecond);

// The 10,000 rows are built once. Each iteration builds the list with an empty header and writes
// the spreadsheet.
void BM_DelegateListToXlsx(benchmark::State& state) {
  const QList<DelegateListRow> rows = Register(static_cast<int>(state.range(0)));
  QTemporaryDir dir;
  for (auto _ : state) {
    QString error;
    const bool ok = WriteXlsxReport(DelegateListReport({}, QDateTime::currentDateTime(), rows),
                                    dir.filePath(QStringLiteral("list.xlsx")), &error);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_DelegateListToXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex

// Fonts need a GUI application; the offscreen platform needs no screen.
int main(int argc, char** argv) {
  // Offscreen is set only when the variable is unset, so a platform chosen in the environment
  // still wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application is created before benchmark::Initialize, so Qt removes the arguments it
  // recognises before the benchmark library parses the rest.
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
