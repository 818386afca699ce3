/*
 * Exercises the central unit audio session against a central_unit_information record filled the
 * way a connection leaves it. The session maps slider positions and shown values onto the record's
 * levels, raises the record's dirty flags for the controller to send, and writes changed groups to
 * a SettingsStore. Every test calls Show before touching anything, because Show sets the baseline
 * that Changed, Reset and WriteChangedSettings compare against. TakeDirty clears the flags the way
 * one settings push would, so each check sees only what the steps since the last take raised.
 */
#include "rules/units/central_audio_session.h"
#include "settings/settings_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// A central unit as the connection leaves it: levels 0 … 31 (0 the loudest), equaliser 0 … 12.
void Connected(central_unit_information& cu, std::uint16_t firmware) {
  // Current and initial values differ on purpose (volume 5 against 7, line in 8 against 9,
  // equaliser 6 against 4 and 8), so a test can tell which of the two a result came from.
  cu.cuVersion = firmware;
  cu.eqLowMin = 0;
  cu.eqLowMax = 12;
  cu.eqHighMin = 0;
  cu.eqHighMax = 12;
  cu.eqLowLevel = 6;
  cu.eqHighLevel = 6;
  cu.eqLowInitial = 4;
  cu.eqHighInitial = 8;
  // All five level groups share the range 0 … 31, so one slider rule covers them all.
  for (auto* f : {&cu.volumeMax, &cu.lineInMax, &cu.lineInToLineOutMax, &cu.teleInMax,
                  &cu.lineInToTeleOutMax})
    *f = 31;
  cu.volumeLevel = 5;
  cu.volumeInitial = 7;
  cu.lineInLevel = 8;
  cu.lineInInitial = 9;
  cu.micCompLevel2Mics = 1;
  cu.micCompLevel3Mics = 2;
  cu.micCompLevel2MicsInitial = 0;
  cu.micCompLevel3MicsInitial = 4;
  cu.roomType = 1;
  cu.roomTypeInitial = 2;
}

// Takes every dirty flag, as one settings push of the controller does.
std::vector<AudioGroup> TakeDirty(central_unit_information& cu) {
  std::vector<AudioGroup> dirty;
  // The pairs are in a fixed order, so the returned vector lists groups in this order and not in
  // the order they were marked; the expected vectors in the tests follow it.
  const std::pair<std::atomic<bool>*, AudioGroup> flags[] = {
      {&cu.eqDirty, AudioGroup::Equalizer},      {&cu.volumeDirty, AudioGroup::Volume},
      {&cu.lineInDirty, AudioGroup::LineIn},     {&cu.lineInToLineOutDirty, AudioGroup::LineToLine},
      {&cu.teleInDirty, AudioGroup::TeleIn},     {&cu.lineInToTeleOutDirty, AudioGroup::LineToTele},
      {&cu.roomTypeDirty, AudioGroup::RoomType}, {&cu.micCompDirty, AudioGroup::MicComp}};
  for (const auto& [flag, group] : flags) {
    // exchange(false) reads and clears in one atomic step, so a second call returns nothing until
    // something marks a group again.
    if (flag->exchange(false))
      dirty.push_back(group);
  }
  return dirty;
}

TEST(CentralAudioSessionTest, ValueRulesOfTheSliders) {
  struct Case {
    int position;
    int eqLabel;
  };
  // Labels count two per step from the centre position 6: position 7 gives 2, 0 gives −12 and 12
  // gives 12.
  for (const Case& c : {Case{6, 0}, Case{12, 12}, Case{0, -12}, Case{7, 2}})
    EXPECT_EQ(CentralAudioSession::EqualizerLabel(c.position), c.eqLabel) << c.position;
  // The spacing does not depend on argument order, and a range of 0 … 9 gives 0.
  EXPECT_EQ(CentralAudioSession::TickSpacing(0, 31), 3);
  EXPECT_EQ(CentralAudioSession::TickSpacing(31, 0), 3);
  EXPECT_EQ(CentralAudioSession::TickSpacing(0, 9), 0);
}

TEST(CentralAudioSessionTest, SliderPositionCountsFromTheQuietEnd) {
  central_unit_information cu;
  Connected(cu, 206);
  CentralAudioSession session(cu);
  session.Show();
  // Level 5 on the 0 … 31 scale shows at 31 − 5 = 26, so position and level run in opposite
  // directions.
  EXPECT_EQ(session.SliderPosition(AudioGroup::Volume), 26);
  // The top of the slider is the loudest setting.
  session.SetSliderPosition(AudioGroup::Volume, 31);
  EXPECT_EQ(cu.volumeLevel.load(), 0);
  // Both moves touch the one group, so TakeDirty yields Volume once, not twice.
  session.SetSliderPosition(AudioGroup::Volume, 0);
  EXPECT_EQ(cu.volumeLevel.load(), 31);
  EXPECT_EQ(TakeDirty(cu), std::vector<AudioGroup>{AudioGroup::Volume});
  // Changed compares with what Show saw, so Volume counts as changed (31 against 5) and the
  // untouched LineIn does not.
  EXPECT_TRUE(session.Changed(AudioGroup::Volume));
  EXPECT_FALSE(session.Changed(AudioGroup::LineIn));
}

