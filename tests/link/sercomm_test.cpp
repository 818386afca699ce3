/*
 * Exercises Sercomm over a FakePort. It covers frame parsing and the error code the link keeps,
 * the receive ring limit, type filtering and timeouts in ReceiveFrame, the transmit ring limit
 * while writes stall, open, close and suspend behaviour, and which port names OpenSerialPort
 * accepts. Each fixture test starts with the link opened, resumed and open.
 */
#include "link/sercomm.h"

#include "fake_serial_port.h"
#include "link/port_names.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace murmex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

Bytes Frame(std::uint32_t address, Bytes payload) {
  return EncodeFrame(address, payload);
}

class SercommTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(link.OpenSerialPort("/dev/fake0"));
    link.Resume();
    link.RequestOpen();
    ASSERT_TRUE(link.IsLinkOpen());
  }

  // Feeds bytes and waits until the transport has parsed all of them.
  void FeedParsed(const Bytes& bytes) {
    port.Feed(bytes);
    ASSERT_TRUE(port.WaitDrained());
  }

  // Takes frames until a 20 ms wait finds none, which empties the receive ring, and returns how
  // many it took.
  int Drain() {
    int frames = 0;
    rxframe frame;
    while (link.ReceiveFrame(frame, 20, Sercomm::kAnyType))
      ++frames;
    return frames;
  }

  testing::FakePort port;
  Sercomm link{port.Factory()};
};

TEST_F(SercommTest, ReceivesTheWorkedExample) {
  FeedParsed({0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xD0});
  rxframe frame;
  ASSERT_TRUE(link.ReceiveFrame(frame, 1000, 0x27));
  EXPECT_EQ(frame.address, 0u);
  EXPECT_EQ(frame.type, 0x27);
  EXPECT_EQ(frame.length, 0);
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
}

// Each bad frame is followed by a good one. The expected error must be taken exactly once, and the
// good frame must still arrive with nothing after it.
TEST_F(SercommTest, BadFramesAreDroppedWithTheirErrorCode) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::uint8_t error;
  };
  const Bytes good = Frame(0x123456, {0x29, 0x00, 0xC0});
  const std::vector<Case> cases{
      {"length 6", {0x01, 0x06, 0x00, 0x00, 0x00, 0x27}, Sercomm::kLengthError},
      {"length 39", {0x01, 39, 0x00, 0x00, 0x00, 0x27}, Sercomm::kLengthError},
      {"sum 0xFE", {0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xCF}, Sercomm::kChecksumError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The broken frame yields nothing; the parser then re-synchronises on the next 0x01.
    Bytes bytes = c.bytes;
    bytes.insert(bytes.end(), good.begin(), good.end());
    FeedParsed(bytes);
    EXPECT_EQ(link.TakeError(), c.error);
    EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
    rxframe frame;
    ASSERT_TRUE(link.ReceiveFrame(frame, 1000, 0x29));
    EXPECT_EQ(frame.address, 0x123456u);
    EXPECT_EQ(Drain(), 0);
  }
}

// Two parser errors in a row keep only the first one (length). A held checksum error is then
// replaced by the code passed to ReportError.
TEST_F(SercommTest, TheFirstErrorIsKeptUntilTakenAndCodeSixReplacesIt) {
  FeedParsed({0x01, 0x06});                                // length: 4
  FeedParsed({0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xCF});  // checksum: 5
  EXPECT_EQ(link.TakeError(), Sercomm::kLengthError);
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);

  FeedParsed({0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xCF});
  link.ReportError(Sercomm::kMessageTypeError);
  EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);
}

// Thirty-two frames arrive at once, but the ring holds 31, so the frame with address 31 is dropped
// with kBufferError. Taking address 0 makes room for address 99. What remains is 1 to 30 and then
// 99, which is 31 frames.
TEST_F(SercommTest, AFullReceiveRingDropsTheFrameWithCodeThreeAndRecovers) {
  Bytes bytes;
  for (int i = 0; i < 32; ++i) {
    const Bytes frame = Frame(static_cast<std::uint32_t>(i), {0x29, 0x00, 0x00});
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  FeedParsed(bytes);
  EXPECT_EQ(link.TakeError(), Sercomm::kBufferError);

  rxframe frame;
  ASSERT_TRUE(link.ReceiveFrame(frame, 1000, Sercomm::kAnyType));
  EXPECT_EQ(frame.address, 0u);
  FeedParsed(Frame(99, {0x29, 0x00, 0x00}));
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);

  std::vector<std::uint32_t> addresses;
  while (link.ReceiveFrame(frame, 20, Sercomm::kAnyType))
    addresses.push_back(frame.address);
  ASSERT_EQ(addresses.size(), 31u);
  EXPECT_EQ(addresses.front(), 1u);
  EXPECT_EQ(addresses[29], 30u);  // frame 31 was the one dropped
  EXPECT_EQ(addresses.back(), 99u);
}

