#pragma once

#include <QString>

#include <cstdint>

namespace murmex {

// The texts of the system status window.
QString SerialNumberText(std::uint32_t serialNumber);
// A firmware number × 100 as "x.yy" (206 gives "2.06"); numbers from 1000 keep two decimals.
QString VersionText(int version);
// A signal level byte in volts: "x.xx Volt" (255 gives "5.00 Volt").
QString LevelText(std::uint8_t level);
// A blocked channel shows dashes whatever the central unit reports.
QString ChannelStateText(bool busy, bool blocked);

// The last link error as the status window shows it: an error stays on view (frozen) until the
// operator clears it, so a short burst is not lost between two refreshes.
class LinkErrorDisplay {
 public:
  // One refresh with the code the transport handed over; false while frozen (nothing shown).
  bool Update(int code);
  void Unfreeze() { frozen_ = false; }
  bool Frozen() const { return frozen_; }
  QString Text() const;
  bool IsError() const { return code_ != 0; }

 private:
  int code_ = 0;
  bool frozen_ = false;
};

}  // namespace murmex
