/*
 * Drives UnitTestRun, the delegate unit test that calls each seated unit in turn and waits for an
 * answer carrying a battery reading. RunHarness advances a simulated clock one second per step and
 * either answers for the unit under test or ticks, so timeouts, retry counts and the test time all
 * run on that clock. Results land in each entry's texts and counters and in Summary. BuildList
 * comes before Start, and Start, Answer, Tick and Done all take the current time in milliseconds.
 */
#include "rules/units/unit_test_run.h"
#include "common/string_table.h"

#include <gtest/gtest.h>

#include <set>

namespace murmex {
namespace {

// Units 101 … 100 + n on seats 1 … n; the units in `silent` never answer, the others answer
// one second after each call.
class RunHarness {
 public:
  explicit RunHarness(int units, std::set<std::uint32_t> silent = {})
      : silent_(std::move(silent)), run_([this](std::uint32_t unit) { calls.push_back(unit); }) {
    std::vector<UnitTestSeat> seats;
    for (int i = 1; i <= units; ++i)
      seats.push_back({i, static_cast<std::uint32_t>(100 + i)});
    run_.BuildList(seats);
    run_.SetFinishedHandler([this] { ++finished; });
  }
  UnitTestRun& run() { return run_; }
  // Runs second by second until the test finishes or the limit passes.
  void RunFor(int seconds, const std::function<void(int second)>& each = {}) {
    // Stops early once the run has finished, so later steps neither answer nor tick.
    for (int s = 1; s <= seconds && run_.CurrentState() != UnitTestRun::kFinished; ++s) {
      now_ += 1000;
      // UnitUnderTest is 0 when no unit is being called, for example after Done, and then the step
      // only ticks.
      const std::uint32_t called = run_.UnitUnderTest();
      if (called != 0 && !silent_.count(called))
        run_.Answer(called, 160, now_);
      else
        run_.Tick(now_);
      if (each)
        each(s);
    }
  }
  void Start() { run_.Start(now_); }
  void Done() { run_.Done(now_); }

  std::vector<std::uint32_t> calls;
  int finished = 0;

