#include "link/channel_allocator.h"

#include <algorithm>
#include <utility>

namespace murmex {

namespace {
template <typename T>
void CountDown(std::atomic<T>& value) {
  T v = value.load(std::memory_order_acquire);
  while (v > 0 &&
         !value.compare_exchange_weak(v, static_cast<T>(v - 1), std::memory_order_acq_rel)) {
  }
}
}  // namespace

bool ChannelAllocator::IsUsable(int k) const {
  if (k < 1 || k > kChannels)
    return false;
  if (chairmanMode_ == 2)
    return k - 1 < speakers_ - 1 || k == kChannels;
  return k - 1 < speakers_;
}

bool ChannelAllocator::IsOrdinaryChannel(int k) const {
  if (chairmanMode_ == 2)
    return k - 1 < speakers_ - 1;
  return k - 1 < speakers_;
}

bool ChannelAllocator::RequestChannel(std::uint32_t unit, std::uint16_t timeLimit,
                                      std::uint16_t forewarning) {
  if (unit == 0)
    return false;
  // A privileged unit that holds a channel, or waits for one, is served already: asking again
  // must neither give it a second channel nor take its mark off the one it has.
  if (unit == chairmanUnit_) {
    if (chairmanPending_ == 0 && chairmanChannel_ == 0)
      chairmanPending_ = unit;
    return true;
  }
  if (unit == priorityUnit_) {
    if (priorityPending_ == 0 && priorityChannel_ == 0)
      priorityPending_ = unit;
    return true;
  }
  for (int k = 1; k <= kChannels; ++k) {
    audiochannel& ch = channels_[Index(k)];
    if (!IsOrdinaryChannel(k) || ch.unit != 0 || ch.busy || ch.restoreUnit != 0)
      continue;
    ch.unit = unit;
    ch.timeLimit = timeLimit;
    ch.forewarning = forewarning;
    return true;
  }
  return false;
}

void ChannelAllocator::Step() {
  int busyCount = 0;
  for (int pass = 0; pass < 2; ++pass) {
    // Taking a channel back is only worth it when every usable channel is busy; in mode 2 the
    // chairman's own channel counts as taken.
    if (pass == 1 && busyCount + (chairmanMode_ == 2 ? 1 : 0) < speakers_)
      break;
    for (int k = 1; k <= kChannels; ++k) {
      if (!IsUsable(k))
        continue;
      audiochannel& ch = channels_[Index(k)];
      switch (ch.state) {
        case kFree:
          if (pass == 0) {
            if (ch.busy)
              ++busyCount;  // blocked, or a microphone switched on at the unit
            else
              StepFree(k);
          }
          break;
        case kOffered:
          StepOffered(k);
          break;
        case kTaken:
          StepTaken(k);
          break;
        default:
          StepSpeaking(k, pass, busyCount);
          break;
      }
    }
  }
}

void ChannelAllocator::Offer(int k, std::uint32_t unit) {
  audiochannel& ch = channels_[Index(k)];
  if (ch.unit != unit)
    ch.releaseRequested = false;  // it was meant for someone else
  ch.unit = unit;
  ch.timer.store(grantTime_, std::memory_order_release);
  ch.unitToGrant = unit;
  ch.state = kOffered;
}

// The chairman or the priority unit gets channel k, without a time limit.
void ChannelAllocator::OfferPrivileged(int k, std::uint32_t& pending, bool& preempting,
                                       std::uint16_t& channel) {
  audiochannel& ch = channels_[Index(k)];
  const std::uint32_t unit = pending;
  pending = 0;
  preempting = false;
  channel = static_cast<std::uint16_t>(k);
  ch.timeLimit = 0;
  ch.forewarning = 0;
  Offer(k, unit);
}

void ChannelAllocator::StepFree(int k) {
  audiochannel& ch = channels_[Index(k)];
  const bool chairmanSlot =
      (chairmanMode_ == 2 && k == kChannels) || (chairmanMode_ != 2 && chairmanPending_ != 0);
  if (chairmanSlot) {
    if (chairmanPending_ != 0 && chairmanChannel_ == 0)
      OfferPrivileged(k, chairmanPending_, chairmanPreempting_, chairmanChannel_);
    return;
  }
  if (priorityPending_ != 0 && priorityChannel_ == 0) {
    OfferPrivileged(k, priorityPending_, priorityPreempting_, priorityChannel_);
    return;
  }
  if (ch.restoreUnit != 0) {
    const std::uint32_t unit = ch.restoreUnit;
    ch.restoreUnit = 0;
    ch.restored = true;
    ch.timeLimit = ch.restoreLimit;
    ch.forewarning = ch.restoreForewarning;
    Offer(k, unit);
    return;
  }
  if (ch.unit != 0)
    Offer(k, ch.unit);
}

void ChannelAllocator::StepOffered(int k) {
  audiochannel& ch = channels_[Index(k)];
  if (ch.busy) {
    ch.timer.store(0, std::memory_order_release);
    ch.changed = true;
    if (ch.timeLimit != 0)
      ch.remaining.store(ch.timeLimit, std::memory_order_release);
    ch.state = kTaken;
    return;
  }
  if (ch.timer.load(std::memory_order_acquire) != 0)
    return;
  // The grant lapsed: the unit never switched its microphone on.
  if (k == chairmanChannel_) {
    chairmanPending_ = 0;
    chairmanChannel_ = 0;
  } else if (k == priorityChannel_) {
    priorityPending_ = 0;
    priorityChannel_ = 0;
  } else if (ch.restored) {
    RemoveOrder(k);
    ch.restored = false;
  }
  ch.unit = 0;
  ch.unitToGrant = 0;
  ch.releaseRequested = false;
  ch.changed = true;  // whatever the window shows for the channel, it is free now
  ch.state = kFree;
}

void ChannelAllocator::StepTaken(int k) {
  audiochannel& ch = channels_[Index(k)];
  if (k != chairmanChannel_ && k != priorityChannel_) {
    if (ch.restored)
      ch.restored = false;  // he speaks again in the place he had
    else
      AppendOrder(k);
  }
  ch.state = kSpeaking;
}

void ChannelAllocator::StepSpeaking(int k, int pass, int& busyCount) {
  audiochannel& ch = channels_[Index(k)];
  if (!ch.busy) {
    // The microphone went off, whoever switched it.
    if (ch.releasing != 0) {
      ch.timer.store(0, std::memory_order_release);
      ch.releasing = 0;
    }
    // A release asked for this speaker ends with him; it must not cut off the next one.
    ch.releaseRequested = false;
    ch.giveBack = false;
    if (k == chairmanChannel_) {
      chairmanPending_ = 0;
      chairmanChannel_ = 0;
    } else if (k == priorityChannel_) {
      priorityPending_ = 0;
      priorityChannel_ = 0;
    } else if (!ch.restored) {
      RemoveOrder(k);
    } else {
      ch.restored = false;  // the place stays kept for the speaker to be restored
    }
    ch.unit = 0;
    ch.remaining.store(0, std::memory_order_release);
    ch.changed = true;
    ch.state = kFree;
    return;
  }
  if (ch.releaseRequested && ch.releasing != 0) {
    // The speaker is being switched off already; the request is met by that release. When he
    // was only being interrupted, he is now switched off for good and not given the channel
    // back.
    ch.releaseRequested = false;
    if (ch.giveBack)
      EndInterruption(k);
  }
  if ((pass == 1 || ch.releaseRequested) && ch.releasing == 0) {
    if (ch.releaseRequested) {
      ch.releasing = ch.unit;
      ch.giveBack = false;
      ch.releaseRequested = false;
    } else if (IsOldest(k) && k != chairmanChannel_ && k != priorityChannel_) {
      StartRelease(k);
    }
    if (ch.releasing != 0) {
      ch.timer.store(grantTime_, std::memory_order_release);
      ch.unitToRelease = ch.releasing;
    }
    return;
  }
  if (pass != 0)
    return;
  ++busyCount;
  if (ch.releasing != 0 && ch.timer.load(std::memory_order_acquire) == 0) {
    // The microphone is still on: say it again.
    ch.timer.store(grantTime_, std::memory_order_release);
    ch.unitToRelease = ch.releasing;
  }
  if (ch.timeLimit != 0) {
    const std::uint16_t remaining = ch.remaining.load(std::memory_order_acquire);
    if (remaining < ch.forewarning) {
      ch.forewarned = true;
      ch.forewarning = 0;
    } else if (remaining == 0) {
      ch.expired = true;
      ch.timeLimit = 0;
    }
  }
}

// Pass 1 on the oldest ordinary channel: take it back for a waiting chairman or priority unit.
// In mode 2 the chairman only ever speaks on channel 3, so an ordinary channel is not taken back
// for him: the speaker would be cut off for nothing.
void ChannelAllocator::StartRelease(int k) {
  audiochannel& ch = channels_[Index(k)];
  if (chairmanPending_ != 0 && !chairmanPreempting_ && chairmanChannel_ == 0 &&
      chairmanMode_ != 2) {
    if (chairmanMode_ == 1) {
      ch.giveBack = true;
      ch.restoreUnit = ch.unit;
      ch.restored = true;
      const std::uint16_t left = ch.remaining.load(std::memory_order_acquire);
      ch.restoreLimit = ch.timeLimit != 0 ? std::max<std::uint16_t>(left, 1) : 0;
      ch.restoreForewarning = ch.forewarning;
    } else {
      ch.giveBack = false;
    }
    chairmanPreempting_ = true;
    ch.releasing = ch.unit;
  } else if (priorityPending_ != 0 && !priorityPreempting_ && priorityChannel_ == 0) {
    ch.releasing = ch.unit;
    ch.giveBack = false;
    priorityPreempting_ = true;
  }
}

// A speaker interrupted for the chairman is switched off for good instead: the release is sent
// again as a final one and his place in the speaking order is given up when his microphone goes
// off.
void ChannelAllocator::EndInterruption(int k) {
  audiochannel& ch = channels_[Index(k)];
  ch.giveBack = false;
  ch.restoreUnit = 0;
  ch.restored = false;
  ch.restoreLimit = 0;
  ch.restoreForewarning = 0;
  ch.timer.store(grantTime_, std::memory_order_release);
  ch.unitToRelease = ch.releasing;
}

void ChannelAllocator::Tick() {
  for (audiochannel& ch : channels_) {
    CountDown(ch.timer);
    CountDown(ch.remaining);
  }
}

std::uint32_t ChannelAllocator::TakeUnitToGrant(int k) {
  return std::exchange(channels_[Index(k)].unitToGrant, 0u);
}

// The give-back value stays with the release until the microphone goes off, so a release sent
// again says the same as the first one.
ChannelAllocator::Release ChannelAllocator::TakeUnitToRelease(int k) {
  audiochannel& ch = channels_[Index(k)];
  return Release{std::exchange(ch.unitToRelease, 0u), ch.giveBack};
}

// A unit that is only offered the channel is not speaking yet: the channel reports 0 until its
// microphone comes on.
bool ChannelAllocator::TakeChanged(int k, std::uint32_t& unit) {
  audiochannel& ch = channels_[Index(k)];
  unit = ch.state == kTaken || ch.state == kSpeaking ? ch.unit : 0;
  return std::exchange(ch.changed, false);
}

bool ChannelAllocator::TakeForewarned(int k) {
  return std::exchange(channels_[Index(k)].forewarned, false);
}

bool ChannelAllocator::TakeExpired(int k) {
  return std::exchange(channels_[Index(k)].expired, false);
}

bool ChannelAllocator::RequestRelease(int k) {
  if (k < 1 || k > kChannels)
    return false;
  audiochannel& ch = channels_[Index(k)];
  if (ch.unit == 0)
    return false;
  ch.releaseRequested = true;
  return true;
}

void ChannelAllocator::ResetChannel(int k) {
  audiochannel& ch = channels_[Index(k)];
  const bool busy = ch.busy;
  ch.restoreUnit = 0;
  ch.unit = 0;
  ch.releasing = 0;
  ch.unitToGrant = 0;
  ch.unitToRelease = 0;
  ch.giveBack = false;
  ch.releaseRequested = false;
  ch.restored = false;
  ch.state = kFree;
  ch.timer.store(0, std::memory_order_release);
  ch.remaining.store(0, std::memory_order_release);
  ch.timeLimit = 0;
  ch.forewarning = 0;
  ch.forewarned = false;
  ch.expired = false;
  ch.restoreLimit = 0;
  ch.restoreForewarning = 0;
  ch.busy = busy;
  ch.changed = true;  // a speaker the window still shows must go
  RemoveOrder(k);
  // A privileged unit whose grant failed holds nothing: left marked, it could never be given a
  // channel again.
  if (chairmanChannel_ == k)
    chairmanChannel_ = 0;
  if (priorityChannel_ == k)
    priorityChannel_ = 0;
}

void ChannelAllocator::SetBusy(int k, bool busy) {
  if (k >= 1 && k <= kChannels)
    channels_[Index(k)].busy = busy;
}

bool ChannelAllocator::IsBusy(int k) const {
  return k >= 1 && k <= kChannels && channels_[Index(k)].busy;
}

bool ChannelAllocator::IsPriorityChannel(int k) const {
  const std::uint32_t unit = channels_[Index(k)].unit;
  return unit != 0 && unit == priorityUnit_;
}

ChannelAllocator::Info ChannelAllocator::ChannelInfo(int k) const {
  const audiochannel& ch = channels_[Index(k)];
  Info info;
  info.unit = ch.busy ? ch.unit : 0;
  info.chairman = chairmanChannel_ == k;
  info.priority = priorityChannel_ == k;
  return info;
}

bool ChannelAllocator::HoldsChannel(std::uint32_t unit) const {
  return unit != 0 && std::any_of(channels_.begin(), channels_.end(), [unit](const auto& c) {
           return c.unit == unit || c.unitToGrant == unit;
         });
}

bool ChannelAllocator::HoldsPrivilegedChannel(std::uint32_t unit) const {
  return unit != 0 && ((unit == chairmanUnit_ && chairmanChannel_ != 0) ||
                       (unit == priorityUnit_ && priorityChannel_ != 0));
}

bool ChannelAllocator::IsPrivilegedRequestPending(std::uint32_t unit) const {
  return unit != 0 && ((unit == chairmanUnit_ && chairmanPending_ != 0) ||
                       (unit == priorityUnit_ && priorityPending_ != 0));
}

bool ChannelAllocator::SetSpeakers(int speakers) {
  if (speakers < 1 || speakers > kChannels)
    return false;
  speakers_ = speakers;
  return true;
}

bool ChannelAllocator::SetChairmanMode(int mode) {
  if (mode < 0 || mode > 2)
    return false;
  chairmanMode_ = mode;
  return true;
}

bool ChannelAllocator::SetGrantTime(std::uint32_t ticks) {
  if (ticks < kMinGrantTime)
    return false;
  grantTime_ = ticks;
  return true;
}

void ChannelAllocator::AppendOrder(int k) {
  RemoveOrder(k);
  if (orderSize_ < kChannels)
    order_[static_cast<std::size_t>(orderSize_++)] = k;
}

void ChannelAllocator::RemoveOrder(int k) {
  const auto end = order_.begin() + orderSize_;
  const auto it = std::find(order_.begin(), end, k);
  if (it == end)
    return;
  std::copy(it + 1, end, it);
  --orderSize_;
}

}  // namespace murmex
