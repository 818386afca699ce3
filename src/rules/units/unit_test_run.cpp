/*
 * Runs the delegate unit test over entries_, which holds one testunit row per seat. Start resets
 * the rows and calls the first unit, and each call arms countdown_. Answer, when the called unit
 * replies, or Tick, when the countdown runs out, records the outcome and moves on through
 * NextUnit. NextUnit skips units marked as no contact, starts a new pass while time is left, and
 * otherwise calls Finish. Finish sets each row's final status, the summary and results_, then
 * invokes finished_ when it is set. Times are whole seconds since startMs_, taken from the
 * millisecond clock the caller passes in.
 */
#include "rules/units/unit_test_run.h"

#include "common/string_table.h"
#include "rules/units/battery_table_model.h"
#include "settings/time_text.h"

#include <algorithm>

namespace murmex {

namespace {

const QString kNotTested = QStringLiteral("- - - -");
constexpr int kActive = 17070;
constexpr int kNoContact = 17071;

}  // namespace

// Without a duration, the time allows two seconds per call: retry count 2 and 10 units give 3 × 10
// × 2 = 60 s.
int UnitTestRun::TestTimeFor(bool duration, int retryCount, int units) {
  return duration ? kDurationSeconds : (retryCount + 1) * units * 2;
}

// The reading is scaled by 5/256 and then by 1.5: 200 gives 5.859375, shown as 5.9. A negative
// reading shows a placeholder.
QString UnitTestRun::BatteryText(int reading) {
  if (reading < 0)
    return QStringLiteral("x.xx") + Str(22411);
  return QString::asprintf("%03.1f", reading * 5.0 / 256.0 * 1.5) + Str(22411);
}

void UnitTestRun::ResetEntry(testunit& entry) {
  entry.statusText = kNotTested;
  entry.time = 0;
  entry.timeText = FormatTimeText(0);
  entry.batteryReading = 0;
  entry.batteryText = kNotTested;
  entry.goodCount = 0;
  entry.goodText = QStringLiteral("0");
  entry.failedCount = 0;
  entry.failedText = QStringLiteral("0");
  entry.consecutiveMisses = 0;
}

// timeText is overwritten with the dashes after ResetEntry, so a fresh list shows dashes rather
// than a zero time until a run starts.
void UnitTestRun::BuildList(const std::vector<UnitTestSeat>& seats) {
  entries_.clear();
  for (const UnitTestSeat& seat : seats) {
    testunit entry;
    entry.seatText = QString::number(seat.seatNumber);
    entry.unit = seat.unit;
    entry.unitText = QString::number(seat.unit);
    ResetEntry(entry);
    entry.timeText = kNotTested;
    entries_.push_back(entry);
  }
  deadCount_ = 0;
  elapsed_ = 0;
  results_ = false;
  summary_.clear();
  state_ = kStopped;
}

int UnitTestRun::SecondsSince(std::int64_t nowMs) const {
  return static_cast<int>((nowMs - startMs_) / 1000);
}

// Nothing happens with an empty list.
void UnitTestRun::Start(std::int64_t nowMs) {
  if (entries_.empty())
    return;
  doneEnabled_ = true;
  results_ = false;
  summary_.clear();
  startMs_ = nowMs;
  elapsed_ = 0;
  deadCount_ = 0;
  for (testunit& entry : entries_)
    ResetEntry(entry);
  state_ = kRunning;
  NextUnit(true, nowMs);
}

// A reply counts only while running and only from the unit currently called. Unit 0 is refused
// because unitUnderTest_ is 0 whenever no call is waiting.
bool UnitTestRun::Answer(std::uint32_t unit, int reading, std::int64_t nowMs) {
  if (!Running() || unit == 0 || unit != unitUnderTest_)
    return false;
  testunit& entry = entries_[current_];
  entry.time = SecondsSince(nowMs);
  entry.timeText = FormatTimeText(entry.time);
  entry.statusText = Str(kActive);
  entry.batteryReading = reading;
  entry.batteryText = BatteryText(reading);
  ++entry.goodCount;
  entry.goodText = QString::number(entry.goodCount);
  entry.consecutiveMisses = 0;
  NextUnit(false, nowMs);
  return true;
}

void UnitTestRun::Tick(std::int64_t nowMs) {
  if (!Running())
    return;
  elapsed_ = SecondsSince(nowMs);
  // A countdown_ of 0 means no call is waiting. Otherwise each tick decrements it, and the miss is
  // counted on the tick that reaches 0: a countdown of 3 fails on the third tick after the call.
  if (countdown_ <= 0 || --countdown_ > 0)
    return;
  // No answer in time.
  testunit& entry = entries_[current_];
  ++entry.failedCount;
  entry.failedText = QString::number(entry.failedCount);
  entry.time = elapsed_;
  entry.timeText = FormatTimeText(entry.time);
  ++entry.consecutiveMisses;
  // Only retryCount_ misses in a row mark the unit as no contact; an answer in between starts the
  // count again.
  if (entry.consecutiveMisses >= retryCount_) {
    entry.statusText = Str(kNoContact);
    ++deadCount_;
  }
  NextUnit(false, nowMs);
}

void UnitTestRun::Done(std::int64_t nowMs) {
  if (!Running())
    return;
  // Waiting for the rest of the pass would keep the operator waiting a timeout per unit.
  unitUnderTest_ = 0;
  countdown_ = 0;
  Finish(nowMs);
}

bool UnitTestRun::BatteriesLow() const {
  return std::any_of(entries_.begin(), entries_.end(), [](const testunit& entry) {
    // Units that never answered are left out, since their reading was never set.
    return entry.goodCount > 0 && entry.batteryReading < kLowBatteryMark;
  });
}

void UnitTestRun::NextUnit(bool first, std::int64_t nowMs) {
  unitUnderTest_ = 0;
  countdown_ = 0;
  elapsed_ = SecondsSince(nowMs);
  // Past the test time the current pass still runs to its end, but no new pass starts.
  if (elapsed_ >= testTime_)
    state_ = kFinishing;
  const QString dead = Str(kNoContact);
  auto firstAlive = [&](std::size_t from) {
    std::size_t i = from;
    while (i < entries_.size() && entries_[i].statusText == dead)
      ++i;
    return i;
  };
  std::size_t next = first ? 0 : firstAlive(current_ + 1);
  if (next >= entries_.size()) {
    // Another pass while there is time, a unit alive and the operator has not ended the test.
    if (elapsed_ < testTime_ && !AllDead() && doneEnabled_)
      next = firstAlive(0);
    // This is also reached when every unit is no contact or when Done has cleared doneEnabled_.
    if (next >= entries_.size()) {
      Finish(nowMs);
      return;
    }
  }
  current_ = next;
  unitUnderTest_ = entries_[current_].unit;
  countdown_ = timeout_;
  // caller_ gets the unit only after the countdown is armed.
  caller_(unitUnderTest_);
}

void UnitTestRun::Finish(std::int64_t nowMs) {
  // Clearing doneEnabled_ keeps NextUnit from starting another pass.
  doneEnabled_ = false;
  state_ = kFinished;
  const int total = SecondsSince(nowMs);
  elapsed_ = total;
  const QString active = Str(kActive);
  int dead = 0;
  int warnings = 0;
  int untested = 0;
  for (testunit& entry : entries_) {
    // A row that has failed but never answered falls to the last branch and counts as dead, even
    // with fewer than retryCount_ misses.
    if (entry.goodCount == 0 && entry.failedCount == 0) {
      // Never called, or its call was cut short by the operator.
      ++untested;
      entry.statusText = Str(22300);
    } else if (entry.statusText == active) {
      if (entry.failedCount > 0)
        ++warnings;
      entry.timeText = FormatTimeText(total);
      entry.statusText = Str(duration_ ? 17081 : entry.failedCount > 0 ? 17077 : 17076);
    } else {
      ++dead;
      ++warnings;
      entry.statusText = Str(duration_ ? 17080 : 17075);
    }
  }
  // A run with no dead units but some untested ones gets its own summary, ahead of the duration
  // and pass or fail texts.
  if (dead == 0 && untested > 0)
    summary_ = Str(22301);
  else if (duration_)
    summary_ = Str(dead > 0 ? 17095 : 17093);
  else
    summary_ = Str(dead > 0 ? 17092 : warnings > 0 ? 17091 : 17090);
  // The extra text is added when the run ended before the test time with fewer dead units than
  // TestCount().
  if (total < testTime_ && dead < TestCount())
    summary_ += QStringLiteral("\r\n\r\n") + Str(17094);
  results_ = true;
  if (finished_)
    finished_();
}

}  // namespace murmex
