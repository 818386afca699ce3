// What the console reads from its cameras: VISCA replies on a serial line, cut at their
// terminator as the serial transport cuts them, and VISCA-over-IP datagrams with the reply inside.
//
// Input: the bytes a camera sends, read both as a serial stream and as one datagram.
//
// Checked: a reply is parsed only from a well-framed packet (header with the high bit, the
// terminator last and nowhere else, at most 16 bytes) and writes back to exactly its bytes; a
// datagram is accepted only when its length field matches and its payload fits, and writes back
// to exactly its bytes.

#include "cameras/visca.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "visca reply fuzzer: %s\n", what);
    std::abort();
  }
}

void CheckPacket(const QByteArray& packet) {
  const auto reply = murmex::ParseViscaReply(packet);
  if (!reply)
    return;
  Require(packet.size() >= 3 && packet.size() <= murmex::kViscaMaxPacket, "packet size");
  Require(static_cast<std::uint8_t>(packet.back()) == 0xFF, "terminator");
  Require(packet.indexOf(static_cast<char>(0xFF)) == packet.size() - 1, "terminator inside");
  Require(reply->sender >= 1 && reply->sender <= 7, "sender address");
  Require(murmex::ViscaReplyPacket(*reply) == packet, "reply does not write back");
  (void)murmex::ParseViscaCommand(packet);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The serial stream: packets end at each terminator.
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (static_cast<std::uint8_t>(bytes[i]) == 0xFF) {
      CheckPacket(bytes.mid(start, i - start + 1));
      start = i + 1;
    }
  }
  // One datagram.
  if (const auto message = murmex::ParseViscaIpDatagram(bytes)) {
    Require(bytes.size() >= murmex::kViscaIpHeaderSize, "datagram shorter than its header");
    const int length =
        (static_cast<std::uint8_t>(bytes[2]) << 8) | static_cast<std::uint8_t>(bytes[3]);
    Require(length == message->payload.size(), "payload length");
    Require(murmex::ViscaIpDatagram(*message) == bytes, "datagram does not write back");
    CheckPacket(message->payload);
  }
  return 0;
}
