/*
 * Carries out the speaker and reply queues on the controller's pass, fed by calls from the
 * user-interface thread. Those calls only write their arguments, set an atomic pending or
 * interrupt flag with release order and wake the controller. The pass picks these up with acquire
 * order, so the arguments written before the flag are seen. Each pass polls the units for
 * requests, recording each unit's battery level and listing or clearing its request. It then
 * serves talk and range requests, feeds the channel allocator, sends grant and release frames and
 * posts events for the tables. Tick, on the user-interface thread, runs the platform speaker's
 * time down through atomics that the pass reads.
 */
#include "link/speaker_queues.h"

#include "common/string_table.h"
#include "link/link_log.h"

#include <QTime>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>

namespace murmex {

namespace {
constexpr std::uint8_t kRequestPollType = 0x29;
constexpr std::uint8_t kClearRequestType = 0x09;
constexpr std::uint8_t kGrantType = 0x08;
constexpr std::uint8_t kReleaseType = 0x01;

// Clamps a tick count into 16 bits, e.g. 70000 becomes 65535 and -5 becomes 0.
std::uint16_t Ticks16(std::int64_t ticks) {
  return static_cast<std::uint16_t>(
      std::clamp<std::int64_t>(ticks, 0, std::numeric_limits<std::uint16_t>::max()));
}

// Selected rows (1-based; 0 counts as 1) as distinct indexes below size, in increasing order.
std::vector<std::size_t> SelectedIndexes(const std::vector<int>& rows, std::size_t size) {
  // The set drops duplicates and sorts: rows {3, 0, 1, 9} with size 4 give {0, 2}, because 0 and 1
  // both map to index 0 and 9 is out of range.
  std::set<std::size_t> picked;
  for (int row : rows) {
    const std::size_t index = static_cast<std::size_t>(std::max(row, 1) - 1);
    if (index < size)
      picked.insert(index);
  }
  return {picked.begin(), picked.end()};
}

template <typename T>
void CountDown(std::atomic<T>& value, bool& reachedZero) {
  // Decrements by one unless already zero, in a compare-exchange loop because EndPlatformSpeaker
  // and ServeTalk store into the same atomic from other threads. A failed exchange reloads v.
  // reachedZero turns true only for the call that took the value from 1 to 0, so an expiry is
  // marked once. The caller must start reachedZero at false, since it is left unchanged when the
  // value is already 0.
  T v = value.load(std::memory_order_acquire);
  while (v > 0) {
    if (value.compare_exchange_weak(v, static_cast<T>(v - 1), std::memory_order_acq_rel)) {
      reachedZero = v == 1;
      return;
    }
  }
}
}  // namespace

SpeakerQueues::SpeakerQueues(ConferenceController& controller) : controller_(controller) {
  allocator_.SetGrantTime(kGrantTicks);
}

// ---- user-interface thread ----

bool SpeakerQueues::PostTalk(Talk& talk, int row, bool platform) {
  // Refused while the previous request of this list is still pending, so row and platform are
  // never overwritten under the controller.
  if (talk.pending.load(std::memory_order_acquire))
    return false;
  talk.row = row;
  talk.platform = platform;
  talk.pending.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool SpeakerQueues::TalkFromSpeakerList(int row, bool platform) {
  return PostTalk(speakerTalk_, row, platform);
}

bool SpeakerQueues::TalkFromReplyList(int row, bool platform) {
  return PostTalk(replyTalk_, row, platform);
}

bool SpeakerQueues::PostRange(Range& range, int op, const std::vector<int>& rows) {
  // Only kToTop through kDelete are accepted; an unknown op never reaches the controller.
  if (op < kToTop || op > kDelete || range.pending.load(std::memory_order_acquire))
    return false;
  range.op = op;
  range.rows = rows;
  range.pending.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool SpeakerQueues::PostSpeakerRange(int op, const std::vector<int>& rows) {
  return PostRange(speakerRange_, op, rows);
}

bool SpeakerQueues::PostReplyRange(int op, const std::vector<int>& rows) {
  return PostRange(replyRange_, op, rows);
}

// Blocking variant. The suspended check makes it fail at once rather than wait. Here pending is
// not set directly; RunWaitingRequest is handed the flag and its result is returned.
bool SpeakerQueues::MoveSpeakerRange(int op, const std::vector<int>& rows) {
  // The arguments are left alone while an operation is still being performed.
  if (op < kToTop || op > kDelete || controller_.IsSuspended() ||
      speakerRange_.pending.load(std::memory_order_acquire))
    return false;
  speakerRange_.op = op;
  speakerRange_.rows = rows;
  return controller_.RunWaitingRequest(speakerRange_.pending);
}

bool SpeakerQueues::MoveReplyRange(int op, const std::vector<int>& rows) {
  // The arguments are left alone while an operation is still being performed.
  if (op < kToTop || op > kDelete || controller_.IsSuspended() ||
      replyRange_.pending.load(std::memory_order_acquire))
    return false;
  replyRange_.op = op;
  replyRange_.rows = rows;
  return controller_.RunWaitingRequest(replyRange_.pending);
}

bool SpeakerQueues::InterruptChannel(int channel) {
  if (channel < 0 || channel >= ChannelAllocator::kChannels)
    return false;
  // channelUnits_ is the snapshot written at the end of SendChannelCommands, so a unit granted
  // since the last pass cannot be interrupted yet.
  if (channelUnits_[static_cast<std::size_t>(channel)].load() == 0)
    return false;
  interrupt_[static_cast<std::size_t>(channel)].store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool SpeakerQueues::EndPlatformSpeaker() {
  // The exchange lets only one caller end a given platform speaker. Zeroing the time leaves Tick's
  // countdown nothing to run down, so no expiry follows.
  if (platformUnit_.exchange(0) == 0)
    return false;
  platformTime_.store(0);
  platformChanged_.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

// Takes channels 1 to kChannels, while InterruptChannel takes them from 0.
std::uint32_t SpeakerQueues::ChannelUnit(int k) const {
  if (k < 1 || k > ChannelAllocator::kChannels)
    return 0;
  return channelUnits_[static_cast<std::size_t>(k - 1)].load();
}

void SpeakerQueues::Tick() {
  allocator_.Tick();
  bool reachedZero = false;
  CountDown(platformTime_, reachedZero);
  if (reachedZero)
    platformExpired_.store(true, std::memory_order_release);
}

// ---- lists ----

std::list<ConferenceController::speaker>& SpeakerQueues::Entries(List list) {
  return list == List::Speaker ? controller_.speakerList() : controller_.replyList();
}

const std::list<ConferenceController::speaker>& SpeakerQueues::Entries(List list) const {
  return list == List::Speaker ? controller_.speakerList() : controller_.replyList();
}

int SpeakerQueues::ActiveCount(List list) const {
  const auto& entries = Entries(list);
  return static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [](const auto& e) { return e.active != 0; }));
}

// The limit counts active entries only. A unit already in the list is reactivated rather than
// added twice, but only while the limit allows. A new entry takes its speaking and reply times
// from its seat, clamped to 16 bits, or 0 without a seat.
bool SpeakerQueues::Add(List list, std::uint32_t unit, int limit) {
  if (ActiveCount(list) >= limit)
    return false;
  auto& entries = Entries(list);
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [unit](const auto& e) { return e.unit == unit; });
  if (it != entries.end()) {
    it->active = 1;
    return true;
  }
  ConferenceController::speaker entry;
  entry.unit = unit;
  entry.active = 1;
  if (seats_ != nullptr) {
    if (const auto seat = seats_->FindSeatByUnit(unit)) {
      entry.speakTime = Ticks16(seat->speakingTime);
      entry.replyTime = Ticks16(seat->replyTime);
    }
  }
  entries.push_back(entry);
  return true;
}

bool SpeakerQueues::AddSpeaker(std::uint32_t unit) {
  return Add(List::Speaker, unit, controller_.GetSpeakerListSize());
}

bool SpeakerQueues::AddReply(std::uint32_t unit) {
  return Add(List::Reply, unit, controller_.GetReplyListSize());
}

// A unit that is neither chairman nor priority is shown as eight zero-padded digits, e.g. 42 as
// "00000042".
QString SpeakerQueues::UnitName(std::uint32_t unit) const {
  if (unit == controller_.GetChairmanUnit())
    return Str(140);
  if (unit == controller_.GetPriorityUnit())
    return Str(141);
  return QString::asprintf("%08u", unit);
}

std::vector<showdelegateintable> SpeakerQueues::BuildRows(List list) const {
  std::vector<showdelegateintable> rows;
  for (const auto& entry : Entries(list)) {
    if (entry.active == 0)
      continue;
    // Inactive entries get no row.
    const auto seat = seats_ != nullptr ? seats_->FindSeatByUnit(entry.unit) : std::nullopt;
    if (seat)
      rows.push_back(showdelegateintable::Make(seat->name, seat->organisation, seat->function));
    else
      rows.push_back(showdelegateintable::Make(UnitName(entry.unit).toStdString(), {}, {}));
  }
  return rows;
}

// Rebuilds the hidden rows of the list, then posts its event with the count.
void SpeakerQueues::PublishList(List list, bool added) {
  // The count is of active entries. added selects the Added event rather than the Changed one.
  const int count = ActiveCount(list);
  if (list == List::Speaker) {
    speakerMirror_.Fill(BuildRows(list));
    if (added)
      controller_.Post<&ControllerEvents::SpeakerListAdded>(count);
    else
      controller_.Post<&ControllerEvents::SpeakerListChanged>(count);
  } else {
    replyMirror_.Fill(BuildRows(list));
    if (added)
      controller_.Post<&ControllerEvents::ReplyListAdded>(count);
    else
      controller_.Post<&ControllerEvents::ReplyListChanged>(count);
  }
}

// The controller emptied both lists (a settings change): the tables must not keep showing rows
// whose talk and range buttons would act on entries that are gone.
void SpeakerQueues::ListsCleared() {
  PublishList(List::Speaker, false);
  PublishList(List::Reply, false);
}

// ---- battery list ----

int SpeakerQueues::RecordBattery(std::uint32_t unit, std::uint8_t level) {
  BatteryList& batteries = controller_.batteries();
  const int count = batteries.Count();
  batteryentry entry;
  int index = -1;
  // The search for the unit's entry starts at index 1.
  for (int i = 1; i < count; ++i) {
    if (batteries.Get(i, entry) && entry.unit == unit) {
      index = i;
      break;
    }
  }
  // A unit without an entry is appended at index count, unless the list already holds kCapacity
  // entries.
  if (index < 0) {
    if (count >= BatteryList::kCapacity)
      return -1;
    entry = batteryentry{};
    entry.unit = unit;
    const auto seat = seats_ != nullptr ? seats_->FindSeatByUnit(unit) : std::nullopt;
    const std::string name = seat ? seat->name : UnitName(unit).toStdString();
    CopyFieldText(name, entry.name, sizeof entry.name);
    const std::string seatText = seat ? std::to_string(seat->seatNumber) : std::string("-");
    CopyFieldText(seatText, entry.seat, sizeof entry.seat);
    index = count;
  }
  entry.level = level;
  // A level of kLevelNormal (187) or more gets status string 1765, a lower one 1766.
  CopyFieldText((level >= kLevelNormal ? Str(1765) : Str(1766)).toStdString(), entry.status,
                sizeof entry.status);
  CopyFieldText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")).toStdString(), entry.time,
                sizeof entry.time);
  // A refused Put returns -1 and posts no event.
  if (!batteries.Put(index, entry))
    return -1;
  controller_.Post<&ControllerEvents::BatteryEntryChanged>(index, batteries.Count());
  return index;
}

// ---- request poll ----

void SpeakerQueues::ClearRequest(std::uint32_t unit) {
  LinkExchange& exchange = controller_.exchange();
  if (!exchange.Acknowledged(unit, {kClearRequestType}))
    exchange.ReportFailure();
}

// Asks address 0 for the next waiting request, repeatedly. A reply addressed to unit 0 ends the
// poll, and so does a failed exchange, which is reported. Every reply is recorded in the battery
// list and posted as RequestReceived. The poll goes on only while requests are being queued: the
// first request not queued is cleared at its unit and ends the poll.
void SpeakerQueues::RequestPoll() {
  LinkExchange& exchange = controller_.exchange();
  for (;;) {
    rxframe reply;
    if (!exchange.Exchange(0, {kRequestPollType}, reply, 2)) {
      exchange.ReportFailure();
      return;
    }
    const std::uint32_t unit = reply.address;
    if (unit == 0)
      return;
    // The first data byte selects the list (0 for the speaker list, anything else for the reply
    // list); the second is the battery level.
    const std::uint8_t kind = reply.data[0];
    const std::uint8_t level = reply.data[1];
    RecordBattery(unit, level);

    bool queued = false;
    // Outside a running conference, or while the vote window is open, nothing is queued and the
    // request is cleared.
    if (ConferenceState() == kConferenceRunning && !controller_.IsVoteWindowOpen()) {
      const bool privileged =
          unit == controller_.GetChairmanUnit() || unit == controller_.GetPriorityUnit();
      if (privileged && allocator_.HoldsPrivilegedChannel(unit)) {
        // He has the floor already: the request is not listed and its lamp is cleared.
      } else if (privileged && allocator_.IsPrivilegedRequestPending(unit)) {
        queued = true;  // a channel is being freed for him; the request stays in hand
      } else if (allocator_.HoldsChannel(unit)) {
        // Any other unit that has the floor is not listed again either: one unit, one channel.
      } else if (kind == 0) {
        if (!controller_.IsSpeakerListLocked() || privileged) {
          // The list is republished even when Add refuses the unit; the request is then cleared.
          queued = AddSpeaker(unit);
          PublishList(List::Speaker, true);
        }
      } else if (controller_.GetReplyFunction() == 0 &&
                 (!controller_.IsReplyListLocked() || privileged)) {
        queued = AddReply(unit);
        PublishList(List::Reply, true);
      }
    }
    controller_.Post<&ControllerEvents::RequestReceived>(static_cast<std::int32_t>(unit), level);
    if (!queued) {
      ClearRequest(unit);
      return;
    }
  }
}

// ---- speaker handling ----

std::uint16_t SpeakerQueues::Forewarning() const {
  return Ticks16(controller_.SpeakerTimeForewarningTicks());
}

// Copies the controller's settings and busy channels into the allocator each pass. Each interrupt
// flag is consumed by exchange, so one InterruptChannel call leads to one RequestRelease. Channel
// k uses array slot k-1.
void SpeakerQueues::SyncAllocator() {
  allocator_.SetChairmanUnit(controller_.GetChairmanUnit());
  allocator_.SetPriorityUnit(controller_.GetPriorityUnit());
  allocator_.SetSpeakers(controller_.SpeakerChannels());
  allocator_.SetChairmanMode(controller_.GetChairmanMode());
  for (int k = 1; k <= ChannelAllocator::kChannels; ++k) {
    allocator_.SetBusy(k, controller_.IsChannelBusy(k));
    if (interrupt_[static_cast<std::size_t>(k - 1)].exchange(false, std::memory_order_acq_rel))
      allocator_.RequestRelease(k);
  }
}

// Stages run in a fixed order: the reply list's manual talk, then the privileged speakers, then
// the speaker list, with allocator_.Step after each. The speaker list is given out automatically
// when list control is 0, and by the manual talk request otherwise.
void SpeakerQueues::SpeakerHandling() {
  SyncAllocator();
  allocator_.Step();
  ServeTalk(List::Reply, replyTalk_);
  allocator_.Step();
  GivePrivilegedSpeakers();
  allocator_.Step();
  if (controller_.GetSpeakerListControl() == 0)
    GiveAutomatically();
  else
    ServeTalk(List::Speaker, speakerTalk_);
  allocator_.Step();
  SendChannelCommands();
  ServePlatform();
}

// Row 0 counts as row 1. A row past the end of the list does nothing. Pending is cleared in every
// case, so the next PostTalk is accepted.
void SpeakerQueues::ServeTalk(List list, Talk& talk) {
  if (!talk.pending.load(std::memory_order_acquire))
    return;
  auto& entries = Entries(list);
  const std::size_t index = static_cast<std::size_t>(std::max(talk.row, 1) - 1);
  if (index < entries.size()) {
    const auto it = std::next(entries.begin(), static_cast<std::ptrdiff_t>(index));
    bool served = false;
    if (talk.platform) {
      // The platform takes one speaker at a time; while it is occupied, the talk is not served and
      // the no-free-channel event is posted.
      if (platformUnit_.load() == 0) {
        platformLimited_ = it->speakTime != 0;
        platformForewarning_ =
            static_cast<std::uint32_t>(controller_.SpeakerTimeForewarningTicks());
        platformExpired_.store(false);
        // The time is stored before the unit; platformLimited_ records whether a time was given at
        // all, so an unlimited speaker is never warned.
        platformTime_.store(it->speakTime);
        platformUnit_.store(it->unit);
        platformChanged_.store(true);
        served = true;
      }
    } else if (list == List::Reply) {
      // Without a reply-time limit the channel is requested with 0 time and 0 forewarning.
      served = controller_.GetLimitReplyTime()
                   ? allocator_.RequestChannel(it->unit, Ticks16(it->replyTime), Forewarning())
                   : allocator_.RequestChannel(it->unit, 0, 0);
    } else {
      served = allocator_.RequestChannel(it->unit, Ticks16(it->speakTime), Forewarning());
    }
    if (served) {
      entries.erase(it);
      PublishList(list, false);
    } else if (list == List::Reply) {
      controller_.Post<&ControllerEvents::NoFreeChannelForReply>();
    } else {
      controller_.Post<&ControllerEvents::NoFreeChannelForSpeaker>();
    }
  }
  talk.pending.store(false, std::memory_order_release);
}

void SpeakerQueues::GivePrivilegedSpeakers() {
  // Runs when the speaker list is given automatically, or when privileged speakers are set to be
  // automatic.
  if (controller_.GetSpeakerListControl() != 0 && !controller_.GetPriviligedSpeakersAutomatic())
    return;
  auto& entries = controller_.speakerList();
  const std::uint32_t chairman = controller_.GetChairmanUnit();
  const std::uint32_t priority = controller_.GetPriorityUnit();
  for (;;) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
      return e.active != 0 && e.unit != 0 && (e.unit == chairman || e.unit == priority);
    });
    // Chairman and priority entries get channels in list order until none is left or the allocator
    // refuses one.
    if (it == entries.end() || !allocator_.RequestChannel(it->unit, 0, 0))
      return;
    entries.erase(it);
    PublishList(List::Speaker, false);
  }
}

