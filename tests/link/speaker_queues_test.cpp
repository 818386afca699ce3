/*
 * Tests the speaker and reply queues and the channel allocator against a simulated central unit,
 * driven by simulated steps. Each test presses unit buttons, runs ticks with Step or StepUntil,
 * and then checks three things: the commands sent to units, the allocator's channel states, and
 * the events flushed to the recorder. Across the tests, 0x08 offers a channel as {type, channel,
 * priority flag}, 0x01 asks a unit to release as {type, channel, end flag}, and 0x09 clears a
 * unit's request. Most tests call Step() once first, so that setup commands reach the model before
 * any press.
 */
#include "sim_harness.h"

#include "common/string_table.h"

#include <cstring>
#include <functional>

namespace murmex {
namespace {

using testing::SimHarness;
using Bytes = std::vector<std::uint8_t>;
// Unit numbers that the harness treats as the chairman and the priority unit; 900 is also the
// number that channel events show for the chairman.
constexpr std::uint32_t kChairman = 900;
constexpr std::uint32_t kPriority = 901;

// Adds small helpers on top of the harness; each test starts from a fresh fixture.
class SpeakerQueuesTest : public SimHarness {
 protected:
  // Manual control keeps the requests in the list.
  void Manual(bool privilegedAutomatic = true) {
    ASSERT_TRUE(controller.SetSpeakerListControl(1, privilegedAutomatic));
    Step();  // the settings change clears the central unit first
  }
  // Allocator state of a 1-based channel; as the tests pair them, 0 is free, 1 is offered and
  // awaiting the microphone, and 3 is speaking.
  int State(int k) { return allocator().Channel(k).state; }
  // 101, 102 and 103 speak on channels 1, 2 and 3, in that order.
  void FillChannels() {
    Press(101);
    Press(102);
    Press(103);
    // Waits until all three channels are in use, so the speaking order is then oldest first: 1, 2,
    // 3.
    ASSERT_TRUE(StepUntil([&] { return State(1) == 3 && State(2) == 3 && State(3) == 3; }));
    ASSERT_EQ(allocator().SpeakingOrderSize(), 3);
  }
  void PreemptWhileAReleaseIsAskedFor(const std::function<void()>& raise);
};

// In automatic control, one allocation pass grants every free channel, and only the fourth request
// is queued.
TEST_F(SpeakerQueuesTest, FourRequestsOnThreeFreeChannelsOfferThreeInOnePass) {
  Step();
  for (std::uint32_t u = 101; u <= 104; ++u)
    Press(u);
  // The first 0x08 shows that the pass has run; all three grants are expected from that same pass.
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08).empty(); }));
  EXPECT_EQ(SentTo(0x08, 101), (std::vector<Bytes>{{0x08, 1, 0}}));
  EXPECT_EQ(SentTo(0x08, 102), (std::vector<Bytes>{{0x08, 2, 0}}));
  EXPECT_EQ(SentTo(0x08, 103), (std::vector<Bytes>{{0x08, 3, 0}}));
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{104}));
  ASSERT_TRUE(StepUntil([&] { return Speaking(3) == 103; }));
  // Extra ticks show that nothing is granted twice and no channel event repeats.
  Step(5);
  Flush();
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(events.Count("ChannelChanged " + std::to_string(k) + " " + std::to_string(100 + k)),
              1);
  EXPECT_EQ(events.Count("SpeakerListAdded 4"), 1);
  // The 104 request is received exactly once, even though it stays queued.
  EXPECT_EQ(events.Count("RequestReceived 104 200"), 1);
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{104}));
}

// The baseline counts are taken first, because the earlier presses already emitted list events of
// their own.
TEST_F(SpeakerQueuesTest, ASettingsChangeEmptiesTheShownRowsOfBothLists) {
  Manual();
  Press(101);
  Press(102);
  ASSERT_TRUE(StepUntil([&] { return SpeakerUnits().size() == 2; }));
  Flush();
  // Shown rows only change when ShowFilled runs, so it is called both before and after the change.
  queues().SpeakerMirror().ShowFilled();
  ASSERT_EQ(queues().SpeakerMirror().ShownRows().size(), 2u);
  const int speakerEmptied = events.Count("SpeakerListChanged 0");
  const int replyEmptied = events.Count("ReplyListChanged 0");

  // Changing the chairman mode is a settings change, and it must empty both lists and report each
  // as having zero entries.
  ASSERT_TRUE(controller.SetChairmanMode(1));
  Step();
  Flush();
  EXPECT_TRUE(SpeakerUnits().empty());
  EXPECT_EQ(events.Count("SpeakerListChanged 0"), speakerEmptied + 1);
  EXPECT_EQ(events.Count("ReplyListChanged 0"), replyEmptied + 1);
  queues().SpeakerMirror().ShowFilled();
  EXPECT_TRUE(queues().SpeakerMirror().ShownRows().empty());
}

// A unit already in the list asks again: its place is kept and no 0x09 clears its request.
TEST_F(SpeakerQueuesTest, RepeatedRequestKeepsTheListAndIsNotCleared) {
  Manual();
  Press(101);
  Press(102);
  Step(3);
  ASSERT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{101, 102}));
  Press(101);
  Step(3);
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{101, 102}));
  EXPECT_TRUE(SentTo(0x09, 101).empty());
  Flush();
  // The repeat still reports an add with the unchanged size, which is why both counts are two.
  EXPECT_EQ(events.Count("SpeakerListAdded 2"), 2);
  EXPECT_EQ(events.Count("RequestReceived 101 200"), 2);
}

