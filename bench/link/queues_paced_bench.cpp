// The speaker and vote work against the in-process simulator, paced like the 9600-baud line,
// with the real transport and controller thread and a 100 ms tick from a thread of its own.
//
// VoteSweep/N: one full sweep over N present voters (a vote of 0 seconds is exactly one final
// sweep), as the ratio of its elapsed time to the wire time of its vote-key exchanges: 15 bytes
// a voter (7 out, 8 back), the wire alone being 1.0. The second argument is the simulator's
// turnaround in ms, which the wire time leaves out.
//
// GrantLatency: from a request key press entering the central unit to the grant leaving the
// console, with free channels and automatic list control; the request poll every 200 ms sets the
// floor. The grant is seen when its last byte reaches the simulator; its seven byte times on the
// line are taken off.
#include "cusim/embedded_central_unit.h"
#include "link/conference_hooks.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace murmex {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

constexpr double kByteMs = 10.0 * 1000.0 / 9600.0;
constexpr int kVoteKeyExchangeBytes = 15;
constexpr int kGrantFrameBytes = 7;

// Present voters 1 to N, weight 1.
class BenchSeats final : public SeatDirectory {
 public:
  explicit BenchSeats(int voters) : votes_(static_cast<std::size_t>(voters)) {}
  std::optional<Seat> FindSeatByUnit(std::uint32_t) const override { return std::nullopt; }
  int PresentVoterTotal() const override { return static_cast<int>(votes_.size()); }
  Voter PresentVoter(int position) const override {
    return Voter{position, position, static_cast<std::uint32_t>(position + 1), 1.0f};
  }
  Vote GetVote(int seat) const override {
    const std::lock_guard lock(mutex_);
    return votes_[static_cast<std::size_t>(seat)];
  }
  void SetVote(int seat, const Vote& vote) override {
    const std::lock_guard lock(mutex_);
    votes_[static_cast<std::size_t>(seat)] = vote;
  }
  void ClearSeatVotes() override {
    const std::lock_guard lock(mutex_);
    std::fill(votes_.begin(), votes_.end(), Vote{});
  }
  void SetWholeWeights(bool) override {}

 private:
  mutable std::mutex mutex_;
  std::vector<Vote> votes_;
};

// The console's link, controller and hooks on an in-process simulator, ticking every 100 ms.
class Rig {
 public:
  Rig(SimulatorConfig config, SeatDirectory* seats) {
    sim_ = StartEmbeddedCentralUnit(config);
    if (!sim_ || !link_.OpenSerialPort(sim_->SlavePath()))
      return;
    link_.Resume();
    link_.RequestOpen();
    queue_.Resume();
    controller_.SetHooks(&hooks_);
    hooks_.Queues().SetSeats(seats);
    hooks_.Votes().SetSeats(seats);
    hooks_.Queues().SetConferenceState(SpeakerQueues::kConferenceRunning);
    controller_.Start();
    controller_.Resume();
    ticker_ = std::thread([this] {
      auto next = Clock::now();
      while (!stop_.load()) {
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next);
        controller_.Tick();
      }
    });
    ok_ = true;
  }
  ~Rig() {
    stop_.store(true);
    if (ticker_.joinable())
      ticker_.join();
    controller_.Terminate();
    queue_.Terminate();
  }
  bool ok() const { return ok_; }
  ConferenceController& controller() { return controller_; }
  ConferenceHooks& hooks() { return hooks_; }
  EmbeddedCentralUnit& sim() { return *sim_; }

  // Runs the user-interface thread's events until pred holds or the time-out passes.
  template <typename Pred>
  static bool Wait(Pred pred, std::chrono::seconds timeout = std::chrono::seconds(60)) {
    const auto end = Clock::now() + timeout;
    while (!pred()) {
      if (Clock::now() > end)
        return false;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }

 private:
  std::unique_ptr<EmbeddedCentralUnit> sim_;
  Sercomm link_;
  VCLSynchThread queue_;
  ControllerEvents events_;
  ConferenceController controller_{link_, queue_, events_};
  ConferenceHooks hooks_{controller_};
  std::thread ticker_;
  std::atomic<bool> stop_{false};
  bool ok_ = false;
};

