/*
 * Simulates a conference central unit and its delegate units. Handle takes one command frame,
 * changes the model's state and replies with a SimFrame or with nothing. Effects a unit shows
 * after a delay (microphone on and off, a test call's request) go into events_ keyed by their due
 * time; Handle and Update run the events that are due, and NextEventTime tells a driver when to
 * advance the clock. channels_ records the unit speaking on each channel, and each unit's
 * micChannel mirrors it. requests_ holds waiting requests oldest first, and audio_ keeps the audio
 * settings, while the Press and Set methods change units from outside the protocol.
 */
#include "cusim/central_unit_model.h"

#include "cusim/message_types.h"

#include <algorithm>

namespace murmex {
namespace {

SimFrame Ack(std::uint32_t address) {
  return SimFrame{address, {msg::kAck}};
}

SimFrame LevelReply(std::uint8_t type, const AudioLevel& level) {
  return SimFrame{0, {type, level.value, level.min, level.max}};
}

SimFrame LimitsReply(std::uint8_t type, const DelegateVolumeLimits& limits) {
  return SimFrame{0, {type, limits.storedBase, limits.storedTop, limits.max, limits.min}};
}

}  // namespace

// rng_ is seeded from the configuration, so the Status levels repeat from run to run. An address
// listed twice makes a single unit.
CentralUnitModel::CentralUnitModel(const ModelConfig& config, const Clock& clock)
    : config_(config),
      clock_(clock),
      rng_(config.seed),
      cuVersion_(config.cuVersion),
      duVersion_(config.duVersion) {
  for (std::uint32_t address : config.units)
    units_[address].address = address;
}

const DelegateUnit* CentralUnitModel::Unit(std::uint32_t address) const {
  const auto it = units_.find(address);
  return it == units_.end() ? nullptr : &it->second;
}

DelegateUnit* CentralUnitModel::Find(std::uint32_t address) {
  const auto it = units_.find(address);
  return it == units_.end() ? nullptr : &it->second;
}

std::uint32_t CentralUnitModel::ChannelUnit(int channel) const {
  // Channels are numbered from 1. A channel out of range, or a free one, gives 0.
  return channel >= 1 && channel <= kSimChannels ? channels_[channel - 1] : 0;
}

std::uint16_t CentralUnitModel::UnitBufferFree() const {
  const SimTime now = clock_.Now();
  if (unitBufferBusyUntil_ <= now)
    return config_.unitBufferSize;
  // Each pending command holds one slot until its drain time has passed, and the count rounds up.
  // With the buffer busy 25 ticks ahead and a drain of 10, pending is (25 + 9) / 10 = 3, so 3
  // slots are taken. A drain of 0 or less counts as 1 so that there is no division by zero, and
  // the result never goes below 0.
  const auto drain = std::max<SimTime::rep>(config_.unitBufferDrain.count(), 1);
  const auto pending = ((unitBufferBusyUntil_ - now).count() + drain - 1) / drain;
  return static_cast<std::uint16_t>(
      std::max<long long>(0, static_cast<long long>(config_.unitBufferSize) - pending));
}

void CentralUnitModel::Schedule(SimTime delay, EventKind kind, std::uint32_t unit, int channel) {
  events_.emplace(clock_.Now() + delay, Event{kind, unit, channel});
}

std::optional<SimTime> CentralUnitModel::NextEventTime() const {
  if (events_.empty())
    return std::nullopt;
  return events_.begin()->first;
}

void CentralUnitModel::Update() {
  const SimTime now = clock_.Now();
  // Due events run from the front of events_, each removed before it runs, up to and including
  // those due exactly now.
  while (!events_.empty() && events_.begin()->first <= now) {
    const Event event = events_.begin()->second;
    events_.erase(events_.begin());
    Run(event);
  }
}

void CentralUnitModel::Run(const Event& event) {
  DelegateUnit* u = Find(event.unit);
  // An event for a unit that is missing or not Live is dropped.
  if (!u || !Live(*u))
    return;
  switch (event.kind) {
    case EventKind::MicOn:
      // A unit that ignores grants was acknowledged but never takes the channel.
      if (!u->ignoresGrants)
        MicOn(*u, event.channel);
      break;
    case EventKind::MicOff:
      MicOff(*u);
      break;
    case EventKind::TestCallRequest:
      Queue(*u, RequestKind::Speak);
      break;
  }
}

// Keeps channels_ and micChannel in step. The unit first leaves its old channel, then any unit
// already on the target channel is pushed off, so each channel holds at most one unit and each
// unit at most one channel.
void CentralUnitModel::MicOn(DelegateUnit& u, int channel) {
  if (u.micChannel != 0)
    channels_[u.micChannel - 1] = 0;
  if (const std::uint32_t previous = channels_[channel - 1]; previous != 0)
    Find(previous)->micChannel = 0;
  channels_[channel - 1] = u.address;
  u.micChannel = channel;
  // The floor is given: the request has been served.
  ClearRequest(u);
}

void CentralUnitModel::MicOff(DelegateUnit& u) {
  if (u.micChannel == 0)
    return;
  channels_[u.micChannel - 1] = 0;
  u.micChannel = 0;
}

void CentralUnitModel::ClearRequest(DelegateUnit& u) {
  u.requestLit = false;
  // Removes every waiting entry of the unit, not only the oldest.
  std::erase_if(requests_, [&](const WaitingRequest& r) { return r.unit == u.address; });
}

void CentralUnitModel::Queue(DelegateUnit& u, RequestKind kind) {
  u.requestLit = true;
  // A unit waits at most once: pressing again relights the lamp but keeps the first entry's place
  // and kind.
  const bool waiting = std::any_of(requests_.begin(), requests_.end(),
                                   [&](const WaitingRequest& r) { return r.unit == u.address; });
  if (!waiting)
    requests_.push_back({u.address, kind});
}

void CentralUnitModel::SetVoteMode(DelegateUnit& u, std::uint8_t mode) {
  u.voteMode = mode;
  u.voteKey = 0;
}

void CentralUnitModel::SwitchUnitsOff() {
  unitsOff_ = true;
  channels_.fill(0);
  requests_.clear();
  // Pending events are dropped too, so a grant sent before the switch-off cannot turn a microphone
  // back on.
  events_.clear();
  for (auto& [address, u] : units_) {
    u.micChannel = 0;
    u.requestLit = false;
    SetVoteMode(u, kVoteModeOff);
  }
}

bool CentralUnitModel::PressRequest(std::uint32_t unit, RequestKind kind) {
  DelegateUnit* u = Find(unit);
  if (!u || !Live(*u))
    return false;
  Queue(*u, kind);
  return true;
}

bool CentralUnitModel::SetMicrophone(std::uint32_t unit, bool on) {
  DelegateUnit* u = Find(unit);
  if (!u || !Live(*u))
    return false;
  if (!on) {
    MicOff(*u);
    return true;
  }
  if (u->micChannel != 0)
    return true;
  // Switching on takes the lowest free channel. A unit already speaking keeps its channel, and
  // with no free channel the call fails.
  const auto free = std::find(channels_.begin(), channels_.end(), 0u);
  if (free == channels_.end())
    return false;
  MicOn(*u, static_cast<int>(free - channels_.begin()) + 1);
  return true;
}

bool CentralUnitModel::PressVoteKey(std::uint32_t unit, std::uint8_t key) {
  DelegateUnit* u = Find(unit);
  if (!u || !Live(*u) || key > kMaxVoteKey)
    return false;
  // A key counts only while the unit's vote mode is not off and voting is open. It replaces any
  // earlier key.
  if (u->voteMode == kVoteModeOff || !votingOpen_)
    return false;
  u->voteKey = key;
  return true;
}

bool CentralUnitModel::SetBattery(std::uint32_t unit, std::uint8_t level) {
  DelegateUnit* u = Find(unit);
  // Battery, silence and ignoring grants can be set on any unit in the model, whether it is Live
  // or not.
  if (!u)
    return false;
  u->battery = level;
  return true;
}

bool CentralUnitModel::SetSilent(std::uint32_t unit, bool silent) {
  DelegateUnit* u = Find(unit);
  if (!u)
    return false;
  u->silent = silent;
  return true;
}

bool CentralUnitModel::SetIgnoresGrants(std::uint32_t unit, bool ignores) {
  DelegateUnit* u = Find(unit);
  if (!u)
    return false;
  u->ignoresGrants = ignores;
  return true;
}

void CentralUnitModel::SetFirmware(std::uint16_t cuVersion, std::uint16_t duVersion) {
  cuVersion_ = cuVersion;
  duVersion_ = duVersion;
}

std::optional<SimFrame> CentralUnitModel::Handle(const rxframe& command) {
  Update();
  // Addresses above kMaxUnitAddress get no reply. Address 0 is the central unit itself.
  if (command.address > kMaxUnitAddress)
    return std::nullopt;
  return command.address == 0 ? HandleCentral(command) : HandleUnitCommand(command);
}

// Commands addressed to one delegate unit. The central unit acknowledges them on the unit's
// behalf whether or not the unit reacts; only a vote-key poll needs the unit itself to answer.
std::optional<SimFrame> CentralUnitModel::HandleUnitCommand(const rxframe& c) {
  DelegateUnit* u = Find(c.address);
  const bool live = u && Live(*u);
  switch (c.type) {
    case msg::kMicOff:
      if (c.length < 2)
        return std::nullopt;
      if (live)
        Schedule(config_.micDelay, EventKind::MicOff, c.address);
      return Ack(c.address);
    case msg::kGrant: {
      const int channel = c.data[0];
      if (c.length < 2 || channel < 1 || channel > kSimChannels)
        return std::nullopt;
      if (live)
        Schedule(config_.micDelay, EventKind::MicOn, c.address, channel);
      return Ack(c.address);
    }
    case msg::kClearRequest:
      // Requests are cleared even for a unit that is not Live.
      if (u)
        ClearRequest(*u);
      return Ack(c.address);
    case msg::kVoteMode: {
      if (c.length < 1 || c.data[0] > kMaxVoteMode)
        return std::nullopt;
      const SimTime now = clock_.Now();
      // Every vote-mode command to one unit takes a slot in the unit buffer, even for a unit that
      // is not Live. Two sent at the same moment with a drain of 10 keep the buffer busy 20 ticks
      // ahead.
      unitBufferBusyUntil_ = std::max(unitBufferBusyUntil_, now) + config_.unitBufferDrain;
      if (live)
        SetVoteMode(*u, c.data[0]);
      return Ack(c.address);
    }
    case msg::kVoteKey:
      // A unit that is not Live gives no reply. Otherwise the reply carries its last key, which is
      // 0 after any vote-mode change.
      if (!live)
        return std::nullopt;
      return SimFrame{c.address, {msg::kVoteKey, u->voteKey}};
    case msg::kTestCall:
      if (c.length < 1)
        return std::nullopt;
      if (live)
        Schedule(config_.testCallDelay, EventKind::TestCallRequest, c.address);
      return Ack(c.address);
    default:
      return std::nullopt;
  }
}

std::optional<SimFrame> CentralUnitModel::HandleCentral(const rxframe& c) {
  const auto& d = c.data;
  const auto needs = [&](int n) { return c.length >= n; };
  switch (c.type) {
    case msg::kMicOff:
      // Only units that are speaking and Live get a delayed MicOff. The acknowledge is sent at
      // once.
      for (const auto& [address, u] : units_)
        if (u.micChannel != 0 && Live(u))
          Schedule(config_.micDelay, EventKind::MicOff, address);
      return Ack(0);
    case msg::kIdentity:
      // The versions are sent high byte first (0x1234 as 0x12, 0x34), followed by two zero bytes
      // and the low 24 bits of the serial number, also high byte first.
      return SimFrame{
          0,
          {msg::kIdentity, static_cast<std::uint8_t>(cuVersion_ >> 8),
           static_cast<std::uint8_t>(cuVersion_), 0, 0, static_cast<std::uint8_t>(duVersion_ >> 8),
           static_cast<std::uint8_t>(duVersion_),
           static_cast<std::uint8_t>(config_.serialNumber >> 16),
           static_cast<std::uint8_t>(config_.serialNumber >> 8),
           static_cast<std::uint8_t>(config_.serialNumber)}};
    case msg::kClearRequest:
      requests_.clear();
      for (auto& [address, u] : units_)
        u.requestLit = false;
      return Ack(0);
    case msg::kSpeakerLimits:
      if (!needs(3))
        return std::nullopt;
      // A nonzero third byte also stores the new limits, and the stored limits are the ones the
      // read message reports.
      audio_.speaker.Set(d[0], d[1], d[2] != 0);
      return Ack(0);
    case msg::kHeadphoneLimits:
      if (!needs(3))
        return std::nullopt;
      audio_.headphones.Set(d[0], d[1], d[2] != 0);
      return Ack(0);
    case msg::kLooseTalk:
      if (!needs(2))
        return std::nullopt;
      audio_.looseTalk.Set(d[0], d[1] != 0);
      return Ack(0);
    case msg::kVoteMode:
      if (!needs(1) || d[0] > kMaxVoteMode)
        return std::nullopt;
      for (auto& [address, u] : units_)
        if (Live(u))
          SetVoteMode(u, d[0]);
      return Ack(0);
    case msg::kReadEq:
      return SimFrame{0,
                      {msg::kReadEq, audio_.eqLow.value, audio_.eqLow.max, audio_.eqLow.min,
                       audio_.eqHigh.value, audio_.eqHigh.max, audio_.eqHigh.min}};
    case msg::kSetEq:
      if (!needs(2))
        return std::nullopt;
      audio_.eqLow.Set(d[0]);
      audio_.eqHigh.Set(d[1]);
      return Ack(0);
    case msg::kReadVolume:
      return LevelReply(c.type, audio_.volume);
    case msg::kSetVolume:
      if (!needs(1))
        return std::nullopt;
      audio_.volume.Set(d[0]);
      return Ack(0);
    case msg::kReadLineIn:
      return LevelReply(c.type, audio_.lineIn);
    case msg::kSetLineIn:
      if (!needs(1))
        return std::nullopt;
      audio_.lineIn.Set(d[0]);
      return Ack(0);
    // Of each old/new pair, exactly one message is answered according to NewFirmware; the other
    // gets no reply.
    case msg::kReadLineToLineOld:
    case msg::kReadLineOut:
      // Firmware 2.06 replaced the line-in-to-line-out messages by the line-out ones.
      if ((c.type == msg::kReadLineOut) != NewFirmware())
        return std::nullopt;
      return LevelReply(c.type, audio_.lineInToLineOut);
    case msg::kSetLineToLineOld:
    case msg::kSetLineOut:
      if ((c.type == msg::kSetLineOut) != NewFirmware() || !needs(1))
        return std::nullopt;
      audio_.lineInToLineOut.Set(d[0]);
      return Ack(0);
    case msg::kReadTeleIn:
      return LevelReply(c.type, audio_.teleIn);
    case msg::kSetTeleIn:
      if (!needs(1))
        return std::nullopt;
      audio_.teleIn.Set(d[0]);
      return Ack(0);
    case msg::kReadLineToTele:
      return LevelReply(c.type, audio_.lineInToTeleOut);
    case msg::kSetLineToTele:
      if (!needs(1))
        return std::nullopt;
      audio_.lineInToTeleOut.Set(d[0]);
      return Ack(0);
    case msg::kUnitsOff:
      SwitchUnitsOff();
      return Ack(0);
    case msg::kStatus:
      return Status();
    case msg::kControl:
      if (!needs(1))
        return std::nullopt;
      // Taking control switches the units back on and reads the optional second byte as permission
      // for the power switch. Releasing control leaves both as they were.
      controlTaken_ = d[0] != 0;
      if (controlTaken_) {
        powerSwitchAllowed_ = c.length >= 2 && d[1] != 0;
        unitsOff_ = false;
      }
      return Ack(0);
    case msg::kRequestPoll:
      return RequestPoll();
    case msg::kBufferCheck: {
      const std::uint16_t free = UnitBufferFree();
      const std::uint16_t size = config_.unitBufferSize;
      // Free space and buffer size are each sent as 16 bits, high byte first.
      return SimFrame{
          0,
          {msg::kBufferCheck, static_cast<std::uint8_t>(free >> 8), static_cast<std::uint8_t>(free),
           static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)}};
    }
    case msg::kReadSpeakerLimits:
      return LimitsReply(c.type, audio_.speaker);
    case msg::kReadHeadphoneLimits:
      return LimitsReply(c.type, audio_.headphones);
    case msg::kReadLooseTalk:
      // Reports the stored minutes, not the trial value.
      return SimFrame{
          0, {c.type, audio_.looseTalk.storedMinutes, audio_.looseTalk.max, audio_.looseTalk.min}};
    case msg::kVotingOpen:
      votingOpen_ = true;
      return Ack(0);
    case msg::kVotingClosed:
      votingOpen_ = false;
      return Ack(0);
    case msg::kReadRoomType:
      return SimFrame{0, {c.type, audio_.roomType.value}};
    case msg::kSetRoomType:
      // The room type can be set only on old firmware, and microphone compensation only on new
      // firmware.
      if (NewFirmware() || !needs(1))
        return std::nullopt;
      audio_.roomType.Set(d[0]);
      return Ack(0);
    case msg::kMuteLevels: {
      const auto& m = audio_.muteLevels;
      return SimFrame{0, {c.type, m[0], m[1], m[2], m[3]}};
    }
    case msg::kSetMicComp:
      if (!NewFirmware() || !needs(2))
        return std::nullopt;
      audio_.micComp2Mics.Set(d[0]);
      audio_.micComp3Mics.Set(d[1]);
      return Ack(0);
    case msg::kReadMicComp:
      if (!NewFirmware())
        return std::nullopt;
      return SimFrame{0, {c.type, audio_.micComp2Mics.value, audio_.micComp3Mics.value}};
    default:
      return std::nullopt;
  }
}

