/*
 * Checks three things on rings with no transport around them: the transmit ring's capacity rule,
 * its wrap-around and the order in which it hands bytes out, and the receive ring's frame limit.
 * Every case builds a fresh ring. The cases show that the transmit ring holds at most 1023 waiting
 * bytes.
 */
#include "link/frame_rings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace murmex {
namespace {

TEST(TransmitRingTest, RefusesAPutThatWouldFillTheRing) {
  struct Case {
    int waiting;
    int put;
    bool accepted;
  };
  // The boundary is waiting + put ≤ 1023: 1013 + 10 = 1023 is taken, while 1014 + 10 = 1024 is
  // refused. A refused put adds nothing, and the Used check confirms that.
  for (const Case c : {Case{1013, 10, true}, Case{1014, 10, false}, Case{1023, 1, false},
                       Case{1022, 1, true}, Case{0, 1023, true}, Case{0, 1024, false}}) {
    SCOPED_TRACE(::testing::Message() << c.waiting << " waiting, put " << c.put);
    TransmitRing ring;
    const std::vector<std::uint8_t> waiting(static_cast<std::size_t>(c.waiting), 0xAA);
    ASSERT_TRUE(ring.Put(waiting.data(), c.waiting));
    const std::vector<std::uint8_t> more(static_cast<std::size_t>(c.put), 0x55);
    EXPECT_EQ(ring.Put(more.data(), c.put), c.accepted);
    EXPECT_EQ(ring.Used(), c.waiting + (c.accepted ? c.put : 0));
  }
}

// After 1000 bytes go in and out, a put of 1003 runs past the end of the ring. The loop keeps
// taking chunks until Used is zero, so however the ring splits the bytes at its end, their order
// must still match the input.
TEST(TransmitRingTest, WrapsAtTheEndAndHandsOutBytesInOrder) {
  TransmitRing ring;
  // Move both indices to 1000 so the next puts wrap.
  std::vector<std::uint8_t> filler(1000, 0);
  ASSERT_TRUE(ring.Put(filler.data(), 1000));
  int size = 0;
  ring.Chunk(size);
  ASSERT_EQ(size, 1000);
  ring.Advance(size);

  std::vector<std::uint8_t> bytes(1013);
  std::iota(bytes.begin(), bytes.end(), 0);
  ASSERT_TRUE(ring.Put(bytes.data(), 1003));
  ASSERT_TRUE(ring.Put(bytes.data() + 1003, 10));
  EXPECT_EQ(ring.Used(), 1013);

  std::vector<std::uint8_t> out;
  while (ring.Used() > 0) {
    const std::uint8_t* chunk = ring.Chunk(size);
    out.insert(out.end(), chunk, chunk + size);
    ring.Advance(size);
  }
  EXPECT_EQ(out, bytes);
}

// Thirty-one frames fit and the thirty-second is refused. Taking one frees room for another, and
// the frame taken is the oldest one (address 0).
TEST(ReceiveRingTest, HoldsThirtyOneFramesAndTakesMoreOnceOneIsRead) {
  ReceiveRing ring;
  rxframe frame;
  for (int i = 0; i < 31; ++i) {
    frame.address = static_cast<std::uint32_t>(i);
    ASSERT_TRUE(ring.TryStore(frame));
  }
  frame.address = 31;
  EXPECT_FALSE(ring.TryStore(frame));
  rxframe out;
  ASSERT_TRUE(ring.TryTake(out));
  EXPECT_EQ(out.address, 0u);
  EXPECT_TRUE(ring.TryStore(frame));
  ring.Clear();
  EXPECT_TRUE(ring.Empty());
  EXPECT_FALSE(ring.TryTake(out));
}

}  // namespace
}  // namespace murmex