// Each case sets one condition and then checks that a refused request gets a 0x09 and stays out of
// its list, while an accepted request gets no 0x09 and is listed.
TEST_F(SpeakerQueuesTest, RefusedRequestsAreClearedWithNine) {
  struct Case {
    const char* name;
    std::function<void(ConferenceController&)> setUp;
    std::uint32_t unit;
    RequestKind kind;
    bool queued;
  };
  // The case names show that reply function 0 turns replies on and 1 turns them off; list size 2
  // is full, because 101 and 102 are already in it.
  const std::vector<Case> cases{
      {"full speaker list", [](auto& c) { c.SetSpeakerListSize(2); }, 103, RequestKind::Speak,
       false},
      {"locked list, ordinary unit", [](auto& c) { c.LockSpeakerList(true); }, 103,
       RequestKind::Speak, false},
      {"locked list, chairman", [](auto& c) { c.LockSpeakerList(true); }, kChairman,
       RequestKind::Speak, true},
      {"locked list, priority unit", [](auto& c) { c.LockSpeakerList(true); }, kPriority,
       RequestKind::Speak, true},
      {"reply function off", [](auto&) {}, 103, RequestKind::Reply, false},
      {"reply function on", [](auto& c) { c.SetReplyFunction(0); }, 103, RequestKind::Reply, true},
      {"reply list locked", [](auto& c) { c.SetReplyFunction(0), c.LockReplyList(true); }, 103,
       RequestKind::Reply, false},
      {"reply list locked, chairman", [](auto& c) { c.SetReplyFunction(0), c.LockReplyList(true); },
       kChairman, RequestKind::Reply, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resets every condition that a case may have set, since the fixture persists across the loop.
    controller.LockSpeakerList(false);
    controller.LockReplyList(false);
    controller.SetReplyFunction(1);
    controller.SetSpeakerListSize(256);
    // Manual(false) makes the chairman and the priority unit queue as well, so the check can look
    // for them in the list.
    Manual(false);
    Press(101);
    Press(102);
    Step(3);
    c.setUp(controller);
    Step();
    // Drops earlier commands, so that only the reply to the tested press is counted.
    peer.ClearCommands();
    Press(c.unit, c.kind);
    Step(3);
    EXPECT_EQ(SentTo(0x09, c.unit).empty(), c.queued);
    auto& list = c.kind == RequestKind::Speak ? controller.speakerList() : controller.replyList();
    const bool listed =
        std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.unit == c.unit; });
    EXPECT_EQ(listed, c.queued);
  }
}

// Two refusals, for conference state 3 and for an open vote window, each clear their request with
// one 0x09. Both requests are still reported as received.
TEST_F(SpeakerQueuesTest, NothingIsQueuedUnlessTheConferenceRunsAndNoVoteWindowIsOpen) {
  Manual();
  queues().SetConferenceState(3);
  Press(101);
  Step(3);
  queues().SetConferenceState(1);
  controller.SetVoteWindowOpen(true);
  Press(102);
  Step(3);
  EXPECT_TRUE(SpeakerUnits().empty());
  EXPECT_EQ(SentTo(0x09, 101).size(), 1u);
  EXPECT_EQ(SentTo(0x09, 102).size(), 1u);
  Flush();
  EXPECT_EQ(events.CountPrefix("RequestReceived"), 2);
}

// Mode 0 with all channels busy: the chairman takes channel 1 from 101, the oldest speaker. The
// release carries end flag 1 and the grant carries no priority flag.
TEST_F(SpeakerQueuesTest, ChairmanModeZeroTakesTheOldestChannel) {
  Step();
  FillChannels();
  peer.ClearCommands();
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, kChairman).empty(); }));
  EXPECT_EQ(SentTo(0x01, 101), (std::vector<Bytes>{{0x01, 1, 1}}));
  EXPECT_EQ(SentTo(0x08, kChairman), (std::vector<Bytes>{{0x08, 1, 0}}));
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  EXPECT_EQ(allocator().ChairmanChannel(), 1);
  // The chairman is not an ordinary speaker: channels 2 and 3 are now the oldest.
  EXPECT_EQ(allocator().SpeakingOrderSize(), 2);
  EXPECT_EQ(allocator().SpeakingOrderAt(0), 2);
}

