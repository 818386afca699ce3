/*
 * Formats values for the system status window and keeps the last link error on view until it is
 * cleared.
 */
#include "rules/units/status_texts.h"

#include "common/string_table.h"

namespace murmex {

namespace {

constexpr int kNoErrorText = 9650;
constexpr int kBusyText = 9600;
constexpr int kFreeText = 9601;

}  // namespace

QString SerialNumberText(std::uint32_t serialNumber) {
  return QString::asprintf("%08u", serialNumber);
}

// Padding to three digits makes the point insertion work for small numbers: 5 becomes 005 and then
// 0.05.
QString VersionText(int version) {
  QString digits = QString::asprintf("%03d", version);
  digits.insert(digits.size() - 2, u'.');
  return digits;
}

QString LevelText(std::uint8_t level) {
  return QString::asprintf("%.2f", level / 51.0) + Str(22411);
}

QString ChannelStateText(bool busy, bool blocked) {
  if (blocked)
    return QStringLiteral("- - - -");
  return Str(busy ? kBusyText : kFreeText);
}

// A nonzero code freezes the display, so every later code, zero included, is ignored until
// Unfreeze.
bool LinkErrorDisplay::Update(int code) {
  if (frozen_)
    return false;
  code_ = code;
  frozen_ = code != 0;
  return true;
}

// The text id is kNoErrorText offset by the code.
QString LinkErrorDisplay::Text() const {
  return Str(kNoErrorText + code_);
}

}  // namespace murmex
