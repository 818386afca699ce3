#pragma once

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace murmex {

class SettingsStore;

// One of the sixteen custom colours of the colour dialog as the settings keep it:
// "Color" + letter + "=" + hexadecimal Windows colour, FFFFFFFF for an unused entry.
std::optional<QColor> CustomColorFromText(const QString& text);
QString CustomColorText(int index, const std::optional<QColor>& color);

// Loads UserDefinedColor0 ... 15 into the colour dialog's custom colours, and writes them back.
void LoadCustomColors(SettingsStore& settings);
void SaveCustomColors(SettingsStore& settings);

}  // namespace murmex
