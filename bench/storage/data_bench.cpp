// Speed of the delegate database on a register of 10,000 delegates and 500 seats.
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seat_info.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace murmex {
namespace {

// With 10,000 delegates and 500 seats, each seat stands for every 20th delegate.
constexpr int kDelegates = 10000;
constexpr int kSeats = 500;

// Shows nothing and answers every question with yes, so no prompt can block a benchmark.
class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override {}
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultYes; }
};

// One data root for the whole run: the register filled once, the seats given delegates.
class BenchData {
 public:
  // A function-local static, built on the first Get. Every benchmark shares it, and the register
  // is filled only once, before the first benchmark's loop.
  static BenchData& Get() {
    static BenchData data;
    return data;
  }
  DelegateDatabase& Dm() { return *dm_; }
  SeatInformation& Info() { return info_; }
  QList<int> ids;

 private:
  // argc and argv are static because QCoreApplication keeps referring to them for its whole
  // lifetime. The application is static too, so it outlives every benchmark and exists before the
  // catalog opens.
  BenchData() {
    static int argc = 1;
    static char name[] = "data_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    catalog_ = std::make_unique<DatabaseCatalog>(dir_.filePath(QStringLiteral("MXDB")));
    catalog_->Startup(*settings_, nullptr);
    dm_ = std::make_unique<DelegateDatabase>(*catalog_, sink_);
    Fill();
  }

  // The fixed seed 42 gives the same register on every run. Rows go straight into the tables
  // through SQL in one transaction; the tables are then closed and reopened so the loaded tables
  // include them.
  void Fill() {
    QRandomGenerator random(42);
    const QStringList stems = {QStringLiteral("Иванов"),   QStringLiteral("Petersen"),
                               QStringLiteral("Смирнова"), QStringLiteral("Müller"),
                               QStringLiteral("Кузнецов"), QStringLiteral("Olsen")};
    DbConnection& db = dm_->DelegateTable().Connection();
    {
      DbConnection::Transaction tx(db);
      QSqlQuery insert(db.Database());
      insert.prepare(QStringLiteral(
          "INSERT INTO \"Delegate\" (\"FirstName\", \"LastName\", \"Organisation\", \"Function\", "
          "\"OrderNumber\", \"Region\", \"VoteWeight\", \"SpeakingTime\", \"ReplyTime\") "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
      // First names come from 500 variants and last names from one of six stems plus a number
      // below 100000. There are 60 organisations, 12 functions and 25 regions, and the speaking
      // and reply times are fixed.
      for (int i = 0; i < kDelegates; ++i) {
        insert.addBindValue(QStringLiteral("Имя%1").arg(random.bounded(500)));
        insert.addBindValue(stems.at(random.bounded(stems.size())) +
                            QString::number(random.bounded(100000)));
        insert.addBindValue(QStringLiteral("Организация %1").arg(random.bounded(60)));
        insert.addBindValue(QStringLiteral("Function %1").arg(random.bounded(12)));
        insert.addBindValue(random.bounded(1000));
        insert.addBindValue(QStringLiteral("Region %1").arg(random.bounded(25)));
        // bounded(3) yields 0, 1 or 2, so the weight is 1.0, 2.0 or 3.0.
        insert.addBindValue(1.0 + random.bounded(3));
        insert.addBindValue(120000);
        insert.addBindValue(30000);
        insert.exec();
      }
      QSqlQuery seat(db.Database());
      seat.prepare(QStringLiteral(
          "INSERT INTO \"Seating\" (\"SeatNumber\", \"OrdinaryDelegateID\", \"DelegateID\", "
          "\"Present\", \"Voting\", \"DelegateUnitID\") VALUES (?, ?, ?, ?, ?, ?)"));
      // Seat n refers to delegate 20n, so seat 1 refers to 20 and seat 500 to 10,000. Every third
      // seat is marked not present, all seats vote, and the unit id is 1000 + n.
      for (int n = 1; n <= kSeats; ++n) {
        const int delegate = n * (kDelegates / kSeats);
        seat.addBindValue(n);
        seat.addBindValue(delegate);
        seat.addBindValue(delegate);
        // Present and Voting store the database's own yes and no texts rather than booleans.
        seat.addBindValue(n % 3 == 0 ? dm_->NoText() : dm_->YesText());
        seat.addBindValue(dm_->YesText());
        seat.addBindValue(1000 + n);
        seat.exec();
      }
      tx.Commit();
    }
    dm_->CloseTables();
    // If the tables cannot be reopened, the process stops, since every benchmark depends on them.
    if (!dm_->OpenTables())
      qFatal("the bench database cannot be opened again");
    // The ids 1 to kDelegates are the list handed to the marking benchmark.
    for (int i = 1; i <= kDelegates; ++i)
      ids << i;
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  QuietSink sink_;
  std::unique_ptr<DelegateDatabase> dm_;
  SeatInformation info_;
};

// The counter reports the seat total of the last rebuild.
void BM_RebuildSeatInfo(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  Table& seats = data.Dm().SeatingTable();
  for (auto _ : state)
    data.Info().Rebuild(seats, data.Dm().YesText());
  state.counters["seats"] = data.Info().Read()->SeatTotal;
}
BENCHMARK(BM_RebuildSeatInfo)->Unit(benchmark::kMillisecond)->Repetitions(15);

// Each iteration closes and reopens the table, so it times a full load. The counter shows the row
// count after the last load.
void BM_LoadRegister(benchmark::State& state) {
  Table& reg = BenchData::Get().Dm().DelegateTable();
  for (auto _ : state) {
    reg.Close();
    reg.Open();
  }
  state.counters["rows"] = reg.RecordCount();
}
BENCHMARK(BM_LoadRegister)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The index is cleared outside the timing, so every timed call sorts from an unsorted table. It is
// cleared again at the end so later benchmarks start unsorted.
void BM_SortRegister(benchmark::State& state, const char* index) {
  Table& reg = BenchData::Get().Dm().DelegateTable();
  for (auto _ : state) {
    state.PauseTiming();
    reg.SetIndexName(QString());
    state.ResumeTiming();
    reg.SetIndexName(QString::fromLatin1(index));
  }
  reg.SetIndexName(QString());
}
BENCHMARK_CAPTURE(BM_SortRegister, byLastName, "byLastName")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byFirstName, "byFirstName")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byLastNameOrganisation, "byLastNameOrganisation")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byOrganisation, "byOrganisation")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byRegOrgOrd, "byRegOrgOrd")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byFunction, "byFunction")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRegister, byRegion, "byRegion")->Unit(benchmark::kMillisecond);

// Filters on one organisation and one region, with the middle criterion empty. Turning the filter
// off is not timed. Afterwards the filter and the selection are both reset so later benchmarks see
// the whole register.
void BM_FilterRegister(benchmark::State& state) {
  DelegateDatabase& dm = BenchData::Get().Dm();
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
BENCHMARK(BM_FilterRegister)->Unit(benchmark::kMillisecond);

// The marks are cleared outside the timing before each run, and any failure skips the benchmark
// and ends the loop. The "marked" counter is the size of the id list, not a count read back from
// the table.
void BM_MarkDelegates(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  for (auto _ : state) {
    state.PauseTiming();
    if (!data.Dm().ClearVoteResultMarks()) {
      state.SkipWithError("the marks were not cleared");
      break;
    }
    state.ResumeTiming();
    if (!data.Dm().MarkDelegates(data.ids)) {
      state.SkipWithError("the delegates were not marked");
      break;
    }
  }
  state.counters["marked"] = data.ids.size();
}
BENCHMARK(BM_MarkDelegates)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace
}  // namespace murmex
