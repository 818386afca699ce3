/*
 * Names the byte values of the first payload byte exchanged between the console and the central
 * unit, and declares the name lookups used by the trace. Each value must stay distinct, because
 * message_types.cpp switches on them as case labels. Several values are used in both directions:
 * kIdentity and kStatus, for example, name both the console's request and the central unit's
 * answer.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace murmex::msg {

// Message types (first payload byte) between the console and the central unit.
inline constexpr std::uint8_t kMicOff = 0x01;
// This is the only type without a command name. It answers commands that carry no data, and the
// fault injector swaps it for an all-zero status reply.
inline constexpr std::uint8_t kAck = 0x02;
// The identity request and its reply share this byte.
inline constexpr std::uint8_t kIdentity = 0x05;
inline constexpr std::uint8_t kGrant = 0x08;
inline constexpr std::uint8_t kClearRequest = 0x09;
inline constexpr std::uint8_t kSpeakerLimits = 0x0B;
inline constexpr std::uint8_t kHeadphoneLimits = 0x0C;
inline constexpr std::uint8_t kLooseTalk = 0x0E;
inline constexpr std::uint8_t kVoteMode = 0x10;
inline constexpr std::uint8_t kVoteKey = 0x11;
inline constexpr std::uint8_t kReadEq = 0x16;
inline constexpr std::uint8_t kSetEq = 0x17;
inline constexpr std::uint8_t kReadVolume = 0x18;
inline constexpr std::uint8_t kSetVolume = 0x19;
inline constexpr std::uint8_t kReadLineIn = 0x1C;
inline constexpr std::uint8_t kSetLineIn = 0x1D;
inline constexpr std::uint8_t kReadLineToLineOld = 0x1E;
inline constexpr std::uint8_t kSetLineToLineOld = 0x1F;
inline constexpr std::uint8_t kReadTeleIn = 0x20;
inline constexpr std::uint8_t kSetTeleIn = 0x21;
inline constexpr std::uint8_t kReadLineToTele = 0x22;
inline constexpr std::uint8_t kSetLineToTele = 0x23;
inline constexpr std::uint8_t kUnitsOff = 0x26;
// The status poll and its reply share this byte. The fault injector turns an acknowledgement into
// a status reply with seven zero data bytes.
inline constexpr std::uint8_t kStatus = 0x27;
inline constexpr std::uint8_t kControl = 0x28;
inline constexpr std::uint8_t kRequestPoll = 0x29;
inline constexpr std::uint8_t kBufferCheck = 0x2A;
inline constexpr std::uint8_t kReadSpeakerLimits = 0x2B;
inline constexpr std::uint8_t kReadHeadphoneLimits = 0x2C;
inline constexpr std::uint8_t kReadLooseTalk = 0x2D;
inline constexpr std::uint8_t kVotingOpen = 0x30;
inline constexpr std::uint8_t kVotingClosed = 0x31;
inline constexpr std::uint8_t kReadRoomType = 0x32;
inline constexpr std::uint8_t kSetRoomType = 0x33;
inline constexpr std::uint8_t kMuteLevels = 0x48;
inline constexpr std::uint8_t kTestCall = 0x49;
inline constexpr std::uint8_t kSetMicComp = 0x4B;
inline constexpr std::uint8_t kReadMicComp = 0x4C;
inline constexpr std::uint8_t kReadLineOut = 0x4D;
inline constexpr std::uint8_t kSetLineOut = 0x4E;

// Short readable names for traces; "?" for a type that is not used.
std::string_view CommandName(std::uint8_t type);
// This covers only kAck and the types the central unit answers with data, so any set command gives
// "?".
std::string_view ReplyName(std::uint8_t type);

}  // namespace murmex::msg
