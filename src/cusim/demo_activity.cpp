#include "cusim/demo_activity.h"

#include <vector>

namespace murmex {
namespace {

constexpr std::size_t kMaxWaitingRequests = 6;

}  // namespace

void DemoActivity::Advance(SimTime now, CentralUnitModel& model) {
  while (next_ <= now) {
    Step(next_, model);
    next_ += kStep;
  }
}

void DemoActivity::Step(SimTime now, CentralUnitModel& model) {
  // Speakers: plan the end of each new speech, end the speeches that are over.
  for (const auto& [address, unit] : model.Units()) {
    if (unit.micChannel == 0) {
      speechEnds_.erase(address);
    } else if (!speechEnds_.contains(address)) {
      speechEnds_[address] = now + Between(5'000, 40'000);
    }
  }
  for (auto it = speechEnds_.begin(); it != speechEnds_.end();) {
    if (it->second <= now) {
      model.SetMicrophone(it->first, false);
      it = speechEnds_.erase(it);
    } else {
      ++it;
    }
  }

  // Requests: now and then a delegate who is neither speaking nor waiting asks for the floor.
  if (now >= nextRequest_) {
    nextRequest_ = now + Between(2'000, 10'000);
    if (model.WaitingRequests() < kMaxWaitingRequests && !model.VotingOpen()) {
      std::vector<std::uint32_t> idle;
      for (const auto& [address, unit] : model.Units())
        if (unit.micChannel == 0 && !unit.requestLit && !unit.silent)
          idle.push_back(address);
      if (!idle.empty()) {
        const std::uint32_t who = idle[Below(static_cast<std::uint32_t>(idle.size()))];
        model.PressRequest(who, Below(100) < 85 ? RequestKind::Speak : RequestKind::Reply);
      }
    }
  }

  // Votes: each unit in vote mode makes up its mind some seconds after voting opens.
  if (!model.VotingOpen()) {
    votesDue_.clear();
    return;
  }
  for (const auto& [address, unit] : model.Units()) {
    if (unit.voteMode != kVoteModeOff && unit.voteKey == 0 && !votesDue_.contains(address))
      votesDue_[address] = now + Between(1'000, 15'000);
  }
  for (auto& [address, due] : votesDue_) {
    if (due > now || due == SimTime::max())
      continue;
    const std::uint32_t roll = Below(100);
    const std::uint8_t key = roll < 60 ? 3 : roll < 85 ? 1 : 2;  // yes, no, abstain
    model.PressVoteKey(address, key);
    due = SimTime::max();  // voted; not again until voting opens anew
  }
}

}  // namespace murmex
