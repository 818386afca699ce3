/*
 * Edits the delegate units' speaker and headphone volume limits and the loose talk time in the
 * shared record for the delegate window. Each volume group has a low and a high slider position
 * from 0 to kSliderMax, kept in low_ and high_. The levels stored in the record are those
 * positions times the group's scale factor k, which UseLimits sets. Setters store the level first,
 * then Mark raises the dirty flag with release order. Show snapshots the reset point and sets
 * store flags to 0 for use-only sending, while Commit writes the settings and sets them to 1.
 * Without known limits every editing call returns early.
 */
#include "rules/units/delegate_audio_session.h"

#include "settings/settings_store.h"
#include "settings/time_text.h"

#include <algorithm>

namespace murmex {

namespace {

// Clamps before the cast so results above 255 or below 0 saturate.
std::uint8_t ClampToByte(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// The product is truncated toward zero: with k 1.5, position 10 gives 15 and position 3 gives 4.
int Scaled(int position, float k) {
  return static_cast<int>(static_cast<float>(position) * k);
}

}  // namespace

// 0.03125 is 1/32, one step of the 32 slider positions: min 0 and max 63 give k 2.0.
float DelegateAudioSession::ScaleFactor(int min, int max) {
  return static_cast<float>(max - min + 1) * 0.03125f;
}

// 89 s has rest 29 and rounds to 60; 90 s has rest 30 and rounds to 120.
int DelegateAudioSession::RoundToMinute(int seconds) {
  const int rest = seconds % 60;
  return seconds - rest + (rest >= 30 ? 60 : 0);
}

DelegateAudioSession::DelegateAudioSession(central_unit_information& cu) : cu_(cu) {}

// Without limits both factors are 0, which makes PositionOf return 0. Either way the changed
// groups are forgotten.
void DelegateAudioSession::UseLimits(bool known) {
  limitsKnown_ = known;
  kSpeaker_ =
      known ? ScaleFactor(cu_.delegateSpeakerMin.load(), cu_.delegateSpeakerMax.load()) : 0.0f;
  kHeadphones_ =
      known ? ScaleFactor(cu_.delegateHeadphonesMin.load(), cu_.delegateHeadphonesMax.load())
            : 0.0f;
  changed_.fill(false);
}

// Any group other than Headphones, LooseTalk included, gets the speaker fields.
DelegateAudioSession::Fields DelegateAudioSession::VolumeFields(DelegateGroup group) const {
  auto& cu = cu_;
  if (group == DelegateGroup::Headphones)
    return {cu.delegateHeadphonesBaseLevel,
            cu.delegateHeadphonesTopLevel,
            cu.delegateHeadphonesBaseInitial,
            cu.delegateHeadphonesTopInitial,
            cu.delegateHeadphonesStore,
            cu.delegateHeadphonesDirty,
            kHeadphones_};
  return {cu.delegateSpeakerBaseLevel,
          cu.delegateSpeakerTopLevel,
          cu.delegateSpeakerBaseInitial,
          cu.delegateSpeakerTopInitial,
          cu.delegateSpeakerStore,
          cu.delegateSpeakerDirty,
          kSpeaker_};
}

// Truncating division by k, clamped to the slider: with k 2, level 45 gives 22, and level 70 gives
// 35, which is clamped to 31.
int DelegateAudioSession::PositionOf(int level, float k) const {
  if (k <= 0.0f)
    return 0;
  return std::clamp(static_cast<int>(static_cast<float>(level) / k), 0, kSliderMax);
}

void DelegateAudioSession::Show() {
  // A commit still waiting to be sent keeps its store flag: it must reach the units as kept.
  resetMinutes_ = cu_.delegateLooseTalkTime.load();
  if (!cu_.delegateLooseTalkDirty.load(std::memory_order_acquire))
    cu_.delegateLooseTalkStore.store(0);
  changed_[Index(DelegateGroup::LooseTalk)] = false;
  for (DelegateGroup group : {DelegateGroup::Speaker, DelegateGroup::Headphones}) {
    const Fields f = VolumeFields(group);
    const std::size_t i = Index(group);
    // Positions are derived from the stored levels and copied into both the working and the reset
    // positions.
    low_[i] = resetLow_[i] = PositionOf(f.base.load(), f.k);
    high_[i] = resetHigh_[i] = PositionOf(f.top.load(), f.k);
    if (!f.dirty.load(std::memory_order_acquire))
      f.store.store(0);
    changed_[i] = false;
  }
}

// The loose talk time has its own dirty flag; the volume groups reach theirs through VolumeFields.
void DelegateAudioSession::Mark(DelegateGroup group) {
  changed_[Index(group)] = true;
  if (group == DelegateGroup::LooseTalk)
    cu_.delegateLooseTalkDirty.store(true, std::memory_order_release);
  else
    VolumeFields(group).dirty.store(true, std::memory_order_release);
}

// The sliders keep low no higher than high by pushing the other one. A push always leaves the two
// equal, so the unequal branches below run only when the other slider stayed put and its level
// stays as stored.
void DelegateAudioSession::Couple(DelegateGroup group, int position, bool lowMoved) {
  if (!limitsKnown_)
    return;
  const std::size_t i = Index(group);
  const int p = std::clamp(position, 0, kSliderMax);
  if (lowMoved) {
    low_[i] = p;
    high_[i] = std::max(high_[i], p);
  } else {
    high_[i] = p;
    low_[i] = std::min(low_[i], p);
  }
  const Fields f = VolumeFields(group);
  if (low_[i] == high_[i]) {
    // Equal positions still leave the base one step below the top.
    const int top = std::max(1, Scaled(p, f.k));
    // With k 2, position 10 gives top 20 and base 19, and position 0 gives top 1 and base 0.
    f.top.store(ClampToByte(top));
    f.base.store(ClampToByte(top - 1));
  } else if (lowMoved) {
    f.base.store(ClampToByte(Scaled(p, f.k)));
  } else {
    f.top.store(ClampToByte(Scaled(p, f.k)));
  }
  Mark(group);
}

void DelegateAudioSession::MoveLow(DelegateGroup group, int position) {
  Couple(group, position, true);
}

void DelegateAudioSession::MoveHigh(DelegateGroup group, int position) {
  Couple(group, position, false);
}

// Text that ParseTimeText rejects is reported before the limits are checked. A time outside the
// central unit's loose talk minimum and maximum, compared in whole minutes, stores nothing. For
// example, 150 s rounds to 180 s, which is 3 minutes.
DelegateAudioSession::LooseTalkResult DelegateAudioSession::EnterLooseTalk(QStringView text) {
  const int seconds = ParseTimeText(text);
  if (seconds < 0)
    return LooseTalkResult::InvalidText;
  if (!limitsKnown_)
    return LooseTalkResult::OutOfRange;
  const int minutes = RoundToMinute(seconds) / 60;
  if (minutes < cu_.delegateLooseTalkMin.load() || minutes > cu_.delegateLooseTalkMax.load())
    return LooseTalkResult::OutOfRange;
  cu_.delegateLooseTalkTime.store(ClampToByte(minutes));
  Mark(DelegateGroup::LooseTalk);
  return LooseTalkResult::Accepted;
}

// Unchanged groups keep their levels. Changed ones are marked again so they are sent, and Show
// then takes the restored values as the new reset point.
void DelegateAudioSession::Restore() {
  if (!limitsKnown_)
    return;
  if (changed_[Index(DelegateGroup::LooseTalk)]) {
    cu_.delegateLooseTalkTime.store(ClampToByte(resetMinutes_));
    Mark(DelegateGroup::LooseTalk);
  }
  for (DelegateGroup group : {DelegateGroup::Speaker, DelegateGroup::Headphones}) {
    const std::size_t i = Index(group);
    if (!changed_[i])
      continue;
    // Rebuilt from the slider positions: a level off the grid comes back rounded down.
    const Fields f = VolumeFields(group);
    f.base.store(ClampToByte(Scaled(resetLow_[i], f.k)));
    f.top.store(ClampToByte(Scaled(resetHigh_[i], f.k)));
    Mark(group);
  }
  Show();
}

// The levels are copied as the central unit holds them, not rounded to the slider grid; only the
// positions are derived from them. The reset point is left as it was.
void DelegateAudioSession::ReadFromCentralUnit() {
  if (!limitsKnown_)
    return;
  cu_.delegateLooseTalkTime.store(cu_.delegateLooseTalkInitial.load());
  Mark(DelegateGroup::LooseTalk);
  for (DelegateGroup group : {DelegateGroup::Speaker, DelegateGroup::Headphones}) {
    const Fields f = VolumeFields(group);
    const std::size_t i = Index(group);
    low_[i] = PositionOf(f.baseInitial.load(), f.k);
    high_[i] = PositionOf(f.topInitial.load(), f.k);
    f.base.store(f.baseInitial.load());
    f.top.store(f.topInitial.load());
    Mark(group);
  }
}

bool DelegateAudioSession::AnyChanged() const {
  return std::any_of(changed_.begin(), changed_.end(), [](bool c) { return c; });
}

// For each changed group the store flag is set to 1 before the dirty flag is raised with release
// order, so a reader that loads the dirty flag with acquire sees the keep request.
void DelegateAudioSession::Commit(SettingsStore& settings) {
  if (!limitsKnown_)
    return;
  if (changed_[Index(DelegateGroup::LooseTalk)]) {
    settings.WriteIntSetting(QStringLiteral("DelegateLooseTalkTime"),
                             cu_.delegateLooseTalkTime.load());
    cu_.delegateLooseTalkStore.store(1);
    cu_.delegateLooseTalkDirty.store(true, std::memory_order_release);
  }
  // Rows follow Index, with 0 for the speaker and 1 for the headphones; the loop below never
  // reaches the LooseTalk index.
  static const char* const kNames[2][2] = {
      {"DelegateSpeakerBaseLevel", "DelegateSpeakerTopLevel"},
      {"DelegateHeadphonesBaseLevel", "DelegateHeadphonesTopLevel"}};
  for (DelegateGroup group : {DelegateGroup::Speaker, DelegateGroup::Headphones}) {
    const std::size_t i = Index(group);
    if (!changed_[i])
      continue;
    const Fields f = VolumeFields(group);
    settings.WriteIntSetting(QLatin1String(kNames[i][0]), f.base.load());
    settings.WriteIntSetting(QLatin1String(kNames[i][1]), f.top.load());
    f.store.store(1);
    f.dirty.store(true, std::memory_order_release);
  }
  // Every change now counts as committed, so Restore leaves each group alone until it changes
  // again.
  changed_.fill(false);
}

}  // namespace murmex