SimFrame CentralUnitModel::Status() {
  SimFrame reply{0, {msg::kStatus}};
  // One byte per channel, 1 when a unit speaks on it. Then one level per channel, 96 to 223 for a
  // speaking channel and 0 to 7 for a free one. Then one final byte from 120 to 135.
  for (std::uint32_t unit : channels_)
    reply.payload.push_back(unit != 0 ? 1 : 0);
  // A speaking channel carries speech; a free one only a little noise.
  for (std::uint32_t unit : channels_)
    reply.payload.push_back(static_cast<std::uint8_t>(unit != 0 ? 96 + rng_() % 128 : rng_() % 8));
  reply.payload.push_back(static_cast<std::uint8_t>(120 + rng_() % 16));
  return reply;
}

SimFrame CentralUnitModel::RequestPoll() {
  // With nothing waiting, the reply comes from address 0 with two zero bytes.
  if (requests_.empty())
    return SimFrame{0, {msg::kRequestPoll, 0, 0}};
  const WaitingRequest oldest = requests_.front();
  requests_.pop_front();
  const DelegateUnit* u = Find(oldest.unit);
  // Otherwise the oldest request leaves the queue. It is answered from the unit's address with the
  // request's kind and the unit's battery level.
  return SimFrame{oldest.unit,
                  {msg::kRequestPoll, static_cast<std::uint8_t>(oldest.kind), u->battery}};
}

}  // namespace murmex
