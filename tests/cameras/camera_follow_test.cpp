#include "cameras/camera_follow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murmex {
namespace {

using std::chrono::milliseconds;

// Two cameras: camera 1 on seats 1..3 with overview 0, camera 2 on seats 10 and 11 with
// overview 9; seat 20 has no camera. The hold time is 1000 ms.
CameraSetup Hall(CameraPriority priority = CameraPriority::NewestSpeaker) {
  CameraSetup setup;
  setup.enabled = true;
  setup.priority = priority;
  setup.holdTime = milliseconds(1000);
  setup.cameras[1] = {CameraEndpoint::Kind::ViscaIp, "127.0.0.1", 52381, {}};
  setup.cameras[2] = {CameraEndpoint::Kind::ViscaIp, "127.0.0.1", 52382, {}};
  setup.seats = {{1, {1, 11}}, {2, {1, 12}}, {3, {1, 13}}, {10, {2, 20}}, {11, {2, 21}}};
  setup.overview = {{1, 0}, {2, 9}};
  return setup;
}

// One step of a meeting: at a time, a microphone on ("+seat", "+seat c" for the chairman), off
// ("-seat") or only the timer ("tick"), and the recalls expected as "camera:preset ...".
struct Step {
  int at;
  std::string event;
  std::string recalls;
};

std::string Text(const std::vector<CameraShot>& shots) {
  std::string text;
  for (const auto& shot : shots) {
    if (!text.empty())
      text += ' ';
    text += std::to_string(shot.camera) + ':' + std::to_string(shot.preset);
  }
  return text;
}

void Play(const CameraSetup& setup, const std::vector<Step>& steps) {
  milliseconds now{0};
  CameraFollowRules rules(setup, [&now] { return now; });
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "at " << step.at << " ms: " << step.event);
    now = milliseconds(step.at);
    std::vector<CameraShot> recalls;
    if (step.event == "tick") {
      recalls = rules.Tick();
    } else {
      const int seat = std::stoi(step.event.substr(1));
      if (step.event[0] == '+')
        recalls = rules.MicrophoneOn(seat, step.event.ends_with(" c"));
      else
        recalls = rules.MicrophoneOff(seat);
    }
    EXPECT_EQ(Text(recalls), step.recalls);
  }
}

TEST(CameraFollowing, OneSpeakerAtATime) {
  Play(Hall(), {
                   {0, "+1", "1:11"},  // at once from nowhere
                   {5000, "-1", ""},   // the overview waits for the hold time
                   {5999, "tick", ""},
                   {6000, "tick", "1:0"},
                   {6500, "+10", "2:20"},  // the other camera
                   {6600, "+20", ""},      // a seat without camera
                   {7000, "-10", ""},
                   {8000, "tick", "2:9"},
               });
}

TEST(CameraFollowing, AMicrophoneBackWithinTheHoldTimeKeepsTheShot) {
  Play(Hall(), {
                   {0, "+1", "1:11"},
                   {3000, "-1", ""},
                   {3500, "+1", ""},
                   {4000, "tick", ""},
                   {9000, "-1", ""},
                   {9400, "+2", "1:12"},  // the shown seat is silent: no need to wait
                   {10400, "tick", ""},
               });
}

TEST(CameraFollowing, ACoughDoesNotSwingTheCamera) {
  Play(Hall(), {
                   {0, "+1", "1:11"},
                   {10000, "+2", ""},  // the speaker still speaks: wait
                   {10400, "-2", ""},  // a cough
                   {11000, "tick", ""},
                   {20000, "+3", ""},
                   {21000, "tick", "1:13"},  // on for the hold time: now it is the speaker
                   {21500, "-3", "1:11"},    // back at once to the one who still speaks
                   {22500, "tick", ""},
               });
}

TEST(CameraFollowing, AWaitingSpeakerIsShownAsSoonAsTheShownOneStops) {
  Play(Hall(), {
                   {0, "+1", "1:11"},
                   {2000, "+2", ""},
                   {2300, "-1", "1:12"},
                   {2400, "-2", ""},
                   {3400, "tick", "1:0"},
               });
}

TEST(CameraFollowing, SeveralSpeakersNewestOrChairmanFirst) {
  // Seat 3 is the chairman's; seats 1 and 2 come on after it.
  const std::vector<Step> newest = {
      {0, "+3 c", "1:13"},    {100, "+1", ""},      {1100, "tick", "1:11"}, {1200, "+2", ""},
      {2200, "tick", "1:12"}, {2300, "-2", "1:11"}, {3300, "tick", ""},
  };
  Play(Hall(CameraPriority::NewestSpeaker), newest);
  const std::vector<Step> chairman = {
      {0, "+3 c", "1:13"}, {100, "+1", ""},        {1100, "tick", ""}, {1200, "+2", ""},
      {2200, "tick", ""},  {2300, "-3", "1:12"},  // the newest of the others
      {2400, "+3 c", ""},  {3400, "tick", "1:13"},
  };
  Play(Hall(CameraPriority::ChairmanFirst), chairman);
}

TEST(CameraFollowing, TheTimerIsDueOnlyWhileAChangeWaits) {
  milliseconds now{0};
  CameraFollowRules rules(Hall(), [&now] { return now; });
  EXPECT_FALSE(rules.NextDue());
  EXPECT_EQ(Text(rules.MicrophoneOn(1, false)), "1:11");
  EXPECT_FALSE(rules.NextDue());
  now = milliseconds(400);
  EXPECT_EQ(Text(rules.MicrophoneOn(10, false)), "2:20");
  now = milliseconds(500);
  EXPECT_TRUE(rules.MicrophoneOff(10).empty());
  now = milliseconds(700);
  EXPECT_TRUE(rules.MicrophoneOff(1).empty());
  EXPECT_EQ(rules.NextDue(), milliseconds(1500));
  now = milliseconds(1500);
  EXPECT_EQ(Text(rules.Tick()), "2:9");
  EXPECT_EQ(rules.NextDue(), milliseconds(1700));
}

TEST(CameraFollowing, OverviewAndDisabledSetUp) {
  milliseconds now{0};
  CameraSetup noOverview = Hall();
  noOverview.overview.erase(2);
  CameraFollowRules rules(noOverview, [&now] { return now; });
  EXPECT_EQ(Text(rules.Overview()), "1:0");
  EXPECT_TRUE(rules.Overview().empty()) << "already there";

  CameraSetup off = Hall();
  off.enabled = false;
  CameraFollowRules silent(off, [&now] { return now; });
  EXPECT_TRUE(silent.Overview().empty());
  EXPECT_TRUE(silent.MicrophoneOn(1, false).empty());
  EXPECT_FALSE(silent.NextDue());
}

}  // namespace
}  // namespace murmex
