/*
 * Turns a seat's stored object state into what a painter draws and what the vote display shows.
 * VrsObjectLook picks colours and geometry, taking an as-Yes object's place from the Yes object.
 * VrsShownOn and VrsBlinkClock decide on or off in each repaint. The vote functions write through
 * GEVrsSeat's state setters, which keep the vote objects exclusive on display seats.
 * VrsSeatsPositionBox feeds CenterVrsSeats, which moves every seat by one offset.
 */
#include "rules/display/seat_look.h"

#include <algorithm>

namespace murmex {

std::optional<VrsLook> VrsObjectLook(const GEVrsSeat& seat, int i, bool on) {
  if (!seat.Active || i < 0 || i >= kVrsObjectCount)
    return std::nullopt;
  const VrsObject& own = seat.Object(i);
  if (own.shape == kVrsUnused || (seat.EditorMode() && own.shape < 0))
    return std::nullopt;
  int lookIndex = i;
  if (own.shape < 0) {
    // The loop checks all three vote objects, this one included, so an as-Yes object's off look is
    // dropped whenever any of them is lit.
    lookIndex = kVrsYes;
    if (!on) {
      for (int j = kVrsYes; j <= kVrsAbstain; ++j)
        if (seat.Object(j).on)
          return std::nullopt;
    }
  }
  const VrsObject& geometry = seat.Object(lookIndex);
  VrsLook look;
  if (on) {
    look.fill = own.onColor;
    look.penColor = own.onOutlineColor;
    look.penWidth = own.onOutlineThickness;
  } else {
    look.fill = geometry.offColor;
    look.penColor = geometry.offOutlineColor;
    look.penWidth = geometry.offOutlineThickness;
  }
  // An as-Yes object whose Yes object is unused or itself as-Yes falls to the default and gives
  // nothing. Circles take only a box from position and size, so their angle and corners are not
  // used.
  switch (geometry.shape) {
    case kVrsSquare:
    case kVrsRectangle:
      look.kind = VrsLook::Kind::Polygon;
      look.corners = geometry.corners;
      return look;
    case kVrsCircle:
      look.kind = VrsLook::Kind::Ellipse;
      look.boxX = geometry.xPos;
      look.boxY = geometry.yPos;
      look.boxWidth = geometry.xSize;
      look.boxHeight = geometry.ySize;
      return look;
    default:
      return std::nullopt;
  }
}

bool VrsShownOn(const GEVrsSeat& seat, int i, bool blinkPhase) {
  const VrsObject& o = seat.Object(i);
  return o.blink ? blinkPhase : o.on;
}

bool VrsBlinkClock::Tick() {
  // Ticks 1, 2, 3 and 4 give false, a flip to on, false, and a flip to off.
  if (++ticks_ % 2 != 0)
    return false;
  phase_ = !phase_;
  return true;
}

void VrsBlinkClock::Reset() {
  ticks_ = 0;
  phase_ = false;
}

void ApplyVrsVoteState(GEVrsSeat& seat, int voteCode, bool badReading, bool nonVotingAbsent) {
  switch (voteCode) {
    case kVrsVoteNo:
      seat.SetObjectState(kVrsNo, true);
      break;
    case kVrsVoteAbstain:
      seat.SetObjectState(kVrsAbstain, true);
      break;
    case kVrsVoteYes:
      seat.SetObjectState(kVrsYes, true);
      break;
    // On a display seat, switching No off also clears Yes and Abstain, so code 0 or any unknown
    // code leaves no vote object lit.
    default:
      seat.SetObjectState(kVrsNo, false);
      break;
  }
  // Example: code 0 with nonVotingAbsent set gives Present off; the same code without it gives
  // Present on.
  if (badReading)
    seat.SetObjectBlink(kVrsPresent, true);
  else
    seat.SetObjectState(kVrsPresent, !(nonVotingAbsent && voteCode == kVrsVoteNone));
}

void ResetVrsVoteStates(VrsSeatMap& seats) {
  for (auto& [number, seat] : seats) {
    seat->SetObjectState(kVrsPresent, false);
    seat->SetObjectState(kVrsNo, false);
  }
}

VrsPositionBox VrsSeatsPositionBox(const VrsSeatMap& seats) {
  VrsPositionBox box;
  for (const auto& [number, seat] : seats) {
    quint32 lo = 0;
    quint32 hi = 0;
    seat->GetXRange(lo, hi);
    box.minX = std::min(box.minX, lo);
    box.maxX = std::max(box.maxX, hi);
    seat->GetYRange(lo, hi);
    box.minY = std::min(box.minY, lo);
    box.maxY = std::max(box.maxY, hi);
  }
  return box;
}

QPoint CenterVrsSeats(VrsSeatMap& seats, int width, int height) {
  const VrsPositionBox box = VrsSeatsPositionBox(seats);
  // Without a used object there is nothing to centre.
  if (box.minX > box.maxX || box.minY > box.maxY)
    return {};
  // Positions are unsigned: a hall larger than the area starts at its edge instead of wrapping
  // round to far beyond it.
  const auto start = [](int area, quint32 lo, quint32 hi) {
    // Example: area 800 with positions 100 ... 500 gives (800 − 400) / 2 − 100 = 100, which moves
    // the box to 200 ... 600. Area 300 gives max(−100, 0) / 2 − 100 = −100, so the box starts at
    // 0, and the overflow is −100 / 2 = −50.
    return std::max(area - static_cast<int>(hi - lo), 0) / 2 - static_cast<int>(lo);
  };
  const auto overflow = [](int area, quint32 lo, quint32 hi) {
    return std::min(area - static_cast<int>(hi - lo), 0) / 2;
  };
  const int dx = start(width, box.minX, box.maxX);
  const int dy = start(height, box.minY, box.maxY);
  for (auto& [number, seat] : seats) {
    seat->MoveX(dx);
    seat->MoveY(dy);
  }
  return {overflow(width, box.minX, box.maxX), overflow(height, box.minY, box.maxY)};
}

}  // namespace murmex