// Mode 1 borrows the oldest channel with a release flagged 0 and records 101 as the unit to
// restore. When the chairman's microphone goes off, 101 is granted the same channel again.
TEST_F(SpeakerQueuesTest, ChairmanModeOneBorrowsAndRestoresKeepingTheSpeakingOrderPlace) {
  ASSERT_TRUE(controller.SetChairmanMode(1));
  Step();
  FillChannels();
  peer.ClearCommands();
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  EXPECT_EQ(SentTo(0x01, 101), (std::vector<Bytes>{{0x01, 1, 0}}));
  EXPECT_EQ(allocator().Channel(1).restoreUnit, 101u);
  EXPECT_EQ(allocator().SpeakingOrderAt(0), 1);  // the place is kept while the chairman speaks

  // Switching the chairman's microphone off in the model is what triggers the restore.
  peer.With([](CentralUnitModel& m) { return m.SetMicrophone(kChairman, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101 && State(1) == 3; }));
  EXPECT_EQ(SentTo(0x08, 101), (std::vector<Bytes>{{0x08, 1, 0}}));
  // 101 gets back its first place in the speaking order rather than joining at the end, and the
  // restored marker is cleared again.
  EXPECT_EQ(allocator().SpeakingOrderSize(), 3);
  EXPECT_EQ(allocator().SpeakingOrderAt(0), 1);
  EXPECT_FALSE(allocator().Channel(1).restored);
  Flush();
  // Collects only channel-1 events; substr(17) drops the "ChannelChanged 1 " prefix and leaves the
  // unit number.
  std::vector<std::string> channelOne;
  for (const std::string& e : events.seen)
    if (e.rfind("ChannelChanged 1 ", 0) == 0)
      channelOne.push_back(e.substr(17));
  // The channel shows who speaks: nobody while the next unit is only offered it.
  EXPECT_EQ(channelOne, (std::vector<std::string>{"101", "0", "900", "0", "101"}));
}

// Mode 2 keeps channel 3 free for the chairman: 103 waits in the list even though channel 3 is
// free, and the chairman later gets it without anyone being released.
TEST_F(SpeakerQueuesTest, ChairmanModeTwoKeepsChannelThreeForTheChairman) {
  ASSERT_TRUE(controller.SetChairmanMode(2));
  Step();
  Press(101);
  Press(102);
  Press(103);
  ASSERT_TRUE(StepUntil([&] { return State(1) == 3 && State(2) == 3; }));
  Step(10);
  EXPECT_TRUE(SentTo(0x08, 103).empty());
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{103}));
  EXPECT_EQ(State(3), 0);
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, kChairman).empty(); }));
  EXPECT_EQ(SentTo(0x08, kChairman), (std::vector<Bytes>{{0x08, 3, 0}}));
  EXPECT_TRUE(SentTo(0x01, 101).empty());
}

// First check: with a free channel, the priority unit is granted with flag 1, and its channel mark
// is cleared once it stops. Second check: with all channels busy, it preempts 101, the oldest
// speaker, with an ending release.
TEST_F(SpeakerQueuesTest, PriorityUnitIsGrantedWithThePriorityFlagAndPreemptsTheOldest) {
  Step();
  Press(kPriority);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, kPriority).empty(); }));
  EXPECT_EQ(SentTo(0x08, kPriority), (std::vector<Bytes>{{0x08, 1, 1}}));
  ASSERT_TRUE(StepUntil([&] { return State(1) == 3; }));
  peer.With([](CentralUnitModel& m) { return m.SetMicrophone(kPriority, false); });
  ASSERT_TRUE(StepUntil([&] { return State(1) == 0; }));
  EXPECT_EQ(allocator().PriorityChannel(), 0);

  FillChannels();
  Press(kPriority);
  ASSERT_TRUE(StepUntil([&] { return SentTo(0x08, kPriority).size() == 2; }));
  EXPECT_EQ(SentTo(0x01, 101), (std::vector<Bytes>{{0x01, 1, 1}}));
  EXPECT_EQ(SentTo(0x08, kPriority).back(), (Bytes{0x08, 1, 1}));
}

TEST_F(SpeakerQueuesTest, TimeLimitWarnsBelowTheForewarningAndExpiresAtZero) {
  // Runs once with automatic interruption and once with an expiry report. Each run uses its own
  // unit so that the seat limits don't mix.
  for (bool interrupt : {true, false}) {
    SCOPED_TRACE(interrupt ? "interrupt automatically" : "report expiry");
    // The fourth argument is the seat's speaking limit; 100 here.
    seats.AddSeat(interrupt ? 101 : 102, false, 1.0f, 100);
    const std::uint32_t unit = interrupt ? 101 : 102;
    controller.SetSpeakerTimeForewarning(6);
    controller.SetUseSpeakerTimeWarning(true);
    controller.SetInterruptSpeakerAutomatically(interrupt);
    warnings = 0;
    Step();
    Press(unit);
    ASSERT_TRUE(StepUntil([&] { return State(1) == 3; }));
    ASSERT_LE(allocator().Channel(1).remaining.load(), 100);
    // The warning fires while time is still left, at the remaining value checked next. Later ticks
    // must not raise it again.
    ASSERT_TRUE(StepUntil([&] { return warnings.load() > 0; }));
    EXPECT_EQ(allocator().Channel(1).remaining.load(), 59);
    ASSERT_TRUE(StepUntil([&] { return allocator().Channel(1).remaining.load() == 0; }));
    Step(3);
    EXPECT_EQ(warnings.load(), 1);
    Flush();
    // With interruption, the allocator sends an ending release and reports no expiry. Without it,
    // the allocator reports the expiry and leaves the speaker on until the microphone goes off.
    if (interrupt) {
      EXPECT_EQ(SentTo(0x01, unit), (std::vector<Bytes>{{0x01, 1, 1}}));
      EXPECT_EQ(events.Count("SpeakerTimeExpired 1"), 0);
      ASSERT_TRUE(StepUntil([&] { return State(1) == 0; }));
    } else {
      EXPECT_TRUE(SentTo(0x01, unit).empty());
      EXPECT_EQ(events.Count("SpeakerTimeExpired 1"), 1);
      EXPECT_EQ(Speaking(1), unit);
      peer.With([&](CentralUnitModel& m) { return m.SetMicrophone(unit, false); });
      ASSERT_TRUE(StepUntil([&] { return State(1) == 0; }));
    }
  }
}

