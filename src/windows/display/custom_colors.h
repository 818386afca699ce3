#pragma once

#include <QColor>
#include <QString>

namespace murmex {

class SettingsStore;

// The sixteen custom colours of the colour dialogs, shared by the display configuration and the
// seating view editor. The settings keep each as "Color" + letter + "=" + the Windows colour in
// eight hexadecimal digits; FFFFFFFF is an unused entry, which the dialog shows white, as it shows
// anything unreadable.
QColor CustomColorFromText(const QString& text);
QString CustomColorText(int index, const QColor& color);

// Loads UserDefinedColor0 ... 15 into the colour dialog's custom colours, and writes them back.
void LoadCustomColors(SettingsStore& settings);
void SaveCustomColors(SettingsStore& settings);

}  // namespace murmex
