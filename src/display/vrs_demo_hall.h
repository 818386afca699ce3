#pragma once

#include "display/vrs_seat.h"

#include <QImage>
#include <QSize>

namespace murmex {

// A ready-made hall for a new installation and the demo: seats 1 ... seatCount on two rows of a
// horseshoe open towards the rostrum. Each seat is a ring (Present) around a turned square (Yes)
// whose place the No and Abstain objects share as-Yes, so one vote colour shows at a time.
inline constexpr QSize kVrsDemoHallSize{800, 560};
void BuildVrsDemoHall(VrsSeatMap& seats, int seatCount, bool editorMode);

// The hall's floor plan drawn behind the seats: floor, rostrum and aisles.
QImage VrsDemoHallPicture(const QSize& size = kVrsDemoHallSize);

}  // namespace murmex
