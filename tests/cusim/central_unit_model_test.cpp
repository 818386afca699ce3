/*
 * Drives the simulated central unit through a RawLink, which frames a payload for an address,
 * hands it to the model and returns the reply frame or nothing. The fixture's helpers reduce a
 * reply to what a case checks: whether it was an acknowledgement echoing the address, the data of
 * a reply of the expected type, the three busy flags of a status poll, or the unit, kind and
 * battery of a request poll. Model state is also set and read directly through link.model_.
 * link.Advance moves simulated time, so delayed effects such as grants, releases, test calls and
 * buffer refills can be checked at exact boundaries.
 */
#include "cusim/central_unit_model.h"
#include "sim_test_support.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kAck = 0x02;

class ModelTest : public ::testing::Test {
 protected:
  // True only when a reply came, it is an acknowledgement and it carries the address the command
  // went to, so an acknowledgement under the wrong unit fails.
  bool Acked(std::uint32_t address, Bytes payload) {
    const auto reply = link.Send(address, std::move(payload));
    return reply && reply->type == kAck && reply->address == address;
  }
  Bytes Reply(std::uint32_t address, Bytes payload, std::uint8_t expectedType) {
    const auto reply = link.Send(address, std::move(payload));
    // With no reply, or a reply of another type, it returns the single byte 0xEE, which no
    // expected data here equals, so the comparison fails and shows that value.
    if (!reply || reply->type != expectedType)
      return {0xEE};
    return RawLink::Data(*reply);
  }
  // Busy flags of channels 1 to 3 from a status poll.
  Bytes Busy() {
    // A status poll is sent to address 0 and answers with type 0x27. Its first three data bytes
    // are the busy flags of channels 1 to 3, and later bytes are levels checked in the grant test.
    const Bytes s = Reply(0, {0x27}, 0x27);
    return {s[0], s[1], s[2]};
  }
  // The request poll: unit, kind, battery.
  std::tuple<std::uint32_t, int, int> Poll() {
    // The requesting unit comes back in the frame's address field, followed by two data bytes,
    // kind then battery.
    const auto reply = link.Send(0, {0x29});
    EXPECT_TRUE(reply && reply->type == 0x29 && reply->length == 2);
    return {reply->address, reply->data[0], reply->data[1]};
  }

  RawLink link;
};

TEST_F(ModelTest, AcknowledgementIsTheExactFrameOnTheWire) {
  // The acknowledgement is compared byte for byte. The frames for address 0 and for 0x65 differ
  // only in the address byte and the final byte.
  EXPECT_EQ(link.SendBytes(0, {0x28, 0x01, 0x00}),
            (Bytes{0x01, 0x07, 0x00, 0x00, 0x00, 0x02, 0xF5}));
  // A unit command is acknowledged under the unit's address.
  EXPECT_EQ(link.SendBytes(0x000065, {0x09}), (Bytes{0x01, 0x07, 0x00, 0x00, 0x65, 0x02, 0x90}));
}

TEST_F(ModelTest, IdentityReportsFirmwareAndSerialNumber) {
  ModelConfig config = RawLink::Defaults();
  config.cuVersion = 205;
  config.duVersion = 124;
  config.serialNumber = 0x123456;
  RawLink old(config);
  const auto reply = old.Send(0, {0x05});
  ASSERT_TRUE(reply);
  // The central version comes first as two bytes, high byte first, then two zero bytes. The
  // delegate version follows as two bytes, and then the serial number 0x123456 as three bytes,
  // high byte first.
  EXPECT_EQ(RawLink::Data(*reply), (Bytes{0x00, 205, 0, 0, 0x00, 124, 0x12, 0x34, 0x56}));
}

