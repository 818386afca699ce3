// The register operations on 10,000 delegates on both engines, side by side on this machine:
// storing an imported list, loading, sorting, filtering and marking the register, in a local
// database (SQLite) and in a database on a PostgreSQL server. Prints each operation's time on
// both and the server's ratio to the local time.
//
// The server: MURMEX_BENCH_PG names one (the address of a database the role may create databases
// from, e.g. postgresql://murmex@127.0.0.1:5432/postgres); without it the benchmark starts a
// throw-away cluster of its own (scripts/pg-test-cluster.sh, port MURMEX_BENCH_PG_PORT or 55441)
// and removes it afterwards.
#include "bench_server.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/schema.h"
#include "storage/server_address.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace murmex {
namespace {

constexpr int kDelegates = 10000;

enum class Engine { Local, Server };

class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override {}
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultYes; }
};

// The register as an import would store it: a value per field of the delegate table.
std::vector<QList<QVariant>> RegisterRows() {
  const TableDef& def = DelegateTableDef();
  QRandomGenerator random(42);
  const QStringList stems = {QStringLiteral("Иванов"),   QStringLiteral("Petersen"),
                             QStringLiteral("Смирнова"), QStringLiteral("Müller"),
                             QStringLiteral("Кузнецов"), QStringLiteral("Olsen")};
  std::vector<QList<QVariant>> rows;
  rows.reserve(kDelegates);
  for (int i = 0; i < kDelegates; ++i) {
    QList<QVariant> row(static_cast<qsizetype>(def.fields.size()));
    const auto set = [&](const char* field, const QVariant& value) {
      row[def.FieldIndex(QString::fromLatin1(field))] = value;
    };
    set("FirstName", QStringLiteral("Имя%1").arg(random.bounded(500)));
    set("LastName",
        stems.at(random.bounded(stems.size())) + QString::number(random.bounded(100000)));
    set("Organisation", QStringLiteral("Организация %1").arg(random.bounded(60)));
    set("Function", QStringLiteral("Function %1").arg(random.bounded(12)));
    set("OrderNumber", random.bounded(1000));
    set("Region", QStringLiteral("Region %1").arg(random.bounded(25)));
    set("VoteWeight", 1.0 + random.bounded(3));
    set("SpeakingTime", 120000);
    set("ReplyTime", 30000);
    rows.push_back(std::move(row));
  }
  return rows;
}

// One data root per engine, its register filled once.
class EngineData {
 public:
  static EngineData& Get(Engine engine) {
    std::unique_ptr<EngineData>& d = All()[engine];
    if (!d)
      d.reset(new EngineData(engine));
    return *d;
  }
  // Closes every database before the server goes.
  static void ReleaseAll() { All().clear(); }

  bool Ready() const { return dm_ && dm_->TablesOpen(); }
  DelegateDatabase& Dm() { return *dm_; }
  const std::vector<QList<QVariant>> rows = RegisterRows();

 private:
  explicit EngineData(Engine engine) {
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    catalog_ = std::make_unique<DatabaseCatalog>(dir_.filePath(QStringLiteral("MXDB")));
    if (!catalog_->Startup(*settings_, nullptr))
      return;
    if (engine == Engine::Server) {
      const std::optional<ServerAddress> address =
          ServerAddress::Parse(bench::BenchServer::Get().DatabaseAddress());
      if (!address || !catalog_->AddServerDatabase(QStringLiteral("Server"), *address))
        return;
      catalog_->SetSelected(catalog_->Count() - 1);
    }
    dm_ = std::make_unique<DelegateDatabase>(*catalog_, sink_);
    if (!dm_->DelegateTable().InsertRows(rows))
      dm_.reset();
  }

