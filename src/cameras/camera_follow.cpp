/*
 * Decides camera by camera which preset to recall as microphones open and close. Every change and
 * every tick goes through Decide, which compares what a camera shows with what Wanted picks and
 * then moves it at once, starts or keeps a hold wait, or leaves it; NextDue tells the caller when
 * the earliest wait ends. Open microphones are kept by seat with a rising order number, so the
 * newest speaker has the largest order.
 */
#include "cameras/camera_follow.h"

#include <utility>

namespace murmex {

CameraFollowRules::CameraFollowRules(CameraSetup setup, Clock clock)
    : setup_(std::move(setup)), clock_(std::move(clock)) {
  // Only cameras listed in the setup get a state; Decide and Overview walk these alone.
  for (const auto& [camera, endpoint] : setup_.cameras)
    states_[camera] = {};
}

std::vector<CameraShot> CameraFollowRules::MicrophoneOn(int seat, bool chairman) {
  // Opening the same seat again gives it a new, higher order, which makes it the newest.
  open_[seat] = {nextOrder_++, chairman};
  return Decide();
}

std::vector<CameraShot> CameraFollowRules::MicrophoneOff(int seat) {
  open_.erase(seat);
  return Decide();
}

std::vector<CameraShot> CameraFollowRules::Tick() {
  return Decide();
}

std::vector<CameraShot> CameraFollowRules::Overview() {
  std::vector<CameraShot> recalls;
  if (!setup_.enabled)
    return recalls;
  for (auto& [camera, state] : states_) {
    state.waiting.reset();
    if (state.shown.kind == Shown::Kind::Overview)
      continue;
    if (const auto recall = Move(camera, state, {Shown::Kind::Overview, 0}))
      recalls.push_back(*recall);
  }
  return recalls;
}

std::optional<std::chrono::milliseconds> CameraFollowRules::NextDue() const {
  std::optional<std::chrono::milliseconds> due;
  for (const auto& [camera, state] : states_) {
    if (!state.waiting)
      continue;
    const auto at = state.waitingSince + setup_.holdTime;
    if (!due || at < *due)
      due = at;
  }
  return due;
}

CameraFollowRules::Shown CameraFollowRules::Wanted(int camera) const {
  const std::pair<const int, OpenMicrophone>* best = nullptr;
  const bool chairmanFirst = setup_.priority == CameraPriority::ChairmanFirst;
  for (const auto& entry : open_) {
    const auto shot = setup_.seats.find(entry.first);
    if (shot == setup_.seats.end() || shot->second.camera != camera)
      continue;
    if (!best) {
      best = &entry;
      continue;
    }
    // A chairman beats a non-chairman only under ChairmanFirst; otherwise the higher order wins.
    // Example: seat 4 opened as chairman (order 0), then seat 9 (order 1): ChairmanFirst shows 4,
    // NewestSpeaker shows 9.
    const bool thisFirst = chairmanFirst && entry.second.chairman && !best->second.chairman;
    const bool bestFirst = chairmanFirst && best->second.chairman && !entry.second.chairman;
    if (thisFirst || (!bestFirst && entry.second.order > best->second.order))
      best = &entry;
  }
  if (!best)
    return {Shown::Kind::Overview, 0};
  return {Shown::Kind::Seat, best->first};
}

bool CameraFollowRules::Speaking(const Shown& shown) const {
  return shown.kind == Shown::Kind::Seat && open_.contains(shown.seat);
}

std::optional<CameraShot> CameraFollowRules::Move(int camera, CameraState& state, const Shown& to) {
  state.shown = to;
  state.waiting.reset();
  if (to.kind == Shown::Kind::Seat)
    return setup_.seats.at(to.seat);
  const auto overview = setup_.overview.find(camera);
  // Without an overview preset the state still becomes Overview, but nothing is sent.
  if (overview == setup_.overview.end())
    return std::nullopt;
  return CameraShot{camera, overview->second};
}

std::vector<CameraShot> CameraFollowRules::Decide() {
  std::vector<CameraShot> recalls;
  if (!setup_.enabled)
    return recalls;
  const auto now = clock_();
  for (auto& [camera, state] : states_) {
    const Shown wanted = Wanted(camera);
    // Where a camera points before Overview() or its first speaker is the technician's choice.
    const bool untouched =
        state.shown.kind == Shown::Kind::Unknown && wanted.kind == Shown::Kind::Overview;
    if (wanted == state.shown || untouched) {
      state.waiting.reset();
      continue;
    }
    // Away from a silent seat or an unknown position at once; away from someone who still
    // speaks, or to the overview after a speaker, only once the hold time has passed.
    const bool hold = Speaking(state.shown) || (wanted.kind == Shown::Kind::Overview &&
                                                state.shown.kind == Shown::Kind::Seat);
    if (hold) {
      // The wait restarts only when the wanted shot changes, so repeated calls for the same target
      // keep the first start time.
      if (state.waiting != wanted) {
        state.waiting = wanted;
        state.waitingSince = now;
      }
      // Example: hold 2000 ms, wait begun at 10000; a Tick at 11500 keeps waiting, one at 12000
      // moves the camera.
      if (now - state.waitingSince < setup_.holdTime)
        continue;
    }
    if (const auto recall = Move(camera, state, wanted))
      recalls.push_back(*recall);
  }
  return recalls;
}

}  // namespace murmex
