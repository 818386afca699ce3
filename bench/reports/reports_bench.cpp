// Rendering speed of the largest reports: a full vote report of 500 delegates to PDF (goal: under
// one second) and a delegate list of 10,000 to a spreadsheet (goal: under two seconds).
#include "reports/report_layouts.h"
#include "reports/report_renderer.h"
#include "reports/report_writers.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace murmex {
namespace {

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
  for (int i = 0; i < delegates; ++i)
    in.delegates.append({i + 1, QStringLiteral("Кузнецова-%1").arg(i), QStringLiteral("Екатерина"),
                         QStringLiteral("Член комиссии"),
                         i % 2 ? QStringLiteral("За") : QStringLiteral("Против")});
  return in;
}

QList<DelegateListRow> Register(int delegates) {
  QList<DelegateListRow> rows;
  for (int i = 0; i < delegates; ++i)
    rows.append({QStringLiteral("Смирнов-%1").arg(i), QStringLiteral("Александр"),
                 QStringLiteral("Комитет по бюджету №%1").arg(i % 40), QStringLiteral("Депутат"),
                 QString::number(1000000 + i)});
  return rows;
}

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
BENCHMARK(BM_FullVoteReportToPdf)->Arg(500)->Unit(benchmark::kMillisecond);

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
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
