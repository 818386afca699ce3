/*
 * Drives ConferenceController through the ControllerTest fixture: a controller wired to a link, a
 * ScriptedPeer that plays the central unit and records every command, and an events recorder.
 * Start launches the controller thread, and Resume, or the fixture's StartRunning, sets it
 * running. Ticks drives timed work, and peer.WaitForCount waits for the thread to send a given
 * command type a given number of times. The tests cover setter ranges with the check-only flag,
 * defaults and derived values, status bar text, the reset sent after a settings change, pause and
 * resume, the vote clock, link errors, blocked channels, requests served by the controller thread,
 * the battery list, and events posted through a full queue.
 */
#include "controller_fixture.h"

#include "common/string_table.h"

#include <functional>

namespace murmex {
namespace {

using testing::ControllerTest;
using Payload = std::vector<std::uint8_t>;

// One setter per row: set takes a value and a check-only flag and returns whether the value was
// accepted, get reads the setting back, and the two lists hold values that must be accepted or
// refused.
struct RangeCase {
  const char* name;
  std::function<bool(ConferenceController&, long long, bool)> set;
  std::function<long long(const ConferenceController&)> get;
  std::vector<long long> valid;
  std::vector<long long> invalid;
};

TEST_F(ControllerTest, SettersRefuseValuesOutOfRangeAndCheckOnlyChangesNothing) {
  using C = ConferenceController;
  // Narrows the shared long long test value to the int the setters take.
  const auto i = [](long long v) { return static_cast<int>(v); };
  const std::vector<RangeCase> cases{
      {"SpeakerListControl",
       [&](C& c, long long v, bool k) { return c.SetSpeakerListControl(i(v), true, k); },
       [](const C& c) { return c.GetSpeakerListControl(); },
       {0, 1},
       {-1, 2}},
      {"ChairmanMode",
       [&](C& c, long long v, bool k) { return c.SetChairmanMode(i(v), k); },
       [](const C& c) { return c.GetChairmanMode(); },
       {0, 2},
       {-1, 3}},
      {"ChairmanUnit",
       [](C& c, long long v, bool k) {
         return c.SetChairmanUnit(static_cast<std::uint32_t>(v), k);
       },
       [](const C& c) { return c.GetChairmanUnit(); },
       {0, 0xFFFFFF},
       {0x1000000}},
      {"PriorityUnit",
       [](C& c, long long v, bool k) {
         return c.SetPriorityUnit(static_cast<std::uint32_t>(v), k);
       },
       [](const C& c) { return c.GetPriorityUnit(); },
       {1, 0xFFFFFF},
       {0x1000000}},
      {"VoteMode",
       [&](C& c, long long v, bool k) { return c.SetVoteMode(i(v), k); },
       [](const C& c) { return c.GetVoteMode(); },
       {0, 1},
       {-1, 2}},
      {"VoteType",
       [&](C& c, long long v, bool k) { return c.SetVoteType(i(v), k); },
       [](const C& c) { return c.GetVoteType(); },
       {0, 1},
       {2}},
      {"SpeakerListSize",
       [&](C& c, long long v, bool k) { return c.SetSpeakerListSize(i(v), k); },
       [](const C& c) { return c.GetSpeakerListSize(); },
       {0, 511},
       {-1, 512, 600}},
      {"ReplyListSize",
       [&](C& c, long long v, bool k) { return c.SetReplyListSize(i(v), k); },
       [](const C& c) { return c.GetReplyListSize(); },
       {0, 63},
       {64}},
      {"ReplyFunction",
       [&](C& c, long long v, bool k) { return c.SetReplyFunction(i(v), k); },
       [](const C& c) { return c.GetReplyFunction(); },
       {0, 1},
       {2}},
      {"NumberOfConcSpeakers",
       [&](C& c, long long v, bool k) { return c.SetNumberOfConcSpeakers(i(v), k); },
       [](const C& c) { return c.GetNumberOfConcSpeakers(); },
       {0, 2},
       {3}},
      {"DelegateVoteTime",
       [&](C& c, long long v, bool k) { return c.SetDelegateVoteTime(i(v), k); },
       [](const C& c) { return c.GetDelegateVoteTime(); },
       {0, 1800},
       {-1, 1801}},
  };
  // Valid values are applied in list order, so kept below is the last valid value of the row.
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (long long v : c.valid) {
      // A check-only call must accept the value yet leave the setting as it was; only the second
      // call may change it.
      const long long before = c.get(controller);
      EXPECT_TRUE(c.set(controller, v, true)) << v;
      EXPECT_EQ(c.get(controller), before) << "check-only changed " << v;
      EXPECT_TRUE(c.set(controller, v, false)) << v;
      EXPECT_EQ(c.get(controller), v);
    }
    const long long kept = c.get(controller);
    // An invalid value is refused both with and without the check-only flag, and the setting stays
    // at the last valid value.
    for (long long v : c.invalid) {
      EXPECT_FALSE(c.set(controller, v, true)) << v;
      EXPECT_FALSE(c.set(controller, v, false)) << v;
      EXPECT_EQ(c.get(controller), kept) << v;
    }
  }
}

TEST_F(ControllerTest, DefaultsAndDerivedValues) {
  EXPECT_EQ(controller.GetSpeakerListSize(), 256);
  EXPECT_EQ(controller.GetReplyListSize(), 16);
  EXPECT_EQ(controller.GetReplyFunction(), 1);
  EXPECT_EQ(controller.GetNumberOfConcSpeakers(), 2);
  EXPECT_EQ(controller.GetDelegateVoteTime(), 120);
  EXPECT_TRUE(controller.GetPriviligedSpeakersAutomatic());
  EXPECT_TRUE(controller.GetInterruptSpeakerAutomatically());
  EXPECT_TRUE(controller.GetLimitReplyTime());
  EXPECT_FALSE(controller.GetUseSpeakerTimeWarning());

  ASSERT_TRUE(controller.SetNumberOfConcSpeakers(1));
  // The derived channel count is the concurrent speaker count plus one: 1 gives 2 and 2 gives 3.
  EXPECT_EQ(controller.SpeakerChannels(), 2);
  ASSERT_TRUE(controller.SetNumberOfConcSpeakers(2));
  EXPECT_EQ(controller.SpeakerChannels(), 3);

  EXPECT_TRUE(controller.SetSpeakerTimeForewarning(45));
  // The forewarning is kept in ticks, ten per second: 45 s gives 450.
  EXPECT_EQ(controller.SpeakerTimeForewarningTicks(), 450);
  EXPECT_EQ(controller.GetSpeakerTimeForewarning(), 45);
  // A check-only call returns true here but leaves the 45 in place.
  EXPECT_TRUE(controller.SetSpeakerTimeForewarning(1000, true));
  EXPECT_EQ(controller.GetSpeakerTimeForewarning(), 45);
}

TEST_F(ControllerTest, ListControlAndChairmanModeWriteTheStatusBar) {
  std::vector<std::pair<int, QString>> texts;
  controller.SetStatusTextCallback(
      [&](int panel, const QString& text) { texts.emplace_back(panel, text); });

  // A check-only change neither changes the mode nor writes any status text.
  EXPECT_TRUE(controller.SetChairmanMode(2, true));
  EXPECT_EQ(controller.GetChairmanMode(), 0);
  EXPECT_TRUE(texts.empty());

  controller.SetSpeakerListControl(1, false);
  controller.SetChairmanMode(2);
  controller.SetChairmanMode(1);
  controller.SetSpeakerListControl(0, true);
  EXPECT_TRUE(controller.GetPriviligedSpeakersAutomatic());
  // Speaker list control writes panel 0 and chairman mode writes panel 1, one text per real
  // change, in the order the changes were made.
  const std::vector<std::pair<int, QString>> expected{
      {0, Str(1801)}, {1, Str(1822)}, {1, Str(1821)}, {0, Str(1800)}};
  EXPECT_EQ(texts, expected);
}

TEST_F(ControllerTest, ChangedSettingsResetTheCentralUnitOnTheNextPass) {
  StartRunning();
  const std::vector<std::function<void()>> changes{
      [&] { controller.SetSpeakerListControl(1, true); },
      [&] { controller.SetChairmanMode(1); },
      [&] { controller.SetChairmanUnit(5); },
      [&] { controller.SetPriorityUnit(6); },
      [&] { controller.SetVoteMode(1); },
      [&] { controller.SetReplyFunction(0); },
      [&] { controller.SetNumberOfConcSpeakers(1); },
  };
  int resets = 0;
  // Each change must lead to exactly one more reset on the controller's next pass; the wait is on
  // the count of 0x09 commands.
  for (const auto& change : changes) {
    change();
    ++resets;
    ASSERT_TRUE(peer.WaitForCount(0x09, resets)) << resets;
  }
  // Each reset is "all microphones off" then "all requests cleared", both to the central unit.
  const auto commands = peer.Commands();
  // Exactly two commands per change shows that nothing else was sent between the resets.
  ASSERT_EQ(commands.size(), 2u * resets);
  for (std::size_t k = 0; k < commands.size(); k += 2) {
    EXPECT_EQ(commands[k].payload, (Payload{0x01, 0x00, 0x01}));
    EXPECT_EQ(commands[k + 1].payload, (Payload{0x09}));
    // Address 0 is the central unit itself, not a delegate unit.
    EXPECT_EQ(commands[k].address, 0u);
  }
}

TEST_F(ControllerTest, PauseReturnsAtOnceWhenNotRunningAndStopsARunningController) {
  // Pause must return at once even before the thread has started.
  controller.Pause();  // suspended and not running
  controller.Start();
  // Start alone leaves the controller suspended; only Resume sets it running.
  controller.Pause();  // running is still false
  EXPECT_FALSE(controller.IsRunning());
  controller.Resume();
  EXPECT_TRUE(controller.IsRunning());
  controller.Pause();
  EXPECT_FALSE(controller.IsRunning());
}

TEST_F(ControllerTest, TicksRunTheVoteClockOnlyWhileRunning) {
  struct Case {
    std::uint32_t seconds;
    int ticks;
    std::uint32_t left;
  };
  StartRunning();
  // Each case restarts the clock: 3 s reads 1 after 22 ticks and 0 after 23, 2 s reaches 0 after
  // 12, 1 s after one tick, and 0 s stays at 0.
  for (const Case c : {Case{3, 22, 1}, Case{3, 23, 0}, Case{2, 11, 1}, Case{2, 12, 0},
                       Case{1, 1, 0}, Case{0, 3, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.seconds << " s, " << c.ticks << " ticks");
    controller.voteClock().Start(c.seconds);
    Ticks(c.ticks);
    EXPECT_EQ(controller.voteClock().SecondsLeft(), c.left);
  }
  controller.Pause();
  // While paused, 30 ticks leave a fresh 3 s clock untouched.
  controller.voteClock().Start(3);
  Ticks(30);
  EXPECT_EQ(controller.voteClock().SecondsLeft(), 3u);
}

TEST_F(ControllerTest, ASilentCentralUnitGivesErrorSixOnEveryStatusPoll) {
  peer.SetSilent(true);
  StartRunning();
  for (int poll = 1; poll <= 3; ++poll) {
    // The first status poll falls due after 3 ticks and each later one 5 ticks after the one
    // before.
    Ticks(poll == 1 ? 3 : 5);
    ASSERT_TRUE(peer.WaitForCount(0x27, poll));
    // Each unanswered poll leaves kMessageTypeError on the link, and the controller keeps running.
    EXPECT_TRUE(testing::WaitUntil([&] { return link.TakeError() == Sercomm::kMessageTypeError; }))
        << "poll " << poll;
    EXPECT_TRUE(controller.IsRunning());
  }
}

TEST_F(ControllerTest, BlockedChannelsCountAsBusy) {
  // Channel 2 is blocked, so it counts as busy whatever the central unit reports; channel 3 is
  // busy from the peer's status bytes.
  controller.SetBlockedChannels({false, true, false});
  peer.SetChannelStatus({0, 0, 1, 51, 102, 255, 17});
  StartRunning();
  Ticks(3);
  ASSERT_TRUE(testing::WaitUntil([&] { return controller.IsChannelBusy(3); }));
  EXPECT_FALSE(controller.IsChannelBusy(1));
  EXPECT_TRUE(controller.IsChannelBusy(2));
  EXPECT_EQ(controller.GetChannelStatus(),
            (std::array<std::uint8_t, 10>{0, 51, 0, 1, 102, 1, 1, 255, 17, 0}));
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
}

TEST_F(ControllerTest, AReplyOfAnotherTypeFailsTheAcknowledgedCommand) {
  // The peer answers the 0x19 command with a reply of type 0x27, which the controller must treat
  // as a failed acknowledgement.
  peer.SetReply(0x19, {0x27, 0, 0, 0, 0, 0, 0, 0});
  controller.CentralUnit().volumeLevel = 20;
  // The dirty flag makes the controller send the volume level on one of its passes.
  controller.CentralUnit().volumeDirty = true;
  StartRunning();
  Ticks(5);
  ASSERT_TRUE(peer.WaitForCount(0x19, 1));
  EXPECT_TRUE(testing::WaitUntil([&] { return link.TakeError() == Sercomm::kMessageTypeError; }));
  // The failed command still clears its dirty flag, so it is not sent again on every pass.
  EXPECT_FALSE(controller.CentralUnit().volumeDirty);
  rxframe frame;
  // The stray reply must be used up by the controller, not left for a later ReceiveFrame.
  EXPECT_FALSE(link.ReceiveFrame(frame, 50, Sercomm::kAnyType));
}

TEST_F(ControllerTest, WaitingRequestsAreServedByTheControllerThread) {
  // unit and kind start at 99 so the test sees GetChannelInfo overwrite them.
  std::array<std::uint8_t, 4> levels{};
  std::uint32_t unit = 99;
  int kind = 99;
  // Suspended: every waiting request returns at once, without effect.
  EXPECT_FALSE(controller.SendUnitTestCommand(0x123456, 3));
  EXPECT_FALSE(controller.QueryCentralUnitLevels(levels));
  EXPECT_FALSE(controller.GetChannelInfo(0, unit, kind));
  EXPECT_EQ(peer.Commands().size(), 0u);

  // Start without Resume is enough; the thread serves waiting requests while not running.
  controller.Start();  // served whether running or not
  EXPECT_TRUE(controller.SendUnitTestCommand(0x123456, 3));
  EXPECT_TRUE(controller.QueryCentralUnitLevels(levels));
  EXPECT_EQ(levels, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  // Channel info is answered without a command to the peer; only two commands are sent in all, and
  // index 3 is refused.
  EXPECT_TRUE(controller.GetChannelInfo(2, unit, kind));
  EXPECT_EQ(unit, 0u);
  EXPECT_EQ(kind, 0);
  EXPECT_FALSE(controller.GetChannelInfo(3, unit, kind));

  const auto commands = peer.Commands();
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].address, 0x123456u);
  EXPECT_EQ(commands[0].payload, (Payload{0x49, 3}));
  EXPECT_EQ(commands[1].payload, (Payload{0x48}));
}

TEST_F(ControllerTest, BatteryListStartsWithItsPlaceholder) {
  batteryentry entry;
  // The list starts with one placeholder entry at index 0.
  ASSERT_EQ(controller.BatteryCount(), 1);
  ASSERT_TRUE(controller.GetBatteryEntry(0, entry));
  EXPECT_EQ(entry.unit, BatteryList::kPlaceholderUnit);
  EXPECT_FALSE(controller.GetBatteryEntry(1, entry));

  batteryentry unit;
  unit.unit = 77;
  // Put refuses an index past the end, here 2 with one entry, and accepts the next free index,
  // which adds an entry.
  EXPECT_FALSE(controller.batteries().Put(2, unit));
  EXPECT_TRUE(controller.batteries().Put(1, unit));
  EXPECT_EQ(controller.BatteryCount(), 2);
  controller.ResetBatteryList();
  EXPECT_EQ(controller.BatteryCount(), 1);
}

// Posts events from inside the pass, the way the speaker and vote work does.
class PostingHooks : public ControllerHooks {
 public:
  explicit PostingHooks(ConferenceController& c) : controller_(c) {}
  // The hook runs on every pass, and exchange lets only the first call post the events.
  void SpeakerHandling() override {
    if (posted_.exchange(true))
      return;
    controller_.Post<&ControllerEvents::SpeakerListAdded>(3);
    controller_.Post<&ControllerEvents::ChannelChanged>(2, 0x654321);
    controller_.Post<&ControllerEvents::NoFreeChannelForReply>();
    controller_.Post<&ControllerEvents::RequestReceived>(0x10, 200);
    controller_.Post<&ControllerEvents::BadReadingFound>(4, 1);
    controller_.Post<&ControllerEvents::VoteFinished>();
  }