TEST_F(ModelTest, AudioReadsReportValueAndLimits) {
  const struct {
    std::uint8_t type;
    Bytes data;
  } cases[] = {
      {0x16, {6, 12, 0, 6, 12, 0}},  // EQ low value, max, min; EQ high likewise
      {0x18, {5, 0, 31}},            // volume value, min, max
      {0x1C, {8, 0, 31}},
      {0x4D, {8, 0, 31}},
      {0x20, {8, 0, 31}},
      {0x22, {8, 0, 31}},
      {0x2B, {160, 177, 255, 0}},  // base, top, max, min
      {0x2C, {160, 177, 255, 0}},
      {0x2D, {5, 30, 1}},  // loose talk minutes, max, min
      {0x32, {1}},
      {0x4C, {1, 2}},
      {0x48, {24, 24, 24, 16}},
  };
  // Each read is sent without arguments to address 0 and must answer under its own type. The rows
  // are the defaults of a fresh model.
  for (const auto& c : cases)
    EXPECT_EQ(Reply(0, {c.type}, c.type), c.data) << int(c.type);
}

TEST_F(ModelTest, AudioSettersAreAcknowledgedClampedAndReadBack) {
  // Setting EQ to low 2 and high 40 is acknowledged. Reading it back shows the 40 clamped to the
  // high band's maximum of 12, while the 2 is kept.
  EXPECT_TRUE(Acked(0, {0x17, 2, 40}));
  EXPECT_EQ(Reply(0, {0x16}, 0x16), (Bytes{2, 12, 0, 12, 12, 0}));
  const struct {
    Bytes set;
    std::uint8_t read;
    Bytes expected;
  } cases[] = {
      {{0x19, 9}, 0x18, {9, 0, 31}},    {{0x1D, 31}, 0x1C, {31, 0, 31}},
      {{0x4E, 200}, 0x4D, {31, 0, 31}}, {{0x21, 0}, 0x20, {0, 0, 31}},
      {{0x23, 12}, 0x22, {12, 0, 31}},  {{0x4B, 4, 9}, 0x4C, {4, 8}},
  };
  // Each setter must be acknowledged, and its read must show what was stored. The 200 given to
  // line out comes back as 31, the top of its range, and the 9 given to 0x4B comes back as 8.
  for (const auto& c : cases) {
    EXPECT_TRUE(Acked(0, c.set)) << int(c.set[0]);
    EXPECT_EQ(Reply(0, {c.read}, c.read), c.expected) << int(c.set[0]);
  }
}

TEST_F(ModelTest, DelegateLimitsAreReportedOnlyOnceStored) {
  // A limit sent with a last byte of 0 changes the live speaker base at once, but 0x2B keeps
  // reporting the defaults 160 and 177. Only a last byte of 1 makes the new pair reported.
  EXPECT_TRUE(Acked(0, {0x0B, 100, 120, 0}));  // trial
  EXPECT_EQ(link.model_.Audio().speaker.base, 100);
  EXPECT_EQ(Reply(0, {0x2B}, 0x2B), (Bytes{160, 177, 255, 0}));
  EXPECT_TRUE(Acked(0, {0x0B, 100, 120, 1}));  // kept
  EXPECT_EQ(Reply(0, {0x2B}, 0x2B), (Bytes{100, 120, 255, 0}));
  EXPECT_TRUE(Acked(0, {0x0C, 8, 16, 1}));
  EXPECT_EQ(Reply(0, {0x2C}, 0x2C), (Bytes{8, 16, 255, 0}));
  // The loose talk time works the same way: 12 sent as a trial leaves 5 reported.
  EXPECT_TRUE(Acked(0, {0x0E, 12, 0}));
  EXPECT_EQ(Reply(0, {0x2D}, 0x2D), (Bytes{5, 30, 1}));
  EXPECT_TRUE(Acked(0, {0x0E, 99, 1}));  // above the limit: clamped to 30
  EXPECT_EQ(Reply(0, {0x2D}, 0x2D), (Bytes{30, 30, 1}));
}

