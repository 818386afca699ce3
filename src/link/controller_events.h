#pragma once

#include <cstdint>

namespace murmex {

// What the controller reports to the user interface. The main window implements it; every call
// arrives on the user-interface thread through the call queue, in posting order.
class ControllerEvents {
 public:
  virtual ~ControllerEvents() = default;

  virtual void SpeakerListAdded(int /*count*/) {}
  virtual void SpeakerListChanged(int /*count*/) {}
  virtual void ReplyListAdded(int /*count*/) {}
  virtual void ReplyListChanged(int /*count*/) {}
  // channel 1 to 3, or 4 for the platform; unit 0 = free.
  virtual void ChannelChanged(int /*channel*/, std::uint32_t /*unit*/) {}
  virtual void SpeakerTimeExpired(int /*channel*/) {}
  virtual void NoFreeChannelForSpeaker() {}
  virtual void NoFreeChannelForReply() {}
  virtual void BatteryEntryChanged(int /*index*/, int /*count*/) {}
  virtual void RequestReceived(std::uint32_t /*unit*/, int /*batteryLevel*/) {}
  virtual void VoteRefresh() {}
  virtual void VoteTimeChanged() {}
  virtual void VoteFinished() {}
  virtual void BadReadingFound(int /*voterIndex*/, int /*badReadings*/) {}
  virtual void VoteResultChanged() {}
  virtual void BadReadingCountChanged(int /*badReadings*/) {}
  virtual void FinalSweepStarted() {}
  virtual void VotePrepareProgress(int /*position*/) {}
  // The units could not be put into vote mode: the central unit left the commands unanswered.
  virtual void VotePrepareFailed() {}
};

}  // namespace murmex
