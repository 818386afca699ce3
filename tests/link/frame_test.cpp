/*
 * Unit tests for the frame codec. EncodeFrame lays out a start byte, a length byte holding the
 * whole frame's size, three address bytes, the payload and a checksum. FrameParser takes one byte
 * at a time and reports Pending, Frame or an error. FeedAll collects the frames and errors of a
 * byte sequence. The tests cover the worked example, the payload and address limits,
 * resynchronising after a bad length or checksum, the longest frame, and frames split across
 * chunks.
 */
#include "link/frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace murmex {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ParseOutcome {
  std::vector<rxframe> frames;
  std::vector<FrameParser::Result> errors;
};

// Each frame is copied out at the byte that completes it; any result other than Frame or Pending
// is recorded as an error.
ParseOutcome FeedAll(FrameParser& parser, const Bytes& bytes) {
  ParseOutcome outcome;
  for (std::uint8_t b : bytes) {
    const auto result = parser.Feed(b);
    if (result == FrameParser::Result::Frame)
      outcome.frames.push_back(parser.frame());
    else if (result != FrameParser::Result::Pending)
      outcome.errors.push_back(result);
  }
  return outcome;
}

TEST(FrameTest, EncodesTheWorkedExample) {
  const Bytes payload{0x27};
  // Bytes 01 07 00 00 00 27 add up to 0x2F, and 0xFF - 0x2F = 0xD0, the last byte.
  EXPECT_EQ(EncodeFrame(0, payload), (Bytes{0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xD0}));
}

TEST(FrameTest, RefusesPayloadsOutsideOneToThirtyTwoAndWideAddresses) {
  // The buffer overload returns the frame length, or 0 when it refuses the input: here an empty
  // payload, a 33-byte payload, and an address wider than 24 bits.
  std::uint8_t out[kMaxFrameLength];
  const Bytes big(33, 0xAA);
  EXPECT_EQ(EncodeFrame(1, std::span<const std::uint8_t>(), out), 0);
  EXPECT_EQ(EncodeFrame(1, big, out), 0);
  EXPECT_EQ(EncodeFrame(0x1000000, Bytes{0x27}, out), 0);
  // 32 payload bytes plus 6 bytes of overhead give 38, and 0xFFFFFF is the widest address that
  // fits.
  EXPECT_EQ(EncodeFrame(0xFFFFFF, Bytes(32, 0x55), out), 38);
}

TEST(FrameTest, ParsesTheWorkedExample) {
  FrameParser parser;
  const auto outcome = FeedAll(parser, {0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xD0});
  ASSERT_EQ(outcome.frames.size(), 1u);
  EXPECT_EQ(outcome.frames[0].address, 0u);
  EXPECT_EQ(outcome.frames[0].type, 0x27);
  // The first payload byte is the type, so length counts only the bytes after it, here none.
  EXPECT_EQ(outcome.frames[0].length, 0);
  EXPECT_TRUE(outcome.errors.empty());
}

TEST(FrameTest, RoundTripsAddressAndData) {
  const Bytes payload{0x27, 1, 2, 3, 0xFF};
  FrameParser parser;
  const auto outcome = FeedAll(parser, EncodeFrame(0xABCDEF, payload));
  ASSERT_EQ(outcome.frames.size(), 1u);
  const rxframe& f = outcome.frames[0];
  EXPECT_EQ(f.address, 0xABCDEFu);
  // Five payload bytes make type 0x27 plus four data bytes, so length is 4.
  EXPECT_EQ(f.length, 4);
  EXPECT_EQ((Bytes{f.data[0], f.data[1], f.data[2], f.data[3]}), (Bytes{1, 2, 3, 0xFF}));
}

TEST(FrameTest, ReportsBadLengthsAndChecksumsAndResynchronises) {
  const Bytes good{0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xD0};
  // Each case makes one error: a length byte of 6 or 39, outside 7 to 38, or a checksum one below
  // the right 0xD0. Two garbage bytes and a good frame follow, and exactly one error and one frame
  // must come out, so the garbage raises no error of its own.
  const struct {
    const char* name;
    Bytes prefix;
    FrameParser::Result error;
  } cases[] = {
      {"length 6", {0x01, 0x06}, FrameParser::Result::LengthError},
      {"length 39", {0x01, 0x27}, FrameParser::Result::LengthError},
      {"sum 0xFE", {0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xCF}, FrameParser::Result::ChecksumError},
  };
  for (const auto& c : cases) {
    FrameParser parser;
    Bytes bytes = c.prefix;
    bytes.insert(bytes.end(), {0x55, 0x66});  // garbage before the next start byte
    bytes.insert(bytes.end(), good.begin(), good.end());
    const auto outcome = FeedAll(parser, bytes);
    ASSERT_EQ(outcome.errors.size(), 1u) << c.name;
    EXPECT_EQ(outcome.errors[0], c.error) << c.name;
    EXPECT_EQ(outcome.frames.size(), 1u) << c.name;
  }
}

