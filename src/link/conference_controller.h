#pragma once

#include "link/battery_list.h"
#include "link/central_unit_information.h"
#include "link/controller_events.h"
#include "link/controller_hooks.h"
#include "link/countdown.h"
#include "link/link_exchange.h"
#include "link/vcl_synch_thread.h"
#include "link/vote_clock.h"

#include <QString>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <type_traits>

namespace murmex {

class Sercomm;
class SettingsStore;

// Owns the conversation with the central unit while a meeting runs. Its thread repeats a pass:
// apply a settings change, poll the channel status every 500 ms and the requests every 200 ms,
// run the speaker or the vote work, push changed audio settings, and serve the requests of the
// other threads. Windows change its state only through the operations below; it reports back
// through the call queue.
//
// Threads: settings, run flags and countdowns are atomics; the waiting requests are flag
// handshakes (arguments written before the flag is raised, results before it is cleared) and
// the waiter sleeps on a condition variable. Lists and channel work stay on the controller
// thread.
class ConferenceController {
 public:
  struct speaker {
    std::uint32_t unit = 0;
    std::uint32_t active = 0;
    std::uint32_t speakTime = 0;  // ticks, 0 = unlimited
    std::uint32_t replyTime = 0;  // ticks
  };

  // Results of ConnectCentralUnit.
  enum ConnectResult : int { kConnected = 0, kNoContact = 1, kFirmwareTooOld = 2 };

  // Status bar panels that the setters write.
  static constexpr int kListControlPanel = 0;
  static constexpr int kChairmanModePanel = 1;

  static constexpr std::uint32_t kStatusPollTicks = 5;
  static constexpr std::uint32_t kRequestPollTicks = 2;
  static constexpr std::uint32_t kSettingsPushTicks = 5;

  // Created suspended and not running.
  ConferenceController(Sercomm& link, VCLSynchThread& queue, ControllerEvents& events);
  ~ConferenceController();
  ConferenceController(const ConferenceController&) = delete;
  ConferenceController& operator=(const ConferenceController&) = delete;

  // ---- set-up (before Start) ----
  void SetHooks(ControllerHooks* hooks) { hooks_ = hooks; }
  void SetStatusTextCallback(std::function<void(int panel, const QString& text)> callback) {
    statusText_ = std::move(callback);
  }
  // From BlockChannel_1 … BlockChannel_3, read once when the controller is created.
  void SetBlockedChannels(const std::array<bool, 3>& blocked);
  // Waiting time of every exchange; 2000 ms unless a test shortens it.
  void SetReplyTimeout(int ms) { exchange_.setTimeoutMs(ms); }

  // ---- thread lifecycle ----
  void Start();      // resumes the thread
  void Terminate();  // stops the thread and waits for it
  bool IsSuspended() const { return !threadRunning_.load(std::memory_order_acquire); }
  // Running: the controller talks to the central unit only while running.
  void Resume();
  // If running and not suspended: waits until the controller has stopped running.
  void Pause();
  bool IsRunning() const { return running_.load(std::memory_order_acquire); }
  // The 100 ms user-interface tick; does nothing unless running.
  void Tick();

  // ---- settings: false and no change when out of range; checkOnly only validates ----
  bool SetSpeakerListControl(int control, bool privilegedAutomatic, bool checkOnly = false);
  int GetSpeakerListControl() const { return speakerListControl_.load(); }
  bool GetPriviligedSpeakersAutomatic() const { return privilegedAutomatic_.load(); }
  bool SetChairmanMode(int mode, bool checkOnly = false);
  int GetChairmanMode() const { return chairmanMode_.load(); }
  bool SetChairmanUnit(std::uint32_t unit, bool checkOnly = false);
  std::uint32_t GetChairmanUnit() const { return chairmanUnit_.load(); }
  bool SetPriorityUnit(std::uint32_t unit, bool checkOnly = false);
  std::uint32_t GetPriorityUnit() const { return priorityUnit_.load(); }
  bool SetVoteMode(int mode, bool checkOnly = false);
  int GetVoteMode() const { return voteMode_.load(); }
  bool SetVoteType(int type, bool checkOnly = false);
  int GetVoteType() const { return voteType_.load(); }
  bool SetSpeakerListSize(int size, bool checkOnly = false);
  int GetSpeakerListSize() const { return speakerListSize_.load(); }
  bool SetReplyListSize(int size, bool checkOnly = false);
  int GetReplyListSize() const { return replyListSize_.load(); }
  bool SetReplyFunction(int function, bool checkOnly = false);
  int GetReplyFunction() const { return replyFunction_.load(); }
  // 0, 1, 2: one, two or three channels in use.
  bool SetNumberOfConcSpeakers(int number, bool checkOnly = false);
  int GetNumberOfConcSpeakers() const { return concSpeakers_.load(); }
  int SpeakerChannels() const { return concSpeakers_.load() + 1; }
  // Seconds; kept as ticks.
  bool SetSpeakerTimeForewarning(int seconds, bool checkOnly = false);
  int GetSpeakerTimeForewarning() const { return forewarningTicks_.load() / 10; }
  int SpeakerTimeForewarningTicks() const { return forewarningTicks_.load(); }
  bool SetDelegateVoteTime(int seconds, bool checkOnly = false);
  int GetDelegateVoteTime() const { return delegateVoteTime_.load(); }

