#pragma once

#include "app/speaker_operations.h"
#include "link/list_mirror.h"

#include <cstdint>
#include <vector>

namespace murmex {

class ApiFeed;
struct SpeakerIdentity;
class MeetingRecorder;
class RollCall;
class TMainForm;
class VoteSession;

// Tells the event and state API what happens in the console: the main window hands it the
// channels and lists as the controller reports them; the meeting, the vote and the roll call it
// follows itself. It only reads; nothing reaches back into the meeting.
class ApiAdapter {
 public:
  ApiAdapter(TMainForm& form, ApiFeed& feed, MeetingRecorder& recorder, VoteSession& votes);

  // A channel's unit changed (0: free), with whom the seat information places there.
  void ChannelChanged(int channel, std::uint32_t unit, const SpeakerIdentity& who, bool chairman);
  void ListChanged(ListKind list, const std::vector<showdelegateintable>& rows);
  void RollCallRunning(bool running, const RollCall& rollCall);

 private:
  void VoteChanged();

  TMainForm& form_;
  ApiFeed& feed_;
  VoteSession& votes_;
  bool voteRunning_ = false;
};

}  // namespace murmex
