#pragma once

#include "link/channel_allocator.h"
#include "link/conference_controller.h"
#include "link/list_mirror.h"
#include "link/seat_directory.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

namespace murmex {

// The speaker list and the reply list, the request poll that feeds them, the battery record of
// every request, the list mirrors, and the channel allocation with the platform speaker. Runs
// inside the controller's pass; the operations marked for the user-interface thread are
// requests the controller performs on its next pass.
//
// When the battery list is full (511 units), a report from a unit that has no entry yet is not
// recorded and no battery event is posted; units already listed go on being updated. The
// request itself is handled as usual.
//
// A request from the chairman or the priority unit while it holds a channel is not listed and
// is cleared at the unit (09): it has the floor already. While its earlier request still waits
// for a channel to be freed, a repeat is taken as that same request: not listed, not cleared.
class SpeakerQueues {
 public:
  enum class List { Speaker, Reply };
  enum RangeOp : int { kToTop = 0, kUp = 1, kDown = 2, kToBottom = 3, kDelete = 4 };
  static constexpr int kConferenceRunning = 1;
  static constexpr std::uint32_t kGrantTicks = 40;
  static constexpr int kPlatform = 4;  // the platform's number in ChannelChanged
  static constexpr std::uint8_t kLevelNormal = 187;

  explicit SpeakerQueues(ConferenceController& controller);

  // ---- set-up ----
  void SetSeats(const SeatDirectory* seats) { seats_ = seats; }
  // Plays the speaker time warning; called on the controller thread. The main window's media
  // player (or the system beep) stands behind it.
  void SetWarningPlayer(std::function<void()> play) { playWarning_ = std::move(play); }

  // ---- user-interface thread ----
  // 0 not started, 1 running, 3 stopped: requests are queued only while it is 1.
  void SetConferenceState(int state) { conferenceState_.store(state); }
  int ConferenceState() const { return conferenceState_.load(); }
  ListMirror& SpeakerMirror() { return speakerMirror_; }
  ListMirror& ReplyMirror() { return replyMirror_; }
  // Manual floor-giving; row is 1-based (0 counts as 1). False while the previous one of that
  // list is pending.
  bool TalkFromSpeakerList(int row, bool platform);
  bool TalkFromReplyList(int row, bool platform);
  // Range operations on the selected rows (1-based, increasing); wait until performed. False
  // for an unknown operation, or at once while the controller thread is suspended.
  bool MoveSpeakerRange(int op, const std::vector<int>& rows);
  bool MoveReplyRange(int op, const std::vector<int>& rows);
  // The same without waiting, for a harness that runs the passes itself.
  bool PostSpeakerRange(int op, const std::vector<int>& rows);
  bool PostReplyRange(int op, const std::vector<int>& rows);
  // Channel 0 to 2: the allocator switches its speaker off. False when nobody is on it.
  bool InterruptChannel(int channel);
  // False when nobody speaks from the platform.
  bool EndPlatformSpeaker();
  std::uint32_t PlatformSpeaker() const { return platformUnit_.load(); }
  // The platform speaker's time left in 100 ms ticks, read from any thread; 0 without a limit
  // (or when the time is up).
  std::uint32_t PlatformTimeLeft() const { return platformTime_.load(std::memory_order_acquire); }
  // The unit assigned to channel 1 to 3 after the last pass, 0 when free.
  std::uint32_t ChannelUnit(int k) const;

  // ---- controller thread (the pass) ----
  void RequestPoll();
  void SpeakerHandling();
  void ServeListRequests();
  void ListsCleared();
  void ChannelInfo(int channel, std::uint32_t& unit, int& kind) const;
  bool AddSpeaker(std::uint32_t unit);
  bool AddReply(std::uint32_t unit);
  // The index of the unit's battery entry, or -1 when the list is full.
  int RecordBattery(std::uint32_t unit, std::uint8_t level);
  void MoveRange(List list, int op, const std::vector<int>& rows);
  int ActiveCount(List list) const;
  // Rows of a list as the tables show them.
  std::vector<showdelegateintable> BuildRows(List list) const;
  ChannelAllocator& Allocator() { return allocator_; }

  // ---- controller tick (user-interface thread) ----
  void Tick();

 private:
  struct Talk {
    std::atomic<bool> pending{false};
    int row = 0;  // published by pending
    bool platform = false;
  };
  struct Range {
    std::atomic<bool> pending{false};
    int op = 0;  // published by pending
    std::vector<int> rows;
  };

  std::list<ConferenceController::speaker>& Entries(List list);
  const std::list<ConferenceController::speaker>& Entries(List list) const;
  bool Add(List list, std::uint32_t unit, int limit);
  void PublishList(List list, bool added);
  QString UnitName(std::uint32_t unit) const;
  bool PostRange(Range& range, int op, const std::vector<int>& rows);
  bool PostTalk(Talk& talk, int row, bool platform);
  void SyncAllocator();
  void ServeTalk(List list, Talk& talk);
  void GivePrivilegedSpeakers();
  void GiveAutomatically();
  void SendChannelCommands();
  void ServePlatform();
  void ClearRequest(std::uint32_t unit);
  void PlayWarning();
  std::uint16_t Forewarning() const;

  ConferenceController& controller_;
  const SeatDirectory* seats_ = nullptr;
  std::function<void()> playWarning_;
  ChannelAllocator allocator_;
  ListMirror speakerMirror_;
  ListMirror replyMirror_;
  std::atomic<int> conferenceState_{0};
  Talk speakerTalk_;
  Talk replyTalk_;
  Range speakerRange_;
  Range replyRange_;
  std::array<std::atomic<bool>, ChannelAllocator::kChannels> interrupt_{};
  std::array<std::atomic<std::uint32_t>, ChannelAllocator::kChannels> channelUnits_{};

  // Platform speaker: the tick runs the time down and marks the expiry.
  std::atomic<std::uint32_t> platformUnit_{0};
  std::atomic<bool> platformChanged_{false};
  std::atomic<bool> platformExpired_{false};
  std::atomic<std::uint32_t> platformTime_{0};
  bool platformLimited_ = false;  // controller thread
  std::uint32_t platformForewarning_ = 0;
};

}  // namespace murmex
