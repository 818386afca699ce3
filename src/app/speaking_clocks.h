#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace murmex {

// The running time of the speaker on each channel (1 to 3, 4 = platform), counted on the 500 ms
// tick, and the text the channel shows: the running time, and the time left when the speaker
// has a limit. The controller keeps the time left; the window hands it in.
class SpeakingClocks {
 public:
  static constexpr int kTickMs = 500;

  // A new speaker (or none, unit 0) on the channel: the clock starts again from zero.
  void SpeakerChanged(int channel, std::uint32_t unit);
  // One 500 ms tick for every channel with a speaker.
  void Tick();
  bool Running(int channel) const;
  // remainingTicks: the controller's time left in 100 ms ticks, 0 when no limit applies (or
  // the time is up). Empty for a channel without a speaker.
  QString Text(int channel, std::uint32_t remainingTicks) const;

  // Seconds as mm:ss below an hour, h:mm:ss from an hour on.
  static QString FormatSeconds(std::int64_t seconds);

 private:
  static std::size_t Slot(int channel) {
    return static_cast<std::size_t>(channel >= 1 && channel <= 4 ? channel - 1 : 0);
  }

  std::array<std::uint32_t, 4> units_{};
  std::array<std::int64_t, 4> ticks_{};
};

}  // namespace murmex
