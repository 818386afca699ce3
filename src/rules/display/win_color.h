#pragma once

#include <QColor>

namespace murmex {

// A Windows colour value as stored in the settings and the view tables: 0x00BBGGRR, or a system
// colour (high bit set, low byte the system colour index) resolved to the classic system palette.
QColor ColorFromWin(quint32 value);
quint32 WinFromColor(const QColor& color);

}  // namespace murmex
