#pragma once

#include <cstdint>

namespace murmex {

// The speaker, reply and vote work that runs inside the controller's pass. All calls come on the
// controller thread, except Tick, which comes with the controller tick on the user-interface
// thread while the controller runs.
class ControllerHooks {
 public:
  virtual ~ControllerHooks() = default;

  // Every 200 ms: takes the waiting requests from the central unit.
  virtual void RequestPoll() {}
  // Once a pass while no vote window is open: channel allocation and the lists.
  virtual void SpeakerHandling() {}
  // Once a pass while the vote window is open: the vote state machine.
  virtual void VoteHandling() {}
  // Whether running or not: the waiting list range operations (reply list first).
  virtual void ServeListRequests() {}
  // Whether running or not: manual vote, retry bad reading, finish with bad readings.
  virtual void ServeVoteRequests() {}
  // After a settings change emptied both lists: the shown rows must follow.
  virtual void ListsCleared() {}
  // The unit on channel 0 to 2 (0 when none) and who holds it: 1 chairman, 2 priority unit.
  virtual void ChannelInfo(int /*channel*/, std::uint32_t& unit, int& kind) {
    unit = 0;
    kind = 0;
  }
  virtual void Tick() {}
};

}  // namespace murmex
