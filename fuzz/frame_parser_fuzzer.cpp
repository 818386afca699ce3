// The receive path of the link: bytes from the line go through the frame parser, and every frame
// it accepts is stored in the receive ring, as the transport thread does; a consumer takes frames
// out at a pace the input chooses.
//
// Input: byte 0 is the consumer's period (it turns after every that many line bytes; 0: only at
// the end), byte 1 how many frames it takes per turn (0: it clears the ring instead); the rest
// are the bytes on the line.
//
// Checked: the parser's result for every byte equals the one a plain reading of the frame layout
// gives (start byte, length 7..38, checksum making the sum 0xFF); an accepted frame encodes back
// to exactly the bytes it came from; the ring refuses a frame only when it holds kSlots - 1, hands
// out exactly the stored frames in order and never more than were put in.

#include "link/frame.h"
#include "link/frame_rings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace {

using murmex::FrameParser;
using murmex::ReceiveRing;
using murmex::rxframe;
using Result = FrameParser::Result;

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "frame parser fuzzer: %s\n", what);
    std::abort();
  }
}

// The result each byte of the line must give, read straight from the frame layout: look for the
// start byte, then the length byte; a length outside 7..38 is refused at once and the search goes
// on after it, otherwise the frame takes that many bytes (whatever they hold) and ends with the
// checksum verdict. A frame cut off by the end of the input gives nothing.
std::vector<Result> ExpectedResults(std::span<const std::uint8_t> line) {
  std::vector<Result> results(line.size(), Result::Pending);
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] != murmex::kFrameStartByte) {
      ++i;
      continue;
    }
    if (i + 1 >= line.size())
      break;
    const std::size_t length = line[i + 1];
    if (length < murmex::kMinFrameLength || length > murmex::kMaxFrameLength) {
      results[i + 1] = Result::LengthError;
      i += 2;
      continue;
    }
    if (i + length > line.size())
      break;
    std::uint8_t sum = 0;
    for (std::size_t k = i; k < i + length; ++k)
      sum = static_cast<std::uint8_t>(sum + line[k]);
    results[i + length - 1] = sum == 0xFF ? Result::Frame : Result::ChecksumError;
    i += length;
  }
  return results;
}

bool SameFrame(const rxframe& a, const rxframe& b) {
  return a.address == b.address && a.type == b.type && a.length == b.length && a.data == b.data;
}

// The accepted frame, encoded again, must be the last bytes of the line up to end.
void CheckReencodes(const rxframe& frame, std::span<const std::uint8_t> line, std::size_t end) {
  Require(frame.length <= murmex::kMaxPayload - 1, "payload longer than a frame can hold");
  for (std::size_t k = frame.length; k < frame.data.size(); ++k)
    Require(frame.data[k] == 0, "stale bytes behind the payload");
  std::vector<std::uint8_t> payload{frame.type};
  payload.insert(payload.end(), frame.data.begin(), frame.data.begin() + frame.length);
  const std::vector<std::uint8_t> encoded = murmex::EncodeFrame(frame.address, payload);
  Require(!encoded.empty() && encoded.size() <= end + 1, "accepted frame does not encode");
  const std::size_t start = end + 1 - encoded.size();
  Require(std::memcmp(encoded.data(), line.data() + start, encoded.size()) == 0,
          "accepted frame encodes to other bytes");
}

class Consumer {
 public:
  Consumer(ReceiveRing& ring, int takesPerTurn) : ring_(ring), takesPerTurn_(takesPerTurn) {}

  void Stored(const rxframe& frame, bool accepted) {
    const bool room = model_.size() < ReceiveRing::kSlots - 1u;
    Require(accepted == room, "ring refused a frame with room left, or took one when full");
    if (accepted) {
      model_.push_back(frame);
      ++stored_;
    }
    Require(ring_.Empty() == model_.empty(), "ring empty state differs");
  }

  void Turn() {
    if (takesPerTurn_ == 0) {
      ring_.Clear();
      model_.clear();
      Require(ring_.Empty(), "cleared ring not empty");
      return;
    }
    for (int k = 0; k < takesPerTurn_; ++k)
      Take();
  }

  void Drain() {
    while (!model_.empty())
      Take();
    rxframe out;
    Require(!ring_.TryTake(out), "ring hands out a frame after the last one");
    Require(ring_.Empty(), "drained ring not empty");
  }

 private:
  void Take() {
    rxframe out;
    const bool got = ring_.TryTake(out);
    Require(got == !model_.empty(), "ring hands out a frame it does not hold, or holds one back");
    if (!got)
      return;
    Require(SameFrame(out, model_.front()), "ring hands out frames out of order or changed");
    model_.pop_front();
    ++taken_;
    Require(taken_ <= stored_, "ring hands out more frames than were put in");
  }

  ReceiveRing& ring_;
  int takesPerTurn_;
  std::deque<rxframe> model_;
  long stored_ = 0;
  long taken_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  const std::size_t period = data[0];
  const std::span<const std::uint8_t> line(data + 2, size - 2);
  const std::vector<Result> expected = ExpectedResults(line);

  FrameParser parser;
  // Heap-allocated as in the transport object, so overruns of the slots are caught.
  auto ring = std::make_unique<ReceiveRing>();
  Consumer consumer(*ring, data[1]);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const Result result = parser.Feed(line[i]);
    Require(result == expected[i], "parser result differs from the frame layout");
    if (result != Result::Pending)
      Require(parser.state() == 1, "parser not back at the start after a verdict");
    if (result == Result::Frame) {
      CheckReencodes(parser.frame(), line, i);
      consumer.Stored(parser.frame(), ring->TryStore(parser.frame()));
    }
    if (period != 0 && (i + 1) % period == 0)
      consumer.Turn();
  }
  consumer.Drain();
  return 0;
}
