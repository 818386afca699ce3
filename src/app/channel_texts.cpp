/*
 * Builds the text a channel shows for a unit, and joins the texts of the busy channels into one
 * line.
 */
#include "app/channel_texts.h"

#include "common/string_table.h"

namespace murmex {

QString ChannelUnitText(std::uint32_t unit, const SeatNameLookup& seatName,
                        std::uint32_t chairmanUnit, std::uint32_t priorityUnit) {
  if (unit == 0)
    return Str(142);
  // With an empty lookup, or no seat for the unit, the text falls through to the titles.
  if (seatName) {
    if (std::optional<QString> name = seatName(unit))
      return *name;
  }
  if (unit == chairmanUnit)
    return Str(140);
  if (unit == priorityUnit)
    return Str(141);
  // Example: unit 4711 reads "00004711".
  return QStringLiteral("%1").arg(unit, 8, 10, QLatin1Char('0'));
}

QString ChannelDisplay::CurrentSpeakers() const {
  QStringList speakers;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (busy[i])
      speakers << texts[i];
  }
  return speakers.join(QStringLiteral(", "));
}

}  // namespace murmex
