/*
 * Tests VCLSynchThread as a queue that runs posted calls and ticks on the user-interface thread.
 * The queue holds calls until Resume. It accepts at most 1023 calls that have not run, runs them
 * in posting order even when they come from another thread, and delivers ticks that have piled up
 * after the calls. After Terminate, posts are accepted but never run.
 */
#include "link/vcl_synch_thread.h"

#include "wait_until.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace murmex {
namespace {

// Records every call and tick in the order the user-interface thread sees them.
struct Recorder {
  // Record stores first; the tick handler stores -1.
  std::vector<int> seen;  // call arguments; -1 for a tick
  // Captured when the fixture is built, on the test's own thread, which runs the queued calls.
  QThread* uiThread = QThread::currentThread();
  bool offThread = false;

  static void Record(void* object, std::int32_t first, std::int32_t) {
    auto* self = static_cast<Recorder*>(object);
    if (QThread::currentThread() != self->uiThread)
      self->offThread = true;
    self->seen.push_back(first);
  }
};

std::vector<int> Sequence(int from, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i)
    v.push_back(from + i);
  return v;
}

class CallQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ticks are recorded as -1 so their place among the calls is visible.
    queue.SetTickHandler([this] { recorder.seen.push_back(-1); });
  }
  bool WaitForCalls(std::size_t n) {
    return testing::WaitUntil([&] { return recorder.seen.size() >= n; });
  }

  Recorder recorder;
  VCLSynchThread queue;
};

TEST_F(CallQueueTest, HoldsAtMost1023CallsUntilOneHasRun) {
  // Suspended: nothing drains, so the queue fills.
  for (int i = 0; i < 1023; ++i)
    ASSERT_TRUE(queue.PostCall(&Recorder::Record, &recorder, i, 0));
  // The 1024th post is refused while no call has run.
  EXPECT_FALSE(queue.PostCall(&Recorder::Record, &recorder, 1023, 0));

  queue.Resume();
  ASSERT_TRUE(WaitForCalls(1023));
  // Once the queue has drained, there is room again.
  EXPECT_TRUE(queue.PostCall(&Recorder::Record, &recorder, 1023, 0));
  ASSERT_TRUE(WaitForCalls(1024));
  EXPECT_EQ(recorder.seen, Sequence(0, 1024));
  EXPECT_FALSE(recorder.offThread);
}

TEST_F(CallQueueTest, RunsCallsInPostingOrderAcrossTheWrap) {
  queue.Resume();
  // Three rounds of 700 pass slot 1023 twice.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 700; ++i)
      ASSERT_TRUE(queue.PostCall(&Recorder::Record, &recorder, round * 700 + i, 0));
    ASSERT_TRUE(WaitForCalls(static_cast<std::size_t>((round + 1) * 700)));
  }
  EXPECT_EQ(recorder.seen, Sequence(0, 2100));
}

TEST_F(CallQueueTest, CallsFromAnotherThreadKeepTheirOrder) {
  queue.Resume();
  std::thread poster([this] {
    for (int i = 0; i < 3000; ++i) {
      // Retries when the queue is full, so every value is posted exactly once and in order.
      while (!queue.PostCall(&Recorder::Record, &recorder, i, 0))
        std::this_thread::yield();
    }
  });
  ASSERT_TRUE(WaitForCalls(3000));
  poster.join();
  EXPECT_EQ(recorder.seen, Sequence(0, 3000));
  EXPECT_FALSE(recorder.offThread);
}

TEST_F(CallQueueTest, TicksThatPiledUpAreDeliveredAfterTheCalls) {
  queue.Resume();
  // The user-interface thread is busy (not running its events) while three ticks arrive.
  queue.AddTick();
  // The call is posted after the first tick but still runs before all three ticks.
  queue.PostCall(&Recorder::Record, &recorder, 7, 0);
  queue.AddTick();
  queue.AddTick();
  ASSERT_TRUE(WaitForCalls(4));
  EXPECT_EQ(recorder.seen, (std::vector<int>{7, -1, -1, -1}));
}

TEST_F(CallQueueTest, TheTickTimerAddsTicks) {
  queue.Resume();
  queue.SetTickTimerEnabled(true);
  EXPECT_TRUE(WaitForCalls(2));
  queue.SetTickTimerEnabled(false);
}

// Posting after Terminate still returns true, but processing events runs nothing.
TEST_F(CallQueueTest, PostsAfterTerminationAreAcceptedAndDropped) {
  queue.Resume();
  queue.Terminate();
  EXPECT_TRUE(queue.PostCall(&Recorder::Record, &recorder, 1, 0));
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.seen.empty());
}

}  // namespace
}  // namespace murmex
