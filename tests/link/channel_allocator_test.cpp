/*
 * Exercises ChannelAllocator alone: no central unit is attached, and SetBusy stands in for a
 * microphone switching on or off at a channel. Step advances the allocator by one pass. The usual
 * order is RequestChannel to queue a unit on a free usable channel, a Step to offer it, which
 * TakeUnitToGrant hands out once, SetBusy(k, true) for the microphone, and further Steps to record
 * the take in the speaking order. Channels are numbered 1 to 3. The tests cover range checks,
 * which channels each chairman mode leaves usable, and how chairman and priority requests wait
 * for, interrupt or give back channels.
 */
#include "link/channel_allocator.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// The allocator on its own, without a central unit: busy flags are set by hand.
class ChannelAllocatorTest : public ::testing::Test {
 protected:
  // The grant time drops from the default 200 to 40, which still passes the lower limit of 10
  // shown by the range test.
  void SetUp() override { ASSERT_TRUE(a.SetGrantTime(40)); }
  // Offers, switches the microphone on and takes the channel.
  void Speak(int k) {
    // The first Step offers the channel, the busy flag plays the microphone switching on, and two
    // more Steps let the allocator see and record the take.
    a.Step();
    a.SetBusy(k, true);
    a.Step();
    a.Step();
  }
  ChannelAllocator a;
};

TEST_F(ChannelAllocatorTest, SettersRefuseOutOfRangeValues) {
  // A fresh allocator is used so the 40 from SetUp does not hide the default of 200.
  ChannelAllocator fresh;
  EXPECT_EQ(fresh.GrantTime(), 200u);
  EXPECT_FALSE(fresh.SetGrantTime(9));
  EXPECT_TRUE(fresh.SetGrantTime(10));
  EXPECT_FALSE(fresh.SetSpeakers(0));
  EXPECT_FALSE(fresh.SetSpeakers(4));
  EXPECT_FALSE(fresh.SetChairmanMode(3));
  // Each refused setter left the speaker count at its default of 3.
  EXPECT_EQ(fresh.Speakers(), 3);
}

TEST_F(ChannelAllocatorTest, UsableChannelsPerMode) {
  struct Case {
    int mode, speakers;
    std::array<bool, 3> usable;
  };
  // Mode 0 and mode 1 give channels 1 to n for n speakers; mode 2 with two speakers keeps channel
  // 3 usable and drops channel 2.
  for (const Case& c : std::vector<Case>{{0, 1, {true, false, false}},
                                         {1, 2, {true, true, false}},
                                         {0, 3, {true, true, true}},
                                         {2, 2, {true, false, true}},
                                         {2, 3, {true, true, true}}}) {
    a.SetChairmanMode(c.mode);
    a.SetSpeakers(c.speakers);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(a.IsUsable(k), c.usable[static_cast<std::size_t>(k - 1)])
          << "mode " << c.mode << " speakers " << c.speakers << " channel " << k;
  }
}

TEST_F(ChannelAllocatorTest, RequestChannelSkipsBusyAndAssignedChannels) {
  // A busy channel without a request counts as taken, so the first request skips to channel 2 and
  // the second to channel 3; the third finds nothing and is refused.
  a.SetBusy(1, true);  // blocked
  EXPECT_TRUE(a.RequestChannel(101, 0, 0));
  EXPECT_EQ(a.Channel(2).unit, 101u);
  EXPECT_TRUE(a.RequestChannel(102, 50, 10));
  EXPECT_EQ(a.Channel(3).unit, 102u);
  EXPECT_EQ(a.Channel(3).timeLimit, 50);
  EXPECT_FALSE(a.RequestChannel(103, 0, 0));
  a.Step();
  // A granted unit is handed out once; the second take on channel 2 gives 0, and channel 1, which
  // never got a request, gives 0 as well.
  EXPECT_EQ(a.TakeUnitToGrant(2), 101u);
  EXPECT_EQ(a.TakeUnitToGrant(2), 0u);
  EXPECT_EQ(a.TakeUnitToGrant(3), 102u);
  EXPECT_EQ(a.TakeUnitToGrant(1), 0u);
}

TEST_F(ChannelAllocatorTest, TickCountsDownOnlyAboveZero) {
  // The time limit is 3; 45 ticks are enough for both counters to reach zero, and the test checks
  // that neither goes below it.
  ASSERT_TRUE(a.RequestChannel(101, 3, 1));
  a.Step();
  for (int i = 0; i < 45; ++i)
    a.Tick();
  EXPECT_EQ(a.Channel(1).timer.load(), 0u);
  EXPECT_EQ(a.Channel(1).remaining.load(), 0);
}

