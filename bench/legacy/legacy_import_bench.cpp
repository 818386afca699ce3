// Speed of moving in a register of 10,000 delegates from an older installation: reading the
// Paradox tables through the helper process, mapping every row, and writing the new database in
// one transaction. The goal is under 5 s for the whole import.
#include "legacy/legacy_import.h"
#include "older_root.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace murmex {
namespace {

constexpr int kDelegates = 10000;

const QString& OlderRegister() {
  static int argc = 1;
  static char name[] = "legacy_import_bench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  static QTemporaryDir dir;
  static const bool written = [] {
    test::WriteOlderRegister(dir.path(), kDelegates);
    return true;
  }();
  Q_UNUSED(written);
  static const QString path = dir.path();
  return path;
}

void BM_ImportOlderRegister(benchmark::State& state) {
  const QString& source = OlderRegister();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir target;
    auto settings = SettingsStore::OpenFile(target.filePath(QStringLiteral("settings.ini")));
    DatabaseCatalog catalog(target.filePath(QStringLiteral("MXDB")));
    if (!catalog.Startup(*settings, nullptr)) {
      state.SkipWithError("no data root");
      return;
    }
    state.ResumeTiming();
    const LegacyImportPlan plan = PlanLegacyImport(source, catalog, nullptr);
    const LegacyImportResult result = ApplyLegacyImport(plan, catalog, nullptr);
    if (!result.ok || plan.DatabaseRowCount() < kDelegates) {
      state.SkipWithError("the import failed");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kDelegates);
}
BENCHMARK(BM_ImportOlderRegister)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace murmex
