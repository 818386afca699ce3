/*
 * Checks the scripted delegate behaviour of DemoActivity by stepping a model through two minutes
 * of simulated time beside a simple console. Simulate moves the clock, the demo and the model
 * every 100 ms, in that order, and sends the vote commands at fixed times. It polls and grants
 * requests every 200 ms and records a log of requesters, a count of microphone switch-ons and, at
 * the end, how many units hold a vote key. Runs with the same seed must give the same log.
 */
#include "cusim/demo_activity.h"
#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace murmex {
namespace {

using namespace std::chrono_literals;

// A plain console: polls requests every 200 ms and grants the first free channel; after a
// minute it runs a vote for a minute, then polls the keys.
struct DemoRun {
  std::string log;
  int speeches = 0;
  int votes = 0;
};

DemoRun Simulate(std::uint32_t seed) {
  RawLink link;
  DemoActivity demo(seed);
  DemoRun run;
  std::map<std::uint32_t, bool> speaking;
  for (SimTime t = 0s; t <= 120s; t += 100ms) {
    link.clock_.Set(t);
    demo.Advance(t, link.model_);
    link.model_.Update();
    if (t == 60s) {
      link.Send(0, {0x10, 0x01});
      link.Send(0, {0x30});
    }
    if (t == 100s)
      link.Send(0, {0x31});
    // With the chrono remainder, the request poll runs on every second 100 ms step.
    if (t % 200ms == 0s) {
      const auto request = link.Send(0, {0x29});
      if (request && request->address != 0) {
        // Each served request logs its address followed by r or s for its kind, so logs from two
        // seeds can be compared by order and kind.
        run.log += std::to_string(request->address) + (request->data[0] ? "r " : "s ");
        // The request gets the lowest channel that has no unit and is skipped when all three
        // channels are taken.
        for (int ch = 1; ch <= 3; ++ch)
          if (link.model_.ChannelUnit(ch) == 0) {
            link.Send(request->address, {0x08, static_cast<std::uint8_t>(ch), 0});
            break;
          }
      }
    }
    // A speech counts once, when a unit's microphone goes from off to on between steps.
    for (const auto& [address, unit] : link.model_.Units()) {
      const bool on = unit.micChannel != 0;
      if (on && !speaking[address])
        ++run.speeches;
      speaking[address] = on;
    }
  }
  for (const auto& [address, unit] : link.model_.Units()) {
    // Voting closed at 100 s, but the last key stays readable, so nonzero data means the unit
    // voted.
    const auto key = link.Send(address, {0x11});
    if (key && key->data[0] != 0)
      ++run.votes;
  }
  return run;
}

TEST(DemoActivityTest, DelegatesRequestSpeakAndVoteRepeatablyForASeed) {
  const DemoRun a = Simulate(42);
  EXPECT_EQ(a.log, Simulate(42).log);
  EXPECT_NE(a.log, Simulate(43).log);
  EXPECT_GE(a.speeches, 3);
  EXPECT_EQ(a.votes, 4);  // every unit voted within the 40 s of open voting
}

TEST(DemoActivityTest, SpeechesEndWithinFortySeconds) {
  RawLink link;
  DemoActivity demo(1);
  ASSERT_TRUE(link.model_.SetMicrophone(101, true));
  SimTime t = 0s;
  // Only the demo changes the microphone here. The loop stops one step after the step that turned
  // the microphone off, or at 60 s, which is why the upper bound is 41 s.
  for (; t <= 60s && link.model_.Unit(101)->micChannel != 0; t += 100ms) {
    link.clock_.Set(t);
    demo.Advance(t, link.model_);
  }
  EXPECT_GE(t, 5s);
  EXPECT_LE(t, 41s);
}

}  // namespace
}  // namespace murmex
