/*
 * Drives CameraFollower against a SimulatedCamera on a free local UDP port, keeping each received
 * preset in arrival order, with -1 for any command that is not a recall. Each test builds the
 * follower from setup_, starts it, feeds channel changes and waits for an exact preset sequence.
 * Start recalls the overview first. A grant recalls the seat's preset. Once every channel showing
 * a seat is off for the hold time, the overview comes back.
 */
#include "cameras/camera_follower.h"
#include "cameras/simulated_camera.h"

#include "wait_until.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace murmex {
namespace {

using murmex::testing::WaitUntil;
using std::chrono::milliseconds;

// Camera 2 is the simulated one; seat 5 (unit 105) is mapped to its preset 7, seat 6 (unit 106)
// to preset 8, and its overview is preset 1.
class FollowingTheHall : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port, which setup_ reads back through Port().
    ASSERT_TRUE(camera_.Listen(QHostAddress(QHostAddress::LocalHost), 0));
    QObject::connect(&camera_, &SimulatedCamera::commandReceived,
                     [this](const ViscaCommand& command, std::uint32_t) {
                       presets_.push_back(command.recallPreset.value_or(-1));
                     });
    setup_.enabled = true;
    setup_.holdTime = milliseconds(300);
    setup_.cameras[2] = {CameraEndpoint::Kind::ViscaIp, "127.0.0.1", camera_.Port(), {}};
    setup_.seats = {{5, {2, 7}}, {6, {2, 8}}};
    setup_.overview = {{2, 1}};
  }

  bool Received(std::vector<int> presets) {
    // The whole sequence is compared, so an extra or missing recall keeps the wait failing until
    // three seconds pass.
    return WaitUntil([&] { return presets_ == presets; }, milliseconds(3000));
  }

  SimulatedCamera camera_;
  CameraSetup setup_;
  std::vector<int> presets_;
};

TEST_F(FollowingTheHall, AGrantRecallsTheSeatsPresetAndTheLastOffTheOverview) {
  CameraFollower follower(setup_, {milliseconds(200), milliseconds(400)});
  ASSERT_TRUE(follower.Start());
  ASSERT_TRUE(Received({1}));
  follower.ChannelChanged(1, 105, 5, false);
  ASSERT_TRUE(Received({1, 7}));
  follower.ChannelChanged(1, 0, std::nullopt, false);
  follower.ChannelChanged(2, 106, 6, false);  // another speaker while the shown one is silent
  ASSERT_TRUE(Received({1, 7, 8}));
  follower.ChannelChanged(4, 106, 6, false);  // the same seat on the platform channel too
  // Seat 6 is still on through channel 4 after channel 2 closes, so the overview may follow only
  // after both are off.
  follower.ChannelChanged(2, 0, std::nullopt, false);
  follower.ChannelChanged(4, 0, std::nullopt, false);
  ASSERT_TRUE(Received({1, 7, 8, 1}));
}

TEST_F(FollowingTheHall, ADeadCameraIsReportedOnceAndTheGrantsGoOn) {
  CameraFollower follower(setup_, {milliseconds(100), milliseconds(150)});
  QSignalSpy silent(&follower, &CameraFollower::cameraSilent);
  QSignalSpy answering(&follower, &CameraFollower::cameraAnswering);
  camera_.SetSilent(true);
  ASSERT_TRUE(follower.Start());
  follower.ChannelChanged(1, 105, 5, false);
  // The silent camera keeps receiving the same recall, so at least four receptions means retries
  // happened, yet silence is reported only once.
  ASSERT_TRUE(WaitUntil([&] { return presets_.size() >= 4; }));
  EXPECT_EQ(silent.count(), 1);
  EXPECT_EQ(silent.at(0).at(0).toInt(), 2);
  camera_.SetSilent(false);
  ASSERT_TRUE(WaitUntil([&] { return answering.count() == 1; }));
  EXPECT_EQ(presets_.back(), 7) << "the newest recall is the one retried";
  EXPECT_EQ(silent.count(), 1);
}

TEST_F(FollowingTheHall, NothingMovesWhenFollowingIsOff) {
  setup_.enabled = false;
  CameraFollower follower(setup_, {milliseconds(100), milliseconds(150)});
  ASSERT_TRUE(follower.Start());
  follower.ChannelChanged(1, 105, 5, false);
  // This wait is expected to fail: nothing may arrive within 300 ms, not even the overview at
  // start.
  EXPECT_FALSE(WaitUntil([&] { return !presets_.empty(); }, milliseconds(300)));
}

}  // namespace
}  // namespace murmex
