// The real serial port over a pseudo-terminal (POSIX only): the transport opens the slave side
// by its path, as it does for the simulated central unit.
#include "link/sercomm.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <vector>

namespace murmex {
namespace {

using Bytes = std::vector<std::uint8_t>;

class PseudoTerminal {
 public:
  PseudoTerminal() {
    int slave = -1;
    char name[256] = {};
    if (openpty(&master_, &slave, name, nullptr, nullptr) == 0) {
      slaveName_ = QString::fromLocal8Bit(name);
      ::close(slave);
    }
  }
  ~PseudoTerminal() { CloseMaster(); }
  void CloseMaster() {
    if (master_ >= 0)
      ::close(master_);
    master_ = -1;
  }
  const QString& slaveName() const { return slaveName_; }

  Bytes Read(std::size_t n, int timeoutMs) {
    Bytes bytes;
    while (bytes.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0)
        break;
      std::uint8_t buffer[64];
      const ssize_t got = ::read(master_, buffer, sizeof buffer);
      if (got <= 0)
        break;
      bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
  }
  bool Write(const Bytes& bytes) {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }

 private:
  int master_ = -1;
  QString slaveName_;
};

TEST(PtyPortTest, ExchangesFramesOverAPseudoTerminal) {
  PseudoTerminal pty;
  ASSERT_FALSE(pty.slaveName().isEmpty());
  Sercomm link;
  ASSERT_TRUE(link.OpenSerialPort(pty.slaveName()));
  link.Resume();
  link.RequestOpen();

  ASSERT_TRUE(link.SendFrame(0, Bytes{0x27}));
  EXPECT_EQ(pty.Read(7, 2000), (Bytes{0x01, 0x07, 0x00, 0x00, 0x00, 0x27, 0xD0}));

  ASSERT_TRUE(pty.Write(EncodeFrame(0, Bytes{0x02})));
  rxframe frame;
  EXPECT_TRUE(link.ReceiveFrame(frame, 2000, 0x02));
  link.RequestClose();
}

TEST(PtyPortTest, TheLinkOutlivesItsDevice) {
  PseudoTerminal pty;
  Sercomm link;
  ASSERT_TRUE(link.OpenSerialPort(pty.slaveName()));
  link.Resume();
  link.RequestOpen();
  pty.CloseMaster();  // the adapter is pulled out
  EXPECT_TRUE(link.SendFrame(0, Bytes{0x27}));
  rxframe frame;
  EXPECT_FALSE(link.ReceiveFrame(frame, 200, Sercomm::kAnyType));
  link.RequestClose();
  EXPECT_FALSE(link.IsLinkOpen());
}

}  // namespace
}  // namespace murmex
