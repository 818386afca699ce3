/*
 * Builds and parses link frames: a start byte, a length byte counting the whole frame, a
 * three-byte unit address, the payload and a checksum byte. EncodeFrame writes a frame into a
 * caller buffer or a vector. FrameParser::Feed takes received bytes one at a time through a state
 * machine. It reports a frame only when the checksum holds, and after every frame or error it goes
 * back to waiting for a start byte.
 */
#include "link/frame.h"

namespace murmex {

int EncodeFrame(std::uint32_t address, std::span<const std::uint8_t> payload, std::uint8_t* out) {
  // Returns 0 and writes nothing for an empty payload, one longer than kMaxPayload, or an address
  // above kMaxUnitAddress.
  if (payload.empty() || payload.size() > static_cast<std::size_t>(kMaxPayload) ||
      address > kMaxUnitAddress)
    return 0;
  const int length = static_cast<int>(payload.size()) + kFrameOverhead;
  out[0] = kFrameStartByte;
  out[1] = static_cast<std::uint8_t>(length);
  out[2] = static_cast<std::uint8_t>(address >> 16);
  out[3] = static_cast<std::uint8_t>(address >> 8);
  out[4] = static_cast<std::uint8_t>(address);
  std::uint8_t sum = 0;
  for (int i = 0; i < 5; ++i) sum = static_cast<std::uint8_t>(sum + out[i]);
  for (std::size_t i = 0; i < payload.size(); ++i) {
    out[5 + i] = payload[i];
    sum = static_cast<std::uint8_t>(sum + payload[i]);
  }
  // The checksum is the complement of the byte sum, so all bytes of a valid frame, checksum
  // included, add up to 0xFF modulo 256, which the parser checks.
  out[length - 1] = static_cast<std::uint8_t>(~sum);
  return length;
}

std::vector<std::uint8_t> EncodeFrame(std::uint32_t address,
                                      std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> bytes(kMaxFrameLength);
  // A rejected frame yields an empty vector.
  bytes.resize(static_cast<std::size_t>(EncodeFrame(address, payload, bytes.data())));
  return bytes;
}

FrameParser::Result FrameParser::Feed(std::uint8_t byte) {
  switch (state_) {
    case 1:
      if (byte == kFrameStartByte) {
        sum_ = 1;
        state_ = 2;
      }
      return Result::Pending;
    case 2:
      sum_ = static_cast<std::uint8_t>(sum_ + byte);
      remaining_ = byte;
      // A length outside the allowed range drops back to waiting for a start byte.
      if (byte > kMaxFrameLength || byte < kMinFrameLength) {
        state_ = 1;
        return Result::LengthError;
      }
      address_ = 0;
      headerIndex_ = 1;
      state_ = 3;
      return Result::Pending;
    case 3:
      sum_ = static_cast<std::uint8_t>(sum_ + byte);
      // headerIndex_ 1, 2 and 3 shift by 16, 8 and 0, so the address arrives most significant byte
      // first, matching EncodeFrame.
      address_ |= static_cast<std::uint32_t>(byte) << (8 * (3 - headerIndex_));
      if (++headerIndex_ > 3) {
        fill_ = 0;
        // From here remaining_ counts only the payload bytes still to collect.
        remaining_ -= kFrameOverhead;
        state_ = 4;
      }
      return Result::Pending;
    case 4:
      sum_ = static_cast<std::uint8_t>(sum_ + byte);
      payload_[static_cast<std::size_t>(fill_++)] = byte;
      if (--remaining_ == 0) state_ = 5;
      return Result::Pending;
    default: {
      sum_ = static_cast<std::uint8_t>(sum_ + byte);
      state_ = 1;
      if (sum_ != 0xFF) return Result::ChecksumError;
      frame_.address = address_;
      // The first payload byte is the type; the rest becomes zero-padded data, with length fill_
      // minus 1.
      frame_.type = payload_[0];
      frame_.length = static_cast<std::uint8_t>(fill_ - 1);
      frame_.data.fill(0);
      for (int i = 1; i < fill_; ++i)
        frame_.data[static_cast<std::size_t>(i - 1)] = payload_[static_cast<std::size_t>(i)];
      return Result::Frame;
    }
  }
}

}  // namespace murmex