// 101 has a 300 limit, and interruption is on. The chairman borrows channel 1 in mode 1 with no
// limit of his own, and 101 comes back with the time it had left.
TEST_F(SpeakerQueuesTest, PrivilegedSpeakersHaveNoLimitAndRestoredOnesKeepTheirTimeLeft) {
  seats.AddSeat(101, false, 1.0f, 300);
  controller.SetInterruptSpeakerAutomatically(true);
  ASSERT_TRUE(controller.SetChairmanMode(1));
  Step();
  FillChannels();
  Step(50);
  // The value is sampled before the preemption; the time that passes until the channel is taken
  // may lower it by the bound checked below.
  const int before = allocator().Channel(1).remaining.load();
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  EXPECT_EQ(allocator().Channel(1).timeLimit, 0);
  // 400 ticks is longer than 101's limit, so a limit carried over to the chairman would have cut
  // him off.
  Step(400);  // longer than 101's limit: the chairman is never cut off
  EXPECT_EQ(Speaking(1), kChairman);
  peer.With([](CentralUnitModel& m) { return m.SetMicrophone(kChairman, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101 && State(1) == 3; }));
  const int after = allocator().Channel(1).remaining.load();
  EXPECT_LE(after, before);
  EXPECT_GE(after, before - 20);
}

// Rows are 1-based, and rows outside 1 to 4 are ignored. For example, kUp on {0, 4} moves only 104
// above 103, and kDelete on {2, 4, 9} removes 102 and 104. Moving the top rows up, or the bottom
// rows down, changes nothing.
TEST_F(SpeakerQueuesTest, RangeOperationsOnFourEntries) {
  struct Case {
    int op;
    std::vector<int> rows;
    std::vector<std::uint32_t> expected;
  };
  // W, X, Y, Z are 101 to 104.
  const std::vector<Case> cases{
      {SpeakerQueues::kUp, {2, 3}, {102, 103, 101, 104}},
      {SpeakerQueues::kDown, {2, 3}, {101, 104, 102, 103}},
      {SpeakerQueues::kToTop, {2, 3}, {102, 103, 101, 104}},
      {SpeakerQueues::kToBottom, {2, 3}, {101, 104, 102, 103}},
      {SpeakerQueues::kUp, {1, 2}, {101, 102, 103, 104}},
      {SpeakerQueues::kDown, {3, 4}, {101, 102, 103, 104}},
      {SpeakerQueues::kUp, {0, 4}, {101, 102, 104, 103}},
      {SpeakerQueues::kDelete, {2, 4, 9}, {101, 103}},
  };
  Manual();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // The list is refilled with 101 to 104 for every case, so each case starts from the same
    // order.
    controller.speakerList().clear();
    for (std::uint32_t u = 101; u <= 104; ++u)
      ASSERT_TRUE(queues().AddSpeaker(u));
    peer.ClearCommands();
    queues().MoveRange(SpeakerQueues::List::Speaker, c.op, c.rows);
    EXPECT_EQ(SpeakerUnits(), c.expected);
    // Only deleted units get a 0x09: exactly one each for 102 and 104.
    if (c.op == SpeakerQueues::kDelete) {
      EXPECT_EQ(SentTo(0x09, 102).size(), 1u);
      EXPECT_EQ(SentTo(0x09, 104).size(), 1u);
      EXPECT_EQ(SentTo(0x09).size(), 2u);
    } else {
      EXPECT_TRUE(SentTo(0x09).empty());
    }
  }
  Flush();
  // Each case emits one change event: the seven moves leave four entries and the delete leaves
  // two.
  EXPECT_EQ(events.Count("SpeakerListChanged 4"), 7);
  EXPECT_EQ(events.Count("SpeakerListChanged 2"), 1);
}

// Posted reply operations are taken at the next Step, and a second post is refused while one is
// pending. Trace: [101, 102, 103] becomes [102, 103, 101] after kToBottom on row 1, and then [102,
// 103] after kDelete on row 3, which clears 101.
TEST_F(SpeakerQueuesTest, ReplyRangeEventsAndPostedOperations) {
  controller.SetReplyFunction(0);
  Manual();
  for (std::uint32_t u = 101; u <= 103; ++u)
    ASSERT_TRUE(queues().AddReply(u));
  ASSERT_TRUE(queues().PostReplyRange(SpeakerQueues::kToBottom, {1}));
  EXPECT_FALSE(queues().PostReplyRange(SpeakerQueues::kUp, {2}));  // one at a time
  Step();
  ASSERT_TRUE(queues().PostReplyRange(SpeakerQueues::kDelete, {3}));
  Step();
  // An operation code outside the known set is refused.
  EXPECT_FALSE(queues().PostReplyRange(7, {1}));
  std::vector<std::uint32_t> units;
  for (const auto& e : controller.replyList())
    units.push_back(e.unit);
  EXPECT_EQ(units, (std::vector<std::uint32_t>{102, 103}));
  EXPECT_EQ(SentTo(0x09, 101).size(), 1u);
  Flush();
  EXPECT_EQ(events.Count("ReplyListAdded 3"), 1);
  EXPECT_EQ(events.Count("ReplyListChanged 2"), 1);
}

