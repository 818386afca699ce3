/*
 * Runs a controller thread that loops over passes and serves requests from other threads. While
 * running, each pass resets the central unit's lists when settings changed, polls channel status,
 * runs the hooks' request poll and their speaker or vote handling, sends audio settings whose
 * dirty flag is set, and honours a pause; every pass, running or not, then serves waiting
 * requests. A caller on another thread sets an atomic request flag, wakes the thread and waits on
 * doneCondition_ until the pass has stored the result and cleared the flag in FinishRequest. Tick
 * counts down the poll and push timers and wakes the thread when one of them expires.
 */
#include "link/conference_controller.h"

#include "common/string_table.h"
#include "link/link_log.h"
#include "link/sercomm.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace murmex {

namespace {
// Longest wait between passes, so a pass runs at least this often without a wake; PostCall also
// uses it as its retry delay.
constexpr auto kPassSleep = std::chrono::milliseconds(10);
constexpr std::uint8_t kStatusPollType = 0x27;
constexpr std::uint8_t kLevelQueryType = 0x48;
constexpr std::uint8_t kUnitTestType = 0x49;
}  // namespace

// exchange_ is built on the same link, so requests and settings pushes all go through one serial
// connection.
ConferenceController::ConferenceController(Sercomm& link, VCLSynchThread& queue,
                                           ControllerEvents& events)
    : link_(link), queue_(queue), events_(events), exchange_(link) {}

ConferenceController::~ConferenceController() {
  // The thread is joined here before any member is destroyed, so Run never touches a destroyed
  // controller.
  Terminate();
}

void ConferenceController::SetBlockedChannels(const std::array<bool, 3>& blocked) {
  for (std::size_t k = 0; k < blocked.size(); ++k)
    blocked_[k].store(blocked[k]);
}

// ---- lifecycle ----

void ConferenceController::Start() {
  // Once terminate_ is set it is never cleared, so a terminated controller cannot be started
  // again; a second Start while the thread exists does nothing.
  if (thread_.joinable() || terminate_.load())
    return;
  threadRunning_.store(true, std::memory_order_release);
  thread_ = std::thread([this] { Run(); });
}

void ConferenceController::Terminate() {
  terminate_.store(true, std::memory_order_release);
  // The wake makes Run leave its wait at once instead of after up to kPassSleep.
  WakeController();
  if (thread_.joinable())
    thread_.join();
  threadRunning_.store(false, std::memory_order_release);
  // Nobody will clear a pending flag any more: release whoever still waits.
  { const std::lock_guard lock(doneMutex_); }
  // The empty lock above means any waiter that checked its predicate under doneMutex_ is already
  // waiting, so this notification cannot fall between its check and its wait.
  doneCondition_.notify_all();
}

void ConferenceController::Resume() {
  running_.store(true, std::memory_order_release);
  WakeController();
}

// Returns only after a pass has cleared running_ and finished the pause request, or when
// IsSuspended turns true; serving of waiting requests goes on while paused.
void ConferenceController::Pause() {
  if (!IsRunning() || IsSuspended())
    return;
  pauseRequested_.store(true, std::memory_order_release);
  WakeController();
  std::unique_lock lock(doneMutex_);
  doneCondition_.wait(
      lock, [this] { return !pauseRequested_.load(std::memory_order_acquire) || IsSuspended(); });
}

// Only the status poll, request poll and push A timers wake the thread; an expired push B timer is
// handled by the next timed pass, at most kPassSleep later.
void ConferenceController::Tick() {
  if (!IsRunning())
    return;
  statusPoll_.Tick();
  requestPoll_.Tick();
  pushA_.Tick();
  pushB_.Tick();
  voteClock_.Tick();
  hooks_->Tick();
  if (statusPoll_.Expired() || requestPoll_.Expired() || pushA_.Expired())
    WakeController();
}

