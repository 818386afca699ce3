#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace murmex {

// The seat's delegate name of a unit, when a seat has that unit.
using SeatNameLookup = std::function<std::optional<QString>(std::uint32_t unit)>;

// The text a channel shows for a unit: the seat's name, else the chairman or priority unit's
// title, else the address as eight digits; a free channel (unit 0) reads "available".
QString ChannelUnitText(std::uint32_t unit, const SeatNameLookup& seatName,
                        std::uint32_t chairmanUnit, std::uint32_t priorityUnit);

// The channels 1 to 3 and the platform (index 3) as the main window shows them.
struct ChannelDisplay {
  std::array<QString, 4> texts;
  std::array<bool, 4> busy{};  // the free button is enabled

  // The current speakers: the texts of the busy channels in the order 1, 2, 3, platform.
  QString CurrentSpeakers() const;
};

}  // namespace murmex