  void SetUseSpeakerTimeWarning(bool use) { useSpeakerTimeWarning_.store(use); }
  bool GetUseSpeakerTimeWarning() const { return useSpeakerTimeWarning_.load(); }
  // User-interface thread only (the main window's media player plays it).
  void SetSpeakerTimeWarningSound(const QString& file) { warningSound_ = file; }
  QString GetSpeakerTimeWarningSound() const { return warningSound_; }
  void SetInterruptSpeakerAutomatically(bool on) { interruptAutomatically_.store(on); }
  bool GetInterruptSpeakerAutomatically() const { return interruptAutomatically_.load(); }
  void SetLimitReplyTime(bool on) { limitReplyTime_.store(on); }
  bool GetLimitReplyTime() const { return limitReplyTime_.load(); }

  void LockSpeakerList(bool locked) { speakerListLocked_.store(locked); }
  bool IsSpeakerListLocked() const { return speakerListLocked_.load(); }
  void LockReplyList(bool locked) { replyListLocked_.store(locked); }
  bool IsReplyListLocked() const { return replyListLocked_.load(); }

  // Set by the main window while the vote dashboard is shown.
  void SetVoteWindowOpen(bool open) { voteWindowOpen_.store(open); }
  bool IsVoteWindowOpen() const { return voteWindowOpen_.load(); }

  // ---- channel status ----
  // busy 1, level 1, blocked 1, busy 2, level 2, blocked 2, busy 3, level 3, data level,
  // blocked 3.
  std::array<std::uint8_t, 10> GetChannelStatus() const;
  // Channel 1 to 3: the microphone is on or the channel is blocked.
  bool IsChannelBusy(int channel) const;
  // Waiting request; channel 0 to 2. False (no effect) while suspended or for another channel.
  bool GetChannelInfo(int channel, std::uint32_t& unit, int& kind);

  // ---- waiting requests to the central unit ----
  bool SendUnitTestCommand(std::uint32_t unit, std::uint8_t value);
  // Mute levels of channels 1 to 3 and of the data channel; false when no reply came.
  bool QueryCentralUnitLevels(std::array<std::uint8_t, 4>& levels);

  // ---- battery list ----
  void ResetBatteryList() { batteries_.Reset(); }
  bool GetBatteryEntry(int index, batteryentry& entry) const {
    return batteries_.Get(index, entry);
  }
  int BatteryCount() const { return batteries_.Count(); }

  central_unit_information& CentralUnit() { return cu_; }
  const central_unit_information& CentralUnit() const { return cu_; }
  VoteClock& voteClock() { return voteClock_; }

  // ---- connection (user-interface thread, controller paused or not yet running) ----
  // Takes control of the central unit, checks its firmware and reads its audio settings; the
  // values to send come from the settings (defaults from what the central unit reports) and are
  // marked dirty for the pushes. Stops at the first failed exchange.
  int ConnectCentralUnit(SettingsStore& settings, bool delegateUnitPowerOffEnabled);
  // Restores the central unit's own audio settings when asked (stopping at the first failure),
  // then gives control back.
  void DisconnectCentralUnit(bool restoreCentralUnit);
  // The message the operator sees for a connect result; empty for kConnected.
  static QString ConnectResultMessage(int result);

  // One pass on the calling thread, for a controller whose thread is not started: a harness
  // steps the controller and its tick by hand, so every pass is deterministic.
  void RunPass() { Pass(); }

  // ---- for the hooks ----
  // Caller side of a waiting request: raises the flag (arguments written before) and sleeps
  // until the controller has cleared it. False at once, without effect, while suspended.
  bool RunWaitingRequest(std::atomic<bool>& flag);
  // Controller side: clears the flag and wakes the waiter.
  void FinishRequest(std::atomic<bool>& flag);
  void WakeController();

