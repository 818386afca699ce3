#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace murmex {

// One unit under test, in seat order.
struct testunit {
  QString seatText;
  std::uint32_t unit = 0;
  QString unitText;
  QString statusText;
  std::int32_t time = 0;  // seconds since the start at the last answer or miss
  QString timeText;
  std::int32_t batteryReading = 0;
  QString batteryText;
  std::int32_t goodCount = 0;
  QString goodText;
  std::int32_t failedCount = 0;
  QString failedText;
  std::int32_t consecutiveMisses = 0;
};

// A seat with a delegate unit, as the unit list is built from.
struct UnitTestSeat {
  int seatNumber = 0;
  std::uint32_t unit = 0;
};

// The delegate unit test without its window: calls the units one after the other, counts their
// answers and misses, declares a unit without contact after the retry count of misses in a row,
// and at the end gives every unit its final status and the test its summary. Time comes in as
// milliseconds from the caller, so a test of hours runs in a moment.
class UnitTestRun {
 public:
  enum State { kStopped = 0, kRunning = 1, kFinishing = 2, kFinished = 3 };
  // Sends the call message to one unit.
  using Caller = std::function<void(std::uint32_t unit)>;

  static constexpr int kDurationSeconds = 86400;

  explicit UnitTestRun(Caller caller) : caller_(std::move(caller)) {}

  // Contact test: every unit called retry + 1 times, two seconds a call; duration test: a day.
  static int TestTimeFor(bool duration, int retryCount, int units);
  // A raw battery reading in volts: "4.7 Volt" for 160.
  static QString BatteryText(int reading);

  // Empties the list and fills it with the seats; forgets any results.
  void BuildList(const std::vector<UnitTestSeat>& seats);
  void SetDuration(bool duration) { duration_ = duration; }
  bool Duration() const { return duration_; }
  void SetRetryCount(int retryCount) { retryCount_ = retryCount; }
  int RetryCount() const { return retryCount_; }
  void SetTimeout(int seconds) { timeout_ = seconds; }
  int Timeout() const { return timeout_; }
  void SetTestTime(int seconds) { testTime_ = seconds; }
  int TestTime() const { return testTime_; }

  // Starts a test at nowMs and calls the first unit.
  void Start(std::int64_t nowMs);
  // An answer (a request) of a unit with its battery reading; only the unit under test counts.
  // True when it was the unit under test.
  bool Answer(std::uint32_t unit, int reading, std::int64_t nowMs);
  // Once a second while the test runs: counts down the answer time and scores a miss.
  void Tick(std::int64_t nowMs);
  // The operator ends the test: it finishes now; units not called yet are reported as not
  // tested, not as failed.
  void Done(std::int64_t nowMs);

  State CurrentState() const { return state_; }
  bool Running() const { return state_ == kRunning || state_ == kFinishing; }
  bool DoneEnabled() const { return doneEnabled_; }
  bool HasResults() const { return results_; }
  int TestCount() const { return static_cast<int>(entries_.size()); }
  int DeadCount() const { return deadCount_; }
  int ElapsedSeconds() const { return elapsed_; }
  int RemainingSeconds() const { return elapsed_ < testTime_ ? testTime_ - elapsed_ : 0; }
  std::uint32_t UnitUnderTest() const { return unitUnderTest_; }
  const std::vector<testunit>& Entries() const { return entries_; }
  // The comments of the report: the verdict, and whether the operator stopped early.
  const QString& Summary() const { return summary_; }
  // Some unit's last answer carried a battery reading below the low mark of the battery window.
  bool BatteriesLow() const;
  // Called when a test has finished (state 3).
  void SetFinishedHandler(std::function<void()> handler) { finished_ = std::move(handler); }

 private:
  static void ResetEntry(testunit& entry);
  void NextUnit(bool first, std::int64_t nowMs);
  void Finish(std::int64_t nowMs);
  int SecondsSince(std::int64_t nowMs) const;
  bool AllDead() const { return deadCount_ >= TestCount(); }

  Caller caller_;
  std::function<void()> finished_;
  std::vector<testunit> entries_;
  State state_ = kStopped;
  bool duration_ = false;
  int retryCount_ = 3;
  int timeout_ = 4;
  int testTime_ = 0;
  int deadCount_ = 0;
  int elapsed_ = 0;
  std::int64_t startMs_ = 0;
  std::uint32_t unitUnderTest_ = 0;
  std::size_t current_ = 0;
  int countdown_ = 0;
  bool doneEnabled_ = false;
  bool results_ = false;
  QString summary_;
};

}  // namespace murmex