// Firmware 2.06 replaced line-in-to-line-out (1E/1F) and the room type (33) by line out (4D/4E)
// and the microphone compensation (4B/4C); the room type stays readable.
class FirmwareTest : public ::testing::TestWithParam<std::uint16_t> {};

// Each message is tried against a model built with the parameter's firmware. The older messages
// must be answered only below 206 and the newer ones only from 206 up, while 0x32 is answered on
// every version.
TEST_P(FirmwareTest, MessagesFollowTheFirmware) {
  ModelConfig config = RawLink::Defaults();
  config.cuVersion = GetParam();
  RawLink link(config);
  const bool isNew = GetParam() >= 206;
  const auto answered = [&](Bytes payload, std::uint8_t type) {
    const auto reply = link.Send(0, std::move(payload));
    return reply && reply->type == type;
  };
  EXPECT_EQ(answered({0x1E}, 0x1E), !isNew);
  EXPECT_EQ(answered({0x1F, 3}, kAck), !isNew);
  EXPECT_EQ(answered({0x33, 2}, kAck), !isNew);
  EXPECT_EQ(answered({0x4D}, 0x4D), isNew);
  EXPECT_EQ(answered({0x4E, 3}, kAck), isNew);
  EXPECT_EQ(answered({0x4B, 1, 1}, kAck), isNew);
  EXPECT_EQ(answered({0x4C}, 0x4C), isNew);
  EXPECT_TRUE(answered({0x32}, 0x32));
  const auto identity = link.Send(0, {0x05});
  ASSERT_TRUE(identity);
  // The first two identity bytes, high byte first, give back the version the model was built with;
  // for example, 206 arrives as 0x00 0xCE.
  EXPECT_EQ(identity->data[0] * 256 + identity->data[1], GetParam());
}

// 199 and 205 lie below the change and 206 and 230 at or above it, so both sides of the boundary
// are covered.
INSTANTIATE_TEST_SUITE_P(BelowAndFrom206, FirmwareTest, ::testing::Values(199, 205, 206, 230));

TEST_F(ModelTest, CommandsWithoutAnAnswerGetNone) {
  const struct {
    std::uint32_t address;
    Bytes payload;
  } silent[] = {
      {0, {0x03}},          // not a command of the set
      {0, {0x50, 1}},       //
      {101, {0x27}},        // central-unit commands only at address 0
      {101, {0x05}},        //
      {0, {0x08, 1, 0}},    // unit commands not at address 0
      {0, {0x11}},          //
      {0, {0x49, 0}},       //
      {101, {0x08, 4, 0}},  // no channel 4
      {101, {0x08, 1}},     // payload too short
      {0, {0x17, 1}},       //
      {0, {0x0B, 1, 2}},    //
      {101, {0x10, 3}},     // no vote mode 3
      {0, {0x28}},          //
      {0xFFFFFF, {0x11}},   // no such unit
  };
  // SendBytes returns the raw bytes from the wire, so an empty result means the model sent nothing
  // at all, not even an acknowledgement.
  for (const auto& c : silent)
    EXPECT_TRUE(link.SendBytes(c.address, c.payload).empty())
        << c.address << " " << int(c.payload[0]);
}