// One channel only. Row 2 of the speaker list, 102, is granted, and 101 remains. The next reply
// and speaker requests find no free channel, report that, and leave their entries queued.
TEST_F(SpeakerQueuesTest, ManualTalkFromBothListsAndNoFreeChannel) {
  controller.SetReplyFunction(0);
  controller.SetNumberOfConcSpeakers(0);  // one channel
  Manual();
  Press(101);
  Press(102);
  Press(103, RequestKind::Reply);
  Step(3);
  ASSERT_TRUE(queues().TalkFromSpeakerList(2, false));
  EXPECT_FALSE(queues().TalkFromSpeakerList(1, false));
  Step();
  EXPECT_EQ(SentTo(0x08, 102), (std::vector<Bytes>{{0x08, 1, 0}}));
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{101}));
  ASSERT_TRUE(queues().TalkFromReplyList(1, false));
  ASSERT_TRUE(queues().TalkFromSpeakerList(0, false));
  Step();
  Flush();
  EXPECT_EQ(events.Count("NoFreeChannelForReply"), 1);
  EXPECT_EQ(events.Count("NoFreeChannelForSpeaker"), 1);
  EXPECT_EQ(controller.replyList().size(), 1u);
}

// The platform speaker is reported on channel 4. A unit without a limit shows no time left and
// gets no warning, and asking for a second platform speaker while one is there fails with no free
// channel. A unit with a 30 limit counts down and then expires once.
TEST_F(SpeakerQueuesTest, PlatformSpeakerWarnsOnlyWithALimit) {
  seats.AddSeat(101, false, 1.0f, 0);
  seats.AddSeat(102, false, 1.0f, 30);
  controller.SetSpeakerTimeForewarning(2);
  controller.SetUseSpeakerTimeWarning(true);
  Manual();
  Press(101);
  Press(102);
  Step(3);
  ASSERT_TRUE(queues().TalkFromSpeakerList(1, true));
  Step();
  EXPECT_EQ(queues().PlatformSpeaker(), 101u);
  // Taking 101 from the list onto the platform clears its request.
  EXPECT_EQ(SentTo(0x09, 101).size(), 1u);
  Step(100);
  EXPECT_EQ(queues().PlatformTimeLeft(), 0u);  // no limit: no time left to show
  EXPECT_EQ(warnings.load(), 0);
  // The call is accepted, but the step after it reports no free channel and leaves 102 listed.
  ASSERT_TRUE(queues().TalkFromSpeakerList(1, true));  // someone is on the platform
  Step();
  EXPECT_EQ(SpeakerUnits(), (std::vector<std::uint32_t>{102}));
  ASSERT_TRUE(queues().EndPlatformSpeaker());
  // The second call fails because nobody is left on the platform.
  EXPECT_FALSE(queues().EndPlatformSpeaker());
  Step();
  ASSERT_TRUE(queues().TalkFromSpeakerList(1, true));
  Step();
  const std::uint32_t left = queues().PlatformTimeLeft();
  EXPECT_GT(left, 0u);
  EXPECT_LE(left, 30u);
  Step(5);
  EXPECT_LT(queues().PlatformTimeLeft(), left);
  // The 5 and 34 steps add up to more than the limit of 30, so the time has run out.
  Step(34);
  EXPECT_EQ(queues().PlatformTimeLeft(), 0u);
  EXPECT_EQ(warnings.load(), 1);
  Flush();
  EXPECT_EQ(events.Count("ChannelChanged 4 101"), 1);
  EXPECT_EQ(events.Count("ChannelChanged 4 0"), 1);
  EXPECT_EQ(events.Count("ChannelChanged 4 102"), 1);
  EXPECT_EQ(events.Count("SpeakerTimeExpired 4"), 1);
  EXPECT_EQ(events.Count("NoFreeChannelForSpeaker"), 1);
}

// A grant that the unit never takes up lapses after kGrantTicks. The channel goes back to free,
// any chairman marks are cleared, and the unit is neither offered again nor put back in the list.
// This is checked for an ordinary unit and for the chairman.
TEST_F(SpeakerQueuesTest, LapsedGrantFreesTheChannelWithoutPuttingTheSpeakerBack) {
  Step();
  for (std::uint32_t unit : {101u, kChairman}) {
    SCOPED_TRACE(unit);
    peer.With([&](CentralUnitModel& m) { return m.SetIgnoresGrants(unit, true); });
    Press(unit);
    ASSERT_TRUE(StepUntil([&] { return State(1) == 1; }));
    // One tick short of the lapse, the channel is still offered; two more ticks pass it.
    Step(SpeakerQueues::kGrantTicks - 1);
    EXPECT_EQ(State(1), 1);
    Step(2);
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(allocator().Channel(1).unit, 0u);
    EXPECT_EQ(allocator().ChairmanChannel(), 0);
    EXPECT_EQ(allocator().ChairmanPending(), 0u);
    Step(50);
    EXPECT_EQ(SentTo(0x08, unit).size(), 1u);  // offered once only
    EXPECT_TRUE(SpeakerUnits().empty());
  }
  Flush();
  // Nobody was shown on the channel; each lapse still reports it free.
  EXPECT_EQ(events.Count("ChannelChanged 1 0"), 2);
  EXPECT_EQ(events.CountPrefix("ChannelChanged"), 2);
}

