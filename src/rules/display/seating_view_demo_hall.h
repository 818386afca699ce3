#pragma once

#include "rules/display/seat_object.h"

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

// Stores the ready-made hall as a view named hallName in the view tables of dataRoot, with its
// floor plan saved beside them as "DemoHall.png"; the default view defaultName is created first
// when the tables are new. Answers the new view's id, 0 on failure.
int StoreVrsDemoHall(const QString& dataRoot, const QString& defaultName, const QString& hallName,
                     int seatCount);

}  // namespace murmex
