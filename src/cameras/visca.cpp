/*
 * Builds and parses VISCA serial packets and the 8-byte VISCA over IP header around them. Framing
 * checks are shared by command and reply parsing, and both return nothing rather than a partly
 * read packet. Builders return an empty array for input they cannot encode, and the transports
 * treat an empty packet as nothing to send. The simulated camera and the transports use the same
 * pairs: ViscaPacket with ParseViscaCommand, ViscaReplyPacket with ParseViscaReply, and
 * ViscaIpDatagram with ParseViscaIpDatagram.
 */
#include "cameras/visca.h"

namespace murmex {

namespace {

constexpr char kTerminator = static_cast<char>(0xFF);

bool KnownPayloadType(std::uint16_t type) {
  // A cast of an unlisted number to the enum is legal, but it matches no case and falls through to
  // false.
  switch (static_cast<ViscaPayloadType>(type)) {
    case ViscaPayloadType::Command:
    case ViscaPayloadType::Inquiry:
    case ViscaPayloadType::Reply:
    case ViscaPayloadType::DeviceSetting:
    case ViscaPayloadType::ControlCommand:
    case ViscaPayloadType::ControlReply:
      return true;
  }
  return false;
}

std::uint8_t Byte(const QByteArray& bytes, qsizetype i) {
  return static_cast<std::uint8_t>(bytes.at(i));
}

// A packet is at least header, one byte and terminator, with no terminator inside.
bool WellFramed(const QByteArray& packet) {
  // 81 01 04 3F 02 07 FF passes: it is 7 bytes, its only 0xFF is the last, and its header has the
  // high bit set. A packet of 17 bytes, or one with 0xFF in its middle, fails.
  return packet.size() >= 3 && packet.size() <= kViscaMaxPacket && packet.back() == kTerminator &&
         packet.indexOf(kTerminator) == packet.size() - 1 && (Byte(packet, 0) & 0x80) != 0;
}

}  // namespace

QByteArray ViscaPacket(int address, const QByteArray& body) {
  // Address 1..7 fills the header's low three bits. The body may be at most 14 bytes, because
  // header and terminator bring it to 16. Any 0xFF inside the body would end the packet early.
  if (address < 1 || address > 7 || body.isEmpty() || body.contains(kTerminator) ||
      body.size() + 2 > kViscaMaxPacket)
    return {};
  QByteArray packet;
  // Address 3 gives header 0x83.
  packet.append(static_cast<char>(0x80 | address));
  packet.append(body);
  packet.append(kTerminator);
  return packet;
}

QByteArray ViscaRecallPreset(int address, int preset) {
  // Keeping the preset at 127 or below keeps the preset byte below 0xFF. Address 1 with preset 7
  // gives 81 01 04 3F 02 07 FF.
  if (preset < 0 || preset > kViscaMaxPreset)
    return {};
  return ViscaPacket(address, QByteArray("\x01\x04\x3F\x02", 4) + static_cast<char>(preset));
}

std::optional<ViscaCommand> ParseViscaCommand(const QByteArray& packet) {
  if (!WellFramed(packet))
    return std::nullopt;
  const std::uint8_t header = Byte(packet, 0);
  // A command goes from the controller (address 0) to a camera: 1000 0ddd.
  if ((header & 0xF8) != 0x80 || (header & 0x07) == 0)
    return std::nullopt;
  ViscaCommand command;
  // WellFramed has already made sure the header's high bit is set, so only the sender bits and the
  // receiver bits are left to check.
  command.address = header & 0x07;
  // Drops the header and the terminator: 81 01 04 3F 02 07 FF leaves 01 04 3F 02 07.
  command.body = packet.mid(1, packet.size() - 2);
  // Only an exact 5-byte recall body counts as a recall. A preset byte of 0x80..0xFE leaves
  // recallPreset empty, and the command is then logged as raw hex.
  if (command.body.size() == 5 && command.body.startsWith(QByteArray("\x01\x04\x3F\x02", 4)) &&
      Byte(command.body, 4) <= kViscaMaxPreset)
    command.recallPreset = Byte(command.body, 4);
  return command;
}

std::optional<ViscaReply> ParseViscaReply(const QByteArray& packet) {
  if (!WellFramed(packet))
    return std::nullopt;
  const std::uint8_t header = Byte(packet, 0);
  // A reply goes from a camera to the controller: 1sss 0000.
  if ((header & 0x0F) != 0 || ((header >> 4) & 0x07) == 0)
    return std::nullopt;
  ViscaReply reply;
  // Header 0x90 gives sender 1. The low nibble must be zero and the sender nonzero, so 0x80 and
  // 0x91 are both refused.
  reply.sender = (header >> 4) & 0x07;
  const std::uint8_t type = Byte(packet, 1);
  // The second byte holds the kind in its high nibble and the socket in its low one: 0x41 is an
  // acknowledge on socket 1.
  reply.socket = type & 0x0F;
  switch (type & 0xF0) {
    case 0x40:
      // An acknowledge and an error have a fixed size, while a completion takes whatever lies
      // between the type byte and the terminator as inquiry data.
      if (packet.size() != 3)
        return std::nullopt;
      reply.kind = ViscaReplyKind::Acknowledge;
      return reply;
    case 0x50:
      reply.kind = ViscaReplyKind::Completion;
      reply.data = packet.mid(2, packet.size() - 3);
      return reply;
    case 0x60:
      if (packet.size() != 4)
        return std::nullopt;
      reply.kind = ViscaReplyKind::Error;
      reply.error = Byte(packet, 2);
      return reply;
    default:
      return std::nullopt;
  }
}

QByteArray ViscaReplyPacket(const ViscaReply& reply) {
  QByteArray packet;
  // Masking keeps out-of-range sender and socket values within their own bits. Sender 1, socket 1
  // and Acknowledge give 90 41 FF.
  packet.append(static_cast<char>(0x80 | ((reply.sender & 0x07) << 4)));
  const int socket = reply.socket & 0x0F;
  switch (reply.kind) {
    case ViscaReplyKind::Acknowledge:
      packet.append(static_cast<char>(0x40 | socket));
      break;
    case ViscaReplyKind::Completion:
      packet.append(static_cast<char>(0x50 | socket));
      // The data is appended exactly as given.
      packet.append(reply.data);
      break;
    case ViscaReplyKind::Error:
      packet.append(static_cast<char>(0x60 | socket));
      packet.append(static_cast<char>(reply.error));
      break;
  }
  packet.append(kTerminator);
  return packet;
}

QByteArray ViscaIpDatagram(const ViscaIpMessage& message) {
  const auto type = static_cast<std::uint16_t>(message.type);
  // The payload length is cut to 16 bits, and ParseViscaIpDatagram accepts at most 16 payload
  // bytes anyway.
  const auto length = static_cast<std::uint16_t>(message.payload.size());
  QByteArray datagram;
  datagram.reserve(kViscaIpHeaderSize + message.payload.size());
  datagram.append(static_cast<char>(type >> 8));
  datagram.append(static_cast<char>(type & 0xFF));
  datagram.append(static_cast<char>(length >> 8));
  datagram.append(static_cast<char>(length & 0xFF));
  // The sequence is written big-endian: sequence 5 gives 00 00 00 05, after the type bytes 01 00
  // and the length 00 07 for a 7-byte recall.
  for (int shift = 24; shift >= 0; shift -= 8)
    datagram.append(static_cast<char>((message.sequence >> shift) & 0xFF));
  datagram.append(message.payload);
  return datagram;
}

std::optional<ViscaIpMessage> ParseViscaIpDatagram(const QByteArray& datagram) {
  // A datagram of the header alone is refused here, so the payload is never empty.
  if (datagram.size() <= kViscaIpHeaderSize)
    return std::nullopt;
  const std::uint16_t type = static_cast<std::uint16_t>(Byte(datagram, 0) << 8 | Byte(datagram, 1));
  const int length = Byte(datagram, 2) << 8 | Byte(datagram, 3);
  if (!KnownPayloadType(type) || length < 1 || length > kViscaMaxPacket ||
      datagram.size() != kViscaIpHeaderSize + length)
    return std::nullopt;
  ViscaIpMessage message;
  message.type = static_cast<ViscaPayloadType>(type);
  for (int i = 4; i < 8; ++i)
    message.sequence = message.sequence << 8 | Byte(datagram, i);
  message.payload = datagram.mid(kViscaIpHeaderSize);
  return message;
}

QByteArray ViscaIpResetSequence(std::uint32_t sequence) {
  // A control command whose one-byte payload is 0x01, sent with the given sequence number.
  return ViscaIpDatagram({ViscaPayloadType::ControlCommand, sequence, QByteArray(1, '\x01')});
}

}  // namespace murmex
