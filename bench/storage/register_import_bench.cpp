// Speed of importing a delegate list file of 10,000 rows: reading and checking the file, and
// storing the rows in one transaction into an empty register.
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/register_import.h"
#include "storage/schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace murmex {
namespace {

// The row count of the generated file, also the number of records the import must leave in the
// register and the unit of the items-processed rate.
constexpr int kRows = 10000;

class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override {}
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultYes; }
};

// Builds a header line and kRows rows in UTF-8 with CRLF endings; each surname carries the row
// index so rows differ, the organisation field is quoted because it contains a comma, and the
// order number i % 30000 stays distinct across all 10,000 rows.
QByteArray ListFile() {
  QByteArray text = QStringLiteral(
                        "Фамилия;Имя;Организация;Должность;Номер ордера;Район;Вес голоса;"
                        "Время доклада\r\n")
                        .toUtf8();
  for (int i = 0; i < kRows; ++i)
    text += QStringLiteral(
                "Кузнецов-%1;Андрей;\"Союз промышленников, %2\";Депутат;%3;Южный;1,5;"
                "00:02:00\r\n")
                .arg(i)
                .arg(i % 50)
                .arg(i % 30000)
                .toUtf8();
  return text;
}

class ImportData {
 public:
  // Built once, on the first call from whichever benchmark runs first, so both benchmarks share
  // one file and one database.
  static ImportData& Get() {
    static ImportData data;
    return data;
  }
  DelegateDatabase& Dm() { return *dm_; }
  const QByteArray file = ListFile();

 private:
  // The application and its arguments are static so they outlive this object; the catalog is
  // started before the delegate database is built on it.
  ImportData() {
    static int argc = 1;
    static char name[] = "register_import_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    catalog_ = std::make_unique<DatabaseCatalog>(dir_.filePath(QStringLiteral("MXDB")));
    catalog_->Startup(*settings_, nullptr);
    dm_ = std::make_unique<DelegateDatabase>(*catalog_, sink_);
  }

  // Declared in this order so the directory exists before the constructor uses it, and, destroyed
  // in reverse, dm_ goes before the catalog and sink it was given while the directory is removed
  // last.
  QTemporaryDir dir_;
  QuietSink sink_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  std::unique_ptr<DelegateDatabase> dm_;
};

void BM_PlanImport(benchmark::State& state) {
  ImportData& data = ImportData::Get();
  for (auto _ : state) {
    const RegisterImportPlan plan = PlanRegisterImport(data.file, DelegateTableDef(), {});
    benchmark::DoNotOptimize(plan.rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlanImport)->Unit(benchmark::kMillisecond);

// The whole import as the operator sees it: the file read and checked, the rows stored.
void BM_ImportIntoEmptyRegister(benchmark::State& state) {
  ImportData& data = ImportData::Get();
  Table& delegates = data.Dm().DelegateTable();
  for (auto _ : state) {
    // Emptying the register is left out of the timing; each iteration must start from an empty
    // table so the count check below can expect exactly kRows.
    state.PauseTiming();
    if (!delegates.EmptyTable())
      state.SkipWithError("the register was not emptied");
    state.ResumeTiming();
    const RegisterImportPlan plan = PlanRegisterImport(data.file, DelegateTableDef(), {});
    if (!ApplyRegisterImport(delegates, plan) || delegates.RecordCount() != kRows)
      state.SkipWithError("import failed");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ImportIntoEmptyRegister)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex
