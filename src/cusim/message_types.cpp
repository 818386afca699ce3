/*
 * Maps message type bytes to the short names used in traces, with one table per direction.
 * CommandName names every type in message_types.h except kAck. ReplyName names only kAck and the
 * types the central unit answers with data (reads, polls, identity, status). Any other byte in
 * either table gives "?".
 */
#include "cusim/message_types.h"

namespace murmex::msg {

// A type added to message_types.h needs a case here, or it traces as "?". Two constants with the
// same value would be rejected by the compiler as duplicate case labels.
std::string_view CommandName(std::uint8_t type) {
  switch (type) {
    case kMicOff:
      return "mic-off";
    case kIdentity:
      return "identity";
    case kGrant:
      return "grant";
    case kClearRequest:
      return "clear-request";
    case kSpeakerLimits:
      return "set-speaker-limits";
    case kHeadphoneLimits:
      return "set-headphone-limits";
    case kLooseTalk:
      return "set-loose-talk";
    case kVoteMode:
      return "vote-mode";
    case kVoteKey:
      return "vote-key-poll";
    case kReadEq:
      return "read-eq";
    case kSetEq:
      return "set-eq";
    case kReadVolume:
      return "read-volume";
    case kSetVolume:
      return "set-volume";
    case kReadLineIn:
      return "read-line-in";
    case kSetLineIn:
      return "set-line-in";
    case kReadLineToLineOld:
      // The name leaves out the Old suffix of the constant. The trace shows "read-line-to-line".
      return "read-line-to-line";
    case kSetLineToLineOld:
      return "set-line-to-line";
    case kReadTeleIn:
      return "read-tele-in";
    case kSetTeleIn:
      return "set-tele-in";
    case kReadLineToTele:
      return "read-line-to-tele";
    case kSetLineToTele:
      return "set-line-to-tele";
    case kUnitsOff:
      return "units-off";
    case kStatus:
      return "status-poll";
    case kControl:
      return "control";
    case kRequestPoll:
      return "request-poll";
    case kBufferCheck:
      return "buffer-check";
    case kReadSpeakerLimits:
      return "read-speaker-limits";
    case kReadHeadphoneLimits:
      return "read-headphone-limits";
    case kReadLooseTalk:
      return "read-loose-talk";
    case kVotingOpen:
      return "voting-open";
    case kVotingClosed:
      return "voting-closed";
    case kReadRoomType:
      return "read-room-type";
    case kSetRoomType:
      return "set-room-type";
    case kMuteLevels:
      return "mute-levels";
    case kTestCall:
      return "test-call";
    case kSetMicComp:
      return "set-mic-comp";
    case kReadMicComp:
      return "read-mic-comp";
    case kReadLineOut:
      return "read-line-out";
    case kSetLineOut:
      return "set-line-out";
    // This covers kAck too, since the console never sends it as a command.
    default:
      return "?";
  }
}

// Set commands get no reply name, because the central unit answers them with kAck. A reply name
// drops the "read-" prefix of its command, so a read-eq is answered by "eq".
std::string_view ReplyName(std::uint8_t type) {
  switch (type) {
    case kAck:
      return "ack";
    case kIdentity:
      return "identity";
    case kVoteKey:
      return "vote-key";
    case kReadEq:
      return "eq";
    case kReadVolume:
      return "volume";
    case kReadLineIn:
      return "line-in";
    case kReadLineToLineOld:
      return "line-to-line";
    case kReadLineOut:
      return "line-out";
    case kReadTeleIn:
      return "tele-in";
    case kReadLineToTele:
      return "line-to-tele";
    case kStatus:
      return "status";
    case kRequestPoll:
      return "request";
    case kBufferCheck:
      return "buffer";
    case kReadSpeakerLimits:
      return "speaker-limits";
    case kReadHeadphoneLimits:
      return "headphone-limits";
    case kReadLooseTalk:
      return "loose-talk";
    case kReadRoomType:
      return "room-type";
    case kMuteLevels:
      return "mute-levels";
    case kReadMicComp:
      return "mic-comp";
    // This also covers a byte altered by the fault injector, as long as it is not a known reply
    // type.
    default:
      return "?";
  }
}

}  // namespace murmex::msg