void SpeakerQueues::GiveAutomatically() {
  auto& entries = controller_.speakerList();
  // Giving stops while a speaker range request is pending, and the flag is checked again before
  // each entry.
  while (!speakerRange_.pending.load(std::memory_order_acquire)) {
    const auto it =
        std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.active != 0; });
    if (it == entries.end() ||
        !allocator_.RequestChannel(it->unit, Ticks16(it->speakTime), Forewarning()))
      return;
    entries.erase(it);
    PublishList(List::Speaker, false);
  }
}

// For each channel 1 to kChannels, sends the grant, then the release, then posts the change,
// warning and expiry that the allocator has marked. A grant the unit did not acknowledge resets
// the channel. Last, the channel's unit is stored for ChannelUnit and InterruptChannel.
void SpeakerQueues::SendChannelCommands() {
  LinkExchange& exchange = controller_.exchange();
  for (int k = 1; k <= ChannelAllocator::kChannels; ++k) {
    const auto channel = static_cast<std::uint8_t>(k);
    if (const std::uint32_t unit = allocator_.TakeUnitToGrant(k)) {
      const std::uint8_t priority = allocator_.IsPriorityChannel(k) ? 1 : 0;
      if (!exchange.Acknowledged(unit, {kGrantType, channel, priority})) {
        exchange.ReportFailure();
        allocator_.ResetChannel(k);
      }
    }
    if (const auto release = allocator_.TakeUnitToRelease(k); release.unit != 0) {
      // The release frame's last byte is 0 when the channel is given back and 1 otherwise.
      const std::uint8_t final = release.giveBack ? 0 : 1;
      if (!exchange.Acknowledged(release.unit, {kReleaseType, channel, final}))
        exchange.ReportFailure();
    }
    std::uint32_t unit = 0;
    if (allocator_.TakeChanged(k, unit))
      controller_.Post<&ControllerEvents::ChannelChanged>(k, static_cast<std::int32_t>(unit));
    if (allocator_.TakeForewarned(k) && controller_.GetUseSpeakerTimeWarning())
      PlayWarning();
    if (allocator_.TakeExpired(k)) {
      // With automatic interruption the expired speaker is released here. The release frame goes
      // out on a later pass, when TakeUnitToRelease next reports it.
      if (controller_.GetInterruptSpeakerAutomatically())
        allocator_.RequestRelease(k);
      else
        controller_.Post<&ControllerEvents::SpeakerTimeExpired>(k);
    }
    channelUnits_[static_cast<std::size_t>(k - 1)].store(allocator_.Channel(k).unit);
  }
}

