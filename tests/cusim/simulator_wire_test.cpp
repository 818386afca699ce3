#include "cusim/simulator_wire.h"
#include "sim_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace murmex {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

WireConfig Paced(SimTime turnaround) {
  WireConfig w;
  w.turnaround = turnaround;
  return w;
}

// Collects what the line hands out at each moment the line asks to be serviced.
struct Timeline {
  std::vector<std::pair<SimTime, std::uint8_t>> bytes;

  void RunUntilIdle(RawLink& link) {
    while (const auto next = link.wire_.NextDeadline()) {
      link.clock_.Set(*next);
      Bytes out;
      link.wire_.Service(out);
      for (std::uint8_t b : out)
        bytes.emplace_back(*next, b);
    }
  }
};

TEST(SimulatorWireTest, PacedCommandAndAcknowledgementTakeFourteenByteTimesPlusTurnaround) {
  RawLink link(RawLink::Defaults(), Paced(4ms));
  const SimTime byte = link.wire_.Config().ByteTime();
  EXPECT_EQ(byte, SimTime(1'041'666));  // ten bits at 9600 baud

  link.clock_.Set(10ms);
  link.wire_.Receive(EncodeFrame(0, Bytes{0x30}));
  Timeline t;
  t.RunUntilIdle(link);
  ASSERT_EQ(t.bytes.size(), 7u);
  // Each reply byte is handed out when its last bit has left, on an exact grid.
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(t.bytes[i].first, 10ms + 7 * byte + 4ms + static_cast<long>(i + 1) * byte) << i;
  Bytes sent;
  for (const auto& [at, b] : t.bytes)
    sent.push_back(b);
  EXPECT_EQ(sent, EncodeFrame(0, Bytes{0x02}));
}

TEST(SimulatorWireTest, BytesArrivingInPiecesOrLateKeepTheGrid) {
  RawLink link(RawLink::Defaults(), Paced(2ms));
  const SimTime byte = link.wire_.Config().ByteTime();
  const Bytes command = EncodeFrame(0, Bytes{0x27});
  // Three bytes, then the rest while the first ones are still "on the line".
  link.wire_.Receive(std::span(command).first(3));
  link.clock_.Set(1ms);
  link.wire_.Receive(std::span(command).subspan(3));
  // Serviced late: the reply schedule still counts from when the command was in.
  link.clock_.Set(50ms);
  Bytes out;
  link.wire_.Service(out);
  EXPECT_EQ(out.size(), 14u);  // 7 in + 2 ms + 14 out = 23.9 ms: all due by 50 ms
  ASSERT_TRUE(RawLink::Parse(out));
  EXPECT_EQ(RawLink::Parse(out)->type, 0x27);
  EXPECT_FALSE(link.wire_.NextDeadline());

  // Two commands back to back: the second reply starts only after the first has left.
  link.clock_.Set(100ms);
  Bytes two = EncodeFrame(0, Bytes{0x27});
  const Bytes second = EncodeFrame(0, Bytes{0x29});
  two.insert(two.end(), second.begin(), second.end());
  link.wire_.Receive(two);
  Timeline t;
  t.RunUntilIdle(link);
  ASSERT_EQ(t.bytes.size(), 14u + 9u);
  // First reply: 7 bytes in, turnaround, 14 out. Second: its command was in after 14 byte
  // times, but the line is busy until the first reply has left.
  EXPECT_EQ(t.bytes[13].first, 100ms + 7 * byte + 2ms + 14 * byte);
  EXPECT_EQ(t.bytes[14].first, t.bytes[13].first + byte);
}

TEST(SimulatorWireTest, BrokenFramesFromTheConsoleGetNoAnswerAndTheLineResynchronises) {
  RawLink link;
  Bytes bad = EncodeFrame(0, Bytes{0x27});
  bad.back() ^= 0x01;
  EXPECT_TRUE(link.SendRaw(bad).empty());
  EXPECT_TRUE(link.SendRaw({0x01, 0x27, 0x00}).empty());  // length byte out of range
  // Garbage, then a good frame.
  Bytes noisy = {0x55, 0xAA, 0x00};
  const Bytes good = EncodeFrame(0, Bytes{0x29});
  noisy.insert(noisy.end(), good.begin(), good.end());
  const auto reply = RawLink::Parse(link.SendRaw(noisy));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, 0x29);
}

