/*
 * Shared support for controller tests. EventRecorder turns each ControllerEvents callback into a
 * text entry. SimHarness wires a Sercomm link over a FakePort with a ModelPeer, a VCLSynchThread
 * queue and a ConferenceController with its hooks. Members are declared so that the port and the
 * peer are built before the link and controller that use them, and destroyed after them. Tests
 * move forward with Step, StepUntil and Flush, so no wall-clock timer decides what happens.
 */
#pragma once

#include "fake_serial_port.h"
#include "link/conference_controller.h"
#include "link/conference_hooks.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "memory_seats.h"
#include "model_peer.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace murmex::testing {

// Every event that reaches the user-interface thread, as "Name a b".
class EventRecorder : public ControllerEvents {
 public:
  std::vector<std::string> seen;

  void SpeakerListAdded(int n) override { Add("SpeakerListAdded", {n}); }
  void SpeakerListChanged(int n) override { Add("SpeakerListChanged", {n}); }
  void ReplyListAdded(int n) override { Add("ReplyListAdded", {n}); }
  void ReplyListChanged(int n) override { Add("ReplyListChanged", {n}); }
  void ChannelChanged(int k, std::uint32_t unit) override {
    Add("ChannelChanged", {k, static_cast<long long>(unit)});
  }
  void SpeakerTimeExpired(int k) override { Add("SpeakerTimeExpired", {k}); }
  void NoFreeChannelForSpeaker() override { Add("NoFreeChannelForSpeaker", {}); }
  void NoFreeChannelForReply() override { Add("NoFreeChannelForReply", {}); }
  void BatteryEntryChanged(int index, int count) override {
    Add("BatteryEntryChanged", {index, count});
  }
  void RequestReceived(std::uint32_t unit, int level) override {
    Add("RequestReceived", {static_cast<long long>(unit), level});
  }
  void VoteRefresh() override { Add("VoteRefresh", {}); }
  void VoteTimeChanged() override { Add("VoteTimeChanged", {}); }
  void VoteFinished() override { Add("VoteFinished", {}); }
  void BadReadingFound(int voter, int bad) override { Add("BadReadingFound", {voter, bad}); }
  void VoteResultChanged() override { Add("VoteResultChanged", {}); }
  void BadReadingCountChanged(int bad) override { Add("BadReadingCountChanged", {bad}); }
  void FinalSweepStarted() override { Add("FinalSweepStarted", {}); }
  void VotePrepareProgress(int position) override { Add("VotePrepareProgress", {position}); }
  void VotePrepareFailed() override { Add("VotePrepareFailed", {}); }

  // Counts entries that match as a whole string, arguments included.
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(seen.begin(), seen.end(), entry));
  }
  // rfind(prefix, 0) == 0 checks only the start of an entry. So "ChannelChanged 1" also matches
  // entries for channels 10 and above.
  int CountPrefix(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        seen.begin(), seen.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }

 private:
  // Arguments are joined with single spaces; for example, ChannelChanged(1, 101) records
  // "ChannelChanged 1 101". They are widened to long long so unsigned unit numbers print as plain
  // positive numbers.
  void Add(const char* name, std::initializer_list<long long> args) {
    std::string entry = name;
    for (long long a : args)
      entry += " " + std::to_string(a);
    seen.push_back(entry);
  }
};

// A controller with the speaker and vote work on the simulator's model, driven by hand: each
// Step moves the model's time by 100 ms, ticks the controller and runs one pass on the test
// thread, so every run is the same. Units 101 to 110 exist; 900 is the chairman unit and 901 the
// priority unit.
class SimHarness : public ::testing::Test {
 protected:
  static constexpr int kReplyTimeoutMs = 40;
  static constexpr std::uint32_t kChairman = 900;
  static constexpr std::uint32_t kPriority = 901;

  // Twelve units in all: 101 to 110, then the chairman unit and the priority unit.
  static ModelConfig Config() {
    ModelConfig config;
    for (std::uint32_t u = 101; u <= 110; ++u)
      config.units.push_back(u);
    config.units.push_back(kChairman);
    config.units.push_back(kPriority);
    return config;
  }

  // Unlike the end-to-end fixture, this SetUp never calls controller.Start and starts no tick
  // timer. Passes run only through RunPass inside Step, on the test thread. Each warning the
  // queues play increments warnings.
  void SetUp() override {
    ASSERT_TRUE(link.OpenSerialPort("/dev/fake0"));
    link.Resume();
    link.RequestOpen();
    queue.Resume();
    controller.SetReplyTimeout(kReplyTimeoutMs);
    controller.SetHooks(&hooks);
    queues().SetSeats(&seats);
    votes().SetSeats(&seats);
    queues().SetWarningPlayer([this] { warnings.fetch_add(1); });
    controller.SetChairmanUnit(kChairman);
    controller.SetPriorityUnit(kPriority);
    controller.Resume();
    queues().SetConferenceState(SpeakerQueues::kConferenceRunning);
  }

  SpeakerQueues& queues() { return hooks.Queues(); }
  VotePolling& votes() { return hooks.Votes(); }
  ChannelAllocator& allocator() { return queues().Allocator(); }

  // Model time moves first so its due reactions are in place, then the controller ticks, then one
  // pass runs. Each step is 100 ms of model time.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      peer.Advance(std::chrono::milliseconds(100));
      controller.Tick();
      controller.RunPass();
    }
  }
  // Steps until pred holds, at most n steps; whether it held.
  template <typename Pred>
  bool StepUntil(Pred pred, int n = 200) {
    for (int i = 0; i < n; ++i) {
      if (pred())
        return true;
      Step();
    }
    return pred();
  }
  // Runs the events posted so far on this thread (the user-interface thread).
  void Flush() {
    std::atomic<bool> done{false};
    while (!queue.PostCall([](void* flag, std::int32_t,
                              std::int32_t) { static_cast<std::atomic<bool>*>(flag)->store(true); },
                           &done, 0, 0)) {
      QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitUntil([&] { return done.load(); }));
  }
  // Presses on the model under the peer's lock; the test fails if the model refuses the press.
  void Press(std::uint32_t unit, RequestKind kind = RequestKind::Speak) {
    ASSERT_TRUE(peer.With([&](CentralUnitModel& m) { return m.PressRequest(unit, kind); }));
  }
  std::uint32_t Speaking(int channel) {
    return peer.With([&](CentralUnitModel& m) { return m.ChannelUnit(channel); });
  }
  std::vector<std::uint32_t> SpeakerUnits() {
    std::vector<std::uint32_t> units;
    for (const auto& e : controller.speakerList())
      units.push_back(e.unit);
    return units;
  }
  // Payloads of the commands of a type sent to a unit (or to anyone with address -1).
  std::vector<std::vector<std::uint8_t>> SentTo(std::uint8_t type, long long address = -1) {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& c : peer.Sent(type))
      if (address < 0 || c.address == static_cast<std::uint32_t>(address))
        out.push_back(c.payload);
    return out;
  }

  // Declaration order is construction order: peer hooks onto port before link opens it, and
  // controller and hooks come after link, queue and events, which they take by reference.
  FakePort port;
  ModelPeer peer{port, Config()};
  Sercomm link{port.Factory()};
  VCLSynchThread queue;
  EventRecorder events;
  ConferenceController controller{link, queue, events};
  ConferenceHooks hooks{controller};
  MemorySeats seats;
  std::atomic<int> warnings{0};
};

}  // namespace murmex::testing