void SpeakerQueues::ServePlatform() {
  // A platform change posts ChannelChanged under kPlatform (4). The request is cleared at a new
  // speaker's unit; after an end the unit is 0 and nothing is cleared.
  if (platformChanged_.exchange(false, std::memory_order_acq_rel)) {
    const std::uint32_t unit = platformUnit_.load();
    controller_.Post<&ControllerEvents::ChannelChanged>(kPlatform, static_cast<std::int32_t>(unit));
    if (unit != 0)
      ClearRequest(unit);
  }
  if (platformUnit_.load() == 0)
    return;
  // An unlimited platform speaker is never warned.
  if (platformLimited_ && platformForewarning_ != 0 &&
      platformTime_.load(std::memory_order_acquire) < platformForewarning_) {
    platformForewarning_ = 0;
    if (controller_.GetUseSpeakerTimeWarning())
      PlayWarning();
  }
  if (platformExpired_.exchange(false, std::memory_order_acq_rel))
    controller_.Post<&ControllerEvents::SpeakerTimeExpired>(kPlatform);
}

void SpeakerQueues::PlayWarning() {
  if (playWarning_)
    playWarning_();
}

// ---- requests of other threads ----

void SpeakerQueues::ServeListRequests() {
  // Reply ranges are performed before speaker ranges; FinishRequest lets a caller that waits in
  // MoveSpeakerRange or MoveReplyRange return.
  if (replyRange_.pending.load(std::memory_order_acquire)) {
    MoveRange(List::Reply, replyRange_.op, replyRange_.rows);
    controller_.FinishRequest(replyRange_.pending);
  }
  if (speakerRange_.pending.load(std::memory_order_acquire)) {
    MoveRange(List::Speaker, speakerRange_.op, speakerRange_.rows);
    controller_.FinishRequest(speakerRange_.pending);
  }
}