// A frame of a non-matching type makes ReceiveFrame return false. It still takes that frame off
// the ring and copies it into frame.
TEST_F(SercommTest, AFrameOfTheWrongTypeIsConsumed) {
  FeedParsed(Frame(0, {0x27, 0, 0, 0, 0, 0, 0, 0}));
  rxframe frame;
  EXPECT_FALSE(link.ReceiveFrame(frame, 1000, 0x02));
  EXPECT_EQ(frame.type, 0x27);
  EXPECT_EQ(Drain(), 0);
}

// The upper bound leaves 2 s of slack for scheduling; the lower bound checks that the full timeout
// was waited.
TEST_F(SercommTest, ReceiveGivesUpAfterItsTimeOut) {
  rxframe frame;
  const auto start = Clock::now();
  EXPECT_FALSE(link.ReceiveFrame(frame, 2000, Sercomm::kAnyType));
  const auto waited = Clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(2000));
  EXPECT_LT(waited, std::chrono::milliseconds(4000));
}

TEST_F(SercommTest, ClearReceiveRingDropsWaitingFrames) {
  FeedParsed(Frame(0, {0x02}));
  FeedParsed(Frame(0, {0x02}));
  link.ClearReceiveRing();
  EXPECT_EQ(Drain(), 0);
}

// Address 0x1000000 and a 33-byte payload are both refused by SendFrame.
TEST_F(SercommTest, FramesLeaveWholeAndInOrder) {
  Bytes expected;
  for (std::uint8_t type : {0x27, 0x29, 0x05}) {
    const Bytes payload{type, 0x11};
    ASSERT_TRUE(link.SendFrame(7, payload));
    const Bytes frame = Frame(7, payload);
    expected.insert(expected.end(), frame.begin(), frame.end());
  }
  EXPECT_TRUE(testing::WaitUntil([&] { return port.Written() == expected; }));
  EXPECT_FALSE(link.SendFrame(0x1000000, Bytes{0x27}));
  EXPECT_FALSE(link.SendFrame(0, Bytes(33, 0x27)));
}

// The first byte is taken by the stalled write, so the ring is empty before the limit is measured.
// Then 1014 + 10 is refused and 1013 + 10 = 1023 fits, as in the ring test. Because the indices
// have moved after the first round, the second round crosses the ring's end. Written holds every
// accepted byte: 1 + 1014 + 1 + 1013 + 10 = 2039.
TEST_F(SercommTest, TransmitRingLimitHoldsWhileTheDeviceStalls) {
  port.StallWrites(true);
  const Bytes one{0xEE};
  ASSERT_TRUE(link.PutBytes(one.data(), 1));  // taken by the stalled write
  ASSERT_TRUE(testing::WaitUntil([&] { return link.PendingTransmitBytes() == 0; }));

  const Bytes waiting(1014, 0x33);
  ASSERT_TRUE(link.PutBytes(waiting.data(), 1014));
  const Bytes ten(10, 0x44);
  EXPECT_FALSE(link.PutBytes(ten.data(), 10));
  EXPECT_EQ(link.PendingTransmitBytes(), 1014);

  port.StallWrites(false);
  ASSERT_TRUE(testing::WaitUntil([&] { return link.PendingTransmitBytes() == 0; }));
  port.StallWrites(true);
  ASSERT_TRUE(link.PutBytes(one.data(), 1));
  ASSERT_TRUE(testing::WaitUntil([&] { return link.PendingTransmitBytes() == 0; }));
  ASSERT_TRUE(link.PutBytes(waiting.data(), 1013));
  EXPECT_TRUE(link.PutBytes(ten.data(), 10));  // 1023 waiting, across the ring's end
  EXPECT_EQ(link.PendingTransmitBytes(), 1023);

  port.StallWrites(false);
  ASSERT_TRUE(testing::WaitUntil([&] { return link.PendingTransmitBytes() == 0; }));
  const Bytes written = port.Written();
  ASSERT_EQ(written.size(), 1u + 1014 + 1 + 1013 + 10);
  EXPECT_EQ(Bytes(written.end() - 10, written.end()), ten);
}

