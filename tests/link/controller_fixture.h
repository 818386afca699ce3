/*
 * Test fixture that connects a ConferenceController to a Sercomm transport whose serial backend is
 * a FakePort. A ScriptedPeer is built on that same port, and an EventLog turns each controller
 * event into a string for assertions. SetUp opens the fake device, resumes the transport and the
 * synch queue, and shortens the reply time-out. The controller's thread starts only in
 * StartRunning, so a test can connect first and then let it run. Members are built in declaration
 * order: port before peer and link, and link, queue and events before the controller that takes
 * them.
 */
#pragma once

#include "fake_serial_port.h"
#include "link/conference_controller.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "scripted_peer.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace murmex::testing {

// Records the events that reach the user-interface thread.
class EventLog : public ControllerEvents {
 public:
  // Entries are kept in arrival order, one string per event, such as "RequestReceived 101 2".
  std::vector<std::string> seen;

  void SpeakerListAdded(int count) override { Add("SpeakerListAdded", count); }
  void ChannelChanged(int channel, std::uint32_t unit) override {
    Add("ChannelChanged", channel, static_cast<int>(unit));
  }
  void NoFreeChannelForReply() override { Add("NoFreeChannelForReply"); }
  void RequestReceived(std::uint32_t unit, int level) override {
    Add("RequestReceived", static_cast<int>(unit), level);
  }
  void VoteFinished() override { Add("VoteFinished"); }
  void BadReadingFound(int voter, int bad) override { Add("BadReadingFound", voter, bad); }

 private:
  // Arguments left at -1 are omitted, and so is any negative value a caller passes: Add("X", -3,
  // 2) gives "X 2".
  void Add(const char* name, int a = -1, int b = -1) {
    std::string entry = name;
    if (a >= 0)
      entry += " " + std::to_string(a);
    if (b >= 0)
      entry += " " + std::to_string(b);
    seen.push_back(entry);
  }
};

// A controller wired to a scripted central unit on a fake port, with a short reply time-out.
class ControllerTest : public ::testing::Test {
 protected:
  // A 100 ms reply time-out lets a test that waits out an unanswered request finish quickly.
  static constexpr int kReplyTimeoutMs = 100;

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    settings = SettingsStore::OpenFile(dir.filePath("settings.ini"));
    // Opening, resuming and RequestOpen all happen before a test runs, so the link is already
    // asked to open when a test connects.
    ASSERT_TRUE(link.OpenSerialPort("/dev/fake0"));
    link.Resume();
    link.RequestOpen();
    queue.Resume();
    controller.SetReplyTimeout(kReplyTimeoutMs);
  }

  // Starts the thread and lets the controller run.
  void StartRunning() {
    controller.Start();
    controller.Resume();
  }
  // Calls Tick n times on the test's own thread; n of zero or less does nothing.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      controller.Tick();
  }

  QTemporaryDir dir;
  std::unique_ptr<SettingsStore> settings;
  FakePort port;
  ScriptedPeer peer{port};
  Sercomm link{port.Factory()};
  VCLSynchThread queue;
  EventLog events;
  // Declared last, so it is built after the link, queue and events it takes, and destroyed before
  // them.
  ConferenceController controller{link, queue, events};
};

}  // namespace murmex::testing
