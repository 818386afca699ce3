/*
 * Sends one command frame through the transport and waits for its reply, checking the reply's type
 * and size; ReportFailure raises the message-type error and empties the receive ring.
 */
#include "link/link_exchange.h"

#include "link/sercomm.h"

namespace murmex {

bool LinkExchange::Exchange(std::uint32_t address, std::span<const std::uint8_t> payload,
                            rxframe& reply, int minDataBytes) {
  if (payload.empty() || !link_.SendFrame(address, payload))
    return false;
  // The first payload byte is the frame type, so the reply must carry the same type.
  return link_.ReceiveFrame(reply, timeoutMs_, payload[0]) && reply.length >= minDataBytes;
}

bool LinkExchange::Acknowledged(std::uint32_t address, std::span<const std::uint8_t> payload) {
  rxframe reply;
  if (!link_.SendFrame(address, payload))
    return false;
  return link_.ReceiveFrame(reply, timeoutMs_, Sercomm::kAnyType) && reply.type == kAcknowledgeType;
}

void LinkExchange::ReportFailure() {
  link_.ReportError(Sercomm::kMessageTypeError);
  link_.ClearReceiveRing();
}

}  // namespace murmex
