/*
 * Checks the VISCA packet functions. They build recall and general command packets with an address
 * and a terminator, parse commands and replies, and build replies again from parsed ones. They
 * also wrap payloads in the VISCA-over-IP header with type, length and sequence. Builders answer
 * an empty array, and parsers an empty optional, for input they refuse.
 */
#include "cameras/visca.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

QByteArray Hex(const char* text) {
  return QByteArray::fromHex(text);
}

TEST(ViscaPackets, CommandsAreFramedWithAddressAndTerminator) {
  struct Case {
    int address;
    int preset;
    const char* packet;  // empty: refused
  };
  // Addresses 1 to 7 and presets 0 to 127 are accepted. Outside either range the result must be an
  // empty array, which the empty packet text yields through fromHex.
  const Case cases[] = {
      {1, 7, "8101043f0207ff"},
      {2, 0, "8201043f0200ff"},
      {7, 127, "8701043f027fff"},
      {0, 7, ""},
      {8, 7, ""},
      {1, -1, ""},
      {1, 128, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.address << " " << c.preset);
    EXPECT_EQ(ViscaRecallPreset(c.address, c.preset), Hex(c.packet));
  }
  EXPECT_EQ(ViscaPacket(3, Hex("090400")), Hex("83090400ff")) << "an inquiry";
  EXPECT_TRUE(ViscaPacket(1, Hex("01ff02")).isEmpty()) << "a terminator inside the body";
  EXPECT_TRUE(ViscaPacket(1, {}).isEmpty());
}

TEST(ViscaPackets, CommandsAreReadBackAsTheCameraSeesThem) {
  const auto recall = ParseViscaCommand(Hex("8201043f0207ff"));
  ASSERT_TRUE(recall);
  EXPECT_EQ(recall->address, 2);
  EXPECT_EQ(recall->recallPreset, 7);

  // fromHex skips the space. The body is the packet without its first byte and terminator, and
  // recallPreset stays empty for any command that is not a recall.
  const auto zoom = ParseViscaCommand(Hex("81010407 02ff"));
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->body, Hex("01040702"));
  EXPECT_FALSE(zoom->recallPreset);

  // Each must be refused: a missing terminator, an empty body, a wrong first byte, a terminator
  // inside the body, address 0, and a 17-byte packet.
  for (const char* broken :
       {"8201043f0207", "82ff", "0201043f0207ff", "8201ff3f0207ff", "9001043f0207ff",
        "8001043f0207ff", "81010101010101010101010101010101ff"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(ParseViscaCommand(Hex(broken)));
  }
}

TEST(ViscaPackets, RepliesAreParsedAndBuilt) {
  struct Case {
    const char* packet;
    ViscaReplyKind kind;
    int sender;
    int socket;
    int error;
    const char* data;
  };
  // Each parsed reply must rebuild to exactly its packet, so sender, socket, error and data
  // together hold all of a reply's content.
  const Case cases[] = {
      {"9041ff", ViscaReplyKind::Acknowledge, 1, 1, 0, ""},
      {"a052ff", ViscaReplyKind::Completion, 2, 2, 0, ""},
      {"9050020304ff", ViscaReplyKind::Completion, 1, 0, 0, "020304"},
      {"906102ff", ViscaReplyKind::Error, 1, 1, 0x02, ""},
      {"906041ff", ViscaReplyKind::Error, 1, 0, 0x41, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.packet);
    const auto reply = ParseViscaReply(Hex(c.packet));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->kind, c.kind);
    EXPECT_EQ(reply->sender, c.sender);
    EXPECT_EQ(reply->socket, c.socket);
    EXPECT_EQ(reply->error, c.error);
    EXPECT_EQ(reply->data, Hex(c.data));
    EXPECT_EQ(ViscaReplyPacket(*reply), Hex(c.packet));
  }
  // Each must be refused, among them a reply without a terminator, one with a byte too many, and
  // an error reply without its error byte.
  for (const char* broken :
       {"9041", "904102ff", "9061ff", "0041ff", "8041ff", "9141ff", "9071ff", "90ff"}) {
    SCOPED_TRACE(broken);
    EXPECT_FALSE(ParseViscaReply(Hex(broken)));
  }
}

TEST(ViscaOverIp, TheHeaderCarriesTypeLengthAndSequence) {
  const ViscaIpMessage recall{ViscaPayloadType::Command, 0x01020304, Hex("8101043f0207ff")};
  const QByteArray datagram = ViscaIpDatagram(recall);
  // The header holds the type, the payload length and the 32-bit sequence, and the payload follows
  // unchanged. Parsing returns the same three fields.
  EXPECT_EQ(datagram, Hex("01000007010203048101043f0207ff"));
  const auto back = ParseViscaIpDatagram(datagram);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->type, ViscaPayloadType::Command);
  EXPECT_EQ(back->sequence, 0x01020304u);
  EXPECT_EQ(back->payload, recall.payload);

  EXPECT_EQ(ViscaIpResetSequence(0), Hex("02000001000000 0001"));
  // Sequence 0xFFFFFFFF comes back unsigned, so the full 32-bit range survives parsing.
  const auto reply = ParseViscaIpDatagram(Hex("01110003ffffffff9041ff"));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->type, ViscaPayloadType::Reply);
  EXPECT_EQ(reply->sequence, 0xFFFFFFFFu);
}

TEST(ViscaOverIp, DatagramsThatDisagreeWithTheirHeaderAreRefused) {
  for (const char* broken : {
           "",                                                     // nothing
           "0100000700000001",                                     // header only
           "01000007000000018101043f02ff",                         // shorter than its length
           "01000007000000018101043f0207ff00",                     // longer than its length
           "0300000300000001 9041ff",                              // unknown payload type
           "01000000000000 01",                                    // empty payload
           "0100001100000001 8101010101010101010101010101010101",  // 17 bytes
       }) {
    SCOPED_TRACE(broken);
    // A datagram is accepted only if its length field matches the payload exactly, its type is
    // known and its payload is not empty; a 17-byte payload is refused.
    EXPECT_FALSE(ParseViscaIpDatagram(Hex(broken)));
  }
}

}  // namespace
}  // namespace murmex
