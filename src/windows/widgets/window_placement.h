#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace murmex {

class SettingsStore;

// A window's placement in the settings: prefix + "Left", "Top", "Width", "Height". A value that
// is missing is written with the window's designed placement.
void ReadWindowPlacement(SettingsStore& settings, const QString& prefix, QWidget& window);
void WriteWindowPlacement(SettingsStore& settings, const QString& prefix, const QWidget& window);

// Where a window of size opens: at its stored top-left corner when its title bar lies on one of
// the screens, else (nothing stored, or stored on a screen that is gone) centred on its owner's
// frame, kept inside the owner's screen.
QPoint PlacedTopLeft(std::optional<QPoint> stored, QSize size, const QRect& owner,
                     const QList<QRect>& screens);

// Where a window meant for the hall (the public display) opens as a window: at its stored
// top-left corner when its title bar lies on one of the screens; else centred on a screen that
// does not hold the console's centre; with one screen only, in the lower right corner of the
// console's screen, clear of the console's menu bar.
QPoint HallWindowTopLeft(std::optional<QPoint> stored, QSize size, const QRect& console,
                         const QList<QRect>& screens);

// Designed places for windows that stand beside one another (frame sizes in order): from the
// top right corner of the area leftwards, a new row under the tallest of a row when the next
// one does not fit beside it, so that no window covers another while the area has room.
QList<QPoint> SideBySideTopLefts(const QList<QSize>& frames, const QRect& area);

// Moves a window that is about to be shown to its place (PlacedTopLeft with the available
// geometry of the screens; the owner is the window's parent window, or the primary screen).
// stored: whether the window's position is one the operator chose (read from the settings or
// left by an earlier showing) rather than the one of a window never shown.
void PlaceWindow(QWidget& window, bool stored);

}  // namespace murmex
