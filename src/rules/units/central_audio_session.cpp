/*
 * Edits the central unit's audio settings in the shared central_unit_information record on behalf
 * of the audio window. Every setter clamps its value to a byte and stores it, then Mark sets the
 * group's changed_ entry and raises its dirty flag with release order, so a reader that sees the
 * flag also sees the value. Show snapshots the current values into reset_ and clears changed_.
 * Reset and ReadFromCentralUnit rewrite values through the same Mark path, and
 * WriteChangedSettings persists only the groups still marked in changed_. The level groups share
 * one code path through Fields, which maps a group to its record fields and setting names.
 */
#include "rules/units/central_audio_session.h"

#include "settings/settings_store.h"

#include <algorithm>
#include <cstdlib>

namespace murmex {

namespace {

// Clamps before the narrowing cast, so out-of-range input saturates instead of wrapping: 300 gives
// 255 and -4 gives 0.
std::uint8_t AsByte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Release order pairs with an acquire load of the flag, so the value stored just before the flag
// is visible once the flag is seen.
void RaiseDirty(central_unit_information::Flag& dirty) {
  dirty.store(true, std::memory_order_release);
}

}  // namespace

// Integer division of the range width: min 0 and max 31 give 3, while min 0 and max 9 give 0.
// Because of abs, the order of min and max does not matter.
int CentralAudioSession::TickSpacing(int min, int max) {
  return std::abs(min - max) / 10;
}

// cu_ is a reference member, so this const method can still hand out writable references into the
// record. Any group not listed, the volume included, gets the volume fields, whose enabled pointer
// and enabled setting name are null.
CentralAudioSession::LevelFields CentralAudioSession::Fields(AudioGroup group) const {
  auto& cu = cu_;
  switch (group) {
    case AudioGroup::LineIn:
      return {cu.lineInLevel,    cu.lineInInitial, cu.lineInMin,        cu.lineInMax,
              &cu.lineInEnabled, cu.lineInDirty,   "GlobalLineInLevel", "GlobalLineInEnabled"};
    case AudioGroup::LineToLine:
      return {cu.lineInToLineOutLevel,      cu.lineInToLineOutInitial,     cu.lineInToLineOutMin,
              cu.lineInToLineOutMax,        &cu.lineInToLineOutEnabled,    cu.lineInToLineOutDirty,
              "GlobalLineInToLineOutLevel", "GlobalLineInToLineOutEnabled"};
    case AudioGroup::TeleIn:
      return {cu.teleInLevel,    cu.teleInInitial, cu.teleInMin,        cu.teleInMax,
              &cu.teleInEnabled, cu.teleInDirty,   "GlobalTeleInLevel", "GlobalTeleInEnabled"};
    case AudioGroup::LineToTele:
      return {cu.lineInToTeleOutLevel,      cu.lineInToTeleOutInitial,     cu.lineInToTeleOutMin,
              cu.lineInToTeleOutMax,        &cu.lineInToTeleOutEnabled,    cu.lineInToTeleOutDirty,
              "GlobalLineInToTeleOutLevel", "GlobalLineInToTeleOutEnabled"};
    default:
      return {cu.volumeLevel, cu.volumeInitial, cu.volumeMin,        cu.volumeMax,
              nullptr,        cu.volumeDirty,   "GlobalVolumeLevel", nullptr};
  }
}

// Room type exists only before kFirmwareWithMicComp and mic compression only from it on; every
// other group applies to any firmware.
bool CentralAudioSession::Applies(AudioGroup group) const {
  if (group == AudioGroup::RoomType)
    return !NewFirmware();
  if (group == AudioGroup::MicComp)
    return NewFirmware();
  return true;
}

void CentralAudioSession::Show() {
  // Reset points hold the stored bytes. The level groups keep only first and the enabled state,
  // and the volume counts as enabled.
  reset_[Index(AudioGroup::Equalizer)] = {cu_.eqLowLevel.load(), cu_.eqHighLevel.load(), true};
  for (AudioGroup group : kLevelGroups) {
    const LevelFields f = Fields(group);
    reset_[Index(group)] = {f.level.load(), 0, f.enabled ? f.enabled->load() : true};
  }
  reset_[Index(AudioGroup::RoomType)] = {cu_.roomType.load(), 0, true};
  reset_[Index(AudioGroup::MicComp)] = {cu_.micCompLevel2Mics.load(), cu_.micCompLevel3Mics.load(),
                                        true};
  // Clearing changed_ here means Reset and WriteChangedSettings act only on changes made after
  // this snapshot.
  changed_.fill(false);
}

// Equaliser, room type and mic compression have dirty flags of their own; the level groups reach
// theirs through Fields.
void CentralAudioSession::Mark(AudioGroup group) {
  changed_[Index(group)] = true;
  switch (group) {
    case AudioGroup::Equalizer:
      RaiseDirty(cu_.eqDirty);
      break;
    case AudioGroup::RoomType:
      RaiseDirty(cu_.roomTypeDirty);
      break;
    case AudioGroup::MicComp:
      RaiseDirty(cu_.micCompDirty);
      break;
    default:
      RaiseDirty(Fields(group).dirty);
      break;
  }
}

int CentralAudioSession::EqMin(bool high) const {
  return high ? cu_.eqHighMin.load() : cu_.eqLowMin.load();
}

int CentralAudioSession::EqMax(bool high) const {
  return high ? cu_.eqHighMax.load() : cu_.eqLowMax.load();
}

int CentralAudioSession::EqPosition(bool high) const {
  return high ? cu_.eqHighLevel.load() : cu_.eqLowLevel.load();
}

// The position is stored as the level with no conversion; only the byte clamp applies.
void CentralAudioSession::SetEqPosition(bool high, int position) {
  (high ? cu_.eqHighLevel : cu_.eqLowLevel).store(AsByte(position));
  Mark(AudioGroup::Equalizer);
}

int CentralAudioSession::SliderMin(AudioGroup group) const {
  return Fields(group).min.load();
}

int CentralAudioSession::SliderMax(AudioGroup group) const {
  return Fields(group).max.load();
}

// The slider is inverted against the level: with max 20, level 0 shows as position 20 at the top
// and level 5 shows as 15.
int CentralAudioSession::SliderPosition(AudioGroup group) const {
  const LevelFields f = Fields(group);
  return f.max.load() - f.level.load();
}

// This is the inverse of SliderPosition: max 20 and position 15 store level 5. A position above
// max would give a negative level, which is clamped to 0.
void CentralAudioSession::SetSliderPosition(AudioGroup group, int position) {
  const LevelFields f = Fields(group);
  f.level.store(AsByte(f.max.load() - position));
  Mark(group);
}

// A null enabled pointer (the volume) counts as enabled.
bool CentralAudioSession::Enabled(AudioGroup group) const {
  const LevelFields f = Fields(group);
  return f.enabled == nullptr || f.enabled->load();
}

// Without an enabled flag nothing is stored and the group is not marked changed.
void CentralAudioSession::SetEnabled(AudioGroup group, bool enabled) {
  const LevelFields f = Fields(group);
  if (f.enabled == nullptr)
    return;
  f.enabled->store(enabled);
  Mark(group);
}

void CentralAudioSession::SetRoomType(int index) {
  // Indices outside 0 to 3 are pulled to the nearer end.
  cu_.roomType.store(AsByte(std::clamp(index, 0, 3)));
  Mark(AudioGroup::RoomType);
}

int CentralAudioSession::MicCompShown(bool threeMics) const {
  // Level 3 shows as -6.
  return -2 * (threeMics ? cu_.micCompLevel3Mics.load() : cu_.micCompLevel2Mics.load());
}

void CentralAudioSession::SetMicCompShown(bool threeMics, int shown) {
  // Integer division truncates toward zero: shown -6 and shown -7 both give 3. Any positive shown
  // value gives a level clamped to 0, and below -16 the level stops at 8.
  const int level = std::clamp(-shown / 2, 0, 8);
  (threeMics ? cu_.micCompLevel3Mics : cu_.micCompLevel2Mics).store(AsByte(level));
  Mark(AudioGroup::MicComp);
}

// Walks every group index up to Count and restores only the groups marked changed.
void CentralAudioSession::Reset() {
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    if (!changed_[i])
      continue;
    const auto group = static_cast<AudioGroup>(i);
    const ResetPoint& point = reset_[i];
    switch (group) {
      case AudioGroup::Equalizer:
        cu_.eqLowLevel.store(point.first);
        cu_.eqHighLevel.store(point.second);
        break;
      case AudioGroup::RoomType:
        cu_.roomType.store(point.first);
        break;
      case AudioGroup::MicComp:
        cu_.micCompLevel2Mics.store(point.first);
        cu_.micCompLevel3Mics.store(point.second);
        break;
      // Only level groups arrive here, and the enabled flag is restored only where one exists.
      default: {
        const LevelFields f = Fields(group);
        f.level.store(point.first);
        if (f.enabled)
          f.enabled->store(point.enabled);
        break;
      }
    }
    // Marking again raises the dirty flag so the restored value is sent. Show then takes the
    // restored values as the new reset point and clears changed_.
    Mark(group);
  }
  Show();
}

