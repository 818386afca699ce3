#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace murmex {

// Every value of the settings key with its kind and its read-or-create default, so that each
// default is written down once. Code reads a value by name (SettingsStore::ReadIntSetting(name))
// and the store takes the default from here.
enum class SettingKind { Integer, Boolean, String };

struct SettingDefinition {
  SettingKind kind = SettingKind::Integer;
  // True when the default is not fixed and the reader supplies it: design-time window
  // placement, current grid column widths, values reported by the central unit.
  bool defaultFromCaller = false;
  int number = 0;  // default of an integer or Boolean (0/1)
  QString text;    // default of a string
};

// Colours are 32-bit Windows colour values: 0x00BBGGRR, or a system colour such as the button
// face, kept as the stored integer.
inline constexpr int kColorButtonFace = static_cast<int>(0x8000000Fu);
inline constexpr int kColorBlack = 0x000000;
inline constexpr int kColorWhite = 0xFFFFFF;
inline constexpr int kColorRed = 0x0000FF;
// The vote captions of the public display: dark enough to read on its light bands.
inline constexpr int kColorVoteYes = 0x006400;
inline constexpr int kColorVoteNo = 0x0000B0;
inline constexpr int kColorVoteAbstain = 0x005070;

// The definition of a value, fixed or composed ("DisplaySLColumnWidth_" + n,
// "UserDefinedColor" + n, "EditSeatingFieldWidth" + field, ...). Nothing for unknown names and
// for BlockChannel_n, which is never created.
std::optional<SettingDefinition> FindSetting(QStringView name);

// Every value name with a fixed spelling, in catalog order.
QStringList FixedSettingNames();

// Composed names.
QString BlockChannelName(int channel);  // channel 1 ... 3
QString DisplaySLColumnWidthName(int column);
QString DisplayRLColumnWidthName(int column);
QString UserDefinedColorName(int index);  // 0 ... 15
// "ColorA=FFFFFFFF" with A replaced by the index-th letter (A for 0 ... P for 15).
QString UserDefinedColorDefault(int index);

// Default of the equaliser levels: the middle of the range the central unit reports, half the
// difference of its limits rounded towards zero.
int MiddleOfReportedRange(int lowLimit, int highLimit);

}  // namespace murmex
