// One acknowledged exchange over a link paced like the real 9600-baud line, measured against the
// time the bytes need on the wire. The central unit stand-in sits on the master side of a
// pseudo-terminal (POSIX only) and writes each reply byte at the absolute time it would have
// arrived; the console side is the real transport with its QSerialPort.
#include "link/link_exchange.h"
#include "link/sercomm.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace murmex {
namespace {

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::duration<double, std::micro>;

// One byte is 10 bits on the wire (start, 8 data, stop).
constexpr Micros kByteTime{10.0 * 1e6 / 9600.0};
constexpr Micros kTurnaround{1000.0};
constexpr int kCommandBytes = 7;  // 01 07 00 00 00 09 F6
constexpr int kReplyBytes = 7;    // 01 07 00 00 00 02 FD
constexpr Micros kWireTime = kByteTime * (kCommandBytes + kReplyBytes) + kTurnaround;

class PacedPeer {
 public:
  PacedPeer() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
      return;
    ::close(slave);
    slaveName_ = QString::fromLocal8Bit(name);
    thread_ = std::thread([this] { Run(); });
  }
  ~PacedPeer() {
    stop_ = true;
    if (thread_.joinable())
      thread_.join();
    if (master_ >= 0)
      ::close(master_);
  }
  const QString& slaveName() const { return slaveName_; }

 private:
  void Run() {
    FrameParser parser;
    Clock::time_point firstByte;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0)
        continue;
      std::uint8_t buffer[64];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      const auto now = Clock::now();
      for (ssize_t i = 0; i < n; ++i) {
        if (parser.state() == 1 && buffer[i] == kFrameStartByte)
          firstByte = now;
        if (parser.Feed(buffer[i]) != FrameParser::Result::Frame)
          continue;
        const std::uint8_t ack[] = {0x02};
        Reply(EncodeFrame(parser.frame().address, ack), firstByte);
      }
    }
  }

  // The command's bytes reach the unit one byte time apart from the first; the reply starts
  // after the turnaround and each of its bytes is handed over when it has fully arrived.
  void Reply(const std::vector<std::uint8_t>& frame, Clock::time_point firstByte) {
    const auto commandDone = firstByte + std::chrono::duration_cast<Clock::duration>(
                                             kByteTime * kCommandBytes + kTurnaround);
    for (std::size_t i = 0; i < frame.size(); ++i) {
      std::this_thread::sleep_until(
          commandDone + std::chrono::duration_cast<Clock::duration>(kByteTime * (i + 1.0)));
      if (::write(master_, &frame[i], 1) != 1)
        return;
    }
  }

  int master_ = -1;
  QString slaveName_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void BM_AcknowledgedExchange(benchmark::State& state) {
  PacedPeer peer;
  Sercomm link;
  if (peer.slaveName().isEmpty() || !link.OpenSerialPort(peer.slaveName())) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  link.Resume();
  link.RequestOpen();
  LinkExchange exchange(link);

  std::vector<double> ratios;
  int failures = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!exchange.Acknowledged(0, {0x09}))
      ++failures;
    const Micros elapsed = Clock::now() - start;
    state.SetIterationTime(elapsed.count() / 1e6);
    ratios.push_back(elapsed / kWireTime);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio_median"] = ratios[ratios.size() / 2];
  state.counters["ratio_max"] = ratios.back();
  state.counters["wire_ms"] = kWireTime.count() / 1000.0;
  state.counters["failures"] = failures;
}

BENCHMARK(BM_AcknowledgedExchange)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5);

}  // namespace
}  // namespace murmex

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
