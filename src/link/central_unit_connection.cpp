// Connecting to and disconnecting from the central unit: run by the user-interface thread while
// the controller is paused or not yet running.
#include "common/string_table.h"
#include "link/conference_controller.h"
#include "link/link_log.h"
#include "link/number_fields.h"
#include "settings/settings_store.h"

#include <array>
#include <cmath>

namespace murmex {

namespace {

using Byte = std::atomic<std::uint8_t>;

// Keeps only the low eight bits, so a stored setting of 300 becomes 44.
std::uint8_t AsByte(int value) {
  return static_cast<std::uint8_t>(value);
}

// A level group read as value, minimum, maximum: line in, line in to line out, telephone in,
// line in to telephone out.
struct LevelGroup {
  // References into the central unit state, so one StoreLevelGroup call can fill any of the four
  // groups. The two names are the setting keys for the saved level and the on/off switch.
  Byte& level;
  Byte& initial;
  Byte& min;
  Byte& max;
  std::atomic<bool>& enabled;
  std::atomic<bool>& dirty;
  const char* levelSetting;
  const char* enabledSetting;
};

// The three reply bytes are taken as initial, minimum and maximum. The saved level defaults to the
// maximum and the switch defaults to on. The dirty flag is stored last with release ordering, so a
// thread that loads it with acquire ordering also sees the values stored before it.
void StoreLevelGroup(const rxframe& reply, LevelGroup group, SettingsStore& settings) {
  group.initial = reply.data[0];
  group.min = reply.data[1];
  group.max = reply.data[2];
  group.level = AsByte(settings.ReadIntSetting(QLatin1String(group.levelSetting), group.max));
  group.enabled = settings.ReadBoolSetting(QLatin1String(group.enabledSetting), true);
  group.dirty.store(true, std::memory_order_release);
}

}  // namespace

// Runs a fixed sequence of queries. Each reply fills the unit's initial values and ranges, the
// saved levels are read from settings, and each group is marked dirty. Returns kNoContact at the
// first command that fails, kFirmwareTooOld, or kConnected.
int ConferenceController::ConnectCentralUnit(SettingsStore& settings,
                                             bool delegateUnitPowerOffEnabled) {
  auto& cu = cu_;
  auto& link = exchange_;
  // Cleared first, so a failed connection leaves no versions from an earlier unit.
  cu.cuVersion = 0;
  cu.duVersion = 0;
  cu.serialNumber = 0;

  const std::uint8_t powerSwitch = delegateUnitPowerOffEnabled ? 1 : 0;
  if (!link.Acknowledged(0, {0x28, 0x01, powerSwitch}))
    return kNoContact;

  rxframe r;
  if (!link.Exchange(0, {0x05}, r, 9))
    return kNoContact;
  // Each version is a big-endian byte pair and the serial number is three bytes; for example bytes
  // 0x01, 0x2C give 300. Reply bytes 2 and 3 are not used.
  cu.cuVersion = static_cast<std::uint16_t>(r.data[0] << 8 | r.data[1]);
  cu.duVersion = static_cast<std::uint16_t>(r.data[4] << 8 | r.data[5]);
  cu.serialNumber = static_cast<std::uint32_t>(r.data[6] << 16 | r.data[7] << 8 | r.data[8]);
  qCInfo(lcLink) << "central unit firmware" << cu.cuVersion.load() << "delegate unit firmware"
                 << cu.duVersion.load();
  // The versions are in hundredths, as ConnectResultMessage shows: 300 displays as 3.
  if (cu.cuVersion < kMinCentralUnitFirmware || cu.duVersion < kMinDelegateUnitFirmware)
    return kFirmwareTooOld;
  // Firmware below kFirmwareWithMicComp uses a different line-out command, marks the room type for
  // sending and skips the microphone compensation query.
  const bool older = cu.cuVersion < kFirmwareWithMicComp;

  if (!link.Exchange(0, {0x16}, r, 6))
    return kNoContact;
  // This reply is ordered initial, maximum, minimum, unlike the level groups.
  cu.eqLowInitial = r.data[0];
  cu.eqLowMax = r.data[1];
  cu.eqLowMin = r.data[2];
  cu.eqHighInitial = r.data[3];
  cu.eqHighMax = r.data[4];
  cu.eqHighMin = r.data[5];
  // The default is half the range's width, not its midpoint: maximum 24 and minimum 4 give 10.
  cu.eqLowLevel = AsByte(
      settings.ReadIntSetting(QStringLiteral("GlobalEQLowLevel"), (cu.eqLowMax - cu.eqLowMin) / 2));
  cu.eqHighLevel = AsByte(settings.ReadIntSetting(QStringLiteral("GlobalEQHighLevel"),
                                                  (cu.eqHighMax - cu.eqHighMin) / 2));
  cu.eqDirty.store(true, std::memory_order_release);

  if (!link.Exchange(0, {0x18}, r, 3))
    return kNoContact;
  cu.volumeInitial = r.data[0];
  cu.volumeMin = r.data[1];
  cu.volumeMax = r.data[2];
  // The default is 16% of the maximum, rounded: a maximum of 50 gives 8.
  cu.volumeLevel = AsByte(settings.ReadIntSetting(
      QStringLiteral("GlobalVolumeLevel"), static_cast<int>(std::lround(cu.volumeMax * 0.16))));
  cu.volumeDirty.store(true, std::memory_order_release);

  if (!link.Exchange(0, {0x1C}, r, 3))
    return kNoContact;
  StoreLevelGroup(r,
                  {cu.lineInLevel, cu.lineInInitial, cu.lineInMin, cu.lineInMax, cu.lineInEnabled,
                   cu.lineInDirty, "GlobalLineInLevel", "GlobalLineInEnabled"},
                  settings);

  // The command byte depends on the firmware; the same choice is made again on disconnect.
  if (!link.Exchange(0, {std::uint8_t(older ? 0x1E : 0x4D)}, r, 3))
    return kNoContact;
  StoreLevelGroup(r,
                  {cu.lineInToLineOutLevel, cu.lineInToLineOutInitial, cu.lineInToLineOutMin,
                   cu.lineInToLineOutMax, cu.lineInToLineOutEnabled, cu.lineInToLineOutDirty,
                   "GlobalLineInToLineOutLevel", "GlobalLineInToLineOutEnabled"},
                  settings);

  if (!link.Exchange(0, {0x20}, r, 3))
    return kNoContact;
  StoreLevelGroup(r,
                  {cu.teleInLevel, cu.teleInInitial, cu.teleInMin, cu.teleInMax, cu.teleInEnabled,
                   cu.teleInDirty, "GlobalTeleInLevel", "GlobalTeleInEnabled"},
                  settings);

  if (!link.Exchange(0, {0x22}, r, 3))
    return kNoContact;
  StoreLevelGroup(r,
                  {cu.lineInToTeleOutLevel, cu.lineInToTeleOutInitial, cu.lineInToTeleOutMin,
                   cu.lineInToTeleOutMax, cu.lineInToTeleOutEnabled, cu.lineInToTeleOutDirty,
                   "GlobalLineInToTeleOutLevel", "GlobalLineInToTeleOutEnabled"},
                  settings);

  if (!link.Exchange(0, {0x2B}, r, 4))
    return kNoContact;
  // The reply gives initial base, initial top, maximum and minimum. The defaults for the saved
  // levels are fixed and do not come from the reply.
  cu.delegateSpeakerBaseInitial = r.data[0];
  cu.delegateSpeakerTopInitial = r.data[1];
  cu.delegateSpeakerMax = r.data[2];
  cu.delegateSpeakerMin = r.data[3];
  cu.delegateSpeakerBaseLevel =
      AsByte(settings.ReadIntSetting(QStringLiteral("DelegateSpeakerBaseLevel"), 160));
  cu.delegateSpeakerTopLevel =
      AsByte(settings.ReadIntSetting(QStringLiteral("DelegateSpeakerTopLevel"), 177));
  cu.delegateSpeakerDirty.store(true, std::memory_order_release);

  if (!link.Exchange(0, {0x2C}, r, 4))
    return kNoContact;
  cu.delegateHeadphonesBaseInitial = r.data[0];
  cu.delegateHeadphonesTopInitial = r.data[1];
  cu.delegateHeadphonesMax = r.data[2];
  cu.delegateHeadphonesMin = r.data[3];
  cu.delegateHeadphonesBaseLevel =
      AsByte(settings.ReadIntSetting(QStringLiteral("DelegateHeadphonesBaseLevel"), 160));
  cu.delegateHeadphonesTopLevel =
      AsByte(settings.ReadIntSetting(QStringLiteral("DelegateHeadphonesTopLevel"), 177));
  cu.delegateHeadphonesDirty.store(true, std::memory_order_release);

  if (!link.Exchange(0, {0x2D}, r, 3))
    return kNoContact;
  cu.delegateLooseTalkInitial = r.data[0];
  cu.delegateLooseTalkMax = r.data[1];
  cu.delegateLooseTalkMin = r.data[2];
  cu.delegateLooseTalkTime =
      AsByte(settings.ReadIntSetting(QStringLiteral("DelegateLooseTalkTime"), 5));
  cu.delegateLooseTalkDirty.store(true, std::memory_order_release);

  if (!link.Exchange(0, {0x32}, r, 1))
    return kNoContact;
  cu.roomTypeInitial = r.data[0];
  // Without a saved setting, the room type stays at the unit's own value.
  cu.roomType = AsByte(settings.ReadIntSetting(QStringLiteral("RoomType"), r.data[0]));
  // The room type is marked for sending only on older firmware.
  cu.roomTypeDirty.store(older, std::memory_order_release);

  if (older) {
    // Older firmware has no microphone compensation, so its flag is cleared and the connection is
    // complete.
    cu.micCompDirty.store(false, std::memory_order_release);
    return kConnected;
  }
  if (!link.Exchange(0, {0x4C}, r, 2))
    return kNoContact;
  cu.micCompLevel2MicsInitial = r.data[0];
  cu.micCompLevel3MicsInitial = r.data[1];
  cu.micCompLevel2Mics =
      AsByte(settings.ReadIntSetting(QStringLiteral("MicCompLevel_2Mics"), r.data[0]));
  cu.micCompLevel3Mics =
      AsByte(settings.ReadIntSetting(QStringLiteral("MicCompLevel_3Mics"), r.data[1]));
  cu.micCompDirty.store(true, std::memory_order_release);
  return kConnected;
}

// With restoreCentralUnit set, writes back the initial values captured at connect. The firmware
// version picks the same command variants that connect used.
void ConferenceController::DisconnectCentralUnit(bool restoreCentralUnit) {
  auto& cu = cu_;
  auto& link = exchange_;
  if (restoreCentralUnit) {
    const bool older = cu.cuVersion < kFirmwareWithMicComp;
    const std::uint8_t lineOutType = older ? 0x1F : 0x4E;
    // Stops at the first command the central unit does not acknowledge.
    const bool restored =
        link.Acknowledged(0, {0x17, cu.eqLowInitial, cu.eqHighInitial}) &&
        link.Acknowledged(0, {0x19, cu.volumeInitial}) &&
        link.Acknowledged(0, {0x1D, cu.lineInInitial}) &&
        link.Acknowledged(0, {lineOutType, cu.lineInToLineOutInitial}) &&
        link.Acknowledged(0, {0x21, cu.teleInInitial}) &&
        link.Acknowledged(0, {0x23, cu.lineInToTeleOutInitial}) &&
        (older ? link.Acknowledged(0, {0x33, cu.roomTypeInitial})
               : link.Acknowledged(
                     0, {0x4B, cu.micCompLevel2MicsInitial, cu.micCompLevel3MicsInitial})) &&
        link.Acknowledged(
            0, {0x0B, cu.delegateSpeakerBaseInitial, cu.delegateSpeakerTopInitial, 0x01}) &&
        link.Acknowledged(
            0, {0x0C, cu.delegateHeadphonesBaseInitial, cu.delegateHeadphonesTopInitial, 0x01}) &&
        link.Acknowledged(0, {0x0E, cu.delegateLooseTalkInitial, 0x01});
    if (!restored)
      qCWarning(lcLink) << "restoring the central unit's settings stopped";
  }
  // The power switch is turned off whether or not the restore finished, and its acknowledgement is
  // ignored.
  link.Acknowledged(0, {0x28, 0x00});
}

// Turns a ConnectCentralUnit result into the operator's text. kConnected and any other value give
// an empty string. The firmware minimums are shown divided by 100.
QString ConferenceController::ConnectResultMessage(int result) {
  switch (result) {
    case kNoContact:
      return Str(120);
    case kFirmwareTooOld:
      return FillNumberFields(Str(130),
                              {kMinCentralUnitFirmware / 100.0, kMinDelegateUnitFirmware / 100.0});
    default:
      return {};
  }
}

}  // namespace murmex
