/*
 * Checks ReadCameraSetup and WriteCameraSetup, which convert between named text settings and a
 * CameraSetup. Reading goes through a lookup that returns a value or nothing for a name, backed
 * either by a map here or by a SettingsStore. A malformed value becomes a CameraSetupProblem with
 * its setting, value and reason, and is left out while everything else keeps its default. Writing
 * replaces the camera, seat and overview settings with those of the set-up, keeps unrelated
 * settings, and reads back as the same set-up.
 */
#include "cameras/camera_setup.h"

#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace murmex {
namespace {

using Reason = CameraSetupProblem::Reason;
using Values = std::map<QString, QString>;

CameraSetupReading Read(const Values& values) {
  // An absent name returns nullopt, so the reader treats it as unset. An empty string in the map
  // is a present but empty value, which the malformed cases report as an error.
  return ReadCameraSetup([&values](const QString& name) -> std::optional<QString> {
    const auto it = values.find(name);
    if (it == values.end())
      return std::nullopt;
    return it->second;
  });
}

TEST(CameraSetupReading, AHallIsReadFromItsSettings) {
  // Extra spaces inside and after the Camera2 value are accepted, and camera and seat numbers need
  // not be contiguous.
  const auto reading = Read({
      {"CameraFollowEnabled", "1"},
      {"CameraChairmanFirst", "1"},
      {"CameraHoldTime", "1500"},
      {"Camera1", "visca-ip 192.168.0.20 52381"},
      {"Camera2", "visca-ip  cam2.hall  1259 "},
      {"Camera8", "visca-serial /dev/ttyUSB1"},
      {"CameraSeat1", "1 3"},
      {"CameraSeat17", "2 7"},
      {"CameraSeat999", "8 127"},
      {"CameraOverview2", "0"},
  });
  EXPECT_TRUE(reading.problems.empty());
  const CameraSetup& setup = reading.setup;
  EXPECT_TRUE(setup.enabled);
  EXPECT_EQ(setup.priority, CameraPriority::ChairmanFirst);
  EXPECT_EQ(setup.holdTime, std::chrono::milliseconds(1500));
  // A serial camera keeps only its device path, with an empty host and port 0. An IP camera keeps
  // only host and port.
  const std::map<int, CameraEndpoint> cameras{
      {1, {CameraEndpoint::Kind::ViscaIp, "192.168.0.20", 52381, {}}},
      {2, {CameraEndpoint::Kind::ViscaIp, "cam2.hall", 1259, {}}},
      {8, {CameraEndpoint::Kind::ViscaSerial, {}, 0, "/dev/ttyUSB1"}},
  };
  EXPECT_EQ(setup.cameras, cameras);
  const std::map<int, CameraShot> seats{{1, {1, 3}}, {17, {2, 7}}, {999, {8, 127}}};
  EXPECT_EQ(setup.seats, seats);
  EXPECT_EQ(setup.overview, (std::map<int, int>{{2, 0}}));
}

TEST(CameraSetupReading, NothingSetMeansFollowingOffWithDefaults) {
  const auto reading = Read({});
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_FALSE(reading.setup.enabled);
  EXPECT_EQ(reading.setup.priority, CameraPriority::NewestSpeaker);
  EXPECT_EQ(reading.setup.holdTime, kDefaultCameraHoldTime);
  EXPECT_TRUE(reading.setup.cameras.empty());
}

TEST(CameraSetupReading, MalformedValuesAreReportedAndLeftOut) {
  struct Case {
    const char* setting;
    const char* value;
    Reason reason;
  };
  // Each case pairs one bad value with a valid Camera1. Between them they fix the limits: the
  // enabled flag must be 0 or 1, hold times of -1 and 60001 are out of range, ports 0 and 65536
  // are bad, a seat needs exactly two numbers, camera 9 is out of range, preset 128 is out of
  // range, and a seat or overview naming an unconfigured camera is refused.
  const Case cases[] = {
      {"CameraFollowEnabled", "yes", Reason::NotANumber},
      {"CameraFollowEnabled", "2", Reason::OutOfRange},
      {"CameraChairmanFirst", "", Reason::NotANumber},
      {"CameraHoldTime", "2s", Reason::NotANumber},
      {"CameraHoldTime", "-1", Reason::OutOfRange},
      {"CameraHoldTime", "60001", Reason::OutOfRange},
      {"Camera3", "visca 10.0.0.1 52381", Reason::UnknownKind},
      {"Camera3", "", Reason::UnknownKind},
      {"Camera3", "visca-ip 10.0.0.1", Reason::BadAddress},
      {"Camera3", "visca-ip 10.0.0.1 0", Reason::BadAddress},
      {"Camera3", "visca-ip 10.0.0.1 65536", Reason::BadAddress},
      {"Camera3", "visca-ip 10.0.0.1 port", Reason::BadAddress},
      {"Camera3", "visca-serial", Reason::BadAddress},
      {"Camera3", "visca-serial /dev/a /dev/b", Reason::BadAddress},
      {"CameraSeat5", "1", Reason::NotANumber},
      {"CameraSeat5", "1 x", Reason::NotANumber},
      {"CameraSeat5", "1 7 2", Reason::NotANumber},
      {"CameraSeat5", "9 7", Reason::OutOfRange},
      {"CameraSeat5", "1 128", Reason::OutOfRange},
      {"CameraSeat5", "2 7", Reason::UnknownCamera},
      {"CameraOverview2", "4", Reason::UnknownCamera},
      {"CameraOverview1", "200", Reason::OutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << "=" << c.value);
    const auto reading = Read({{"Camera1", "visca-ip 10.0.0.1 52381"}, {c.setting, c.value}});
    // Exactly one problem per case. The bad value must not leak into the set-up: only Camera1
    // remains, and the flag, hold time, seats and overview keep their defaults.
    ASSERT_EQ(reading.problems.size(), 1u);
    EXPECT_EQ(reading.problems[0], (CameraSetupProblem{c.setting, c.value, c.reason}));
    EXPECT_FALSE(reading.setup.enabled);
    EXPECT_EQ(reading.setup.holdTime, kDefaultCameraHoldTime);
    EXPECT_EQ(reading.setup.cameras.size(), 1u);
    EXPECT_TRUE(reading.setup.seats.empty());
    EXPECT_TRUE(reading.setup.overview.empty());
  }
}

TEST(CameraSetupReading, TheConsoleSettingsAreReadWithoutWritingAnything) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("settings.ini");
  {
    auto store = SettingsStore::OpenFile(path);
    store->WriteBoolSetting("CameraFollowEnabled", true);
    store->WriteIntSetting("CameraHoldTime", 800);
    store->WriteStringSetting("Camera2", "visca-ip 127.0.0.1 52381");
    store->WriteStringSetting("CameraSeat4", "2 7");
    store->WriteIntSetting("CameraOverview2", 1);
  }
  auto store = SettingsStore::OpenFile(path);
  const auto reading = ReadCameraSetup(*store);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_TRUE(reading.setup.enabled);
  EXPECT_EQ(reading.setup.holdTime, std::chrono::milliseconds(800));
  EXPECT_EQ(reading.setup.seats, (std::map<int, CameraShot>{{4, {2, 7}}}));
  EXPECT_EQ(reading.setup.overview, (std::map<int, int>{{2, 1}}));
  // Reading must not write back the defaults it used, so names that were absent stay absent.
  EXPECT_FALSE(store->Contains("Camera1"));
  EXPECT_FALSE(store->Contains("CameraChairmanFirst"));
}

