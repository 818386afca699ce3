// VISCA on a serial line, against a camera played by the test at the other end of a
// pseudo-terminal.
#include "cameras/camera_follower.h"
#include "cameras/visca.h"
#include "cameras/visca_serial_transport.h"

#include "wait_until.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace murmex {
namespace {

using murmex::testing::WaitUntil;
using std::chrono::milliseconds;

// The camera's end of a serial line: what the console writes arrives here, and its replies
// are written from here.
class SerialCamera {
 public:
  // Opens a pseudo-terminal pair. The master end stays with the test, and the slave's path is what
  // the transport opens. On any failure the constructor returns early with an empty path, which
  // the first test checks.
  SerialCamera() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
        ::ptsname_r(master_, name, sizeof name) != 0)
      return;
    path_ = QString::fromLocal8Bit(name);
    // Held open, so the line stays up between the console's opening and closing it.
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    // Raw mode turns off line editing and byte translation, so packets pass unchanged in both
    // directions. The master is then made non-blocking so that Packets can drain it without
    // waiting.
    termios raw{};
    ::tcgetattr(slave_, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~SerialCamera() {
    if (slave_ >= 0)
      ::close(slave_);
    if (master_ >= 0)
      ::close(master_);
  }
  const QString& Path() const { return path_; }

  // The complete packets received so far.
  std::vector<QByteArray> Packets() {
    char buffer[256];
    ssize_t n = 0;
    // Reads until the non-blocking master has nothing left. Every byte is kept in bytes_, so each
    // call splits the whole history again.
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
      bytes_.append(buffer, n);
    std::vector<QByteArray> packets;
    qsizetype start = 0;
    // Each 0xFF ends a packet, and bytes after the last one are left out until their terminator
    // arrives. Because bytes_ is only ever appended to, indices stay stable across calls:
    // Packets()[1] is the second packet written in every call.
    for (qsizetype i = 0; i < bytes_.size(); ++i) {
      if (static_cast<unsigned char>(bytes_[i]) == 0xFF) {
        packets.push_back(bytes_.mid(start, i - start + 1));
        start = i + 1;
      }
    }
    return packets;
  }
  void Write(const QByteArray& bytes) {
    // A short write fails this assertion. Inside a void helper a fatal failure returns from Write
    // only, and the calling test goes on.
    ASSERT_EQ(::write(master_, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  QString path_;
  QByteArray bytes_;
};

// These are written back as the camera's replies; in the first test, an acknowledge followed by a
// completion leads to commandDone.
const QByteArray kAcknowledge = QByteArray::fromHex("9041ff");
const QByteArray kCompletion = QByteArray::fromHex("9051ff");

TEST(ViscaSerialTransportTest, ACommandGoesOutAtOnceAndItsRepliesArriveInAnyPieces) {
  SerialCamera camera;
  ASSERT_FALSE(camera.Path().isEmpty());
  ViscaSerialTransport transport({milliseconds(300), milliseconds(400)});
  QSignalSpy done(&transport, &ViscaSerialTransport::commandDone);
  QSignalSpy refused(&transport, &ViscaSerialTransport::commandRefused);
  QSignalSpy silent(&transport, &ViscaSerialTransport::cameraSilent);
  transport.AddCamera(3, camera.Path());
  transport.Send(3, ViscaRecallPreset(1, 7));
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() == 1; }));
  // The line carries exactly the bytes of the recall packet, with no framing around them.
  EXPECT_EQ(camera.Packets()[0], QByteArray::fromHex("8101043f0207ff"));
  // Noise, then the acknowledge and the completion split across writes.
  camera.Write(QByteArray::fromHex("00") + kAcknowledge + kCompletion.left(1));
  // The completion's last bytes come in a second write, so the transport must keep a partial reply
  // across reads and skip the leading noise byte.
  camera.Write(kCompletion.mid(1));
  ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
  EXPECT_EQ(done.at(0).at(0).toInt(), 3);

  transport.Send(3, ViscaRecallPreset(1, 9));
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() == 2; }));
  camera.Write(QByteArray::fromHex("906141ff"));  // not executable now
  ASSERT_TRUE(WaitUntil([&] { return refused.count() == 1; }));
  // The second signal argument is the error byte taken from the reply, 0x41 here, and the refusal
  // does not count as silence.
  EXPECT_EQ(refused.at(0).at(1).toInt(), 0x41);
  EXPECT_EQ(silent.count(), 0);
}

