// A serial device that goes away and comes back: the transport opens it again on its own and
// the controller's polling goes on, with the simulator's model behind the fake port.
#include "sim_harness.h"

#include <QtGlobal>

#include <mutex>

namespace murmex {
namespace {

using testing::SimHarness;
using testing::WaitUntil;

// What the link logs, from whichever thread logs it.
class LinkLogCapture {
 public:
  LinkLogCapture() {
    instance_ = this;
    previous_ = qInstallMessageHandler(&LinkLogCapture::Handle);
  }
  ~LinkLogCapture() {
    qInstallMessageHandler(previous_);
    instance_ = nullptr;
  }
  int Count(const QString& text) const {
    const std::lock_guard lock(mutex_);
    int n = 0;
    for (const QString& line : lines_)
      n += line.contains(text) ? 1 : 0;
    return n;
  }

 private:
  static void Handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (instance_ != nullptr && qstrcmp(context.category, "murmex.link") == 0) {
      const std::lock_guard lock(instance_->mutex_);
      instance_->lines_.push_back(message);
    }
  }

  static inline LinkLogCapture* instance_ = nullptr;
  QtMessageHandler previous_ = nullptr;
  mutable std::mutex mutex_;
  QStringList lines_;
};

class LineReturnTest : public SimHarness {};

TEST_F(LineReturnTest, ALostDeviceIsOpenedAgainUntilItComesBackAndPollingGoesOn) {
  LinkLogCapture log;
  link.SetReopenInterval(std::chrono::milliseconds(20));
  Step(6);
  ASSERT_EQ(link.TakeError(), Sercomm::kNoError);
  const int opens = port.OpenCount();

  port.FailOpen(true);
  port.LoseDevice();
  ASSERT_TRUE(WaitUntil([&] { return link.IsDeviceLost(); }));
  Step(6);
  EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);  // the polls fail meanwhile
  EXPECT_TRUE(link.IsLinkOpen());
  ASSERT_TRUE(WaitUntil([&] { return port.OpenCount() >= opens + 2; }));
  EXPECT_TRUE(link.IsDeviceLost());

  port.FailOpen(false);
  ASSERT_TRUE(WaitUntil([&] { return !link.IsDeviceLost(); }));
  EXPECT_TRUE(port.IsOpen());
  EXPECT_EQ(port.OpenedDevice(), QStringLiteral("/dev/fake0"));
  link.TakeError();
  peer.ClearCommands();
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101; }));
  Step(6);
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
  EXPECT_FALSE(SentTo(0x27).empty());
  EXPECT_EQ(SentTo(0x08, 101).size(), 1u);
  // Logged when lost and when back, not on every try in between.
  EXPECT_EQ(log.Count(QStringLiteral("lost")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("open again")), 1);
  EXPECT_EQ(log.Count(QStringLiteral("cannot open")), 0);
}

}  // namespace
}  // namespace murmex
