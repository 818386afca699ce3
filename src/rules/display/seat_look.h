#pragma once

#include "rules/display/seat_object.h"

#include <QPoint>

#include <optional>

namespace murmex {

// What one object looks like when drawn: a filled polygon through four corners or a filled
// ellipse in an axis-aligned box, with an outline (none when penWidth is 0). Colours are
// Windows colour values (0x00BBGGRR or a system colour).
struct VrsLook {
  enum class Kind { Polygon, Ellipse };
  Kind kind = Kind::Polygon;
  std::array<VrsPoint, 4> corners{};
  int boxX = 0;
  int boxY = 0;
  int boxWidth = 0;
  int boxHeight = 0;
  quint32 fill = 0;
  quint32 penColor = 0;
  int penWidth = 0;
};

// The look of object i drawn on or off, or nothing: an inactive seat, an unused shape, an as-Yes
// object in the editor, or the off look of an as-Yes object while a vote object is lit (it must
// not cover that object, which may share its place). An as-Yes object takes the Yes object's
// shape and place, its own on colours and the Yes object's off look.
std::optional<VrsLook> VrsObjectLook(const GEVrsSeat& seat, int i, bool on);

// Whether object i shows its on look in a repaint: its state, or the blink phase while it blinks.
bool VrsShownOn(const GEVrsSeat& seat, int i, bool blinkPhase);

// The 500 ms tick drives blinking: every second tick flips the phase, starting from off, so a
// blinking object is shown one second on and one second off.
class VrsBlinkClock {
 public:
  // True when this tick flipped the phase (the blinking objects need drawing).
  bool Tick();
  bool Phase() const { return phase_; }
  void Reset();

 private:
  int ticks_ = 0;
  bool phase_ = false;
};

// Vote codes of a seat as the display receives them.
inline constexpr int kVrsVoteNone = 0;
inline constexpr int kVrsVoteNo = 1;
inline constexpr int kVrsVoteAbstain = 2;
inline constexpr int kVrsVoteYes = 3;

// A seat's vote state on the public display: the vote object of its code lit (the others off),
// then the Present object blinking after a bad final reading, otherwise lit unless absent voters
// are counted as absent (nonVotingAbsent) and the seat has not voted.
void ApplyVrsVoteState(GEVrsSeat& seat, int voteCode, bool badReading, bool nonVotingAbsent);

// A vote reset: every object of every seat off.
void ResetVrsVoteStates(VrsSeatMap& seats);

// Moves the seats so that the box of their used objects' positions (origin corners, compared as
// unsigned numbers) is centred in an area of width x height. Positions cannot go below zero: a
// box larger than the area starts at its edge, and the returned shift (negative on that axis,
// else 0) is what drawing adds so that it overflows the area equally on both sides. A map
// without used objects is left as it is.
QPoint CenterVrsSeats(VrsSeatMap& seats, int width, int height);

// The smallest box holding every used object's position: {minX, minY, maxX, maxY}, or nothing.
struct VrsPositionBox {
  quint32 minX = 0xFFFFFFFFu;
  quint32 minY = 0xFFFFFFFFu;
  quint32 maxX = 0;
  quint32 maxY = 0;
};
VrsPositionBox VrsSeatsPositionBox(const VrsSeatMap& seats);

}  // namespace murmex