TEST(CameraSetupWriting, TheSettingsSayExactlyTheSetUpWrittenAndReadBackTheSame) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto store = SettingsStore::OpenFile(dir.filePath("settings.ini"));
  // A set-up before: a camera, a seat and an overview the new one no longer has.
  store->WriteStringSetting("Camera5", "visca-ip 10.0.0.5 52381");
  store->WriteStringSetting("CameraSeat9", "5 1");
  store->WriteIntSetting("CameraOverview5", 3);
  store->WriteStringSetting("HallName", "Зал");

  CameraSetup setup;
  setup.enabled = true;
  setup.priority = CameraPriority::ChairmanFirst;
  setup.holdTime = std::chrono::milliseconds(1500);
  setup.cameras[1] = {CameraEndpoint::Kind::ViscaSerial, {}, 0, "/dev/ttyUSB0"};
  setup.cameras[2] = {CameraEndpoint::Kind::ViscaIp, "127.0.0.1", 52381, {}};
  setup.overview[2] = 1;
  setup.seats[4] = {2, 7};
  setup.seats[12] = {1, 3};
  WriteCameraSetup(*store, setup);

  EXPECT_EQ(store->ReadStringSetting("Camera2", {}), "visca-ip 127.0.0.1 52381");
  // A serial camera is written as its kind and device path only.
  EXPECT_EQ(store->ReadStringSetting("Camera1", {}), "visca-serial /dev/ttyUSB0");
  EXPECT_EQ(store->ReadStringSetting("CameraSeat4", {}), "2 7");
  EXPECT_FALSE(store->Contains("Camera5"));
  EXPECT_FALSE(store->Contains("CameraSeat9"));
  EXPECT_FALSE(store->Contains("CameraOverview5"));
  EXPECT_TRUE(store->Contains("HallName"));
  const auto reading = ReadCameraSetup(*store);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_TRUE(reading.setup.enabled);
  EXPECT_EQ(reading.setup.priority, CameraPriority::ChairmanFirst);
  EXPECT_EQ(reading.setup.holdTime, setup.holdTime);
  EXPECT_EQ(reading.setup.cameras, setup.cameras);
  EXPECT_EQ(reading.setup.seats, setup.seats);
  EXPECT_EQ(reading.setup.overview, setup.overview);
}

}  // namespace
}  // namespace murmex
