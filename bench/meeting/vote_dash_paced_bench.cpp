// A whole vote run through the vote dashboard's session (Start to the end of the VoteFinished
// handler, results written to the register included) on the in-process simulator paced like
// the 9600-baud line, with the real transport, controller thread, call queue and a 100 ms tick.
//
// The vote time is 0, so the vote is exactly one final sweep over the N present voters: its
// exchanges are one vote-key exchange a voter, 15 bytes on the line (7 out, 8 back). The ratio
// is the elapsed time over that wire time, the wire alone being 1.0; the second argument is the
// simulator's turnaround in ms, which the wire time leaves out. "event_ratio" stops at the
// arrival of VoteFinished, before the register is written.
#include "data_test_support.h"

#include "cusim/embedded_central_unit.h"
#include "link/conference_hooks.h"
#include "link/seat_information_directory.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "rules/meeting/vote_session.h"
#include "settings/program_settings.h"
#include "storage/seat_info.h"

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
constexpr int kVoteKeyExchangeBytes = 15;

// The session's events, forwarded once the session exists; the arrival of VoteFinished is
// noted for the event ratio.
class Events final : public ControllerEvents {
 public:
  VoteSession* session = nullptr;
  Clock::time_point finishedAt;
  void VoteRefresh() override { session->VoteRefresh(); }
  void VoteTimeChanged() override { session->VoteTimeChanged(); }
  void VoteFinished() override {
    finishedAt = Clock::now();
    session->VoteFinished();
  }
  void BadReadingFound(int voter, int bad) override { session->BadReadingFound(voter, bad); }
  void VoteResultChanged() override { session->VoteResultChanged(); }
  void BadReadingCountChanged(int bad) override { session->BadReadingCountChanged(bad); }
  void FinalSweepStarted() override { session->FinalSweepStarted(); }
  void VotePrepareProgress(int position) override { session->VotePrepareProgress(position); }
};

// The main window as far as a vote needs it: vote mode and the serial number.
class Host final : public VoteDashHost {
 public:
  explicit Host(ConferenceController& controller) : controller_(controller) {}
  void SetVoteMode(bool on) override { controller_.SetVoteWindowOpen(on); }
  const ProgramSettings& Program() const override { return program_; }
  QString ReportExportDir() const override { return {}; }
  int VoteSerialNumber() const override { return serial_; }
  void SetVoteSerialNumber(int number) override { serial_ = number; }
  void OpenPrepareProgress(int) override {}
  void StepPrepareProgress(int) override {}
  void ClosePrepareProgress() override {}
  void WaitWithProgress(int, int) override {}
  QString ConferenceMatter() const override { return {}; }
  void SetConferenceMatter(const QString&, const QString&) override {}
  int EditAgenda() override { return 0; }
  void CloseSeatingEditor() override {}
  bool LoadSeatingView() override { return false; }
  void FreeSeatingView() override {}
  void ShowDisplayVotePage(int) override {}
  void ResetDisplayVotePage(int) override {}
  void SetDisplayVoteFigures(const VoteSummary&, bool, int) override {}
  void SetDisplayVoteTime(int) override {}
  void SetDisplayDecision(const QString&, const QString&, bool) override {}
  void SetDisplayVoteMatter(const QString&) override {}
  void SetDisplayYesDescription(const QString&) override {}
  void SetDisplayNoDescription(const QString&) override {}
  void SetDisplayVoteTableRows(int) override {}
  void RedrawDisplayVoteTable() override {}
  void UpdateSeatingViewVotes() override {}
  void ShowDisplayForVote(bool) override {}
  void ShowDisplaySpeakerListPage() override {}
  void RedrawSpeakerLists() override {}
  bool VoteReportsAvailable() const override { return false; }
  bool PrinterAvailable() const override { return false; }
  bool PrintVoteReport(bool, bool) override { return false; }
  bool ExportVoteReportRtf(const QString&, bool, bool) override { return false; }
  bool PrintVoteReportAsked(bool, bool) override { return false; }
  bool ExportVoteReportAsked(bool, bool) override { return false; }

 private:
  ConferenceController& controller_;
  ProgramSettings program_;
  int serial_ = 0;
};

template <typename Pred>
bool Wait(Pred pred, std::chrono::seconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!pred()) {
    if (Clock::now() > end)
      return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void BM_DashboardVote(benchmark::State& state) {
  const int voters = static_cast<int>(state.range(0));
  test::EnsureCoreApplication();
  test::DataFixture data;
  data.Start();
  for (int i = 1; i <= voters; ++i) {
    const int delegate =
        data.AddDelegate(QStringLiteral("Name%1").arg(i), QStringLiteral("Last%1").arg(i), 1.0);
    data.AddSeat(i, i, delegate, true, true);
  }
  SeatInformation seats;
  seats.Rebuild(data.Dm().SeatingTable(), data.Dm().YesText());
  SeatInformationDirectory directory(seats);

  SimulatorConfig config;
  for (int u = 1; u <= voters; ++u)
    config.model.units.push_back(static_cast<std::uint32_t>(u));
  config.wire.turnaround = std::chrono::milliseconds(state.range(1));
  std::unique_ptr<EmbeddedCentralUnit> sim = StartEmbeddedCentralUnit(config);
  Sercomm link;
  if (!sim || !link.OpenSerialPort(sim->SlavePath())) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  link.Resume();
  link.RequestOpen();
  VCLSynchThread queue;
  Events events;
  ConferenceController controller(link, queue, events);
  ConferenceHooks hooks(controller);
  hooks.Votes().SetSeats(&directory);
  Host host(controller);
  VoteSession session(controller, hooks.Votes(), seats, data.Dm(), data.Sink(), host);
  events.session = &session;
  queue.SetTickHandler([&hooks] { hooks.Votes().SetRefreshFlag(); });
  queue.Resume();
  queue.SetTickTimerEnabled(true);
  controller.SetHooks(&hooks);
  controller.SetDelegateVoteTime(0);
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

  const double wireMs = voters * kVoteKeyExchangeBytes * kByteMs;
  const auto prepared = [&] { return session.View().state == VoteDashState::Waiting; };
  double ratioSum = 0.0;
  double eventRatioSum = 0.0;
  session.Open(0, 0);
  for (auto _ : state) {
    if (!Wait(prepared, std::chrono::seconds(120))) {
      state.SkipWithError("the units were not prepared");
      break;
    }
    const auto start = Clock::now();
    if (!session.Start({})) {
      state.SkipWithError("the vote did not start");
      break;
    }
    if (!Wait([&] { return session.View().state == VoteDashState::Finished; },
              std::chrono::seconds(120))) {
      state.SkipWithError("the vote did not finish");
      break;
    }
    const double elapsed = Millis(Clock::now() - start).count();
    state.SetIterationTime(elapsed / 1000.0);
    ratioSum += elapsed / wireMs;
    eventRatioSum += Millis(events.finishedAt - start).count() / wireMs;
    state.PauseTiming();
    session.Clear();  // the unsaved result is confirmed by the recording sink
    state.ResumeTiming();
  }
  session.Close();
  stop.store(true);
  ticker.join();
  controller.Terminate();
  queue.Terminate();
  const auto n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["wire_ms"] = wireMs;
  state.counters["ratio"] = ratioSum / n;
  state.counters["event_ratio"] = eventRatioSum / n;
}
BENCHMARK(BM_DashboardVote)
    ->Args({500, 1})
    ->Args({500, 4})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace murmex
