#include "cusim/fault_injector.h"

#include "cusim/message_types.h"
#include "link/frame.h"

namespace murmex {

bool FaultInjector::Chance(double rate) {
  if (rate <= 0.0)
    return false;
  if (rate >= 1.0)
    return true;
  return static_cast<double>(rng_()) / 4294967296.0 < rate;
}

FaultInjector::Outcome FaultInjector::Apply(const FaultSettings& faults, const SimFrame& reply) {
  Outcome out;
  if (faults.silent) {
    out.note = "central unit silent";
    return out;
  }
  if (Chance(faults.dropReplies)) {
    out.note = "reply dropped";
    return out;
  }
  SimFrame sent = reply;
  if (Chance(faults.wrongType)) {
    // An acknowledgement turns into a status reply; any other reply into an acknowledgement.
    if (reply.payload.front() == msg::kAck)
      sent.payload = {msg::kStatus, 0, 0, 0, 0, 0, 0, 0};
    else
      sent.payload = {msg::kAck};
    out.note = "wrong reply type";
  }
  if (Chance(faults.garbage)) {
    // Never the start byte, so that the frame behind the garbage still gets through.
    const int count = 1 + static_cast<int>(rng_() % 8);
    for (int i = 0; i < count; ++i)
      out.bytes.push_back(static_cast<std::uint8_t>(2 + rng_() % 254));
    out.note += out.note.empty() ? "garbage before reply" : ", garbage before reply";
  }
  std::uint8_t frame[kMaxFrameLength];
  const int length = EncodeFrame(sent.address, sent.payload, frame);
  if (Chance(faults.corruptChecksum)) {
    frame[length - 1] = static_cast<std::uint8_t>(frame[length - 1] + 1);
    out.note += out.note.empty() ? "checksum corrupted" : ", checksum corrupted";
  }
  if (Chance(faults.badLength)) {
    // Longer than any frame, so the console's reader gives up on the frame at its second byte.
    frame[1] = static_cast<std::uint8_t>(kMaxFrameLength + 1 + rng_() % 64);
    out.note += out.note.empty() ? "length corrupted" : ", length corrupted";
  }
  out.bytes.insert(out.bytes.end(), frame, frame + length);
  out.frame = std::move(sent);
  return out;
}

}  // namespace murmex