// Copies the initial values into the current ones but leaves the enabled flags and reset_
// untouched, so a later Reset still returns to the values taken at Show.
void CentralAudioSession::ReadFromCentralUnit() {
  cu_.eqLowLevel.store(cu_.eqLowInitial.load());
  cu_.eqHighLevel.store(cu_.eqHighInitial.load());
  Mark(AudioGroup::Equalizer);
  for (AudioGroup group : kLevelGroups) {
    const LevelFields f = Fields(group);
    f.level.store(f.initial.load());
    Mark(group);
  }
  // Only the group that applies to this firmware is reloaded; the other group keeps its value and
  // is not marked.
  if (NewFirmware()) {
    cu_.micCompLevel2Mics.store(cu_.micCompLevel2MicsInitial.load());
    cu_.micCompLevel3Mics.store(cu_.micCompLevel3MicsInitial.load());
    Mark(AudioGroup::MicComp);
  } else {
    cu_.roomType.store(cu_.roomTypeInitial.load());
    Mark(AudioGroup::RoomType);
  }
}

bool CentralAudioSession::AnyChanged() const {
  return std::any_of(changed_.begin(), changed_.end(), [](bool c) { return c; });
}

// Room type and mic compression are written only when they also apply to the current firmware, so
// a marked group that does not apply is skipped.
void CentralAudioSession::WriteChangedSettings(SettingsStore& settings) const {
  if (Changed(AudioGroup::Equalizer)) {
    settings.WriteIntSetting(QStringLiteral("GlobalEQLowLevel"), cu_.eqLowLevel.load());
    settings.WriteIntSetting(QStringLiteral("GlobalEQHighLevel"), cu_.eqHighLevel.load());
  }
  for (AudioGroup group : kLevelGroups) {
    if (!Changed(group))
      continue;
    const LevelFields f = Fields(group);
    // The volume has no enabled setting, hence the null check.
    settings.WriteIntSetting(QLatin1String(f.levelSetting), f.level.load());
    if (f.enabled)
      settings.WriteBoolSetting(QLatin1String(f.enabledSetting), f.enabled->load());
  }
  if (Changed(AudioGroup::RoomType) && Applies(AudioGroup::RoomType))
    settings.WriteIntSetting(QStringLiteral("RoomType"), cu_.roomType.load());
  if (Changed(AudioGroup::MicComp) && Applies(AudioGroup::MicComp)) {
    settings.WriteIntSetting(QStringLiteral("MicCompLevel_2Mics"), cu_.micCompLevel2Mics.load());
    settings.WriteIntSetting(QStringLiteral("MicCompLevel_3Mics"), cu_.micCompLevel3Mics.load());
  }
}

}  // namespace murmex