// Once the link is closed, PutBytes refuses a whole frame.
TEST_F(SercommTest, OpenAndCloseRequestsAreIdempotent) {
  link.RequestOpen();  // already open: returns at once
  EXPECT_TRUE(link.IsLinkOpen());
  link.RequestClose();
  EXPECT_FALSE(link.IsLinkOpen());
  link.RequestClose();
  EXPECT_FALSE(link.IsLinkOpen());
  const Bytes frame = Frame(0, {0x27});
  EXPECT_FALSE(link.PutBytes(frame.data(), static_cast<int>(frame.size())));
}

// While suspended, PutBytes and a zero-timeout receive fail without waiting, and RequestClose is
// ignored. After Resume, sending works again.
TEST_F(SercommTest, ASuspendedTransportRefusesEverythingAtOnce) {
  link.Suspend();
  const Bytes frame = Frame(0, {0x27});
  EXPECT_FALSE(link.PutBytes(frame.data(), static_cast<int>(frame.size())));
  rxframe received;
  const auto start = Clock::now();
  EXPECT_FALSE(link.ReceiveFrame(received, 0, Sercomm::kAnyType));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  link.RequestClose();
  EXPECT_TRUE(link.IsLinkOpen());  // the close request did nothing
  link.Resume();
  EXPECT_TRUE(link.SendFrame(0, Bytes{0x27}));
}

// "COM9" and a relative path fail. FailOpen makes the open fail and leaves the fake port closed,
// and clearing it lets the same device open.
TEST(SercommPortTest, PortsThatCannotBeOpenedGiveFalse) {
  testing::FakePort port;
  Sercomm link{port.Factory()};
  EXPECT_FALSE(link.OpenSerialPort("COM9"));
  EXPECT_FALSE(link.OpenSerialPort("relative/path"));
  port.FailOpen(true);
  EXPECT_FALSE(link.OpenSerialPort("/dev/fake0"));
  EXPECT_FALSE(port.IsOpen());
  port.FailOpen(false);
  EXPECT_TRUE(link.OpenSerialPort("/dev/fake0"));
}

TEST(SercommPortTest, TheRealPortRefusesAMissingDevice) {
  Sercomm link;
  EXPECT_FALSE(link.OpenSerialPort("/dev/murmex-no-such-device"));
}

// "SIM" is opened through the registered provider, and it fails when none is set. The provider is
// cleared at the end so later tests do not inherit it.
TEST(SercommPortTest, SimOpensTheDeviceOfTheRegisteredProvider) {
  testing::FakePort port;
  Sercomm link{port.Factory()};
  SetSimulatedPortProvider({});
  EXPECT_FALSE(link.OpenSerialPort("SIM"));
  SetSimulatedPortProvider([] { return QStringLiteral("/dev/pts/77"); });
  EXPECT_TRUE(link.OpenSerialPort("SIM"));
  EXPECT_EQ(port.OpenedDevice(), QStringLiteral("/dev/pts/77"));
  SetSimulatedPortProvider({});
}

// "COM1" and "COM4" map to platform device names, and an absolute path passes through unchanged.
// "COM5", lower case, a bare name and the empty string all give an empty string.
TEST(PortNamesTest, ResolvesConsoleNames) {
  struct Case {
    const char* name;
    const char* device;
  };
#ifdef Q_OS_WIN
  const char* com1 = "COM1";
  const char* com4 = "COM4";
#else
  const char* com1 = "/dev/ttyS0";
  const char* com4 = "/dev/ttyS3";
#endif
  for (const Case c : {Case{"COM1", com1}, Case{"COM4", com4}, Case{"COM5", ""}, Case{"com1", ""},
                       Case{"/dev/ttyUSB0", "/dev/ttyUSB0"}, Case{"ttyUSB0", ""}, Case{"", ""}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolvePortName(QString::fromLatin1(c.name)), QString::fromLatin1(c.device));
  }
}

}  // namespace
}  // namespace murmex