// A frame built byte by byte with its own length byte and a right checksum, whatever the size.
Bytes RawFrame(std::uint32_t address, const Bytes& payload) {
  // Bypasses EncodeFrame's limits, so a 33-byte payload can be framed. The length byte is the
  // payload size plus kFrameOverhead, and the last byte makes all bytes add up to 0xFF modulo 256.
  Bytes frame{kFrameStartByte, static_cast<std::uint8_t>(payload.size() + kFrameOverhead),
              static_cast<std::uint8_t>(address >> 16), static_cast<std::uint8_t>(address >> 8),
              static_cast<std::uint8_t>(address)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  std::uint8_t sum = 0;
  for (std::uint8_t b : frame)
    sum = static_cast<std::uint8_t>(sum + b);
  frame.push_back(static_cast<std::uint8_t>(0xFF - sum));
  return frame;
}

TEST(FrameTest, TheLongestReplyIsParsedWholeAndOneByteMoreIsRefused) {
  // A valid frame placed after the long one shows whether the parser recovers.
  const Bytes next = EncodeFrame(0, Bytes{0x02});
  for (const std::size_t size : {std::size_t{32}, std::size_t{33}}) {
    SCOPED_TRACE(size);
    Bytes payload(size);
    for (std::size_t i = 0; i < size; ++i)
      payload[i] = static_cast<std::uint8_t>(0x40 + i);  // every byte its own value
    Bytes stream = RawFrame(0x123456, payload);
    stream.insert(stream.end(), next.begin(), next.end());
    FrameParser parser;
    const auto outcome = FeedAll(parser, stream);
    if (size == 32) {
      // With 32 bytes the stream is exactly one frame of the largest size, followed by next.
      EXPECT_EQ(stream.size(), static_cast<std::size_t>(kMaxFrameLength) + next.size());
      ASSERT_EQ(outcome.frames.size(), 2u);
      const rxframe& longest = outcome.frames[0];
      EXPECT_EQ(longest.address, 0x123456u);
      EXPECT_EQ(longest.type, 0x40);
      // Type 0x40 is the first payload byte, which leaves 31 data bytes, 0x41 to 0x5F.
      ASSERT_EQ(longest.length, 31);
      EXPECT_EQ(Bytes(longest.data.begin(), longest.data.begin() + 31),
                Bytes(payload.begin() + 1, payload.end()));
      EXPECT_TRUE(outcome.errors.empty());
    } else {
      // With 33 bytes the length byte is 39, which the parser refuses.
      ASSERT_EQ(outcome.errors.size(), 1u);
      EXPECT_EQ(outcome.errors[0], FrameParser::Result::LengthError);
      // Nothing of the refused frame comes through; the parser finds the next one.
      ASSERT_EQ(outcome.frames.size(), 1u);
      EXPECT_EQ(outcome.frames[0].type, 0x02);
    }
  }
}

TEST(FrameTest, ParsesFramesSplitAcrossChunks) {
  Bytes stream = EncodeFrame(101, Bytes{0x11, 3});
  const Bytes second = EncodeFrame(0, Bytes{0x02});
  stream.insert(stream.end(), second.begin(), second.end());
  FrameParser parser;
  std::vector<rxframe> frames;
  // Three-byte chunks go through one parser whose state carries across FeedAll calls. The 8- and
  // 7-byte frames are cut at arbitrary points and must still both be found.
  for (std::size_t cut = 0; cut < stream.size(); cut += 3) {
    const Bytes chunk(stream.begin() + static_cast<long>(cut),
                      stream.begin() + static_cast<long>(std::min(cut + 3, stream.size())));
    const auto outcome = FeedAll(parser, chunk);
    frames.insert(frames.end(), outcome.frames.begin(), outcome.frames.end());
  }
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].address, 101u);
  // data[0] is 3 because 0x11 is taken as the type.
  EXPECT_EQ(frames[0].data[0], 3);
  EXPECT_EQ(frames[1].type, 0x02);
}

}  // namespace
}  // namespace murmex
