#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace murmex {

// One of the central unit's three audio channels as the allocator sees it.
struct audiochannel {
  bool busy = false;  // microphone on (status poll) or channel blocked
  bool changed = false;
  std::uint32_t restoreUnit = 0;  // interrupted for the chairman, to be given the channel back
  std::uint32_t unit = 0;         // assigned to or speaking on the channel
  std::uint32_t releasing = 0;    // being switched off
  std::uint32_t unitToGrant = 0;
  std::uint32_t unitToRelease = 0;
  bool giveBack = false;  // the release interrupts: the speaker gets the channel back later
  bool releaseRequested = false;
  bool restored = false;  // a restored speaker whose place in the speaking order was kept
  std::uint8_t state = 0;
  // Counted down by the controller tick on the user-interface thread.
  std::atomic<std::uint32_t> timer{0};
  std::atomic<std::uint16_t> remaining{0};
  std::uint16_t timeLimit = 0;  // ticks, 0 = unlimited
  std::uint16_t forewarning = 0;
  bool forewarned = false;
  bool expired = false;
  // What an interrupted speaker still had when the chairman borrowed the channel: a restored
  // speaker goes on with the time that was left, not with a fresh limit nor without one.
  std::uint16_t restoreLimit = 0;
  std::uint16_t restoreForewarning = 0;
};

// Gives the three audio channels to speakers, keeps the chairman unit and the priority unit
// ahead of everyone else, times speakers and takes channels back. Channels are numbered 1 to 3.
//
// Threads: everything runs on the controller thread except Tick (the controller tick), which
// only counts down the per-channel timer and remaining time.
//
// Choices where the rules leave room:
// - The chairman and the priority unit speak without a time limit: a channel handed to one of
//   them drops the limit an earlier ordinary speaker left on it. A restored speaker goes on with
//   the time and the forewarning threshold he had when he was interrupted.
// - A grant to the chairman or the priority unit that lapses frees the channel at once, like an
//   ordinary one; the privileged request is dropped (the unit asks again), and a speaker waiting
//   to be restored gets the channel back without delay.
// - A channel held by the chairman or the priority unit is never taken back for the other one,
//   even when it is the oldest channel in the speaking order; in mode 2 no ordinary channel is
//   taken back for the chairman, who waits for channel 3.
// - A channel that waits to give an interrupted speaker his channel back is not offered to
//   anyone else by RequestChannel, so an assignment is never silently overwritten.
// - A release request (free button, automatic interruption) belongs to the speaker it was raised
//   for: it ends when his microphone goes off, the grant lapses, the channel is reset or given
//   to another unit. Raised while that speaker is already being switched off, it is met by
//   that release; if he was only being interrupted for the chairman, he is switched off for
//   good instead (the release is sent again as final) and not given the channel back.
// - A request from the chairman or the priority unit while it holds a channel, or while its
//   request waits, changes nothing and counts as served.
// - Every way a channel becomes free (microphone off, lapsed grant, reset) is reported as a
//   change, and a unit that is only offered a channel is reported as 0 until it speaks.
class ChannelAllocator {
 public:
  static constexpr int kChannels = 3;
  enum State : std::uint8_t { kFree = 0, kOffered = 1, kTaken = 2, kSpeaking = 3 };
  static constexpr std::uint32_t kInitialGrantTime = 200;
  static constexpr std::uint32_t kMinGrantTime = 10;

  struct Info {
    std::uint32_t unit = 0;  // 0 when the channel is not busy
    bool chairman = false;
    bool priority = false;
  };
  struct Release {
    std::uint32_t unit = 0;
    bool giveBack = false;
  };

  bool RequestChannel(std::uint32_t unit, std::uint16_t timeLimit, std::uint16_t forewarning);
  void Step();
  void Tick();

  std::uint32_t TakeUnitToGrant(int k);
  Release TakeUnitToRelease(int k);
  // True when the channel's speaker changed; unit is then the unit speaking on the channel, 0
  // when it is free or only offered.
  bool TakeChanged(int k, std::uint32_t& unit);
  bool TakeForewarned(int k);
  bool TakeExpired(int k);

  bool RequestRelease(int k);
  void ResetChannel(int k);
  void SetBusy(int k, bool busy);
  bool IsBusy(int k) const;
  bool IsPriorityChannel(int k) const;
  Info ChannelInfo(int k) const;
  // The unit holds a channel (offered, or speaking on it).
  bool HoldsChannel(std::uint32_t unit) const;
  // The chairman or priority unit holds a channel (offered or speaking).
  bool HoldsPrivilegedChannel(std::uint32_t unit) const;
  // The chairman's or priority unit's request waits for a channel.
  bool IsPrivilegedRequestPending(std::uint32_t unit) const;

  void SetChairmanUnit(std::uint32_t unit) { chairmanUnit_ = unit; }
  void SetPriorityUnit(std::uint32_t unit) { priorityUnit_ = unit; }
  bool SetSpeakers(int speakers);
  bool SetChairmanMode(int mode);
  bool SetGrantTime(std::uint32_t ticks);

  int Speakers() const { return speakers_; }
  int ChairmanMode() const { return chairmanMode_; }
  std::uint32_t GrantTime() const { return grantTime_; }
  std::uint32_t ChairmanPending() const { return chairmanPending_; }
  std::uint16_t ChairmanChannel() const { return chairmanChannel_; }
  std::uint32_t PriorityPending() const { return priorityPending_; }
  std::uint16_t PriorityChannel() const { return priorityChannel_; }
  const audiochannel& Channel(int k) const { return channels_[Index(k)]; }
  // Channels of ordinary speakers, oldest first.
  int SpeakingOrderSize() const { return orderSize_; }
  int SpeakingOrderAt(int i) const { return order_[static_cast<std::size_t>(i)]; }
  // Whether channel k (1 to 3) may be used in the current mode.
  bool IsUsable(int k) const;

 private:
  static std::size_t Index(int k) { return static_cast<std::size_t>(k - 1); }
  bool IsOrdinaryChannel(int k) const;
  void Offer(int k, std::uint32_t unit);
  void StepFree(int k);
  void OfferPrivileged(int k, std::uint32_t& pending, bool& preempting, std::uint16_t& channel);
  void StepOffered(int k);
  void StepTaken(int k);
  void StepSpeaking(int k, int pass, int& busyCount);
  void StartRelease(int k);
  void EndInterruption(int k);
  void AppendOrder(int k);
  void RemoveOrder(int k);
  bool IsOldest(int k) const { return orderSize_ > 0 && order_[0] == k; }

  std::uint32_t chairmanUnit_ = 0;
  std::uint32_t chairmanPending_ = 0;
  std::uint16_t chairmanChannel_ = 0;
  bool chairmanPreempting_ = false;
  std::uint32_t priorityUnit_ = 0;
  std::uint32_t priorityPending_ = 0;
  std::uint16_t priorityChannel_ = 0;
  bool priorityPreempting_ = false;
  int speakers_ = 3;
  int chairmanMode_ = 0;
  std::array<audiochannel, kChannels> channels_{};
  std::array<int, kChannels> order_{};
  int orderSize_ = 0;
  std::uint32_t grantTime_ = kInitialGrantTime;
};

}  // namespace murmex