 private:
  std::set<std::uint32_t> silent_;
  // The clock starts at 1 000 000 ms, matching the times the tests write by hand.
  std::int64_t now_ = 1'000'000;
  UnitTestRun run_;
};

TEST(UnitTestRunTest, TestTimeAndBatteryText) {
  // A contact test gets 40 s for (3, 5) and 4 s for (1, 1); a duration test gets 86400 s whatever
  // the counts.
  EXPECT_EQ(UnitTestRun::TestTimeFor(false, 3, 5), 40);
  EXPECT_EQ(UnitTestRun::TestTimeFor(false, 1, 1), 4);
  EXPECT_EQ(UnitTestRun::TestTimeFor(true, 3, 5), 86400);
  struct Case {
    int reading;
    const char* text;
  };
  // Readings scale 0 … 255 onto 0 … 7.5 V with one decimal, 160 × 7.5 / 255 ≈ 4.7; a negative
  // reading prints as x.xx.
  for (const Case& c :
       {Case{160, "4.7 В"}, Case{0, "0.0 В"}, Case{255, "7.5 В"}, Case{-1, "x.xx В"}})
    EXPECT_EQ(UnitTestRun::BatteryText(c.reading), QString::fromUtf8(c.text)) << c.reading;
}

TEST(UnitTestRunTest, AContactTestCallsEveryUnitUntilTheTimeIsOver) {
  RunHarness h(5);
  UnitTestRun& run = h.run();
  run.SetTestTime(UnitTestRun::TestTimeFor(false, 3, 5));
  h.Start();
  EXPECT_EQ(run.CurrentState(), UnitTestRun::kRunning);
  // Start calls the first seat at once, before any tick.
  EXPECT_EQ(h.calls.front(), 101u);
  h.RunFor(100);
  EXPECT_EQ(run.CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(h.finished, 1);
  // When the run finishes, at least the set 40 s have passed.
  EXPECT_GE(run.ElapsedSeconds(), 40);
  // Whole passes only: every unit was called equally often.
  EXPECT_EQ(h.calls.size() % 5, 0u);
  for (const testunit& entry : run.Entries()) {
    EXPECT_EQ(entry.statusText, Str(17076));
    EXPECT_EQ(entry.batteryText, QStringLiteral("4.7 В"));
    EXPECT_EQ(entry.goodCount, static_cast<int>(h.calls.size() / 5));
  }
  EXPECT_EQ(run.Summary(), Str(17090));
  EXPECT_TRUE(run.HasResults());
}

TEST(UnitTestRunTest, ThreeMissesInARowMeanNoContactAndTheUnitIsSkipped) {
  RunHarness h(3, {102});
  UnitTestRun& run = h.run();
  // With a 4 s timeout and three retries, the silent unit 102 is called three times, misses each,
  // is then counted dead and skipped, while 101 and 103 keep being called.
  run.SetRetryCount(3);
  run.SetTimeout(4);
  run.SetTestTime(200);
  h.Start();
  h.RunFor(60, [&](int) {});
  ASSERT_EQ(run.CurrentState(), UnitTestRun::kRunning);
  EXPECT_EQ(run.DeadCount(), 1);
  EXPECT_EQ(run.Entries()[1].statusText, Str(17071));
  EXPECT_EQ(run.Entries()[1].failedCount, 3);
  EXPECT_EQ(std::count(h.calls.begin(), h.calls.end(), 102u), 3);
  // Done ends the run early; the dead unit's status changes to its final text, and Str(17094)
  // joins the summary after a blank line.
  h.Done();
  ASSERT_EQ(run.CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(run.Entries()[1].statusText, Str(17075));
  EXPECT_EQ(run.Entries()[0].statusText, Str(17076));
  EXPECT_EQ(run.Summary(), Str(17092) + QStringLiteral("\r\n\r\n") + Str(17094));
}

TEST(UnitTestRunTest, AUnitThatMissedOnceEndsWithAWarning) {
  RunHarness h(2);
  UnitTestRun& run = h.run();
  run.SetTestTime(UnitTestRun::TestTimeFor(false, 3, 2));
  h.Start();
  // Unit 101 lets its first call pass.
  const std::int64_t start = 1'000'000;
  // Four ticks with no answer count one miss for 101 and move the call on to 102; later answers
  // keep that miss, so 101 ends with the warning status.
  for (int s = 1; s <= 4; ++s)
    run.Tick(start + s * 1000);
  EXPECT_EQ(run.Entries()[0].failedCount, 1);
  EXPECT_EQ(run.UnitUnderTest(), 102u);
  h.RunFor(100);
  ASSERT_EQ(run.CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(run.Entries()[0].statusText, Str(17077));
  EXPECT_EQ(run.Entries()[1].statusText, Str(17076));
  EXPECT_EQ(run.Summary(), Str(17091));
}

TEST(UnitTestRunTest, WhenEveryUnitIsDeadTheTestEndsWithoutTheEarlyStopNote) {
  RunHarness h(2, {101, 102});
  UnitTestRun& run = h.run();
  // With one retry, each silent unit is dead after its first miss; with no unit left to call, the
  // run finishes long before 1000 s.
  run.SetRetryCount(1);
  run.SetTestTime(1000);
  h.Start();
  h.RunFor(100);
  ASSERT_EQ(run.CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(run.DeadCount(), 2);
  EXPECT_LT(run.ElapsedSeconds(), 1000);
  EXPECT_EQ(run.Summary(), Str(17092));
}

TEST(UnitTestRunTest, DoneFinishesAtOnceAndUncalledUnitsAreNotTested) {
  RunHarness h(4);
  UnitTestRun& run = h.run();
  // SetDuration(true) picks the duration test, timed by kDurationSeconds.
  run.SetDuration(true);
  run.SetTestTime(UnitTestRun::kDurationSeconds);
  h.Start();
  h.RunFor(1);  // unit 101 answered, 102 is called
  h.Done();
  // No waiting for the rest of the pass: the operator has the results now.
  EXPECT_EQ(run.CurrentState(), UnitTestRun::kFinished);
  EXPECT_EQ(h.finished, 1);
  // After Done, Done is disabled and no unit is under test, so the ten further steps call nobody.
  EXPECT_FALSE(run.DoneEnabled());
  EXPECT_EQ(run.UnitUnderTest(), 0u);
  h.RunFor(10);
  EXPECT_EQ(h.calls, (std::vector<std::uint32_t>{101, 102}));
  // Unit 101 answered one second after Start.
  EXPECT_EQ(run.Entries()[0].statusText, Str(17081));
  EXPECT_EQ(run.Entries()[0].timeText, QStringLiteral("00:00:01"));
  // Called but cut short, or never called: neither answered nor failed.
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(run.Entries()[i].statusText, Str(22300)) << i;
  EXPECT_EQ(run.DeadCount(), 0);
  EXPECT_EQ(run.Summary(), Str(22301) + QStringLiteral("\r\n\r\n") + Str(17094));
}

TEST(UnitTestRunTest, BatteriesAreLowOnlyWhenAnAnswerSaysSo) {
  struct Case {
    const char* name;
    std::vector<int> readings;  // per unit; -2: no answer
    bool low;
  };
  const Case cases[] = {
      {"all at 5.9 V", {201, 201, 201}, false},
      {"one at the mark", {187, 201, 201}, false},
      {"one below the mark", {201, 186, 201}, true},
      {"a unit that never answered", {201, -2, 201}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunHarness h(static_cast<int>(c.readings.size()));
    UnitTestRun& run = h.run();
    run.SetTestTime(100);
    h.Start();
    std::int64_t now = 1'000'000;
    for (int reading : c.readings) {
      // Each answer comes half a second after the last step and moves the call to the next seat; a
      // silent unit gets four one-second ticks, enough to count its miss and move on.
      now += 500;
      if (reading >= 0)
        run.Answer(run.UnitUnderTest(), reading, now);
      else
        for (int s = 0; s < 4; ++s)
          run.Tick(now += 1000);
    }
    // Only readings from answers decide: 186 is low, 187 is not, and a unit that never answered
    // never makes the batteries low.
    EXPECT_EQ(run.BatteriesLow(), c.low);
  }
}

TEST(UnitTestRunTest, OnlyTheUnitUnderTestCounts) {
  RunHarness h(2);
  UnitTestRun& run = h.run();
  run.SetTestTime(100);
  // No answer is taken before Start.
  EXPECT_FALSE(run.Answer(101, 160, 0));  // not started
  h.Start();
  // An answer from a unit other than the one being called is refused and counts nothing.
  EXPECT_FALSE(run.Answer(102, 160, 1'000'500));
  EXPECT_EQ(run.Entries()[1].goodCount, 0);
  // The right answer is taken, sets the entry's status and moves the call on to the next seat.
  EXPECT_TRUE(run.Answer(101, 200, 1'000'500));
  EXPECT_EQ(run.Entries()[0].statusText, Str(17070));
  EXPECT_EQ(run.UnitUnderTest(), 102u);
}

}  // namespace
}  // namespace murmex
