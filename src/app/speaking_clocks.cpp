/*
 * Counts, for each of four slots (channel − 1), the ticks since the channel's current speaker
 * started. It formats that time, together with the controller's time left, for the channel's
 * display.
 */
#include "app/speaking_clocks.h"

#include "common/string_table.h"

namespace murmex {

void SpeakingClocks::SpeakerChanged(int channel, std::uint32_t unit) {
  if (channel < 1 || channel > 4)
    return;
  const std::size_t slot = Slot(channel);
  // Only a different unit, including 0, resets the clock. Repeating the current unit keeps it
  // counting.
  if (units_[slot] != unit)
    ticks_[slot] = 0;
  units_[slot] = unit;
}

void SpeakingClocks::Tick() {
  for (std::size_t slot = 0; slot < units_.size(); ++slot) {
    if (units_[slot] != 0)
      ++ticks_[slot];
  }
}

bool SpeakingClocks::Running(int channel) const {
  return channel >= 1 && channel <= 4 && units_[Slot(channel)] != 0;
}

QString SpeakingClocks::Text(int channel, std::uint32_t remainingTicks) const {
  if (!Running(channel))
    return {};
  // Whole seconds, truncated: 7 ticks × 500 ms gives 3 s.
  const QString running = FormatSeconds(ticks_[Slot(channel)] * kTickMs / 1000);
  if (remainingTicks == 0)
    return running;
  // Rounded up: a speaker with 0.3 s left still has time.
  const std::int64_t left = (static_cast<std::int64_t>(remainingTicks) + 9) / 10;
  return Str(20004).arg(running, FormatSeconds(left));
}

QString SpeakingClocks::FormatSeconds(std::int64_t seconds) {
  const std::int64_t s = seconds < 0 ? 0 : seconds;
  // 75 gives 01:15 and 3725 gives 1:02:05. Negative input shows as 00:00.
  if (s < 3600)
    return QStringLiteral("%1:%2")
        .arg(s / 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600)
      .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace murmex
