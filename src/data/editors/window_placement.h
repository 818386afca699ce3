#pragma once

#include <QString>

class QWidget;

namespace murmex {

class SettingsStore;

// A window's placement in the settings: prefix + "Left", "Top", "Width", "Height". A value that
// is missing is written with the window's designed placement.
void ReadWindowPlacement(SettingsStore& settings, const QString& prefix, QWidget& window);
void WriteWindowPlacement(SettingsStore& settings, const QString& prefix, const QWidget& window);

}  // namespace murmex
