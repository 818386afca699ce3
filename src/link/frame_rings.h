#pragma once

#include "link/frame.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>

namespace murmex {

// Single-producer/single-consumer ring of received frames. Each side moves only its own index;
// the ring counts as full when advancing the write index would meet the read index, so it holds
// at most kSlots - 1 frames.
class ReceiveRing {
 public:
  static constexpr std::uint16_t kSlots = 32;

  // Producer side. False when the ring is full (the frame is dropped).
  bool TryStore(const rxframe& frame) {
    const std::uint16_t w = write_.load(std::memory_order_relaxed);
    const std::uint16_t next = static_cast<std::uint16_t>((w + 1) % kSlots);
    if (next == read_.load(std::memory_order_acquire))
      return false;
    slots_[w] = frame;
    write_.store(next, std::memory_order_release);
    return true;
  }

  // Consumer side. False when the ring is empty.
  bool TryTake(rxframe& out) {
    const std::uint16_t r = read_.load(std::memory_order_relaxed);
    if (r == write_.load(std::memory_order_acquire))
      return false;
    out = slots_[r];
    read_.store(static_cast<std::uint16_t>((r + 1) % kSlots), std::memory_order_release);
    return true;
  }

  // Consumer side: drops every waiting frame. Only the consumer's own index moves, so a frame
  // the producer is storing at this moment is either dropped or kept whole.
  void Clear() { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }

  bool Empty() const {
    return read_.load(std::memory_order_acquire) == write_.load(std::memory_order_acquire);
  }

 private:
  std::array<rxframe, kSlots> slots_{};
  std::atomic<std::uint16_t> write_{0};
  std::atomic<std::uint16_t> read_{0};
};

// Single-producer/single-consumer byte ring of the transmit direction. A put that would make the
// used count reach kSize is refused, so at most kSize - 1 bytes wait.
class TransmitRing {
 public:
  static constexpr std::uint16_t kSize = 1024;

  int Used() const {
    const std::uint16_t w = write_.load(std::memory_order_acquire);
    const std::uint16_t r = read_.load(std::memory_order_acquire);
    return (w - r + kSize) % kSize;
  }

  // Producer side: copies all n bytes, wrapping at the end of the ring, or nothing.
  bool Put(const std::uint8_t* bytes, int n) {
    if (n < 0 || Used() + n >= kSize)
      return false;
    std::uint16_t w = write_.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
      bytes_[w] = bytes[i];
      w = static_cast<std::uint16_t>((w + 1) % kSize);
    }
    write_.store(w, std::memory_order_release);
    return true;
  }

  // Consumer side: the contiguous run of waiting bytes from the read index, up to the end of the
  // ring. Commit with Advance once the bytes have been handed on.
  const std::uint8_t* Chunk(int& size) const {
    const std::uint16_t r = read_.load(std::memory_order_relaxed);
    size = std::min(Used(), kSize - r);
    return bytes_.data() + r;
  }
  void Advance(int n) {
    const std::uint16_t r = read_.load(std::memory_order_relaxed);
    read_.store(static_cast<std::uint16_t>((r + n) % kSize), std::memory_order_release);
  }
  // Consumer side: drops every waiting byte. Only the consumer's own index moves, so bytes the
  // producer is putting at this moment are either dropped or kept whole.
  void Discard() { read_.store(write_.load(std::memory_order_acquire), std::memory_order_release); }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
  std::atomic<std::uint16_t> write_{0};
  std::atomic<std::uint16_t> read_{0};
};

}  // namespace murmex
