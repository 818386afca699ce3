#pragma once

#include "cusim/central_unit_audio.h"
#include "cusim/delegate_unit.h"
#include "cusim/sim_clock.h"
#include "cusim/sim_config.h"
#include "link/frame.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace murmex {

// A frame the central unit sends: address and payload (type byte first).
struct SimFrame {
  std::uint32_t address = 0;
  std::vector<std::uint8_t> payload;
};

inline constexpr int kSimChannels = 3;

// The central unit and its delegate units, without any wire: commands go in as received frames,
// answers come out as frames, and delegates act through the operations below. Time is read from
// the clock; delayed reactions (microphones switching, test calls) happen in Update().
// Single-threaded: whoever owns it calls everything from one thread.
class CentralUnitModel {
 public:
  CentralUnitModel(const ModelConfig& config, const Clock& clock);

  // Answers one command from the console, or nothing when the command gets no answer.
  std::optional<SimFrame> Handle(const rxframe& command);
  // Carries out the delayed reactions that are due.
  void Update();
  // When the next delayed reaction is due, if any is waiting.
  std::optional<SimTime> NextEventTime() const;

  // What a delegate does at the unit. Each returns false when the unit does not exist or cannot
  // act (silent, switched off) and changes nothing then.
  bool PressRequest(std::uint32_t unit, RequestKind kind);
  bool SetMicrophone(std::uint32_t unit, bool on);
  bool PressVoteKey(std::uint32_t unit, std::uint8_t key);
  // Maintenance and faults; false for an unknown unit.
  bool SetBattery(std::uint32_t unit, std::uint8_t level);
  bool SetSilent(std::uint32_t unit, bool silent);
  bool SetIgnoresGrants(std::uint32_t unit, bool ignores);
  void SetFirmware(std::uint16_t cuVersion, std::uint16_t duVersion);

  const std::map<std::uint32_t, DelegateUnit>& Units() const { return units_; }
  const DelegateUnit* Unit(std::uint32_t address) const;
  std::uint32_t ChannelUnit(int channel) const;  // 1..3; 0 when the channel is free
  bool VotingOpen() const { return votingOpen_; }
  bool ControlTaken() const { return controlTaken_; }
  bool UnitsPoweredOff() const { return unitsOff_; }
  bool PowerSwitchAllowed() const { return powerSwitchAllowed_; }
  std::size_t WaitingRequests() const { return requests_.size(); }
  const CentralUnitAudio& Audio() const { return audio_; }
  std::uint16_t CuVersion() const { return cuVersion_; }
  std::uint16_t DuVersion() const { return duVersion_; }
  // Free places and size of the buffer towards the units, as the buffer check reports them.
  std::uint16_t UnitBufferFree() const;

 private:
  struct WaitingRequest {
    std::uint32_t unit;
    RequestKind kind;
  };
  enum class EventKind { MicOn, MicOff, TestCallRequest };
  struct Event {
    EventKind kind;
    std::uint32_t unit;
    int channel;
  };

  bool NewFirmware() const { return cuVersion_ >= 206; }
  DelegateUnit* Find(std::uint32_t address);
  bool Live(const DelegateUnit& u) const { return !u.silent && !unitsOff_; }
  void Schedule(SimTime delay, EventKind kind, std::uint32_t unit, int channel = 0);
  void Run(const Event& event);
  void MicOn(DelegateUnit& u, int channel);
  void MicOff(DelegateUnit& u);
  void ClearRequest(DelegateUnit& u);
  void Queue(DelegateUnit& u, RequestKind kind);
  void SetVoteMode(DelegateUnit& u, std::uint8_t mode);
  void SwitchUnitsOff();

  std::optional<SimFrame> HandleCentral(const rxframe& c);
  std::optional<SimFrame> HandleUnitCommand(const rxframe& c);
  SimFrame Status();
  SimFrame RequestPoll();

  ModelConfig config_;
  const Clock& clock_;
  std::mt19937 rng_;
  std::uint16_t cuVersion_;
  std::uint16_t duVersion_;
  CentralUnitAudio audio_;
  std::map<std::uint32_t, DelegateUnit> units_;
  std::array<std::uint32_t, kSimChannels> channels_{};
  std::deque<WaitingRequest> requests_;
  std::multimap<SimTime, Event> events_;
  SimTime unitBufferBusyUntil_{0};
  bool controlTaken_ = false;
  bool powerSwitchAllowed_ = false;
  bool unitsOff_ = false;
  bool votingOpen_ = false;
};

}  // namespace murmex
