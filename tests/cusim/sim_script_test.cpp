/*
 * Tests the simulator's script reader and player. Single lines must be accepted, or refused with
 * an error text. Whole scripts go to a ScriptPlayer, which is stepped forward on a hand-set clock
 * to check when each action reaches the central unit model and the fault settings. "@t" sets an
 * absolute time, while "+d" and "wait" move forward from the previous line. Lines added later
 * count from the moment they are added. A refused line leaves the other lines in place.
 */
#include "cusim/sim_script.h"
#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace murmex {
namespace {

using namespace std::chrono_literals;

// Each action keyword appears at least once, with time prefixes, trailing comments and blank lines
// mixed in.
TEST(SimScriptTest, ParsesEveryActionAndRejectsMistakes) {
  const char* good[] = {
      "speak 101",
      "reply 102",
      "@1.5 mic 101 on",
      "+2 mic 101 off",
      "vote 101 yes",
      "vote 101 2",
      "battery 101 180",
      "silent 103",
      "alive 103",
      "ignore-grants 104 on",
      "firmware 2.05/1.30",
      "fault drop 0.25",
      "fault silent on",
      "fault garbage off",
      "fault length 1",
      "wait 0.5",
      "unplug 2.5",
      "   # only a comment",
      "",
      "speak 101   # with a comment",
  };
  for (const char* line : good) {
    std::string error;
    EXPECT_TRUE(ParseScriptLine(line, &error)) << line << ": " << error;
  }
  // Covers unknown actions, missing or extra arguments, out-of-range numbers and rates, negative
  // times, and a time prefix with no action; each must fail and fill the error text.
  const char* bad[] = {
      "shout 101",       "speak",
      "speak 0",         "speak 16777216",
      "mic 101 maybe",   "vote 101 4",
      "battery 101 256", "firmware 2.06",
      "fault drop 1.5",  "fault silent 0.5",
      "fault fire on",   "wait -1",
      "@x speak 101",    "@3",
      "speak 101 102",   "unplug",
      "unplug -2",
  };
  for (const char* line : bad) {
    std::string error;
    EXPECT_FALSE(ParseScriptLine(line, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST(SimScriptTest, ActionsRunAtTheirTimes) {
  RawLink link;
  FaultSettings faults;
  ScriptPlayer player;
  std::string error;
  ASSERT_TRUE(
      player.AddText("@1 speak 101\n"
                     "+0.5 reply 102\n"
                     "wait 2\n"
                     "mic 103 on\n"
                     "battery 103 99\n"
                     "fault drop 0.5\n"
                     "@10 firmware 2.05/1.24\n",
                     0s, &error))
      << error;
  const auto advance = [&](SimTime t) {
    link.clock_.Set(t);
    player.Advance(t, link.model_, faults, nullptr);
  };
  // The first action is at @1, so 999 ms must still leave the model without a request.
  EXPECT_EQ(player.NextTime(), SimTime(1s));
  advance(999ms);
  EXPECT_EQ(link.model_.WaitingRequests(), 0u);
  advance(1s);
  EXPECT_EQ(link.model_.WaitingRequests(), 1u);
  // "+0.5" counts from the previous line's 1 s, so the reply is due at 1.5 s.
  advance(1500ms);
  EXPECT_EQ(link.model_.WaitingRequests(), 2u);
  // "wait 2" moves the script time from 1.5 s to 3.5 s, so the mic, battery and fault lines all
  // run together at 3.5 s.
  advance(3499ms);
  EXPECT_EQ(link.model_.ChannelUnit(1), 0u);
  advance(3500ms);
  EXPECT_EQ(link.model_.ChannelUnit(1), 103u);
  EXPECT_EQ(link.model_.Unit(103)->battery, 99);
  // Fault lines change the FaultSettings passed to Advance, not the model.
  EXPECT_EQ(faults.dropReplies, 0.5);
  advance(10s);
  EXPECT_EQ(link.model_.CuVersion(), 205);
  EXPECT_TRUE(player.Finished());
}

TEST(SimScriptTest, LinesAddedLaterRunFromTheMomentTheyArriveAndUnknownUnitsAreTraced) {
  RawLink link;
  FaultSettings faults;
  ScriptPlayer player;
  std::vector<std::string> trace;
  const TraceSink sink = [&](const std::string& line) { trace.push_back(line); };
  std::string error;
  // Both lines are timed from 20 s; unit 5000 is not among the model's units, so the speak is
  // traced as not done.
  ASSERT_TRUE(player.AddLine("speak 5000", 20s, &error));
  ASSERT_TRUE(player.AddLine("+1 reply 101", 20s, &error));
  EXPECT_FALSE(player.AddLine("speak", 20s, &error));
  EXPECT_NE(error.find("line 3"), std::string::npos);
  player.Advance(20s, link.model_, faults, sink);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find("not done"), std::string::npos);
  // "+1" is relative to the 20 s the line arrived at, so the reply runs at 21 s.
  player.Advance(21s, link.model_, faults, sink);
  EXPECT_EQ(link.model_.WaitingRequests(), 1u);
  EXPECT_NE(trace.back().find("reply 101"), std::string::npos);
}

// Waits of up to 10^7 s each add up without bound; past the last script time a line is refused
// instead of carrying the time beyond what a SimTime can count (where it wrapped to the past).
TEST(SimScriptTest, LinesPastTheLastScriptTimeAreRefusedAndTheRestStays) {
  std::string script;
  for (int i = 0; i < 100; ++i)
    script += "wait 9999999\n";  // 999 999 900 s
  script += "+100 speak 101\n";  // exactly the last script time
  script += "+0.000000001 speak 102\n";
  for (int i = 0; i < 500; ++i)
    script += "+9999999 wait 9999999\n";
  script += "@5 speak 103\n";

  ScriptPlayer player;
  std::string error;
  EXPECT_FALSE(player.AddText(script, 0s, &error));
  EXPECT_EQ(error.find("script line 102: runs past the last script time"), 0u) << error;
  EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 500) << "lines 102 to 602";
  // The absolute "@5" line is still accepted after the refusals, so it becomes the next action.
  EXPECT_EQ(player.NextTime(), SimTime(5s));

  RawLink link;
  FaultSettings faults;
  // Only speak 101 and speak 103 run, giving two waiting requests.
  player.Advance(kLastScriptTime, link.model_, faults, nullptr);
  EXPECT_EQ(link.model_.WaitingRequests(), 2u);
  EXPECT_TRUE(player.Finished());
}

}  // namespace
}  // namespace murmex