TEST(SimulatorWireTest, RandomBytesOnlyEverProduceGoodFrames) {
  RawLink link;
  std::mt19937 rng(5);
  FrameParser parser;
  int frames = 0;
  for (int round = 0; round < 2000; ++round) {
    Bytes noise(1 + rng() % 40);
    for (auto& b : noise)
      b = static_cast<std::uint8_t>(rng());
    // Now and then a well-formed command with random contents.
    if (round % 3 == 0) {
      Bytes payload(1 + rng() % 32);
      for (auto& b : payload)
        b = static_cast<std::uint8_t>(rng() % 0x50);
      noise = EncodeFrame(rng() % 2 ? 0 : 101 + rng() % 4, payload);
    }
    link.clock_.Advance(10ms);
    for (std::uint8_t b : link.SendRaw(noise)) {
      const auto result = parser.Feed(b);
      ASSERT_NE(result, FrameParser::Result::ChecksumError);
      ASSERT_NE(result, FrameParser::Result::LengthError);
      frames += result == FrameParser::Result::Frame;
    }
  }
  EXPECT_GT(frames, 100);
}

TEST(SimulatorWireTest, EachFaultSwitchChangesWhatLeaves) {
  RawLink link;
  FaultSettings& f = link.wire_.Faults();

  f.silent = true;
  EXPECT_TRUE(link.SendBytes(0, {0x27}).empty());
  EXPECT_TRUE(link.SendBytes(0, {0x30}).empty());
  f = FaultSettings{};

  f.dropReplies = 1.0;
  EXPECT_TRUE(link.SendBytes(0, {0x05}).empty());
  f = FaultSettings{};

  f.corruptChecksum = 1.0;
  Bytes corrupt = link.SendBytes(0, {0x30});
  ASSERT_EQ(corrupt.size(), 7u);
  FrameParser parser;
  FrameParser::Result last{};
  for (std::uint8_t b : corrupt)
    last = parser.Feed(b);
  EXPECT_EQ(last, FrameParser::Result::ChecksumError);
  f = FaultSettings{};

  f.badLength = 1.0;
  const Bytes badLength = link.SendBytes(0, {0x30});
  ASSERT_EQ(badLength.size(), 7u);
  FrameParser lengthParser;
  EXPECT_EQ(lengthParser.Feed(badLength[0]), FrameParser::Result::Pending);
  EXPECT_EQ(lengthParser.Feed(badLength[1]), FrameParser::Result::LengthError);
  f = FaultSettings{};

  f.wrongType = 1.0;
  EXPECT_EQ(link.Send(0, {0x30})->type, 0x27);  // an acknowledgement turns into a status reply
  EXPECT_EQ(link.Send(0, {0x27})->type, 0x02);  // and a data reply into an acknowledgement
  f = FaultSettings{};

  f.garbage = 1.0;
  for (int i = 0; i < 20; ++i) {
    const Bytes out = link.SendBytes(0, {0x30});
    ASSERT_GT(out.size(), 7u);
    const std::size_t strays = out.size() - 7;
    EXPECT_LE(strays, 8u);
    for (std::size_t k = 0; k < strays; ++k)
      EXPECT_NE(out[k], kFrameStartByte);
    ASSERT_TRUE(RawLink::Parse(out));
    EXPECT_EQ(RawLink::Parse(out)->type, 0x02);
  }
}

TEST(SimulatorWireTest, PartialFaultRatesRepeatWithTheSeed) {
  const auto pattern = [](std::uint32_t seed) {
    WireConfig w = RawLink::Unpaced();
    w.seed = seed;
    w.faults.dropReplies = 0.5;
    RawLink link(RawLink::Defaults(), w);
    std::string answered;
    for (int i = 0; i < 64; ++i)
      answered += link.SendBytes(0, {0x30}).empty() ? '.' : 'x';
    return answered;
  };
  const std::string a = pattern(7);
  EXPECT_EQ(a, pattern(7));
  EXPECT_NE(a, pattern(8));
  const auto dropped = std::count(a.begin(), a.end(), '.');
  EXPECT_GT(dropped, 16);
  EXPECT_LT(dropped, 48);
}

TEST(SimulatorWireTest, TraceShowsEveryFrameBothWays) {
  RawLink link;
  std::vector<std::string> lines;
  link.wire_.SetTraceSink([&](const std::string& line) { lines.push_back(line); });
  link.clock_.Set(1500ms);
  link.SendBytes(101, {0x08, 0x02, 0x00});
  link.SendBytes(0, {0x33, 1});  // firmware 2.06: no answer
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "     1.500  <-      101  08 grant                  02 00");
  EXPECT_EQ(lines[1], "     1.500  ->      101  02 ack");
  EXPECT_NE(lines[2].find("33 set-room-type          01"), std::string::npos);
  EXPECT_NE(lines[3].find("no answer"), std::string::npos);

  link.wire_.Faults().dropReplies = 1.0;
  link.SendBytes(0, {0x27});
  EXPECT_NE(lines.back().find("reply dropped"), std::string::npos);
}

}  // namespace
}  // namespace murmex