  static std::map<Engine, std::unique_ptr<EngineData>>& All() {
    static std::map<Engine, std::unique_ptr<EngineData>> data;
    return data;
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  QuietSink sink_;
  std::unique_ptr<DelegateDatabase> dm_;
};

EngineData* DataOrSkip(benchmark::State& state, Engine engine) {
  EngineData& data = EngineData::Get(engine);
  if (!data.Ready()) {
    state.SkipWithError("the database could not be prepared");
    return nullptr;
  }
  return &data;
}

// Storing an imported list of 10,000 delegates into the emptied register, in one transaction.
void BM_Import(benchmark::State& state, Engine engine) {
  EngineData* data = DataOrSkip(state, engine);
  if (data == nullptr)
    return;
  Table& reg = data->Dm().DelegateTable();
  for (auto _ : state) {
    state.PauseTiming();
    if (!reg.EmptyTable()) {
      state.SkipWithError("the register was not emptied");
      break;
    }
    state.ResumeTiming();
    if (!reg.InsertRows(data->rows))
      state.SkipWithError("import failed");
  }
  state.counters["rows"] = reg.RecordCount();
}

void BM_Load(benchmark::State& state, Engine engine) {
  EngineData* data = DataOrSkip(state, engine);
  if (data == nullptr)
    return;
  Table& reg = data->Dm().DelegateTable();
  for (auto _ : state) {
    reg.Close();
    reg.Open();
  }
  state.counters["rows"] = reg.RecordCount();
}

void BM_Sort(benchmark::State& state, Engine engine, const char* index) {
  EngineData* data = DataOrSkip(state, engine);
  if (data == nullptr)
    return;
  Table& reg = data->Dm().DelegateTable();
  for (auto _ : state) {
    state.PauseTiming();
    reg.SetIndexName(QString());
    state.ResumeTiming();
    reg.SetIndexName(QString::fromLatin1(index));
  }
  reg.SetIndexName(QString());
}

void BM_Filter(benchmark::State& state, Engine engine) {
  EngineData* data = DataOrSkip(state, engine);
  if (data == nullptr)
    return;
  DelegateDatabase& dm = data->Dm();
  Table& reg = dm.DelegateTable();
  dm.SetDelegateFilterSelection(QStringLiteral("Организация 7"), QString(),
                                QStringLiteral("Region 3"));
  for (auto _ : state) {
    state.PauseTiming();
    reg.SetFiltered(false);
    state.ResumeTiming();
    reg.SetFiltered(true);
  }
  state.counters["shown"] = dm.DelegateCount();
  reg.SetFiltered(false);
  dm.SetDelegateFilterSelection(QString(), QString(), QString());
}

int MarkedCount(Table& reg) {
  int marked = 0;
  for (int row = 0; row < reg.RecordCount(); ++row)
    marked += reg.ValueAt(row, reg.FieldIndex(QStringLiteral("VoteResultSeatNumber"))).isValid();
  return marked;
}

// Marking every delegate of the register as a vote result does (one write per delegate).
void BM_Mark(benchmark::State& state, Engine engine) {
  EngineData* data = DataOrSkip(state, engine);
  if (data == nullptr)
    return;
  Table& reg = data->Dm().DelegateTable();
  QList<int> ids;
  for (int row = 0; row < reg.RecordCount(); ++row)
    ids << reg.ValueAt(row, reg.FieldIndex(QStringLiteral("DelegateID"))).toInt();
  for (auto _ : state) {
    state.PauseTiming();
    if (!data->Dm().ClearVoteResultMarks()) {
      state.SkipWithError("the marks were not cleared");
      break;
    }
    state.ResumeTiming();
    if (!data->Dm().MarkDelegates(ids))
      state.SkipWithError("marking failed");
  }
  reg.Close();
  reg.Open();
  state.counters["marked"] = MarkedCount(reg);
}

// Milliseconds of the wall clock: the server's share of the work is not this process's time.
benchmark::internal::Benchmark* Timed(benchmark::internal::Benchmark* b) {
  return b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Each operation on both engines one after the other, so that both meet the same machine.
void RegisterAll() {
  const struct {
    Engine engine;
    const char* name;
  } engines[] = {{Engine::Local, "/local"}, {Engine::Server, "/server"}};
  for (const auto& e : engines)
    Timed(
        benchmark::RegisterBenchmark((std::string("Import") + e.name).c_str(), BM_Import, e.engine))
        ->Iterations(3);
  for (const auto& e : engines)
    Timed(benchmark::RegisterBenchmark((std::string("Load") + e.name).c_str(), BM_Load, e.engine));
  for (const char* index : {"byLastName", "byRegOrgOrd"})
    for (const auto& e : engines)
      Timed(benchmark::RegisterBenchmark(("Sort_" + std::string(index) + e.name).c_str(), BM_Sort,
                                         e.engine, index));
  for (const auto& e : engines)
    Timed(benchmark::RegisterBenchmark((std::string("Filter") + e.name).c_str(), BM_Filter,
                                       e.engine));
  for (const auto& e : engines)
    Timed(benchmark::RegisterBenchmark((std::string("Mark") + e.name).c_str(), BM_Mark, e.engine))
        ->Iterations(3);
}

// The console table as usual, then each operation's server time against its local time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration)
        continue;
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos)
        continue;
      times_[name.substr(0, slash)][name.substr(slash + 1, name.find('/', slash + 1) - slash - 1)] =
          run.GetAdjustedRealTime();
    }
  }
  void PrintRatios() const {
    std::printf("\n%-22s %12s %12s %8s\n", "operation", "local ms", "server ms", "ratio");
    for (const auto& [operation, byEngine] : times_) {
      const auto local = byEngine.find("local");
      const auto server = byEngine.find("server");
      if (local == byEngine.end() || server == byEngine.end())
        continue;
      std::printf("%-22s %12.2f %12.2f %7.2fx\n", operation.c_str(), local->second, server->second,
                  server->second / local->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> times_;
};

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  murmex::RegisterAll();
  murmex::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  murmex::EngineData::ReleaseAll();
  murmex::bench::BenchServer::Get().Release();
  benchmark::Shutdown();
  return 0;
}
