// The speaker and vote work with the real transport and controller thread against the simulator
// running in-process on a pseudo-terminal, paced at 9600 baud. The controller tick comes from a
// 100 ms timer on the test thread, which plays the user-interface thread.
#include "cusim/embedded_central_unit.h"
#include "link/conference_hooks.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "memory_seats.h"
#include "sim_harness.h"
#include "wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using testing::EventRecorder;
using testing::MemorySeats;
using testing::WaitUntil;

class QueuesEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatorConfig config;
    for (std::uint32_t u = 101; u <= 110; ++u)
      config.model.units.push_back(u);
    sim = StartEmbeddedCentralUnit(config);
    ASSERT_NE(sim, nullptr);
    ASSERT_TRUE(link.OpenSerialPort(sim->SlavePath()));
    link.Resume();
    link.RequestOpen();
    queue.Resume();
    controller.SetHooks(&hooks);
    hooks.Queues().SetSeats(&seats);
    hooks.Votes().SetSeats(&seats);
    hooks.Queues().SetConferenceState(SpeakerQueues::kConferenceRunning);
    QObject::connect(&tick, &QTimer::timeout, [this] { controller.Tick(); });
    tick.start(100);
    controller.Start();
    controller.Resume();
  }
  void TearDown() override {
    tick.stop();
    controller.Terminate();
    queue.Terminate();
  }
  void Script(const char* line) { sim->PostScriptLine(QString::fromLatin1(line)); }
  bool Seen(const std::string& event) {
    return WaitUntil([&] { return events.Count(event) > 0; }, std::chrono::seconds(20));
  }
  std::vector<std::uint32_t> Listed() {
    std::vector<std::uint32_t> units;
    for (const auto& row : hooks.Queues().SpeakerMirror().ShownRows())
      units.push_back(static_cast<std::uint32_t>(std::stoul(row.name + 9)));
    return units;
  }

  std::unique_ptr<EmbeddedCentralUnit> sim;
  Sercomm link;
  VCLSynchThread queue;
  EventRecorder events;
  ConferenceController controller{link, queue, events};
  ConferenceHooks hooks{controller};
  MemorySeats seats;
  QTimer tick;
};

TEST_F(QueuesEndToEndTest, RequestIsGrantedAndTheSpeakerShownOnAChannel) {
  Script("speak 101");
  ASSERT_TRUE(Seen("ChannelChanged 1 101"));
  EXPECT_EQ(events.Count("SpeakerListAdded 1"), 1);
  EXPECT_EQ(events.Count("SpeakerListChanged 0"), 1);
  std::uint32_t unit = 0;
  int kind = -1;
  ASSERT_TRUE(controller.GetChannelInfo(0, unit, kind));
  EXPECT_EQ(unit, 101u);
  EXPECT_EQ(kind, 0);
  ASSERT_TRUE(hooks.Queues().InterruptChannel(0));
  ASSERT_TRUE(Seen("ChannelChanged 1 0"));
}

TEST_F(QueuesEndToEndTest, RangeOperationsWaitUntilPerformed) {
  for (std::uint32_t u = 101; u <= 103; ++u)
    seats.AddSeat(u);
  ASSERT_TRUE(controller.SetSpeakerListControl(1, true));
  // After the settings change has cleared the central unit's requests.
  Script("+0.5 speak 101");
  Script("+0.3 speak 102");
  Script("+0.3 speak 103");
  ASSERT_TRUE(Seen("SpeakerListAdded 3"));
  ASSERT_TRUE(hooks.Queues().MoveSpeakerRange(SpeakerQueues::kToBottom, {1}));
  ASSERT_TRUE(Seen("SpeakerListChanged 3"));
  hooks.Queues().SpeakerMirror().ShowFilled();
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{102, 103, 101}));
  ASSERT_TRUE(hooks.Queues().MoveSpeakerRange(SpeakerQueues::kDelete, {2}));
  ASSERT_TRUE(Seen("SpeakerListChanged 2"));
  hooks.Queues().SpeakerMirror().ShowFilled();
  EXPECT_EQ(Listed(), (std::vector<std::uint32_t>{102, 101}));
  ASSERT_TRUE(hooks.Queues().TalkFromSpeakerList(2, false));
  ASSERT_TRUE(Seen("ChannelChanged 1 101"));
}

TEST_F(QueuesEndToEndTest, VoteRunsToTheEnd) {
  for (std::uint32_t u = 101; u <= 105; ++u)
    seats.AddSeat(u, true, 1.0f);
  controller.SetVoteWindowOpen(true);
  VotePolling& votes = hooks.Votes();
  ASSERT_TRUE(votes.PrepareVoteUnits(false));
  ASSERT_TRUE(Seen("VotePrepareProgress 5"));
  ASSERT_TRUE(votes.StopPrepareVoteUnits());
  ASSERT_TRUE(controller.SetDelegateVoteTime(2));
  ASSERT_TRUE(votes.StartVote());
  Script("+0.2 vote 101 yes");
  Script("vote 102 no");
  Script("vote 103 abstain");
  ASSERT_TRUE(Seen("VoteFinished"));
  VoteSummary s;
  ASSERT_TRUE(votes.GetVoteCounts(s));
  EXPECT_EQ(s.result, VotePolling::kComplete);
  EXPECT_EQ(s.yesCount, 1);
  EXPECT_EQ(s.noCount, 1);
  EXPECT_EQ(s.abstainCount, 1);
  EXPECT_EQ(s.notVoted, 2);
  ASSERT_TRUE(votes.EndVoteMode());
  ASSERT_TRUE(WaitUntil([&] { return votes.GetVoteState() == VotePolling::kIdle; }));
  ASSERT_TRUE(votes.StartVote());
  ASSERT_TRUE(votes.AbortVote());
  ASSERT_TRUE(votes.GetVoteCounts(s));
  EXPECT_EQ(s.result, VotePolling::kAbortRequested);
}

}  // namespace
}  // namespace murmex
