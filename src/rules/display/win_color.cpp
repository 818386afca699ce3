#include "rules/display/win_color.h"

#include <array>

namespace murmex {
namespace {

// The classic system colours by index (scroll bar, desktop, active caption, ..., button face at
// 15, button shadow, grey text, button text, ...), as 0x00BBGGRR.
constexpr std::array<quint32, 31> kSystemColors{
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

}  // namespace

QColor ColorFromWin(quint32 value) {
  if ((value & 0x80000000u) != 0) {
    const quint32 index = value & 0xFFu;
    value = index < kSystemColors.size() ? kSystemColors[index] : 0;
  }
  return QColor(static_cast<int>(value & 0xFFu), static_cast<int>((value >> 8) & 0xFFu),
                static_cast<int>((value >> 16) & 0xFFu));
}

quint32 WinFromColor(const QColor& color) {
  return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
         (static_cast<quint32>(color.blue()) << 16);
}

}  // namespace murmex
