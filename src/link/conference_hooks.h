#pragma once

#include "link/controller_hooks.h"
#include "link/speaker_queues.h"
#include "link/vote_polling.h"

namespace murmex {

// The speaker, reply and vote work plugged into the controller's pass. Create it with the
// controller, hand it to SetHooks before Start, and keep it alive as long as the controller.
class ConferenceHooks final : public ControllerHooks {
 public:
  explicit ConferenceHooks(ConferenceController& controller)
      : queues_(controller), votes_(controller) {}

  SpeakerQueues& Queues() { return queues_; }
  VotePolling& Votes() { return votes_; }

  void RequestPoll() override { queues_.RequestPoll(); }
  void SpeakerHandling() override { queues_.SpeakerHandling(); }
  void VoteHandling() override { votes_.VoteHandling(); }
  void ServeListRequests() override { queues_.ServeListRequests(); }
  void ServeVoteRequests() override { votes_.ServeVoteRequests(); }
  void ListsCleared() override { queues_.ListsCleared(); }
  void ChannelInfo(int channel, std::uint32_t& unit, int& kind) override {
    queues_.ChannelInfo(channel, unit, kind);
  }
  void Tick() override { queues_.Tick(); }

 private:
  SpeakerQueues queues_;
  VotePolling votes_;
};

}  // namespace murmex