// Works on a vector copy of the list and assigns it back at the end; an unknown op returns before
// that and leaves the list as it was.
void SpeakerQueues::MoveRange(List list, int op, const std::vector<int>& rows) {
  auto& entries = Entries(list);
  std::vector<ConferenceController::speaker> v(entries.begin(), entries.end());
  const std::vector<std::size_t> picked = SelectedIndexes(rows, v.size());
  std::vector<char> selected(v.size(), 0);
  for (std::size_t i : picked)
    selected[i] = 1;

  switch (op) {
    case kToTop:
    // Selected entries keep their order among themselves: with A B C D and rows {2, 4}, kToTop
    // gives B D A C and kToBottom gives A C B D.
    case kToBottom: {
      std::vector<ConferenceController::speaker> in, out;
      for (std::size_t i = 0; i < v.size(); ++i)
        (selected[i] ? in : out).push_back(v[i]);
      if (op == kToTop)
        in.insert(in.end(), out.begin(), out.end());
      else
        in.insert(in.begin(), out.begin(), out.end());
      v = std::move(in);
      break;
    }
    // E.g. A B C D with B and C selected: B swaps above A, its flag moves with it, then C swaps
    // above A, giving B C A D.
    case kUp:
      // A selected entry that cannot move (first, or below one that could not move) stays, so
      // a selected block at the top keeps its order.
      for (std::size_t i = 1; i < v.size(); ++i)
        if (selected[i] && !selected[i - 1]) {
          std::swap(v[i], v[i - 1]);
          std::swap(selected[i], selected[i - 1]);
        }
      break;
    case kDown:
      // Runs from the bottom, so a selected block moves down as a whole: A B C D with A and B
      // selected gives C A B D.
      for (std::size_t i = v.size(); i-- > 1;)
        if (selected[i - 1] && !selected[i]) {
          std::swap(v[i], v[i - 1]);
          std::swap(selected[i], selected[i - 1]);
        }
      break;
    case kDelete: {
      std::vector<ConferenceController::speaker> kept;
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (!selected[i])
          kept.push_back(v[i]);
        else if (controller_.IsRunning())
          ClearRequest(v[i].unit);
      }
      v = std::move(kept);
      break;
    }
    default:
      return;
  }
  entries.assign(v.begin(), v.end());
  // Only a range operation on the reply list other than delete posts the Added event.
  PublishList(list, list == List::Reply && op != kDelete);
}

void SpeakerQueues::ChannelInfo(int channel, std::uint32_t& unit, int& kind) const {
  // The caller's channel counts from 0 and the allocator's from 1. kind is 1 for the chairman
  // (taking precedence when both flags are set), 2 for priority and 0 otherwise.
  const ChannelAllocator::Info info = allocator_.ChannelInfo(channel + 1);
  unit = info.unit;
  kind = info.chairman ? 1 : info.priority ? 2 : 0;
}

}  // namespace murmex
