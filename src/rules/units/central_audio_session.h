#pragma once

#include "link/central_unit_information.h"

#include <array>
#include <cstddef>

namespace murmex {

class SettingsStore;

// The groups of the central unit's audio that change together and are sent in one message.
enum class AudioGroup : std::size_t {
  Equalizer,
  Volume,
  LineIn,
  LineToLine,
  TeleIn,
  LineToTele,
  RoomType,
  MicComp,
  Count
};

// The groups with one slider that counts steps down from the loudest setting.
inline constexpr std::array<AudioGroup, 5> kLevelGroups = {
    AudioGroup::Volume, AudioGroup::LineIn, AudioGroup::LineToLine, AudioGroup::TeleIn,
    AudioGroup::LineToTele};

// What the operator changes in the central unit audio window, without the window: it writes the
// values into the shared record and raises their dirty flags (value first), keeps the reset
// point taken when the window is shown, and commits the changed groups to the settings.
class CentralAudioSession {
 public:
  explicit CentralAudioSession(central_unit_information& cu) : cu_(cu) {}

  // The value label of an equaliser slider: its position in steps of 2 dB around the middle.
  static int EqualizerLabel(int position) { return position * 2 - 12; }
  // Positions between tick marks of a level slider; 0 when the range is narrower than 10 steps.
  static int TickSpacing(int min, int max);

  // Firmware 2.06 and later: microphone compression instead of the room type.
  bool NewFirmware() const { return cu_.cuVersion.load() >= kFirmwareWithMicComp; }

  // Takes the reset point and forgets the changes (the window was shown).
  void Show();

  // Equaliser: the slider position is the level itself.
  int EqMin(bool high) const;
  int EqMax(bool high) const;
  int EqPosition(bool high) const;
  void SetEqPosition(bool high, int position);

  // Level groups: the slider runs min…max, with max (the loudest, level 0) at the top.
  int SliderMin(AudioGroup group) const;
  int SliderMax(AudioGroup group) const;
  int SliderPosition(AudioGroup group) const;
  void SetSliderPosition(AudioGroup group, int position);
  // Volume has no on/off box and is always enabled.
  bool Enabled(AudioGroup group) const;
  void SetEnabled(AudioGroup group, bool enabled);

  int RoomType() const { return cu_.roomType.load(); }
  void SetRoomType(int index);
  // The compression fields show −2 × level: 0, −2 … −16 for levels 0 … 8.
  int MicCompShown(bool threeMics) const;
  void SetMicCompShown(bool threeMics, int shown);

  // Every changed group gets its reset point back and is sent again; then the reset point is
  // taken anew.
  void Reset();
  // Every control to the central unit's own values; every group is marked changed and dirty,
  // the on/off boxes stay as they are.
  void ReadFromCentralUnit();

  bool Changed(AudioGroup group) const { return changed_[Index(group)]; }
  bool AnyChanged() const;
  // The settings of each changed group (written when the window is hidden).
  void WriteChangedSettings(SettingsStore& settings) const;

 private:
  struct LevelFields {
    central_unit_information::Byte& level;
    central_unit_information::Byte& initial;
    central_unit_information::Byte& min;
    central_unit_information::Byte& max;
    central_unit_information::Flag* enabled;  // null for the volume
    central_unit_information::Flag& dirty;
    const char* levelSetting;
    const char* enabledSetting;
  };
  struct ResetPoint {
    std::uint8_t first = 0;   // the level, eq low, room type, 2-mic compression
    std::uint8_t second = 0;  // eq high, 3-mic compression
    bool enabled = true;
  };

  static std::size_t Index(AudioGroup group) { return static_cast<std::size_t>(group); }
  LevelFields Fields(AudioGroup group) const;
  void Mark(AudioGroup group);
  bool Applies(AudioGroup group) const;

  central_unit_information& cu_;
  std::array<bool, static_cast<std::size_t>(AudioGroup::Count)> changed_{};
  std::array<ResetPoint, static_cast<std::size_t>(AudioGroup::Count)> reset_{};
};

}  // namespace murmex