TEST_F(ChannelAllocatorTest, SpeakingOrderFollowsTakesAndFrees) {
  for (std::uint32_t u : {101u, 102u, 103u})
    ASSERT_TRUE(a.RequestChannel(u, 0, 0));
  a.Step();
  // Channel 2 is taken two passes before channels 1 and 3, so it heads the speaking order.
  a.SetBusy(2, true);
  a.Step();
  a.Step();
  a.SetBusy(1, true);
  a.SetBusy(3, true);
  a.Step();
  a.Step();
  ASSERT_EQ(a.SpeakingOrderSize(), 3);
  EXPECT_EQ(a.SpeakingOrderAt(0), 2);
  // Once channel 2 frees, 1 and 3 move up, in channel order, since they were taken on the same
  // pass.
  a.SetBusy(2, false);
  a.Step();
  ASSERT_EQ(a.SpeakingOrderSize(), 2);
  EXPECT_EQ(a.SpeakingOrderAt(0), 1);
  EXPECT_EQ(a.SpeakingOrderAt(1), 3);
  // Starts at 99 so the test sees TakeChanged overwrite it with 0 for the freed channel.
  std::uint32_t unit = 99;
  EXPECT_TRUE(a.TakeChanged(2, unit));
  EXPECT_EQ(unit, 0u);
}

TEST_F(ChannelAllocatorTest, ResetChannelClearsEverythingButBusy) {
  a.SetChairmanUnit(900);
  ASSERT_TRUE(a.RequestChannel(900, 0, 0));
  a.Step();
  ASSERT_EQ(a.ChairmanChannel(), 1);
  a.SetBusy(1, true);
  // The busy flag comes from the microphone, so a reset keeps it and clears only the allocator's
  // own record; with no unit left, RequestRelease has nothing to release.
  a.ResetChannel(1);
  EXPECT_TRUE(a.IsBusy(1));
  EXPECT_EQ(a.Channel(1).unit, 0u);
  EXPECT_EQ(a.Channel(1).state, 0);
  EXPECT_EQ(a.ChairmanChannel(), 0);
  EXPECT_FALSE(a.RequestRelease(1));
}

TEST_F(ChannelAllocatorTest, WaitingRestoreIsNotGivenAway) {
  a.SetChairmanUnit(900);
  // Mode 1 with one speaker leaves channel 1 as the only usable channel, so the chairman must
  // interrupt 101 to speak.
  a.SetChairmanMode(1);
  a.SetSpeakers(1);
  ASSERT_TRUE(a.RequestChannel(101, 0, 0));
  Speak(1);
  ASSERT_TRUE(a.RequestChannel(900, 0, 0));
  a.Step();
  // giveBack marks the release as temporary, with the channel to return to 101 after the chairman.
  EXPECT_EQ(a.TakeUnitToRelease(1).giveBack, true);
  a.SetBusy(1, false);
  a.Step();
  // Between the channel going free and the chairman taking it, an ordinary request must not
  // land on the channel kept for the interrupted speaker.
  EXPECT_EQ(a.Channel(1).restoreUnit, 101u);
  EXPECT_FALSE(a.RequestChannel(102, 0, 0));
  a.Step();
  EXPECT_EQ(a.TakeUnitToGrant(1), 900u);
}

TEST_F(ChannelAllocatorTest, ChairmanChannelIsNotTakenForThePriorityUnit) {
  a.SetChairmanUnit(900);
  a.SetPriorityUnit(901);
  a.SetChairmanMode(1);
  a.SetSpeakers(1);
  ASSERT_TRUE(a.RequestChannel(101, 0, 0));
  Speak(1);
  ASSERT_TRUE(a.RequestChannel(900, 0, 0));
  a.Step();
  a.SetBusy(1, false);
  a.Step();
  a.Step();
  a.SetBusy(1, true);
  a.Step();
  a.Step();
  ASSERT_EQ(a.Channel(1).unit, 900u);
  // The speaking order still holds channel 1 for 101, which the chairman interrupted.
  ASSERT_EQ(a.SpeakingOrderAt(0), 1);  // kept for 101
  a.TakeUnitToRelease(1);
  ASSERT_TRUE(a.RequestChannel(901, 0, 0));
  // Five passes give the allocator room to act; it must neither release the chairman's channel nor
  // drop 901, which stays pending.
  for (int i = 0; i < 5; ++i)
    a.Step();
  EXPECT_EQ(a.TakeUnitToRelease(1).unit, 0u);
  EXPECT_EQ(a.PriorityPending(), 901u);
}

TEST_F(ChannelAllocatorTest, ModeTwoWaitsForChannelThreeInsteadOfCuttingASpeaker) {
  a.SetChairmanUnit(900);
  a.SetChairmanMode(2);
  ASSERT_TRUE(a.RequestChannel(101, 0, 0));
  ASSERT_TRUE(a.RequestChannel(102, 0, 0));
  // With two speakers in mode 2 only channels 1 and 2 take ordinary requests.
  EXPECT_FALSE(a.RequestChannel(103, 0, 0));  // channel 3 is the chairman's
  a.Step();
  a.SetBusy(1, true);
  a.SetBusy(2, true);
  a.SetBusy(3, true);  // a microphone switched on at a unit
  a.Step();
  a.Step();
  ASSERT_TRUE(a.RequestChannel(900, 0, 0));
  // Three passes with every channel in use must not cut the speaker on channel 1; the chairman
  // waits for channel 3 to go free instead.
  for (int i = 0; i < 3; ++i)
    a.Step();
  EXPECT_EQ(a.TakeUnitToRelease(1).unit, 0u);
  a.SetBusy(3, false);
  a.Step();
  EXPECT_EQ(a.TakeUnitToGrant(3), 900u);
}

}  // namespace
}  // namespace murmex
