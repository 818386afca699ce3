// The roll call on a seating list of 500 seats, each with its delegate and its unit.
//
// FreeArrivalBurst: all 500 units answer within 10 seconds, spread evenly over the 20 ticks of
// 500 ms; each tick judges what came in since the last one. Reported: the longest tick (the
// time the user-interface thread is held) and whether every arrival was marked present.
//
// ConnectEverySeat: the operator walks the 500 seats and each seat's unit answers, one tick per
// seat; reported: the longest tick.
//
// StartAndCancel: the save and reset of every seat at the start, and its restore on Cancel.
#include "data/database_catalog.h"
#include "data/db_connection.h"
#include "data/message_sink.h"
#include "data/tdm1.h"
#include "meeting/roll_call.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace murmex {
namespace {

constexpr int kSeats = 500;
constexpr int kTicksIn10Seconds = 20;
constexpr std::uint32_t kFirstUnit = 1001;

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

class QuietSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override { ++messages; }
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultYes; }
  int messages = 0;
};

class QuietHost : public RollCallDashHost {
 public:
  bool ProtectConnectIDRollCall() const override { return false; }
  bool AskPassword() override { return true; }
  bool ShowNamesAtFreeArrival() const override { return false; }
  void SetDisplayWelcomeText(const QString&) override {}
  void SetRollCallRunning(bool) override {}
  void RebuildSeatInfo() override {}
  bool ConferenceRunning() const override { return false; }
  QString ConferenceClockText() const override { return {}; }
};

// One data root for the whole run: 500 delegates on 500 seats, units 1001 to 1500.
class BenchData {
 public:
  static BenchData& Get() {
    static BenchData data;
    return data;
  }
  TDM1& Dm() { return *dm_; }
  QuietSink& Sink() { return sink_; }
  QuietHost& Host() { return host_; }

 private:
  BenchData() {
    static int argc = 1;
    static char name[] = "roll_call_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    settings_ = SettingsStore::OpenFile(dir_.filePath(QStringLiteral("settings.ini")));
    catalog_ = std::make_unique<DatabaseCatalog>(dir_.filePath(QStringLiteral("MXDB")));
    catalog_->Startup(*settings_, nullptr);
    dm_ = std::make_unique<TDM1>(*catalog_, sink_);
    Fill();
  }

  void Fill() {
    DbConnection& db = dm_->DelegateTable().Connection();
    {
      DbConnection::Transaction tx(db);
      QSqlQuery delegate(db.Database());
      delegate.prepare(
          QStringLiteral("INSERT INTO \"Delegate\" (\"FirstName\", \"LastName\", \"Organisation\", "
                         "\"VoteWeight\") VALUES (?, ?, ?, 1.0)"));
      QSqlQuery seat(db.Database());
      seat.prepare(QStringLiteral(
          "INSERT INTO \"Seating\" (\"SeatNumber\", \"OrdinaryDelegateID\", \"DelegateID\", "
          "\"Present\", \"Voting\", \"DelegateUnitID\") VALUES (?, ?, ?, ?, ?, ?)"));
      for (int n = 1; n <= kSeats; ++n) {
        delegate.addBindValue(QStringLiteral("Имя%1").arg(n));
        delegate.addBindValue(QStringLiteral("Фамилия%1").arg(n));
        delegate.addBindValue(QStringLiteral("Организация %1").arg(n % 40));
        delegate.exec();
        seat.addBindValue(n);
        seat.addBindValue(n);
        seat.addBindValue(n);
        seat.addBindValue(dm_->YesText());
        seat.addBindValue(dm_->YesText());
        seat.addBindValue(static_cast<int>(kFirstUnit) + n - 1);
        seat.exec();
      }
      tx.Commit();
    }
    dm_->CloseTables();
    dm_->OpenTables();
  }

  QTemporaryDir dir_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<DatabaseCatalog> catalog_;
  QuietSink sink_;
  QuietHost host_;
  std::unique_ptr<TDM1> dm_;
};

void BM_FreeArrivalBurst(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  RollCall rollCall(data.Dm(), data.Sink(), data.Host());
  std::vector<std::uint32_t> units(kSeats);
  for (int i = 0; i < kSeats; ++i)
    units[static_cast<std::size_t>(i)] = kFirstUnit + static_cast<std::uint32_t>(i);
  std::mt19937 random(7);
  double longestTick = 0;
  bool everyArrivalMarked = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::shuffle(units.begin(), units.end(), random);
    rollCall.Start(RollCallMethod::FreeArrival);
    state.ResumeTiming();
    const std::size_t perTick = units.size() / kTicksIn10Seconds;
    for (int tick = 0; tick < kTicksIn10Seconds; ++tick) {
      for (std::size_t i = 0; i < perTick; ++i)
        rollCall.RequestReceived(units[static_cast<std::size_t>(tick) * perTick + i]);
      const Clock::time_point begin = Clock::now();
      rollCall.Tick();
      longestTick = std::max(longestTick, Millis(Clock::now() - begin).count());
    }
    state.PauseTiming();
    everyArrivalMarked = everyArrivalMarked && rollCall.NumberPresent() == kSeats &&
                         rollCall.QueuedArrivals() == 0 && data.Sink().messages == 0;
    rollCall.Finish();
    state.ResumeTiming();
  }
  state.counters["longest_tick_ms"] = longestTick;
  state.counters["all_present"] = everyArrivalMarked ? 1 : 0;
}
BENCHMARK(BM_FreeArrivalBurst)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ConnectEverySeat(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  RollCall rollCall(data.Dm(), data.Sink(), data.Host());
  Table& seats = data.Dm().SeatingTable();
  double longestTick = 0;
  bool everySeatBound = true;
  for (auto _ : state) {
    state.PauseTiming();
    rollCall.Start(RollCallMethod::ConnectUnitIdentity);
    state.ResumeTiming();
    std::uint32_t unit = kFirstUnit;
    for (seats.First(); !seats.Eof(); seats.Next()) {
      rollCall.CurrentSeatChanged();
      rollCall.RequestReceived(unit++);
      const Clock::time_point begin = Clock::now();
      rollCall.Tick();
      longestTick = std::max(longestTick, Millis(Clock::now() - begin).count());
    }
    state.PauseTiming();
    everySeatBound = everySeatBound && rollCall.NumberPresent() == kSeats;
    rollCall.Finish();
    state.ResumeTiming();
  }
  state.counters["longest_tick_ms"] = longestTick;
  state.counters["all_present"] = everySeatBound ? 1 : 0;
}
BENCHMARK(BM_ConnectEverySeat)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartAndCancel(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  RollCall rollCall(data.Dm(), data.Sink(), data.Host());
  for (auto _ : state) {
    rollCall.Start(RollCallMethod::ConnectUnitIdentity);
    rollCall.Cancel();
  }
  state.counters["seats"] = static_cast<double>(rollCall.SavedSeats().size());
}
BENCHMARK(BM_StartAndCancel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace murmex