void ConferenceController::WakeController() {
  {
    const std::lock_guard lock(wakeMutex_);
    wake_ = true;
  }
  wakeCondition_.notify_all();
}

// wake_ is cleared after the wait, so a wake raised during Pass ends the next wait at once instead
// of being lost.
void ConferenceController::Run() {
  while (!terminate_.load(std::memory_order_acquire)) {
    Pass();
    std::unique_lock lock(wakeMutex_);
    wakeCondition_.wait_for(lock, kPassSleep,
                            [this] { return wake_ || terminate_.load(std::memory_order_acquire); });
    wake_ = false;
  }
}

void ConferenceController::ClearReceiveRing() {
  link_.ClearReceiveRing();
}

// Retries until the queue accepts the call, giving up only on terminate, so a full queue stalls
// the controller thread but cannot block Terminate's join for ever.
void ConferenceController::PostCall(VCLSynchThread::Function function, std::int32_t a,
                                    std::int32_t b) {
  while (!queue_.PostCall(function, &events_, a, b)) {
    if (terminate_.load(std::memory_order_acquire))
      return;
    std::this_thread::sleep_for(kPassSleep);
  }
}

// ---- the pass ----

void ConferenceController::Pass() {
  if (IsRunning()) {
    ApplySettingsChange();
    // While the vote window is open the timer is not reloaded and stays expired, so the status
    // poll runs on the first pass after the window closes.
    if (statusPoll_.Expired() && !IsVoteWindowOpen()) {
      PollStatus();
      statusPoll_.Reload(kStatusPollTicks);
    }
    if (requestPoll_.Expired()) {
      hooks_->RequestPoll();
      requestPoll_.Reload(kRequestPollTicks);
    }
    if (IsVoteWindowOpen())
      hooks_->VoteHandling();
    else
      hooks_->SpeakerHandling();
    if (pushA_.Expired()) {
      PushSettingsA();
      pushA_.Reload(kSettingsPushTicks);
    }
    if (pushB_.Expired())
      PushSettingsB();
    // The pause takes effect at the end of a full pass, so the traffic this pass started is
    // finished before the waiting caller returns.
    if (pauseRequested_.load(std::memory_order_acquire)) {
      running_.store(false, std::memory_order_release);
      FinishRequest(pauseRequested_);
    }
  }
  ServeRequests();
}

void ConferenceController::ApplySettingsChange() {
  // The flag is taken before the lists are cleared, so a change marked while this runs triggers
  // another reset on the next pass.
  if (!settingsChanged_.exchange(false, std::memory_order_acq_rel))
    return;
  // The central unit forgets its microphones and requests, so the lists start over.
  exchange_.Acknowledged(0, {0x01, 0x00, 0x01});
  exchange_.Acknowledged(0, {0x09});
  speakerList_.clear();
  replyList_.clear();
  batteries_.Reset();
  hooks_->ListsCleared();
}

void ConferenceController::PollStatus() {
  rxframe reply;
  // On a failed exchange busy_, level_ and dataLevel_ keep their previous values.
  if (!exchange_.Exchange(0, {kStatusPollType}, reply, 7)) {
    exchange_.ReportFailure();
    return;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    // A blocked channel reads as busy even with its microphone off; this is where
    // SetBlockedChannels takes effect.
    busy_[k].store(reply.data[k] != 0 || blocked_[k].load(), std::memory_order_release);
    level_[k].store(reply.data[3 + k], std::memory_order_release);
  }
  dataLevel_.store(reply.data[6], std::memory_order_release);
}

namespace {
using Bytes1 = std::array<std::uint8_t, 2>;
using Bytes2 = std::array<std::uint8_t, 3>;
using Bytes3 = std::array<std::uint8_t, 4>;

std::uint8_t LevelOrMax(const std::atomic<bool>& enabled, const std::atomic<std::uint8_t>& level,
                        const std::atomic<std::uint8_t>& max) {
  // With the input disabled, the maximum the central unit reported is sent instead of the level.
  return enabled.load() ? level.load() : max.load();
}
}  // namespace

