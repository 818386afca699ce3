// Round trip on the simulator's paced line: a 7-byte command answered by a 7-byte
// acknowledgement should take 14 byte times (9600 baud, 8N1) plus the configured turnaround.

#include "cusim/embedded_central_unit.h"
#include "link/frame.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

// One byte is 10 bits on the wire at 9600 baud, about 1.042 ms.
constexpr double kByteTimeMs = 10.0 * 1000.0 / 9600.0;

void BM_PacedCommandAndAcknowledgement(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "cusim-bench";
  static char* argv[] = {name, nullptr};
  // Built once on the first call and kept for every argument, so the serial port always has an
  // application object.
  static QCoreApplication app(argc, argv);

  const auto turnaroundMs = static_cast<int>(state.range(0));
  murmex::SimulatorConfig config;
  config.model.units = {101};
  config.wire.turnaround = std::chrono::milliseconds(turnaroundMs);
  const auto sim = murmex::StartEmbeddedCentralUnit(config);
  if (!sim) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  QSerialPort port(sim->SlavePath());
  if (!port.open(QIODevice::ReadWrite) || !port.setBaudRate(9600)) {
    state.SkipWithError("cannot open the simulator's port");
    return;
  }
  // Voting open: 01 07 00 00 00 30 C7, answered by 01 07 00 00 00 02 F5.
  const std::vector<std::uint8_t> command = murmex::EncodeFrame(0, std::vector<std::uint8_t>{0x30});
  std::vector<double> samples;
  QElapsedTimer timer;
  for (auto _ : state) {
    timer.start();
    // Sends the seven bytes of the encoded command; the timer is already running, so the write
    // itself is part of the measured time.
    port.write(reinterpret_cast<const char*>(command.data()), 7);
    port.waitForBytesWritten(100);
    qint64 received = 0;
    // Bytes may arrive in pieces, so sizes are summed until seven are in or a whole second passes
    // with nothing new.
    while (received < 7 && port.waitForReadyRead(1000))
      received += port.readAll().size();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (received != 7) {
      state.SkipWithError("no acknowledgement");
      return;
    }
    // Manual time is given in seconds, so 18.6 ms becomes 0.0186.
    state.SetIterationTime(ms / 1000.0);
    samples.push_back(ms);
  }
  std::sort(samples.begin(), samples.end());
  // Index 150 of the 300 sorted samples; the 10th and 90th percentiles below take indexes 30 and
  // 270.
  const double median = samples[samples.size() / 2];
  // With a turnaround of 4 ms: 14 × 1.042 + 4 ≈ 18.58 ms.
  const double expected = 14.0 * kByteTimeMs + turnaroundMs;
  state.counters["expected_ms"] = expected;
  state.counters["median_ms"] = median;
  state.counters["p10_ms"] = samples[samples.size() / 10];
  state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
  state.counters["deviation_pct"] = 100.0 * (median - expected) / expected;
  // For 18.58 ms expected, a median from about 17.65 to 19.51 ms counts as within.
  state.counters["within_5pct"] = std::abs(median - expected) <= 0.05 * expected ? 1 : 0;
}

BENCHMARK(BM_PacedCommandAndAcknowledgement)
    ->Arg(0)
    ->Arg(4)
    ->Arg(10)
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