 private:
  ConferenceController& controller_;
  std::atomic<bool> posted_{false};
};

// Counts the queued calls so the test can tell that all of them ran before the events.
int DummyCalls = 0;
void Dummy(void*, std::int32_t, std::int32_t) {
  ++DummyCalls;
}

TEST_F(ControllerTest, EventsWaitForRoomInAFullQueueAndArriveInOrder) {
  VCLSynchThread fullQueue;
  // The 1023 calls are queued while the queue is suspended, so none of them runs yet.
  for (int i = 0; i < 1023; ++i)
    ASSERT_TRUE(fullQueue.PostCall(&Dummy, nullptr, 0, 0));
  // This controller posts through the filled queue; the fixture's own controller is left alone.
  ConferenceController posting(link, fullQueue, events);
  PostingHooks hooks(posting);
  posting.SetHooks(&hooks);
  posting.Start();
  posting.Resume();

  DummyCalls = 0;
  // Resuming the queue runs the queued calls first; the events must then arrive in the order they
  // were posted.
  fullQueue.Resume();
  ASSERT_TRUE(testing::WaitUntil([&] { return events.seen.size() == 6; }));
  EXPECT_EQ(DummyCalls, 1023);
  EXPECT_EQ(events.seen,
            (std::vector<std::string>{"SpeakerListAdded 3", "ChannelChanged 2 6636321",
                                      "NoFreeChannelForReply", "RequestReceived 16 200",
                                      "BadReadingFound 4 1", "VoteFinished"}));
  // Stops the posting controller's thread before the controller goes out of scope.
  posting.Terminate();
}

}  // namespace
}  // namespace murmex
