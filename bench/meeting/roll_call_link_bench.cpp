// A free-arrival roll call end to end: 500 delegate units of the in-process simulator, paced like
// the 9600-baud line, press their request keys within 10 seconds; the real transport, controller
// thread and call queue carry every request to the roll call on this (the user-interface)
// thread, which the queue's 500 ms tick drives. No conference runs, so the request poll takes
// one answer every 200 ms and the central unit holds the others meanwhile.
//
// Reported: seconds from the first press until every seat is present (all_present says whether
// it happened), the longest roll-call tick and the longest time the user-interface thread did
// not get to its events.
#include "cusim/embedded_central_unit.h"
#include "link/conference_controller.h"
#include "link/conference_hooks.h"
#include "link/controller_events.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "roll_call_bench_data.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace murmex {
namespace {

using bench::BenchData;
using bench::kFirstUnit;
using bench::kSeats;

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;
using Millis = std::chrono::duration<double, std::milli>;

class RollCallEvents : public ControllerEvents {
 public:
  explicit RollCallEvents(RollCall& rollCall) : rollCall_(rollCall) {}
  void RequestReceived(std::uint32_t unit, int) override { rollCall_.RequestReceived(unit); }

 private:
  RollCall& rollCall_;
};

void BM_FreeArrivalThroughTheLink(benchmark::State& state) {
  BenchData& data = BenchData::Get();
  RollCall rollCall(data.Dm(), data.Sink(), data.Host());
  RollCallEvents events(rollCall);

  SimulatorConfig config;
  for (int i = 0; i < kSeats; ++i)
    config.model.units.push_back(kFirstUnit + static_cast<std::uint32_t>(i));
  const auto sim = StartEmbeddedCentralUnit(config);
  Sercomm link;
  if (!sim || !link.OpenSerialPort(sim->SlavePath())) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  link.Resume();
  link.RequestOpen();
  double longestTick = 0;
  VCLSynchThread queue;
  queue.SetTickHandler([&] {
    const Clock::time_point begin = Clock::now();
    rollCall.Tick();
    longestTick = std::max(longestTick, Millis(Clock::now() - begin).count());
  });
  queue.Resume();
  queue.SetTickTimerEnabled(true);
  ConferenceController controller(link, queue, events);
  // The speaker work polls the requests; with no conference running none joins a list.
  ConferenceHooks hooks(controller);
  controller.SetHooks(&hooks);
  controller.Start();
  controller.Resume();
  std::atomic<bool> stop{false};
  std::thread ticker([&] {
    auto next = Clock::now();
    while (!stop.load()) {
      next += std::chrono::milliseconds(100);
      std::this_thread::sleep_until(next);
      controller.Tick();
    }
  });

  std::vector<std::uint32_t> units(kSeats);
  for (int i = 0; i < kSeats; ++i)
    units[static_cast<std::size_t>(i)] = kFirstUnit + static_cast<std::uint32_t>(i);
  std::shuffle(units.begin(), units.end(), std::mt19937(11));
  double drainSeconds = 0;
  double longestStall = 0;
  bool allPresent = false;
  for (auto _ : state) {
    rollCall.Start(RollCallMethod::FreeArrival);
    // 500 presses within 10 seconds, one every 20 ms, while the events keep running.
    const Clock::time_point first = Clock::now();
    Clock::time_point lastEvents = first;
    std::size_t pressed = 0;
    const Clock::time_point deadline = first + std::chrono::seconds(300);
    while (rollCall.NumberPresent() < kSeats && Clock::now() < deadline) {
      const Clock::time_point now = Clock::now();
      while (pressed < units.size() &&
             now - first >= std::chrono::milliseconds(20) * static_cast<int>(pressed)) {
        sim->PostScriptLine(QStringLiteral("speak %1").arg(units[pressed]));
        ++pressed;
      }
      longestStall = std::max(longestStall, Millis(now - lastEvents).count());
      lastEvents = now;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    drainSeconds = Seconds(Clock::now() - first).count();
    state.SetIterationTime(drainSeconds);
    allPresent = rollCall.NumberPresent() == kSeats && data.Sink().messages == 0;
    rollCall.Finish();
  }
  stop.store(true);
  ticker.join();
  controller.Terminate();
  queue.Terminate();

  state.counters["all_present"] = allPresent ? 1 : 0;
  state.counters["until_all_present_s"] = drainSeconds;
  state.counters["longest_tick_ms"] = longestTick;
  state.counters["longest_stall_ms"] = longestStall;
}
BENCHMARK(BM_FreeArrivalThroughTheLink)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace murmex
