#pragma once

#include "link/frame.h"

#include <cstdint>
#include <initializer_list>
#include <span>

namespace murmex {

class Sercomm;

inline constexpr std::uint8_t kAcknowledgeType = 0x02;
inline constexpr int kDefaultReplyTimeoutMs = 2000;

// One command and its answer over the transport.
class LinkExchange {
 public:
  explicit LinkExchange(Sercomm& link, int replyTimeoutMs = kDefaultReplyTimeoutMs)
      : link_(link), timeoutMs_(replyTimeoutMs) {}

  // Sends the payload and waits for a reply of the payload's own type carrying at least
  // minDataBytes data bytes. A refused send fails at once, like a missing reply; a frame of
  // another type fails the exchange and is consumed.
  bool Exchange(std::uint32_t address, std::span<const std::uint8_t> payload, rxframe& reply,
                int minDataBytes = 0);
  bool Exchange(std::uint32_t address, std::initializer_list<std::uint8_t> payload, rxframe& reply,
                int minDataBytes = 0) {
    return Exchange(address, std::span(payload.begin(), payload.size()), reply, minDataBytes);
  }

  // Sends the payload and waits for any frame, which must be an acknowledgement.
  bool Acknowledged(std::uint32_t address, std::span<const std::uint8_t> payload);
  bool Acknowledged(std::uint32_t address, std::initializer_list<std::uint8_t> payload) {
    return Acknowledged(address, std::span(payload.begin(), payload.size()));
  }

  // What a failed exchange of the controller does: link error 6, and the receive ring is
  // emptied so a late reply is not taken for the answer to the next command.
  void ReportFailure();

  void setTimeoutMs(int ms) { timeoutMs_ = ms; }

 private:
  Sercomm& link_;
  int timeoutMs_;
};

}  // namespace murmex
