#pragma once

#include "link/central_unit_information.h"

#include <QStringView>

#include <array>
#include <cstddef>

namespace murmex {

class SettingsStore;

enum class DelegateGroup : std::size_t { Speaker, Headphones, LooseTalk, Count };

// The delegate units' volume limits and loose talk time as the delegate unit window changes
// them, without the window. The sliders run 0 … 31 and stand for levels in steps of k; changes
// are sent at once to be used (store flag 0) and, when the window is hidden, once more to be
// kept (store flag 1). The steps come from the limits of the central unit connected now: until
// a connection has reported them nothing is sent or stored, since any level computed without
// them would be wrong for every unit.
class DelegateAudioSession {
 public:
  static constexpr int kSliderMax = 31;

  enum class LooseTalkResult { Accepted, InvalidText, OutOfRange };

  // Starts without limits; UseLimits gives them once a central unit is connected.
  explicit DelegateAudioSession(central_unit_information& cu);

  // (max − min + 1) / 32: one slider step in levels.
  static float ScaleFactor(int min, int max);
  // Seconds rounded to whole minutes (half a minute and more rounds up).
  static int RoundToMinute(int seconds);

  float K(DelegateGroup group) const {
    return group == DelegateGroup::Headphones ? kHeadphones_ : kSpeaker_;
  }

  // A connection was made (true: the record holds the limits of the central unit connected
  // now, the scale factors follow them) or ended (false: changes are refused until the next).
  void UseLimits(bool known);
  bool LimitsKnown() const { return limitsKnown_; }

  // Takes the reset point, asks for use-only sending and forgets the changes.
  void Show();

  int LowPosition(DelegateGroup group) const { return low_[Index(group)]; }
  int HighPosition(DelegateGroup group) const { return high_[Index(group)]; }
  // The low slider moved: the high slider follows when it would stand below it.
  void MoveLow(DelegateGroup group, int position);
  // The high slider moved: the low slider follows when it would stand above it.
  void MoveHigh(DelegateGroup group, int position);

  int LooseTalkMinutes() const { return cu_.delegateLooseTalkTime.load(); }
  // The text of the loose talk field when it is left; on Accepted the time in force changes.
  LooseTalkResult EnterLooseTalk(QStringView text);

  // Each changed group gets the levels of its reset point (rounded to the slider grid) and is
  // sent again; then the reset point is taken anew.
  void Restore();
  // The central unit's own values for every group, all marked changed.
  void ReadFromCentralUnit();

  bool Changed(DelegateGroup group) const { return changed_[Index(group)]; }
  bool AnyChanged() const;
  // Hidden: each changed group is written to the settings and sent once more to be kept.
  void Commit(SettingsStore& settings);

 private:
  struct Fields {
    central_unit_information::Byte& base;
    central_unit_information::Byte& top;
    central_unit_information::Byte& baseInitial;
    central_unit_information::Byte& topInitial;
    central_unit_information::Byte& store;
    central_unit_information::Flag& dirty;
    float k;
  };
  static std::size_t Index(DelegateGroup group) { return static_cast<std::size_t>(group); }
  Fields VolumeFields(DelegateGroup group) const;
  int PositionOf(int level, float k) const;
  void Couple(DelegateGroup group, int position, bool lowMoved);
  void Mark(DelegateGroup group);

  central_unit_information& cu_;
  bool limitsKnown_ = false;
  float kSpeaker_ = 0.0f;
  float kHeadphones_ = 0.0f;
  std::array<bool, 3> changed_{};
  std::array<int, 3> low_{};
  std::array<int, 3> high_{};
  std::array<int, 3> resetLow_{};
  std::array<int, 3> resetHigh_{};
  int resetMinutes_ = 0;
};

}  // namespace murmex
