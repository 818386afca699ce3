#pragma once

#include <cstdint>

namespace murmex {

enum class RequestKind : std::uint8_t { Speak = 0, Reply = 1 };

// Vote mode byte as the console sends it: 0 off, 1 ordinary, 2 emergency.
inline constexpr std::uint8_t kVoteModeOff = 0;
inline constexpr std::uint8_t kMaxVoteMode = 2;
// Vote keys: 0 none, 1 no, 2 abstain, 3 yes.
inline constexpr std::uint8_t kMaxVoteKey = 3;

struct DelegateUnit {
  std::uint32_t address = 0;
  std::uint8_t battery = 200;
  bool requestLit = false;
  int micChannel = 0;  // 1..3 while the microphone is on, 0 when off
  std::uint8_t voteMode = kVoteModeOff;
  std::uint8_t voteKey = 0;
  // Faults: a silent unit answers nothing and reacts to nothing; a unit that ignores grants
  // never switches its microphone on when given a channel.
  bool silent = false;
  bool ignoresGrants = false;
};

}  // namespace murmex