void BM_VoteSweep(benchmark::State& state) {
  const int voters = static_cast<int>(state.range(0));
  SimulatorConfig config;
  for (int u = 1; u <= voters; ++u)
    config.model.units.push_back(static_cast<std::uint32_t>(u));
  config.wire.turnaround = std::chrono::milliseconds(state.range(1));
  BenchSeats seats(voters);
  Rig rig(config, &seats);
  if (!rig.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  ConferenceController& c = rig.controller();
  VotePolling& votes = rig.hooks().Votes();
  c.SetVoteWindowOpen(true);
  c.SetDelegateVoteTime(0);
  const double wireMs = voters * kVoteKeyExchangeBytes * kByteMs;
  double ratioSum = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    votes.StartVote();
    if (!Rig::Wait([&] { return votes.GetVoteState() == VotePolling::kIdle; })) {
      state.SkipWithError("the sweep did not end");
      return;
    }
    const double elapsed = Millis(Clock::now() - start).count();
    state.SetIterationTime(elapsed / 1000.0);
    ratioSum += elapsed / wireMs;
  }
  state.counters["wire_ms"] = wireMs;
  state.counters["ratio"] = ratioSum / static_cast<double>(state.iterations());
}
BENCHMARK(BM_VoteSweep)
    ->Args({100, 1})
    ->Args({500, 1})
    ->Args({100, 4})
    ->Args({500, 4})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_GrantLatency(benchmark::State& state) {
  constexpr int kSamples = 40;
  std::atomic<long long> grantAt{0};  // steady ns of the last grant seen by the simulator
  SimulatorConfig config;
  for (std::uint32_t u = 101; u <= 110; ++u)
    config.model.units.push_back(u);
  config.trace = [&grantAt](const std::string& line) {
    if (line.find("<-") != std::string::npos && line.find(" 08 grant") != std::string::npos)
      grantAt.store(Clock::now().time_since_epoch().count());
  };
  Rig rig(config, nullptr);
  if (!rig.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  SpeakerQueues& queues = rig.hooks().Queues();
  std::mt19937 rng(7);
  // Presses at random moments, several poll cycles apart, so that they fall evenly over the
  // request poll's cycle.
  std::uniform_int_distribution<int> phase(0, 999);
  std::vector<double> latencies;
  for (auto _ : state) {
    latencies.clear();
    for (int i = 0; i < kSamples; ++i) {
      const std::uint32_t unit = 101 + static_cast<std::uint32_t>(i % 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(phase(rng)));
      const long long before = grantAt.load();
      const auto pressed = Clock::now();
      rig.sim().PostScriptLine(QStringLiteral("speak %1").arg(unit));
      if (!Rig::Wait([&] { return grantAt.load() != before; })) {
        state.SkipWithError("no grant");
        return;
      }
      const Clock::time_point granted{Clock::duration(grantAt.load())};
      latencies.push_back(Millis(granted - pressed).count() - kGrantFrameBytes * kByteMs);
      // The grant is on the line before the controller has its acknowledgement: wait for the
      // channel to show the unit; the delegate speaks a second, then the channel must be free.
      if (!Rig::Wait([&] {
            return queues.ChannelUnit(1) == unit || queues.ChannelUnit(2) == unit ||
                   queues.ChannelUnit(3) == unit;
          })) {
        state.SkipWithError("no channel");
        return;
      }
      rig.sim().PostScriptLine(QStringLiteral("+1.0 mic %1 off").arg(unit));
      if (!Rig::Wait([&] {
            return queues.ChannelUnit(1) == 0 && queues.ChannelUnit(2) == 0 &&
                   queues.ChannelUnit(3) == 0;
          })) {
        state.SkipWithError("the channel stayed taken");
        return;
      }
    }
  }
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["max_ms"] = latencies.back();
  state.counters["samples"] = static_cast<double>(latencies.size());
}
BENCHMARK(BM_GrantLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
