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
#include "roll_call_bench_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace murmex {
namespace {

using bench::BenchData;
using bench::kFirstUnit;
using bench::kSeats;

constexpr int kTicksIn10Seconds = 20;

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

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