// One channel: 101 speaks, 102 waits and is offered the channel in the pass in which 101's
// microphone goes off; the offer comes to nothing.
TEST_F(SpeakerQueuesTest, AChannelFreedForAnOfferThatComesToNothingShowsNobody) {
  struct Case {
    const char* name;
    bool acknowledged;  // else the grant fails and the channel is reset
  };
  // Both ways a grant can fail must end with the channel showing nobody: a grant that is
  // acknowledged but lapses, and a grant that is never acknowledged.
  for (const Case c : {Case{"grant lapses", true}, Case{"grant not acknowledged", false}}) {
    SCOPED_TRACE(c.name);
    controller.SetNumberOfConcSpeakers(0);
    Step();
    Press(101);
    ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101 && State(1) == 3; }));
    Press(102);
    ASSERT_TRUE(StepUntil([&] { return SpeakerUnits().size() == 1; }));
    peer.With([&](CentralUnitModel& m) { return m.SetIgnoresGrants(102, true); });
    // Withholding the 0x08 acknowledgement makes the grant fail in the second case.
    peer.Withhold(0x08, !c.acknowledged);
    peer.With([](CentralUnitModel& m) { return m.SetMicrophone(101, false); });
    // 101's microphone going off frees the channel, and in that same pass it is offered to 102.
    ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, 102).empty(); }));
    Step(SpeakerQueues::kGrantTicks + 2);
    EXPECT_EQ(State(1), 0);
    EXPECT_EQ(Speaking(1), 0u);
    Flush();
    EXPECT_EQ(events.Count("ChannelChanged 1 102"), 0);
    std::string last;
    for (const std::string& e : events.seen)
      if (e.rfind("ChannelChanged 1 ", 0) == 0)
        last = e;
    EXPECT_EQ(last, "ChannelChanged 1 0");
    // Undoes this case's settings and clears the link error that the unacknowledged grant leaves,
    // so the next case starts clean.
    peer.Withhold(0x08, false);
    peer.ClearCommands();
    events.seen.clear();
    link.TakeError();
  }
}

// An unacknowledged grant raises a message-type error on the link and resets the channel; the
// request is not requeued. The chairman's failed grant also leaves no chairman channel, so he can
// be served on his next press.
TEST_F(SpeakerQueuesTest, UnacknowledgedGrantResetsTheChannel) {
  Step();
  peer.Withhold(0x08, true);
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, 101).empty(); }));
  EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(allocator().Channel(1).unit, 0u);
  EXPECT_TRUE(SpeakerUnits().empty());

  // A privileged unit whose grant failed can be served again.
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x08, kChairman).empty(); }));
  EXPECT_EQ(allocator().ChairmanChannel(), 0);
  peer.Withhold(0x08, false);
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman; }));
}

// The model keeps 101's microphone on, so the release is sent again every kGrantTicks until the
// microphone goes off. Every repeat keeps the ending flag.
TEST_F(SpeakerQueuesTest, ReleaseIsSentAgainUntilTheMicrophoneGoesOff) {
  Step();
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return State(1) == 3; }));
  Step();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  // InterruptChannel takes a 0-based index, so 1 names channel 2, which is free, and the call
  // fails.
  EXPECT_FALSE(queues().InterruptChannel(1));
  ASSERT_TRUE(queues().InterruptChannel(0));
  Step();
  EXPECT_EQ(SentTo(0x01, 101).size(), 1u);
  // The first release goes out on the next step; each further one follows kGrantTicks later.
  Step(SpeakerQueues::kGrantTicks + 1);
  EXPECT_EQ(SentTo(0x01, 101).size(), 2u);
  Step(SpeakerQueues::kGrantTicks);
  EXPECT_EQ(SentTo(0x01, 101).size(), 3u);
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  ASSERT_TRUE(StepUntil([&] { return State(1) == 0; }));
  // At most one more release may go out before the model reports the microphone off.
  EXPECT_LE(SentTo(0x01, 101).size(), 4u);
  for (const auto& p : SentTo(0x01, 101))
    EXPECT_EQ(p, (Bytes{0x01, 1, 1}));
}

// Mode 0, 101 to 103 speaking: the chairman takes channel 1 from 101, whose microphone stays on
// past the first release; meanwhile raise() asks once more for 101 to be switched off.
void SpeakerQueuesTest::PreemptWhileAReleaseIsAskedFor(const std::function<void()>& raise) {
  // FillChannels puts 101 on channel 1, and the model keeps its microphone on.
  Step();
  FillChannels();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x01, 101).empty(); }));
  raise();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  // Enough time for any late release to reach the chairman, which must not happen.
  Step(2 * SpeakerQueues::kGrantTicks);
  EXPECT_EQ(Speaking(1), kChairman);
  EXPECT_EQ(allocator().ChairmanChannel(), 1);
  EXPECT_TRUE(SentTo(0x01, kChairman).empty());
}

