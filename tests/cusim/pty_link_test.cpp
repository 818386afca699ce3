/*
 * Exercises the simulator running in-process behind a pseudo-terminal, talking to it through
 * ConsolePort as a console would. PacedConfig gives three units, a 4 ms turnaround and a script in
 * which unit 101 asks to speak. Scripted and delayed effects arrive some time after start, so
 * PollUntil repeats one command for up to 5 s until a reply passes a check. The tests cover
 * pacing, reopening the port, script lines posted while running, refusal of a faulty script and
 * two simulators side by side.
 */
#include "cusim/embedded_central_unit.h"
#include "cusim/simulator_host.h"
#include "pty_link_support.h"

#include <QElapsedTimer>

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using namespace std::chrono_literals;

SimulatorConfig PacedConfig() {
  SimulatorConfig config;
  config.model.units = {101, 102, 103};
  config.wire.turnaround = 4ms;
  config.script = "speak 101\n";
  return config;
}

// Polls until the condition holds for a reply, for at most a few seconds.
template <typename Check>
bool PollUntil(ConsolePort& port, std::vector<std::uint8_t> command, Check check) {
  QDeadlineTimer deadline(5000);
  // Each Exchange can itself wait 2 s, so the loop may run somewhat past the 5 s deadline.
  while (!deadline.hasExpired())
    if (const auto reply = port.Exchange(0, command); reply && check(*reply))
      return true;
  return false;
}

TEST(PtyLinkTest, ConsoleTalksToTheEmbeddedCentralUnitOverAPacedPseudoTerminal) {
  const auto sim = StartEmbeddedCentralUnit(PacedConfig());
  ASSERT_TRUE(sim);
  ConsolePort port;
  ASSERT_TRUE(port.Open(sim->SlavePath())) << sim->SlavePath().toStdString();

  QElapsedTimer timer;
  timer.start();
  const auto ack = port.Exchange(0, {0x28, 0x01, 0x00});
  // 1041 µs is about one ten-bit character at 9600 baud with eight data bits, no parity and one
  // stop bit, as ConsolePort sets the port. The bound is therefore fourteen characters plus the 4
  // ms turnaround.
  const qint64 elapsedUs = timer.nsecsElapsed() / 1000;
  ASSERT_TRUE(ack);
  EXPECT_EQ(ack->type, 0x02);
  // With the pacing on, an answer cannot come sooner than 14 byte times plus the turnaround.
  EXPECT_GE(elapsedUs, 14 * 1041 + 4000);

  const auto identity = port.Exchange(0, {0x05});
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->type, 0x05);
  // This config leaves the firmware at its default, which reports 206.
  EXPECT_EQ(identity->data[1], 206);

  // The script's request waits in the central unit.
  EXPECT_TRUE(PollUntil(port, {0x29}, [](const rxframe& f) { return f.address == 101; }));
}

TEST(PtyLinkTest, GrantsReachTheStatusAndThePortCanBeReopened) {
  const auto sim = StartEmbeddedCentralUnit(PacedConfig());
  ASSERT_TRUE(sim);
  ConsolePort port;
  ASSERT_TRUE(port.Open(sim->SlavePath()));
  const auto grant = port.Exchange(102, {0x08, 0x03, 0x00});
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->address, 102u);
  // The third data byte of the status poll is the busy flag of channel 3. It comes on only after
  // the grant delay, hence the polling.
  EXPECT_TRUE(PollUntil(port, {0x27}, [](const rxframe& f) { return f.data[2] != 0; }));

  // The console closes and reopens the port: the simulator keeps serving.
  port.Close();
  ASSERT_TRUE(port.Open(sim->SlavePath()));
  const auto release = port.Exchange(102, {0x01, 0x03, 0x01});
  ASSERT_TRUE(release);
  EXPECT_TRUE(PollUntil(port, {0x27}, [](const rxframe& f) { return f.data[2] == 0; }));
  // Stop is called twice to check that a second call on a stopped simulator is accepted.
  sim->Stop();
  sim->Stop();
}

TEST(PtyLinkTest, ScriptLinesPostedWhileRunningTakeEffect) {
  SimulatorConfig config = PacedConfig();
  config.script.clear();
  std::vector<std::string> trace;
  std::mutex traceMutex;
  // The trace callback runs on the simulator's side, while the test thread reads the vector
  // afterwards, so both sides go through the mutex.
  config.trace = [&](const std::string& line) {
    std::lock_guard lock(traceMutex);
    trace.push_back(line);
  };
  SimulatorHost host(config);
  std::string error;
  ASSERT_TRUE(host.Start(&error)) << error;
  ConsolePort port;
  ASSERT_TRUE(port.Open(QString::fromStdString(host.SlavePath())));
  // The first two lines set the battery of 103 and queue a reply request. The third is no action,
  // so it must only be traced as unknown and must not stop the simulator.
  host.PostScriptLine("battery 103 140");
  host.PostScriptLine("reply 103");
  host.PostScriptLine("no such action");
  EXPECT_TRUE(PollUntil(port, {0x29}, [](const rxframe& f) {
    return f.address == 103 && f.data[0] == 1 && f.data[1] == 140;
  }));
  host.Stop();
  // The host is stopped before the trace is read, so no more lines arrive during the checks.
  std::lock_guard lock(traceMutex);
  const auto has = [&](const char* text) {
    return std::any_of(trace.begin(), trace.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("script: reply 103"));
  EXPECT_TRUE(has("unknown action"));
  EXPECT_TRUE(has("29 request-poll"));
}

TEST(PtyLinkTest, AScriptWithErrorsDoesNotStart) {
  SimulatorConfig config = PacedConfig();
  config.script = "speak 101\nspeak\n";
  SimulatorHost host(config);
  std::string error;
  EXPECT_FALSE(host.Start(&error));
  // The second script line lacks its unit, and the error names that line.
  EXPECT_NE(error.find("line 2"), std::string::npos);
  // The embedded starter refuses the same config.
  EXPECT_FALSE(StartEmbeddedCentralUnit(config));
}

TEST(PtyLinkTest, TwoSimulatorsSideBySideAreIndependent) {
  SimulatorConfig second = PacedConfig();
  second.script = "speak 103\n";
  const auto a = StartEmbeddedCentralUnit(PacedConfig());
  const auto b = StartEmbeddedCentralUnit(second);
  ASSERT_TRUE(a && b);
  // Each simulator gets its own pseudo-terminal, and each answers the request poll with its own
  // script's unit.
  EXPECT_NE(a->SlavePath(), b->SlavePath());
  ConsolePort pa, pb;
  ASSERT_TRUE(pa.Open(a->SlavePath()) && pb.Open(b->SlavePath()));
  EXPECT_TRUE(PollUntil(pb, {0x29}, [](const rxframe& f) { return f.address == 103; }));
  EXPECT_TRUE(PollUntil(pa, {0x29}, [](const rxframe& f) { return f.address == 101; }));
}

}  // namespace
}  // namespace murmex