TEST_F(ModelTest, RequestFifoHandsOutOldestFirstAndKeepsTheRequestLitUntilCleared) {
  // An empty FIFO answers with address 0, kind 0 and battery 0.
  EXPECT_EQ(Poll(), std::make_tuple(0u, 0, 0));
  ASSERT_TRUE(link.model_.SetBattery(102, 150));
  ASSERT_TRUE(link.model_.PressRequest(101, RequestKind::Speak));
  ASSERT_TRUE(link.model_.PressRequest(102, RequestKind::Reply));
  ASSERT_TRUE(link.model_.PressRequest(101, RequestKind::Speak));  // already waiting: once only
  ASSERT_TRUE(link.model_.PressRequest(103, RequestKind::Speak));
  EXPECT_FALSE(link.model_.PressRequest(999, RequestKind::Speak));

  // Units pressed in the order 101, 102, 101, 103 come out as 101 and then 102. Unit 101 reports
  // the default battery of 200, and 102 reports the 150 set above with kind 1 for Reply.
  EXPECT_EQ(Poll(), std::make_tuple(101u, 0, 200));
  EXPECT_EQ(Poll(), std::make_tuple(102u, 1, 150));
  EXPECT_TRUE(link.model_.Unit(101)->requestLit);
  // Acknowledging 0x09 at a unit turns off that unit's request lamp and no other.
  EXPECT_TRUE(Acked(101, {0x09}));
  EXPECT_FALSE(link.model_.Unit(101)->requestLit);
  EXPECT_TRUE(link.model_.Unit(102)->requestLit);

  // Clearing a unit that is still waiting takes it out of the FIFO as well.
  ASSERT_TRUE(link.model_.PressRequest(104, RequestKind::Speak));
  EXPECT_TRUE(Acked(103, {0x09}));
  // Unit 103 was cleared while it waited, and the second press of 101 never queued, so 104 comes
  // next and the FIFO is then empty.
  EXPECT_EQ(Poll(), std::make_tuple(104u, 0, 200));
  EXPECT_EQ(Poll(), std::make_tuple(0u, 0, 0));

  // 09 to the central unit clears every request.
  ASSERT_TRUE(link.model_.PressRequest(101, RequestKind::Speak));
  EXPECT_TRUE(Acked(0, {0x09}));
  EXPECT_EQ(Poll(), std::make_tuple(0u, 0, 0));
  for (const auto& [address, unit] : link.model_.Units())
    EXPECT_FALSE(unit.requestLit);
}

TEST_F(ModelTest, GrantTurnsTheMicrophoneOnAfterTheDelayAndReleaseTurnsItOff) {
  ASSERT_TRUE(link.model_.PressRequest(102, RequestKind::Speak));
  Poll();
  // The grant for channel 2 is acknowledged at once, but its busy flag stays off until 300 ms have
  // passed. The check is made one millisecond on either side.
  EXPECT_TRUE(Acked(102, {0x08, 2, 0}));
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
  link.Advance(299ms);
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
  link.Advance(1ms);
  EXPECT_EQ(Busy(), (Bytes{0, 1, 0}));
  EXPECT_EQ(link.model_.ChannelUnit(2), 102u);
  EXPECT_FALSE(link.model_.Unit(102)->requestLit);  // the request has been served

  // Level bytes follow the busy flags, one per channel and then one for the data channel. They are
  // checked against ranges rather than exact values.
  const Bytes status = Reply(0, {0x27}, 0x27);
  EXPECT_LT(status[3], 8);   // free channel: noise
  EXPECT_GE(status[4], 96);  // speaking channel
  EXPECT_LT(status[5], 8);
  EXPECT_GE(status[6], 120);  // data channel
  EXPECT_LT(status[6], 136);

  // Releasing channel 2 has the same 300 ms delay before its flag drops.
  EXPECT_TRUE(Acked(102, {0x01, 2, 1}));
  link.Advance(299ms);
  EXPECT_EQ(Busy(), (Bytes{0, 1, 0}));
  link.Advance(1ms);
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
}

TEST_F(ModelTest, AllMicrophonesOffAndAGrantOverAnotherSpeaker) {
  EXPECT_TRUE(Acked(101, {0x08, 1, 0}));
  EXPECT_TRUE(Acked(103, {0x08, 3, 1}));
  link.Advance(300ms);
  EXPECT_EQ(Busy(), (Bytes{1, 0, 1}));
  EXPECT_TRUE(Acked(104, {0x08, 1, 0}));  // takes channel 1 over from 101
  link.Advance(300ms);
  EXPECT_EQ(link.model_.ChannelUnit(1), 104u);
  // The unit that lost the channel is left with no microphone channel.
  EXPECT_EQ(link.model_.Unit(101)->micChannel, 0);
  // 0x01 sent to address 0 with channel 0 turns every microphone off after the usual delay.
  EXPECT_TRUE(Acked(0, {0x01, 0x00, 0x01}));
  link.Advance(300ms);
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
}

