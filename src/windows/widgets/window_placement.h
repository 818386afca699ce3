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

// Moves a window that is about to be shown to its place (PlacedTopLeft with the available
// geometry of the screens; the owner is the window's parent window, or the primary screen).
// stored: whether the window's position is one the operator chose (read from the settings or
// left by an earlier showing) rather than the one of a window never shown.
void PlaceWindow(QWidget& window, bool stored);

}  // namespace murmex