  // ---- for the hooks (controller thread) ----
  LinkExchange& exchange() { return exchange_; }
  // Drops late answers without reporting a link error.
  void ClearReceiveRing();
  std::list<speaker>& speakerList() { return speakerList_; }
  std::list<speaker>& replyList() { return replyList_; }
  BatteryList& batteries() { return batteries_; }
  // Posts an event, retrying every 10 ms until the call queue takes it (or the controller is
  // terminating). Method is a member of ControllerEvents; a and b fill its arguments.
  template <auto Method>
  void Post(std::int32_t a = 0, std::int32_t b = 0) {
    PostCall(&Deliver<Method>, a, b);
  }

 private:
  template <auto Method>
  static void Deliver(void* object, std::int32_t a, std::int32_t b) {
    auto* sink = static_cast<ControllerEvents*>(object);
    using M = decltype(Method);
    if constexpr (std::is_invocable_v<M, ControllerEvents*, std::int32_t, std::int32_t>)
      (sink->*Method)(a, b);
    else if constexpr (std::is_invocable_v<M, ControllerEvents*, std::int32_t>)
      (sink->*Method)(a);
    else
      (sink->*Method)();
  }
  void PostCall(VCLSynchThread::Function function, std::int32_t a, std::int32_t b);

  void Run();
  void Pass();
  void ApplySettingsChange();
  void PollStatus();
  void PushSettingsA();
  void PushSettingsB();
  void ServeRequests();
  template <typename MakePayload>
  void SendIfDirty(std::atomic<bool>& dirty, MakePayload makePayload);
  void MarkSettingsChanged(bool checkOnly);
  void ShowStatus(int panel, const QString& text);

  Sercomm& link_;
  VCLSynchThread& queue_;
  ControllerEvents& events_;
  ControllerHooks defaultHooks_;
  ControllerHooks* hooks_ = &defaultHooks_;
  LinkExchange exchange_;
  std::function<void(int, const QString&)> statusText_;

  // Settings.
  std::atomic<int> speakerListControl_{0};
  std::atomic<bool> privilegedAutomatic_{true};
  std::atomic<int> chairmanMode_{0};
  std::atomic<std::uint32_t> chairmanUnit_{0};
  std::atomic<std::uint32_t> priorityUnit_{0};
  std::atomic<int> voteMode_{0};
  std::atomic<int> voteType_{0};
  std::atomic<int> speakerListSize_{256};
  std::atomic<int> replyListSize_{16};
  std::atomic<int> replyFunction_{1};
  std::atomic<int> concSpeakers_{2};
  std::atomic<bool> useSpeakerTimeWarning_{false};
  QString warningSound_;
  std::atomic<bool> interruptAutomatically_{true};
  std::atomic<bool> limitReplyTime_{true};
  std::atomic<int> forewarningTicks_{600};
  std::atomic<int> delegateVoteTime_{120};
  std::array<std::atomic<bool>, 3> blocked_{};
  std::atomic<bool> speakerListLocked_{false};
  std::atomic<bool> replyListLocked_{false};
  std::atomic<bool> voteWindowOpen_{false};

  // Run flags.
  std::atomic<bool> running_{false};
  std::atomic<bool> pauseRequested_{false};
  std::atomic<bool> settingsChanged_{false};
  std::atomic<bool> threadRunning_{false};
  std::atomic<bool> terminate_{false};

  // Countdowns (100 ms ticks).
  Countdown statusPoll_{3};
  Countdown requestPoll_{2};
  Countdown pushA_{5};
  Countdown pushB_{4};
  VoteClock voteClock_;

  // Last status poll.
  std::array<std::atomic<bool>, 3> busy_{};
  std::array<std::atomic<std::uint8_t>, 3> level_{};
  std::atomic<std::uint8_t> dataLevel_{0};

  // Waiting requests: arguments and results are published by the flags.
  std::atomic<bool> channelInfoRequest_{false};
  int channelInfoChannel_ = 0;
  std::uint32_t channelInfoUnit_ = 0;
  int channelInfoKind_ = 0;
  std::atomic<bool> unitTestRequest_{false};
  std::uint32_t unitTestUnit_ = 0;
  std::uint8_t unitTestValue_ = 0;
  bool unitTestResult_ = false;
  std::atomic<bool> levelRequest_{false};
  std::array<std::uint8_t, 4> levels_{};
  bool levelResult_ = false;

  std::list<speaker> speakerList_;
  std::list<speaker> replyList_;
  BatteryList batteries_;
  central_unit_information cu_;

  std::mutex wakeMutex_;
  std::condition_variable wakeCondition_;  // the controller's 10 ms sleep
  bool wake_ = false;                      // guarded by wakeMutex_
  std::mutex doneMutex_;
  std::condition_variable doneCondition_;  // waiting requests and Pause
  std::thread thread_;
};

}  // namespace murmex