TEST_F(ModelTest, UnitsThatIgnoreGrantsOrAreSilentNeverSpeak) {
  link.model_.SetIgnoresGrants(101, true);
  link.model_.SetSilent(102, true);
  // Both grants are acknowledged, even though neither unit will ever take its channel.
  EXPECT_TRUE(Acked(101, {0x08, 1, 0}));
  EXPECT_TRUE(Acked(102, {0x08, 2, 0}));
  EXPECT_TRUE(Acked(0x4000, {0x08, 3, 0}));  // no such unit: still acknowledged
  // Five seconds is far past the 300 ms grant delay, so flags that are still off mean the grants
  // were dropped.
  link.Advance(5s);
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
  // A silent unit refuses the request button as well.
  EXPECT_FALSE(link.model_.PressRequest(102, RequestKind::Speak));
}

TEST_F(ModelTest, VoteWithASilentUnitAndKeysOnlyWhileVotingIsOpen) {
  link.model_.SetSilent(102, true);
  // Silent unit 102 still acknowledges the vote mode, yet later it gives no answer to a key poll.
  for (std::uint32_t unit : {101u, 102u, 103u})
    EXPECT_TRUE(Acked(unit, {0x10, 0x01}));
  EXPECT_EQ(link.model_.Unit(101)->voteMode, 1);
  EXPECT_FALSE(link.model_.PressVoteKey(101, 3));  // not open yet
  // Before voting opens, the key poll reads 0.
  EXPECT_EQ(Reply(101, {0x11}, 0x11), Bytes{0});

  // 0x30 sent to the central unit opens voting, and key presses are accepted only after it.
  EXPECT_TRUE(Acked(0, {0x30}));
  EXPECT_TRUE(link.model_.PressVoteKey(101, 3));
  EXPECT_TRUE(link.model_.PressVoteKey(103, 2));
  EXPECT_TRUE(link.model_.PressVoteKey(103, 1));   // changed mind: the last key counts
  EXPECT_FALSE(link.model_.PressVoteKey(104, 3));  // not in vote mode
  EXPECT_FALSE(link.model_.PressVoteKey(102, 3));  // silent
  // The key poll answer carries the unit's own address and the last key pressed.
  const auto poll = link.Send(101, {0x11});
  ASSERT_TRUE(poll);
  EXPECT_EQ(poll->address, 101u);
  EXPECT_EQ(RawLink::Data(*poll), Bytes{3});
  EXPECT_TRUE(link.SendBytes(102, {0x11}).empty());
  EXPECT_EQ(Reply(103, {0x11}, 0x11), Bytes{1});
  EXPECT_EQ(Reply(104, {0x11}, 0x11), Bytes{0});

  // After 0x31 closes voting, new keys are refused, but the last key, 3, still reads back.
  EXPECT_TRUE(Acked(0, {0x31}));
  EXPECT_FALSE(link.model_.PressVoteKey(101, 1));
  EXPECT_EQ(Reply(101, {0x11}, 0x11), Bytes{3});

  // Vote mode 0 sent to address 0 takes unit 101 out of vote mode, and its key reads 0 again.
  EXPECT_TRUE(Acked(0, {0x10, 0x00}));
  EXPECT_EQ(link.model_.Unit(101)->voteMode, 0);
  EXPECT_EQ(Reply(101, {0x11}, 0x11), Bytes{0});
}