TEST(CentralAudioSessionTest, CompressionFieldsShowMinusTwiceTheLevel) {
  central_unit_information cu;
  Connected(cu, 206);
  CentralAudioSession session(cu);
  session.Show();
  // The shown value is −2 × level: 2-mic level 1 shows −2 and 3-mic level 2 shows −4; entering −6
  // stores 3 and −16 stores 8, and the other microphone count keeps its level.
  EXPECT_EQ(session.MicCompShown(false), -2);
  EXPECT_EQ(session.MicCompShown(true), -4);
  session.SetMicCompShown(true, -6);
  EXPECT_EQ(cu.micCompLevel3Mics.load(), 3);
  EXPECT_EQ(cu.micCompLevel2Mics.load(), 1);
  session.SetMicCompShown(false, -16);
  EXPECT_EQ(cu.micCompLevel2Mics.load(), 8);
  // Both microphone counts share the one MicComp flag, which is raised once.
  EXPECT_EQ(TakeDirty(cu), std::vector<AudioGroup>{AudioGroup::MicComp});
}

TEST(CentralAudioSessionTest, ResetResendsOnlyTheChangedGroups) {
  central_unit_information cu;
  Connected(cu, 206);
  CentralAudioSession session(cu);
  session.Show();
  session.SetSliderPosition(AudioGroup::Volume, 10);
  session.SetEnabled(AudioGroup::LineIn, false);
  // Clears the flags raised by the two edits, so the next TakeDirty shows only what Reset raised.
  TakeDirty(cu);
  // Reset goes back to the values seen at Show and re-marks only the groups that had changed,
  // Volume and LineIn here, listed in TakeDirty's order.
  session.Reset();
  EXPECT_EQ(cu.volumeLevel.load(), 5);
  EXPECT_TRUE(cu.lineInEnabled.load());
  EXPECT_EQ(TakeDirty(cu), (std::vector<AudioGroup>{AudioGroup::Volume, AudioGroup::LineIn}));
  EXPECT_FALSE(session.AnyChanged());
}

TEST(CentralAudioSessionTest, ReadFromCentralUnitWritesEveryGroupOnHide) {
  // Runs once on each side of firmware 206, where the room type and compression settings part
  // ways.
  for (std::uint16_t firmware : {std::uint16_t{205}, std::uint16_t{206}}) {
    SCOPED_TRACE(firmware);
    QTemporaryDir dir;
    auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
    central_unit_information cu;
    Connected(cu, firmware);
    cu.teleInEnabled = false;
    CentralAudioSession session(cu);
    session.Show();
    // Copies each initial value into its level (EQ low 4, volume 7, line in 9) but leaves the
    // enable flags as they were.
    session.ReadFromCentralUnit();
    EXPECT_EQ(cu.eqLowLevel.load(), 4);
    EXPECT_EQ(cu.volumeLevel.load(), 7);
    EXPECT_EQ(cu.lineInLevel.load(), 9);
    // The on/off boxes stay as they are.
    EXPECT_FALSE(cu.teleInEnabled.load());
    // After ReadFromCentralUnit every group counts as changed, so all are written; the room type
    // is written only below firmware 206 and the 3-mic compression only from 206 on.
    session.WriteChangedSettings(*settings);
    EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalEQLowLevel"), -1), 4);
    EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalEQHighLevel"), -1), 8);
    EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalVolumeLevel"), -1), 7);
    EXPECT_EQ(settings->ReadBoolSetting(QStringLiteral("GlobalTeleInEnabled"), true), false);
    EXPECT_TRUE(settings->Contains(QStringLiteral("GlobalLineInToTeleOutEnabled")));
    EXPECT_EQ(settings->Contains(QStringLiteral("RoomType")), firmware < 206);
    EXPECT_EQ(settings->Contains(QStringLiteral("MicCompLevel_3Mics")), firmware >= 206);
  }
}

TEST(CentralAudioSessionTest, HideWritesOnlyTheChangedGroups) {
  QTemporaryDir dir;
  auto settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("s.ini")));
  central_unit_information cu;
  Connected(cu, 206);
  CentralAudioSession session(cu);
  session.Show();
  // Only the high EQ moves, but the equaliser is written as one group, so the unchanged low level
  // 6 goes out with it while the untouched volume is not written.
  session.SetEqPosition(true, 10);
  session.WriteChangedSettings(*settings);
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalEQHighLevel"), -1), 10);
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("GlobalEQLowLevel"), -1), 6);
  EXPECT_FALSE(settings->Contains(QStringLiteral("GlobalVolumeLevel")));
}

}  // namespace
}  // namespace murmex
