#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace murmex {

// One audio setting of the central unit with the limits it reports.
struct AudioLevel {
  std::uint8_t value = 0;
  std::uint8_t min = 0;
  std::uint8_t max = 0;

  void Set(std::uint8_t v) { value = std::clamp(v, min, max); }
};

// Lowest and highest volume that the delegate units allow. The units use the trial values at
// once; stored values are the ones they keep and the ones the central unit reports.
struct DelegateVolumeLimits {
  std::uint8_t base = 160;
  std::uint8_t top = 177;
  std::uint8_t storedBase = 160;
  std::uint8_t storedTop = 177;
  std::uint8_t min = 0;
  std::uint8_t max = 255;

  void Set(std::uint8_t newBase, std::uint8_t newTop, bool store) {
    base = std::clamp(newBase, min, max);
    top = std::clamp(newTop, min, max);
    if (store) {
      storedBase = base;
      storedTop = top;
    }
  }
};

struct LooseTalkTime {
  std::uint8_t minutes = 5;
  std::uint8_t storedMinutes = 5;
  std::uint8_t min = 1;
  std::uint8_t max = 30;

  void Set(std::uint8_t m, bool store) {
    minutes = std::clamp(m, min, max);
    if (store)
      storedMinutes = minutes;
  }
};

// Every audio value the central unit keeps, at its factory settings. Levels of the volume,
// line and telephone paths count steps down from the loudest (0).
struct CentralUnitAudio {
  AudioLevel eqLow{6, 0, 12};
  AudioLevel eqHigh{6, 0, 12};
  AudioLevel volume{5, 0, 31};
  AudioLevel lineIn{8, 0, 31};
  AudioLevel lineInToLineOut{8, 0, 31};
  AudioLevel teleIn{8, 0, 31};
  AudioLevel lineInToTeleOut{8, 0, 31};
  DelegateVolumeLimits speaker;
  DelegateVolumeLimits headphones;
  LooseTalkTime looseTalk;
  AudioLevel roomType{1, 0, 3};
  AudioLevel micComp2Mics{1, 0, 8};
  AudioLevel micComp3Mics{2, 0, 8};
  // Mute levels of channels 1 to 3 and of the data channel.
  std::array<std::uint8_t, 4> muteLevels{24, 24, 24, 16};
};

}  // namespace murmex