TEST(ViscaSerialTransportTest, ASilentCameraIsReportedOnceAndItsNewestCommandRetried) {
  SerialCamera camera;
  ViscaSerialTransport transport({milliseconds(100), milliseconds(150)});
  QSignalSpy silent(&transport, &ViscaSerialTransport::cameraSilent);
  QSignalSpy answering(&transport, &ViscaSerialTransport::cameraAnswering);
  transport.AddCamera(1, camera.Path());
  transport.Send(1, ViscaRecallPreset(1, 2));
  transport.Send(1, ViscaRecallPreset(1, 5));
  // Five packets mean the transport retried. The last one must be the second recall, so the first
  // was replaced.
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() >= 5; }));
  EXPECT_EQ(silent.count(), 1);
  EXPECT_EQ(camera.Packets().back(), ViscaRecallPreset(1, 5));
  // An acknowledge alone, without a completion, is enough for cameraAnswering.
  camera.Write(kAcknowledge);
  ASSERT_TRUE(WaitUntil([&] { return answering.count() == 1; }));
  EXPECT_EQ(silent.count(), 1);
}

TEST(ViscaSerialTransportTest, ADeviceThatCannotBeOpenedIsReportedOnceAsASilentCamera) {
  ViscaSerialTransport transport({milliseconds(50), milliseconds(80)});
  QSignalSpy silent(&transport, &ViscaSerialTransport::cameraSilent);
  // No device lies behind this path. The failed open counts as a silent camera, and no second
  // report may come within the next 300 ms.
  transport.AddCamera(4, QStringLiteral("/dev/murmex-no-such-camera"));
  transport.Send(4, ViscaRecallPreset(1, 1));
  ASSERT_TRUE(WaitUntil([&] { return silent.count() == 1; }));
  EXPECT_FALSE(WaitUntil([&] { return silent.count() > 1; }, milliseconds(300)));
}

TEST(ViscaSerialFollowing, AGrantOnASeatOfASerialCameraRecallsItsPresetAndTheLastOffItsOverview) {
  SerialCamera camera;
  CameraSetup setup;
  setup.enabled = true;
  setup.cameras[2] = {CameraEndpoint::Kind::ViscaSerial, {}, 0, camera.Path()};
  setup.seats = {{5, {2, 7}}};
  setup.overview = {{2, 1}};
  // After the seat's channel goes off, the overview comes back once 200 ms pass without a new
  // grant.
  setup.holdTime = milliseconds(200);
  CameraFollower follower(setup, {milliseconds(500), milliseconds(1000)});
  ASSERT_TRUE(follower.Start());
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() == 1; }));
  EXPECT_EQ(camera.Packets()[0], ViscaRecallPreset(1, 1));  // the overview
  // Each recall is answered in full before the next event, so every later packet is a new recall
  // and not a retry of an unanswered one.
  camera.Write(kAcknowledge + kCompletion);
  // Channel 1 is granted to unit 105 on seat 5, which maps to camera 2's preset 7.
  follower.ChannelChanged(1, 105, 5, false);
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() == 2; }));
  EXPECT_EQ(camera.Packets()[1], ViscaRecallPreset(1, 7));
  camera.Write(kAcknowledge + kCompletion);
  // Unit 0 with no seat closes channel 1.
  follower.ChannelChanged(1, 0, std::nullopt, false);
  ASSERT_TRUE(WaitUntil([&] { return camera.Packets().size() == 3; }));
  EXPECT_EQ(camera.Packets()[2], ViscaRecallPreset(1, 1));  // the overview after the hold time
}

}  // namespace
}  // namespace murmex
