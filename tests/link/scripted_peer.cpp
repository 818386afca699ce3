/*
 * A test peer that runs inside the FakePort's write callback. Each written byte goes through a
 * FrameParser, and each complete frame is recorded as a command (its address, then its type
 * followed by its data). Unless the peer is silent, the frame is also answered by feeding an
 * encoded reply back into the port. Setters and readers take the same mutex as the callback, and a
 * condition variable lets WaitForCount block until enough commands of a type have arrived.
 */
#include "scripted_peer.h"

#include <algorithm>

namespace murmex::testing {

// The callback is registered here and removed with nullptr in the destructor, so the port is not
// left calling into a destroyed peer.
ScriptedPeer::ScriptedPeer(FakePort& port) : port_(port) {
  port_.SetPeer([this](std::span<const std::uint8_t> bytes) { OnWritten(bytes); });
}

ScriptedPeer::~ScriptedPeer() {
  port_.SetPeer(nullptr);
}

void ScriptedPeer::SetSilent(bool silent) {
  const std::lock_guard lock(mutex_);
  silent_ = silent;
}

void ScriptedPeer::SetFirmware(std::uint16_t centralUnit, std::uint16_t delegateUnit) {
  const std::lock_guard lock(mutex_);
  cuVersion_ = centralUnit;
  duVersion_ = delegateUnit;
}

void ScriptedPeer::SetChannelStatus(std::array<std::uint8_t, 7> status) {
  const std::lock_guard lock(mutex_);
  status_ = status;
}

void ScriptedPeer::SetReply(std::uint8_t commandType, std::vector<std::uint8_t> reply) {
  const std::lock_guard lock(mutex_);
  replies_[commandType] = std::move(reply);
}

// Returns a copy, so the caller can use it after the lock is released.
std::vector<ScriptedPeer::Command> ScriptedPeer::Commands() const {
  const std::lock_guard lock(mutex_);
  return commands_;
}

int ScriptedPeer::Count(std::uint8_t type) const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(commands_.begin(), commands_.end(),
                                        [type](const Command& c) { return c.payload[0] == type; }));
}

// The predicate is checked again on each notify from OnWritten. The call returns false if the
// timeout passes before count commands of the type have been recorded.
bool ScriptedPeer::WaitForCount(std::uint8_t type, int count,
                                std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::count_if(commands_.begin(), commands_.end(),
                         [type](const Command& c) { return c.payload[0] == type; }) >= count;
  });
}

// One write can carry several frames, or only part of one; the parser keeps its state between
// calls. The answer is built under the lock from the shared settings, but the notify and the Feed
// back into the port happen after the lock is released.
void ScriptedPeer::OnWritten(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) {
    if (parser_.Feed(b) != FrameParser::Result::Frame)
      continue;
    const rxframe& frame = parser_.frame();
    std::vector<std::uint8_t> answer;
    {
      const std::lock_guard lock(mutex_);
      // The payload is the type followed by the first length data bytes of the frame.
      Command command{frame.address, {frame.type}};
      command.payload.insert(command.payload.end(), frame.data.begin(),
                             frame.data.begin() + frame.length);
      commands_.push_back(std::move(command));
      if (!silent_)
        answer = Answer(frame);
    }
    changed_.notify_all();
    if (!answer.empty())
      port_.Feed(EncodeFrame(frame.address, answer));
  }
}

// An override from SetReply wins over every built-in reply, including the ones filled from
// SetFirmware and SetChannelStatus. Version words go out high byte first; for example, 206 gives
// 0x00 then 0xCE. Any type not listed gets the one-byte default answer.
std::vector<std::uint8_t> ScriptedPeer::Answer(const rxframe& frame) const {
  const std::uint8_t t = frame.type;
  if (const auto it = replies_.find(t); it != replies_.end())
    return it->second;
  const auto hi = [](std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); };
  const auto lo = [](std::uint16_t v) { return static_cast<std::uint8_t>(v); };
  switch (t) {
    case 0x05:
      return {t,   hi(cuVersion_), lo(cuVersion_), 0, 0, hi(duVersion_), lo(duVersion_), 0x12, 0x34,
              0x56};
    case 0x16:
      return {t, 10, 20, 0, 11, 30, 2};
    case 0x18:
      return {t, 30, 0, 100};
    case 0x1C:
    case 0x1E:
    case 0x4D:
    case 0x20:
    case 0x22:
      return {t, 40, 0, 200};
    case 0x2B:
    case 0x2C:
      return {t, 150, 170, 255, 0};
    case 0x2D:
      return {t, 5, 30, 1};
    case 0x32:
      return {t, 2};
    case 0x4C:
      return {t, 7, 9};
    case 0x27:
      return {t,          status_[0], status_[1], status_[2],
              status_[3], status_[4], status_[5], status_[6]};
    case 0x29:
      return {t, 0, 0};
    case 0x48:
      return {t, 1, 2, 3, 4};
    default:
      return {0x02};
  }
}

}  // namespace murmex::testing
