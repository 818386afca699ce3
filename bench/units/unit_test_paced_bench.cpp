// The delegate unit test's contact pass against the in-process simulator, paced like the
// 9600-baud line, with the real transport and controller thread and a 100 ms tick from a thread
// of its own; this thread plays the user-interface thread.
//
// ContactPass/N: one pass over N units (a test time of nothing: the time is over from the start,
// so the running pass completes and the test ends), as the ratio of its elapsed time to the wire
// time of its calls: 15 bytes a unit (8 out, 7 back), the wire alone being 1.0. Each unit answers
// through the request poll, so the unit's reaction and the poll cycle, not the wire, set the pace.
#include "cusim/embedded_central_unit.h"
#include "link/conference_controller.h"
#include "link/conference_hooks.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "rules/units/unit_test_run.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace murmex {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;
constexpr int kCallExchangeBytes = 15;

// The requests reach the test as the main window passes them on.
class Answers final : public ControllerEvents {
 public:
  UnitTestRun* run = nullptr;
  void RequestReceived(std::uint32_t unit, int level) override {
    if (run)
      run->Answer(unit, level, NowMs());
  }
  static std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
        .count();
  }
};

void BM_ContactPass(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  SimulatorConfig config;
  for (int u = 1; u <= units; ++u)
    config.model.units.push_back(static_cast<std::uint32_t>(u));
  const auto sim = StartEmbeddedCentralUnit(config);
  Sercomm link;
  if (!sim || !link.OpenSerialPort(sim->SlavePath())) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  link.Resume();
  link.RequestOpen();
  VCLSynchThread queue;
  queue.Resume();
  Answers answers;
  ConferenceController controller(link, queue, answers);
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

  UnitTestRun run([&](std::uint32_t unit) { controller.SendUnitTestCommand(unit, 0); });
  answers.run = &run;
  std::vector<UnitTestSeat> seats;
  for (int u = 1; u <= units; ++u)
    seats.push_back({u, static_cast<std::uint32_t>(u)});
  const double wireMs = units * kCallExchangeBytes * kByteMs;
  double ratioSum = 0.0;
  bool failed = false;
  for (auto _ : state) {
    run.BuildList(seats);
    run.SetTestTime(0);
    const auto start = Clock::now();
    run.Start(Answers::NowMs());
    auto nextSecond = Clock::now() + std::chrono::seconds(1);
    const auto limit = Clock::now() + std::chrono::seconds(units * 2 + 30);
    while (run.CurrentState() != UnitTestRun::kFinished && Clock::now() < limit) {
      QCoreApplication::processEvents();
      if (Clock::now() >= nextSecond) {
        run.Tick(Answers::NowMs());
        nextSecond += std::chrono::seconds(1);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (run.CurrentState() != UnitTestRun::kFinished) {
      failed = true;
      break;
    }
    const double elapsed = Millis(Clock::now() - start).count();
    state.SetIterationTime(elapsed / 1000.0);
    ratioSum += elapsed / wireMs;
    int missed = 0;
    for (const testunit& entry : run.Entries())
      missed += entry.failedCount;
    state.counters["missed"] = missed;
  }
  answers.run = nullptr;
  stop.store(true);
  ticker.join();
  controller.Terminate();
  queue.Terminate();
  if (failed) {
    state.SkipWithError("the pass did not end");
    return;
  }
  state.counters["wire_ms"] = wireMs;
  state.counters["ratio"] = ratioSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ContactPass)
    ->Arg(20)
    ->Arg(500)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