template <typename MakePayload>
void ConferenceController::SendIfDirty(std::atomic<bool>& dirty, MakePayload makePayload) {
  // The flag is taken before the value is read, so a value a window writes meanwhile is sent by
  // a later push instead of being lost.
  if (!dirty.exchange(false, std::memory_order_acq_rel))
    return;
  const auto payload = makePayload();
  // The dirty flag is already cleared, so a value whose send failed is not sent again until a
  // window writes it and sets the flag anew.
  if (!exchange_.Acknowledged(0, payload))
    exchange_.ReportFailure();
}

// Each group with its dirty flag set costs one acknowledged exchange in this pass.
void ConferenceController::PushSettingsA() {
  auto& cu = cu_;
  SendIfDirty(cu.eqDirty, [&] { return Bytes2{0x17, cu.eqLowLevel, cu.eqHighLevel}; });
  SendIfDirty(cu.volumeDirty, [&] { return Bytes1{0x19, cu.volumeLevel}; });
  SendIfDirty(cu.lineInDirty, [&] {
    return Bytes1{0x1D, LevelOrMax(cu.lineInEnabled, cu.lineInLevel, cu.lineInMax)};
  });
  SendIfDirty(cu.lineInToLineOutDirty, [&] {
    // Firmware 205 sends type 0x1F; 206 or later sends 0x4E.
    const std::uint8_t type = cu.cuVersion < kFirmwareWithMicComp ? 0x1F : 0x4E;
    return Bytes1{type, LevelOrMax(cu.lineInToLineOutEnabled, cu.lineInToLineOutLevel,
                                   cu.lineInToLineOutMax)};
  });
  SendIfDirty(cu.teleInDirty, [&] {
    return Bytes1{0x21, LevelOrMax(cu.teleInEnabled, cu.teleInLevel, cu.teleInMax)};
  });
  SendIfDirty(cu.lineInToTeleOutDirty, [&] {
    return Bytes1{0x23, LevelOrMax(cu.lineInToTeleOutEnabled, cu.lineInToTeleOutLevel,
                                   cu.lineInToTeleOutMax)};
  });
  SendIfDirty(cu.roomTypeDirty, [&] { return Bytes1{0x33, cu.roomType}; });
  SendIfDirty(cu.micCompDirty, [&] {
    return Bytes2{0x4B, cu.micCompLevel2Mics, cu.micCompLevel3Mics};
  });
}

void ConferenceController::PushSettingsB() {
  auto& cu = cu_;
  SendIfDirty(cu.delegateSpeakerDirty, [&] {
    return Bytes3{0x0B, cu.delegateSpeakerBaseLevel, cu.delegateSpeakerTopLevel,
                  cu.delegateSpeakerStore};
  });
  SendIfDirty(cu.delegateHeadphonesDirty, [&] {
    return Bytes3{0x0C, cu.delegateHeadphonesBaseLevel, cu.delegateHeadphonesTopLevel,
                  cu.delegateHeadphonesStore};
  });
  SendIfDirty(cu.delegateLooseTalkDirty, [&] {
    return Bytes2{0x0E, cu.delegateLooseTalkTime, cu.delegateLooseTalkStore};
  });
}

