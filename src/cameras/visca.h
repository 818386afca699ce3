#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace murmex {

// VISCA packets: a header byte (0x80 + receiver address 1..7, replies 0x80 + 16 * sender
// address), the message, and the terminator 0xFF. Commands start with 0x01, inquiries with 0x09.
inline constexpr int kViscaMaxPreset = 127;
inline constexpr int kViscaMaxPacket = 16;

// The packet for a command or inquiry body (without header and terminator) to camera address
// 1..7; empty when the address is out of range or the body holds a terminator byte.
QByteArray ViscaPacket(int address, const QByteArray& body);
// Memory recall of preset 0..kViscaMaxPreset: 8x 01 04 3F 02 pp FF.
QByteArray ViscaRecallPreset(int address, int preset);

// A command packet as the camera reads it (the simulated camera logs these).
struct ViscaCommand {
  int address = 0;
  QByteArray body;                  // between header and terminator
  std::optional<int> recallPreset;  // set for a memory recall
};
std::optional<ViscaCommand> ParseViscaCommand(const QByteArray& packet);

// A camera's reply: acknowledge (y0 4z FF), completion (y0 5z [data] FF) or error (y0 6z ee FF).
enum class ViscaReplyKind { Acknowledge, Completion, Error };
enum class ViscaError : std::uint8_t {
  MessageLength = 0x01,
  Syntax = 0x02,
  BufferFull = 0x03,
  Canceled = 0x04,
  NoSocket = 0x05,
  NotExecutable = 0x41,
};
struct ViscaReply {
  ViscaReplyKind kind = ViscaReplyKind::Acknowledge;
  int sender = 0;  // camera address 1..7
  int socket = 0;
  std::uint8_t error = 0;  // the error code for ViscaReplyKind::Error
  QByteArray data;         // inquiry data of a completion
};
std::optional<ViscaReply> ParseViscaReply(const QByteArray& packet);
QByteArray ViscaReplyPacket(const ViscaReply& reply);

// VISCA over IP: every datagram starts with an 8-byte header, all big-endian: the payload type
// (2 bytes), the payload length (2 bytes) and the sequence number (4 bytes).
enum class ViscaPayloadType : std::uint16_t {
  Command = 0x0100,
  Inquiry = 0x0110,
  Reply = 0x0111,
  DeviceSetting = 0x0120,
  ControlCommand = 0x0200,
  ControlReply = 0x0201,
};
inline constexpr int kViscaIpHeaderSize = 8;

struct ViscaIpMessage {
  ViscaPayloadType type = ViscaPayloadType::Command;
  std::uint32_t sequence = 0;
  QByteArray payload;
};
QByteArray ViscaIpDatagram(const ViscaIpMessage& message);
// Nothing for a datagram whose length disagrees with its header, an unknown payload type or an
// empty or oversized payload.
std::optional<ViscaIpMessage> ParseViscaIpDatagram(const QByteArray& datagram);

// The control command that resets the camera's expected sequence number, and its reply.
QByteArray ViscaIpResetSequence(std::uint32_t sequence);

}  // namespace murmex
