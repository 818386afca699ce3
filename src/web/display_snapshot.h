#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace murmex {

class DisplayState;

// What the hall display shows, as one JSON document for the web page: the page chosen for the
// hall, every label's text, the rows of the three grids as their cells show them, the meters
// and the captions from the string table. Nothing that the display window does not show: in a
// closed vote the result column holds what the display holds ("Закрыто"), never a choice.
// seatingVersion is the version of the seating page's picture served beside it (0: none), so
// the page fetches the picture again exactly when it changed.
QJsonObject DisplaySnapshot(const DisplayState& state, int seatingVersion = 0);
// The same, compact UTF-8.
QByteArray DisplaySnapshotJson(const DisplayState& state, int seatingVersion = 0);

}  // namespace murmex