// The limit expires while the chairman's release is still outstanding. The expiry asks for a
// release too, and 101 is still speaking when raise() returns.
TEST_F(SpeakerQueuesTest, ATimeLimitExpiringDuringAPreemptionDoesNotCutOffTheChairman) {
  seats.AddSeat(101, false, 1.0f, 60);
  controller.SetInterruptSpeakerAutomatically(true);
  PreemptWhileAReleaseIsAskedFor([&] {
    ASSERT_TRUE(StepUntil([&] { return allocator().Channel(1).remaining.load() == 0; }));
    Step(3);  // the expiry is taken and the channel asked to be released
    EXPECT_EQ(Speaking(1), 101u);
  });
}

// The free button on channel 1 during the preemption adds a second release request.
TEST_F(SpeakerQueuesTest, TheFreeButtonDuringAPreemptionDoesNotCutOffTheChairman) {
  PreemptWhileAReleaseIsAskedFor([&] {
    ASSERT_TRUE(queues().InterruptChannel(0));
    Step(3);
    EXPECT_EQ(Speaking(1), 101u);
  });
}

// In mode 1 the repeated release still carries flag 0, so 101 is restored and keeps the first
// place in the speaking order.
TEST_F(SpeakerQueuesTest, ARepeatedReleaseKeepsGiveBackAndTheSpeakerIsRestored) {
  ASSERT_TRUE(controller.SetChairmanMode(1));
  Step();
  FillChannels();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return SentTo(0x01, 101).size() == 2; }));
  EXPECT_EQ(SentTo(0x01, 101), (std::vector<Bytes>{{0x01, 1, 0}, {0x01, 1, 0}}));
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  peer.With([](CentralUnitModel& m) { return m.SetMicrophone(kChairman, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101 && State(1) == 3; }));
  EXPECT_EQ(allocator().SpeakingOrderAt(0), 1);
}

// The free button during a mode-1 borrow turns the next release into an ending one. 101 is then
// dropped from the restore and from the speaking order, and the channel stays free after the
// chairman.
TEST_F(SpeakerQueuesTest, FreeingAnInterruptedSpeakerEndsHimForGood) {
  ASSERT_TRUE(controller.SetChairmanMode(1));
  Step();
  FillChannels();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x01, 101).empty(); }));
  ASSERT_TRUE(queues().InterruptChannel(0));
  Step();
  EXPECT_EQ(SentTo(0x01, 101), (std::vector<Bytes>{{0x01, 1, 0}, {0x01, 1, 1}}));
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  EXPECT_EQ(allocator().Channel(1).restoreUnit, 0u);
  EXPECT_EQ(allocator().SpeakingOrderSize(), 2);  // 101's place is given up
  peer.With([](CentralUnitModel& m) { return m.SetMicrophone(kChairman, false); });
  ASSERT_TRUE(StepUntil([&] { return State(1) == 0; }));
  Step(10);
  EXPECT_EQ(SentTo(0x08, 101).size(), 1u);  // the first grant only
  EXPECT_EQ(State(1), 0);
}

// Chairman first, then priority: the chairman takes channel 1 and is not in the speaking order, so
// channel 2 becomes the oldest and goes to the priority unit. A second press by either unit only
// clears that unit's request.
TEST_F(SpeakerQueuesTest, APrivilegedUnitAskingAgainWhileItSpeaksKeepsItsOneChannel) {
  Step();
  FillChannels();
  int channel = 1;
  for (std::uint32_t unit : {kChairman, kPriority}) {
    SCOPED_TRACE(unit);
    Press(unit);
    ASSERT_TRUE(StepUntil([&] { return Speaking(channel) == unit && State(channel) == 3; }));
    peer.ClearCommands();
    Press(unit);
    Step(2 * SpeakerQueues::kGrantTicks);
    EXPECT_TRUE(SentTo(0x08).empty());
    EXPECT_TRUE(SentTo(0x01).empty());
    EXPECT_EQ(SentTo(0x09, unit).size(), 1u);  // his request lamp is cleared
    EXPECT_TRUE(SpeakerUnits().empty());
    EXPECT_EQ(Speaking(channel), unit);
    EXPECT_EQ(unit == kChairman ? allocator().ChairmanChannel() : allocator().PriorityChannel(),
              channel);
    ++channel;
  }
  EXPECT_EQ(Speaking(3), 103u);
}

// A speaking unit that asks again, to speak or to reply, gets no second channel and no list entry;
// only its request is cleared.
TEST_F(SpeakerQueuesTest, AnOrdinaryUnitAskingAgainWhileItSpeaksKeepsItsOneChannel) {
  Step();
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101 && State(1) == 3; }));
  for (RequestKind kind : {RequestKind::Speak, RequestKind::Reply}) {
    SCOPED_TRACE(static_cast<int>(kind));
    peer.ClearCommands();
    Press(101, kind);
    Step(2 * SpeakerQueues::kGrantTicks);
    EXPECT_TRUE(SentTo(0x08).empty());
    EXPECT_EQ(SentTo(0x09, 101).size(), 1u);  // his request lamp is cleared
    EXPECT_TRUE(SpeakerUnits().empty());
    EXPECT_TRUE(controller.replyList().empty());
    EXPECT_EQ(Speaking(1), 101u);
    EXPECT_EQ(Speaking(2), 0u);
    EXPECT_EQ(Speaking(3), 0u);
  }
}

