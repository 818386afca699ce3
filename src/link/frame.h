#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace murmex {

// Frame on the wire, both directions (multi-byte fields most significant first):
//   0x01 | length | address (3 bytes) | payload (1..32, first byte = type) | checksum
// length counts the whole frame; the checksum makes the byte sum 0xFF modulo 256.
inline constexpr std::uint8_t kFrameStartByte = 0x01;
inline constexpr int kFrameOverhead = 6;
inline constexpr int kMinFrameLength = 7;
inline constexpr int kMaxFrameLength = 38;
inline constexpr int kMaxPayload = kMaxFrameLength - kFrameOverhead;
inline constexpr std::uint32_t kMaxUnitAddress = 0xFFFFFF;

// A received frame as the receive ring stores it.
struct rxframe {
  std::uint32_t address = 0;
  std::uint8_t type = 0;
  std::uint8_t length = 0;  // payload bytes after the type byte (0..31)
  std::array<std::uint8_t, 34> data{};
};

// Writes the frame for a 24-bit address and 1..32 payload bytes into out (at least
// kMaxFrameLength bytes). Returns the frame length, or 0 when the payload size is outside
// 1..32 or the address does not fit in 24 bits.
int EncodeFrame(std::uint32_t address, std::span<const std::uint8_t> payload, std::uint8_t* out);
std::vector<std::uint8_t> EncodeFrame(std::uint32_t address, std::span<const std::uint8_t> payload);

// Byte-at-a-time receive parser (states 1 to 5). It is never reset from outside: the bytes of a
// frame cut short are taken as the start of the next attempt, re-synchronising on the next 0x01.
class FrameParser {
 public:
  enum class Result { Pending, Frame, LengthError, ChecksumError };

  Result Feed(std::uint8_t byte);
  // The last complete frame; valid after Feed returned Result::Frame.
  const rxframe& frame() const { return frame_; }
  int state() const { return state_; }

 private:
  int state_ = 1;
  std::uint8_t sum_ = 0;
  int remaining_ = 0;
  int headerIndex_ = 1;
  std::uint32_t address_ = 0;
  std::array<std::uint8_t, kMaxPayload> payload_{};
  int fill_ = 0;
  rxframe frame_;
};

}  // namespace murmex