// Each request is served at most once per pass, and its result is stored before FinishRequest, so
// the woken caller reads a complete result.
void ConferenceController::ServeRequests() {
  if (channelInfoRequest_.load(std::memory_order_acquire)) {
    hooks_->ChannelInfo(channelInfoChannel_, channelInfoUnit_, channelInfoKind_);
    FinishRequest(channelInfoRequest_);
  }
  hooks_->ServeListRequests();
  if (unitTestRequest_.load(std::memory_order_acquire)) {
    // Unlike the other exchanges here, the test command is addressed to the requested unit rather
    // than to address 0.
    unitTestResult_ = exchange_.Acknowledged(unitTestUnit_, {kUnitTestType, unitTestValue_});
    if (!unitTestResult_)
      exchange_.ReportFailure();
    FinishRequest(unitTestRequest_);
  }
  if (levelRequest_.load(std::memory_order_acquire)) {
    rxframe reply;
    levelResult_ = exchange_.Exchange(0, {kLevelQueryType}, reply, 4);
    // levels_ is overwritten only on success; on failure it keeps older values, but the caller
    // gets false and does not read them.
    if (levelResult_)
      std::copy_n(reply.data.begin(), levels_.size(), levels_.begin());
    else
      exchange_.ReportFailure();
    FinishRequest(levelRequest_);
  }
  hooks_->ServeVoteRequests();
}

// ---- waiting requests ----

bool ConferenceController::RunWaitingRequest(std::atomic<bool>& flag) {
  if (IsSuspended())
    return false;
  // Inputs the caller wrote before this release store are seen by the pass that loads the flag
  // with acquire.
  flag.store(true, std::memory_order_release);
  WakeController();
  std::unique_lock lock(doneMutex_);
  doneCondition_.wait(lock, [&] { return !flag.load(std::memory_order_acquire) || IsSuspended(); });
  // False when IsSuspended turned true first; the flag then stays set, so the request may still be
  // served by a later pass.
  return !flag.load(std::memory_order_acquire);
}

void ConferenceController::FinishRequest(std::atomic<bool>& flag) {
  {
    const std::lock_guard lock(doneMutex_);
    flag.store(false, std::memory_order_release);
  }
  doneCondition_.notify_all();
}

bool ConferenceController::GetChannelInfo(int channel, std::uint32_t& unit, int& kind) {
  // Channels are 0 to 2 here, while IsChannelBusy takes 1 to 3.
  if (channel < 0 || channel > 2 || IsSuspended())
    return false;
  channelInfoChannel_ = channel;
  if (!RunWaitingRequest(channelInfoRequest_))
    return false;
  unit = channelInfoUnit_;
  kind = channelInfoKind_;
  return true;
}

bool ConferenceController::SendUnitTestCommand(std::uint32_t unit, std::uint8_t value) {
  if (IsSuspended())
    return false;
  unitTestUnit_ = unit;
  unitTestValue_ = value;
  return RunWaitingRequest(unitTestRequest_) && unitTestResult_;
}

bool ConferenceController::QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels) {
  if (IsSuspended())
    return false;
  if (!RunWaitingRequest(levelRequest_) || !levelResult_)
    return false;
  levels = levels_;
  return true;
}

// ---- channel status ----

std::array<std::uint8_t, 10> ConferenceController::GetChannelStatus() const {
  const auto b = [this](std::size_t k) -> std::uint8_t { return busy_[k].load() ? 1 : 0; };
  const auto l = [this](std::size_t k) { return level_[k].load(); };
  const auto x = [this](std::size_t k) -> std::uint8_t { return blocked_[k].load() ? 1 : 0; };
  // Busy, level and blocked are interleaved per channel, except that the data level comes before
  // the third channel's blocked byte: index 8 is the data level, index 9 channel 3's blocked
  // state.
  return {b(0), l(0), x(0), b(1), l(1), x(1), b(2), l(2), dataLevel_.load(), x(2)};
}

bool ConferenceController::IsChannelBusy(int channel) const {
  if (channel < 1 || channel > 3)
    return false;
  return busy_[static_cast<std::size_t>(channel - 1)].load(std::memory_order_acquire);
}

// ---- settings ----

void ConferenceController::MarkSettingsChanged(bool checkOnly) {
  // Setters pass their own checkOnly through, so a mere validity check never resets the lists.
  if (checkOnly)
    return;
  settingsChanged_.store(true, std::memory_order_release);
  WakeController();
}