// The chairman presses again while his first grant still waits for 101's channel. The request is
// not cleared, he gets exactly one grant, and only 101 is cut off.
TEST_F(SpeakerQueuesTest, AChairmanAskingAgainWhileHisChannelIsFreedGetsOneChannel) {
  Step();
  FillChannels();
  peer.ClearCommands();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  Press(kChairman);
  ASSERT_TRUE(StepUntil([&] { return !SentTo(0x01, 101).empty(); }));
  Press(kChairman);
  Step(5);
  EXPECT_TRUE(SentTo(0x09, kChairman).empty());  // still in hand
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == kChairman && State(1) == 3; }));
  Step(2 * SpeakerQueues::kGrantTicks);
  EXPECT_EQ(SentTo(0x08, kChairman).size(), 1u);
  EXPECT_EQ(SentTo(0x01).size(), SentTo(0x01, 101).size());  // nobody else is cut off
  EXPECT_EQ(allocator().ChairmanChannel(), 1);
  EXPECT_EQ(Speaking(2), 102u);
  EXPECT_EQ(Speaking(3), 103u);
  EXPECT_TRUE(SpeakerUnits().empty());
}

// ChannelInfo takes a 0-based channel and reports the holder's kind: 1 for the chairman, 2 for
// priority and 0 for an ordinary unit. The chairman, priority unit and 101 are pressed in that
// order and take channels 1, 2 and 3.
TEST_F(SpeakerQueuesTest, ChannelInfoNamesTheHolder) {
  Step();
  Press(kChairman);
  Press(kPriority);
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return State(1) == 3 && State(2) == 3 && State(3) == 3; }));
  std::uint32_t unit = 0;
  int kind = -1;
  queues().ChannelInfo(0, unit, kind);
  EXPECT_EQ(unit, kChairman);
  EXPECT_EQ(kind, 1);
  queues().ChannelInfo(1, unit, kind);
  EXPECT_EQ(unit, kPriority);
  EXPECT_EQ(kind, 2);
  queues().ChannelInfo(2, unit, kind);
  EXPECT_EQ(unit, 101u);
  EXPECT_EQ(kind, 0);
}

// Only 101 has a seat. The chairman and priority rows use string-table names, and an unknown unit
// shows its number zero-padded to eight digits, with no function.
TEST_F(SpeakerQueuesTest, MirrorRowsNameUnitsWithoutASeat) {
  seats.AddSeat(101);
  Manual(false);
  for (std::uint32_t u : {101u, kChairman, kPriority, 105u})
    Press(u);
  Step(3);
  // Queued rows reach the mirror only through ShowFilled, so none are shown yet.
  EXPECT_EQ(queues().SpeakerMirror().RowCount(), 0);  // not shown before the event's handler
  queues().SpeakerMirror().ShowFilled();
  const auto rows = queues().SpeakerMirror().ShownRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_STREQ(rows[0].name, "Delegate 101");
  EXPECT_STREQ(rows[0].organisation, "Org 101");
  EXPECT_STREQ(rows[1].name, Str(140).toUtf8().constData());
  EXPECT_STREQ(rows[2].name, Str(141).toUtf8().constData());
  EXPECT_STREQ(rows[3].name, "00000105");
  EXPECT_STREQ(rows[3].function, "");
}

// Presses record battery entries even while the speaker list is locked. A unit without a seat
// shows "-" as its seat and its padded number as its name.
TEST_F(SpeakerQueuesTest, BatteryListRecordsAndStopsWhenFull) {
  seats.AddSeat(101);
  Step();
  controller.LockSpeakerList(true);
  peer.With([](CentralUnitModel& m) { return m.SetBattery(102, 150); });
  Press(101);
  Press(102);
  Step(3);
  batteryentry e;
  ASSERT_TRUE(controller.GetBatteryEntry(1, e));
  EXPECT_EQ(e.unit, 101u);
  EXPECT_STREQ(e.name, "Delegate 101");
  EXPECT_STREQ(e.seat, "1");
  EXPECT_STREQ(e.status, Str(1765).toUtf8().constData());
  // The time field is eight characters long.
  EXPECT_EQ(std::strlen(e.time), 8u);
  ASSERT_TRUE(controller.GetBatteryEntry(2, e));
  EXPECT_STREQ(e.seat, "-");
  EXPECT_STREQ(e.name, "00000102");
  EXPECT_STREQ(e.status, Str(1766).toUtf8().constData());

  // RecordBattery returns the 1-based row; a known unit is updated in that row.
  EXPECT_EQ(queues().RecordBattery(101, 100), 1);  // an update stays in place
  // New units are added until the list reaches kCapacity, which is 512 as checked below.
  for (std::uint32_t u = 1000; controller.BatteryCount() < BatteryList::kCapacity; ++u)
    ASSERT_GT(queues().RecordBattery(u, 200), 0);
  // Once the list is full, a new unit is refused with -1, but an existing one can still be
  // updated.
  EXPECT_EQ(queues().RecordBattery(5000, 200), -1);
  EXPECT_EQ(controller.BatteryCount(), 512);
  EXPECT_EQ(queues().RecordBattery(101, 190), 1);
  Flush();
  EXPECT_EQ(events.Count("BatteryEntryChanged 1 512"), 1);
  EXPECT_EQ(events.CountPrefix("BatteryEntryChanged"), 2 + 1 + 509 + 1);
}

}  // namespace
}  // namespace murmex
