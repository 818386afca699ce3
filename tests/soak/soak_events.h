#pragma once

#include "link/controller_events.h"
#include "rules/meeting/roll_call_dash_host.h"

#include <cstdint>
#include <vector>

namespace murmex::testing {

// The events a soak acts on, kept only until the soak takes them, so that nothing grows over the
// hours; the rest are counted.
class SoakEvents : public ControllerEvents {
 public:
  void SpeakerListAdded(int) override { ++listEvents; }
  void SpeakerListChanged(int) override { ++listEvents; }
  void ReplyListAdded(int) override { ++listEvents; }
  void ReplyListChanged(int) override { ++listEvents; }
  void ChannelChanged(int, std::uint32_t) override { ++channelEvents; }
  void SpeakerTimeExpired(int) override { ++expiredEvents; }
  void NoFreeChannelForSpeaker() override {}
  void NoFreeChannelForReply() override {}
  void BatteryEntryChanged(int, int) override {}
  void RequestReceived(std::uint32_t unit, int) override { requests.push_back(unit); }
  void VoteRefresh() override {}
  void VoteTimeChanged() override {}
  void VoteFinished() override { ++voteFinished; }
  void BadReadingFound(int voter, int) override { badReadings.push_back(voter); }
  void VoteResultChanged() override {}
  void BadReadingCountChanged(int) override {}
  void FinalSweepStarted() override { finalSweep = true; }
  void VotePrepareProgress(int) override {}

  std::vector<std::uint32_t> requests;  // units, since taken
  std::vector<int> badReadings;         // voters, since taken
  int voteFinished = 0;
  bool finalSweep = false;
  long long listEvents = 0;
  long long channelEvents = 0;
  long long expiredEvents = 0;
};

// The roll call's host with the display and the conference log out of the way: no attendance log
// is written, so the database does not grow over the hours.
class SoakRollCallHost : public RollCallDashHost {
 public:
  bool ProtectConnectIDRollCall() const override { return false; }
  bool AskPassword() override { return true; }
  bool ShowNamesAtFreeArrival() const override { return false; }
  void SetDisplayWelcomeText(const QString&) override {}
  void SetRollCallRunning(bool) override {}
  void RebuildSeatInfo() override {}
  bool ConferenceRunning() const override { return false; }
  QString ConferenceClockText() const override { return {}; }
};

}  // namespace murmex::testing