void ConferenceController::ShowStatus(int panel, const QString& text) {
  if (statusText_)
    statusText_(panel, text);
}

bool ConferenceController::SetSpeakerListControl(int control, bool privilegedAutomatic,
                                                 bool checkOnly) {
  if (control < 0 || control > 1)
    return false;
  if (checkOnly)
    return true;
  speakerListControl_.store(control);
  privilegedAutomatic_.store(privilegedAutomatic);
  MarkSettingsChanged(false);
  // The status panel shows the text chosen by the control value.
  ShowStatus(kListControlPanel, control == 0 ? Str(1800) : Str(1801));
  return true;
}

bool ConferenceController::SetChairmanMode(int mode, bool checkOnly) {
  if (mode < 0 || mode > 2)
    return false;
  if (checkOnly)
    return true;
  chairmanMode_.store(mode);
  MarkSettingsChanged(false);
  ShowStatus(kChairmanModePanel, mode == 0 ? Str(1820) : mode == 1 ? Str(1821) : Str(1822));
  return true;
}

bool ConferenceController::SetChairmanUnit(std::uint32_t unit, bool checkOnly) {
  if (unit > kMaxUnitAddress)
    return false;
  if (checkOnly)
    return true;
  chairmanUnit_.store(unit);
  MarkSettingsChanged(false);
  return true;
}

bool ConferenceController::SetPriorityUnit(std::uint32_t unit, bool checkOnly) {
  if (unit > kMaxUnitAddress)
    return false;
  if (checkOnly)
    return true;
  priorityUnit_.store(unit);
  MarkSettingsChanged(false);
  return true;
}

namespace {
// Stores value when it lies in [low, high] and checkOnly is false; tells whether it is valid.
bool StoreInRange(std::atomic<int>& target, int value, int low, int high, bool checkOnly) {
  if (value < low || value > high)
    return false;
  if (!checkOnly)
    target.store(value);
  return true;
}
}  // namespace

bool ConferenceController::SetVoteMode(int mode, bool checkOnly) {
  if (!StoreInRange(voteMode_, mode, 0, 1, checkOnly))
    return false;
  MarkSettingsChanged(checkOnly);
  return true;
}

bool ConferenceController::SetVoteType(int type, bool checkOnly) {
  // Vote type and both list sizes are stored without marking settings changed, so changing them
  // never makes the central unit's lists start over.
  return StoreInRange(voteType_, type, 0, 1, checkOnly);
}

bool ConferenceController::SetSpeakerListSize(int size, bool checkOnly) {
  return StoreInRange(speakerListSize_, size, 0, 511, checkOnly);
}

bool ConferenceController::SetReplyListSize(int size, bool checkOnly) {
  return StoreInRange(replyListSize_, size, 0, 63, checkOnly);
}

bool ConferenceController::SetReplyFunction(int function, bool checkOnly) {
  if (!StoreInRange(replyFunction_, function, 0, 1, checkOnly))
    return false;
  MarkSettingsChanged(checkOnly);
  return true;
}

bool ConferenceController::SetNumberOfConcSpeakers(int number, bool checkOnly) {
  if (!StoreInRange(concSpeakers_, number, 0, 2, checkOnly))
    return false;
  MarkSettingsChanged(checkOnly);
  return true;
}

bool ConferenceController::SetSpeakerTimeForewarning(int seconds, bool checkOnly) {
  if (checkOnly)
    return true;
  // Every value is accepted; ticks saturate instead of overflowing.
  const long long ticks = static_cast<long long>(seconds) * 10;
  forewarningTicks_.store(static_cast<int>(std::clamp<long long>(
      ticks, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  return true;
}

bool ConferenceController::SetDelegateVoteTime(int seconds, bool checkOnly) {
  return StoreInRange(delegateVoteTime_, seconds, 0, 1800, checkOnly);
}

}  // namespace murmex