TEST_F(ModelTest, BufferCheckReportsFreePlacesThatRefillAsMessagesPass) {
  // The answer starts as 0 64 0 64, and only the second byte changes in this test.
  EXPECT_EQ(Reply(0, {0x2A}, 0x2A), (Bytes{0, 64, 0, 64}));
  // Forty acknowledged unit commands spread over units 101 to 104 use forty places, leaving 64 -
  // 40 = 24.
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(Acked(101 + i % 4, {0x10, 0x02}));
  EXPECT_EQ(Reply(0, {0x2A}, 0x2A), (Bytes{0, 24, 0, 64}));
  // Ten messages in 200 ms means one every 20 ms, which gives back ten places: 24 + 10 = 34.
  link.Advance(200ms);  // ten messages passed on
  EXPECT_EQ(Reply(0, {0x2A}, 0x2A), (Bytes{0, 34, 0, 64}));
  // Another second would pass fifty more messages, but the count stops at 64.
  link.Advance(1s);
  EXPECT_EQ(Reply(0, {0x2A}, 0x2A), (Bytes{0, 64, 0, 64}));
}

TEST_F(ModelTest, TestCallMakesALiveUnitRaiseARequest) {
  link.model_.SetBattery(103, 160);
  link.model_.SetSilent(104, true);
  // Both test calls are acknowledged, but no request appears at once.
  EXPECT_TRUE(Acked(103, {0x49, 0x00}));
  EXPECT_TRUE(Acked(104, {0x49, 0x00}));
  EXPECT_EQ(Poll(), std::make_tuple(0u, 0, 0));
  // After 200 ms only the live unit 103 has raised a request, with the battery set above. The
  // silent 104 never raises one.
  link.Advance(200ms);
  EXPECT_EQ(Poll(), std::make_tuple(103u, 0, 160));
  // Once it has been polled, the test call raises no further request in the following 5 s.
  link.Advance(5s);
  EXPECT_EQ(Poll(), std::make_tuple(0u, 0, 0));
}

TEST_F(ModelTest, UnitsSwitchedOffStayOffUntilControlIsTakenAgain) {
  // 0x28 with 1 and 1 takes control and allows units to be switched off.
  EXPECT_TRUE(Acked(0, {0x28, 0x01, 0x01}));
  EXPECT_TRUE(link.model_.ControlTaken());
  EXPECT_TRUE(link.model_.PowerSwitchAllowed());
  EXPECT_TRUE(Acked(101, {0x08, 1, 0}));
  link.Advance(300ms);
  // 0x26 switches the units off. The granted microphone drops at once, without the 300 ms delay,
  // and the unit then neither requests nor answers a key poll.
  EXPECT_TRUE(Acked(0, {0x26}));
  EXPECT_EQ(Busy(), (Bytes{0, 0, 0}));
  EXPECT_FALSE(link.model_.PressRequest(101, RequestKind::Speak));
  EXPECT_TRUE(link.SendBytes(101, {0x11}).empty());
  EXPECT_TRUE(Acked(0, {0x28, 0x00}));
  EXPECT_FALSE(link.model_.ControlTaken());
  // Taking control again, here without power switching, brings the units back, so the request is
  // accepted.
  EXPECT_TRUE(Acked(0, {0x28, 0x01, 0x00}));
  EXPECT_FALSE(link.model_.PowerSwitchAllowed());
  EXPECT_TRUE(link.model_.PressRequest(101, RequestKind::Speak));
}

TEST_F(ModelTest, DelegateMicrophoneButtonTakesAFreeChannel) {
  // Each press took the next free channel, so 102 held channel 2 and releasing it frees that
  // channel alone.
  EXPECT_TRUE(link.model_.SetMicrophone(101, true));
  EXPECT_TRUE(link.model_.SetMicrophone(102, true));
  EXPECT_TRUE(link.model_.SetMicrophone(103, true));
  EXPECT_FALSE(link.model_.SetMicrophone(104, true));  // all three channels taken
  EXPECT_EQ(Busy(), (Bytes{1, 1, 1}));
  EXPECT_TRUE(link.model_.SetMicrophone(102, false));
  EXPECT_EQ(Busy(), (Bytes{1, 0, 1}));
}

}  // namespace
}  // namespace murmex
