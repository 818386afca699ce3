// A conference session over the controller's speaker work on the simulator's model: requests
// to speak are queued and granted only while the session runs.
#include "data_test_support.h"
#include "fake_dash_host.h"
#include "rules/meeting/conference_figures.h"
#include "rules/meeting/conference_session.h"
#include "sim_harness.h"

namespace murmex {
namespace {

// The host as the main window wires it: the state byte also reaches the speaker queues, and the
// battery reset reaches the controller.
class LinkedHost : public test::FakeDashHost {
 public:
  LinkedHost(SpeakerQueues& queues, ConferenceController& controller)
      : queues_(queues), controller_(controller) {}
  void SetConferenceState(ConferenceState s) override {
    FakeDashHost::SetConferenceState(s);
    queues_.SetConferenceState(static_cast<int>(s));
  }
  void ResetBatteryList() override {
    FakeDashHost::ResetBatteryList();
    controller_.ResetBatteryList();
  }

 private:
  SpeakerQueues& queues_;
  ConferenceController& controller_;
};

class ConferenceLinkTest : public testing::SimHarness {
 protected:
  void SetUp() override {
    SimHarness::SetUp();
    seats.AddSeat(101);
    data_.Start();
    anna_ = data_.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    boris_ = data_.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    gleb_ = data_.AddDelegate(QStringLiteral("Gleb"), QStringLiteral("Belov"));
    data_.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    seatAnna_ = data_.AddSeat(1, 101, anna_, true);
    data_.AddSeat(2, 102, boris_, true);
    session_ = std::make_unique<ConferenceSession>(data_.Dm(), data_.Sink(), host_,
                                                   [this] { return now_; });
  }

  test::DataFixture data_;
  LinkedHost host_{queues(), controller};
  QTime now_ = QTime(14, 0);
  std::unique_ptr<ConferenceSession> session_;
  int anna_ = 0, boris_ = 0, gleb_ = 0, seatAnna_ = 0;
};

TEST_F(ConferenceLinkTest, RequestsAreGrantedOnlyWhileTheConferenceRuns) {
  ASSERT_EQ(queues().ConferenceState(), 0) << "the session starts the console not started";
  Press(101);
  Step(10);
  EXPECT_EQ(Speaking(1), 0u);
  EXPECT_TRUE(SpeakerUnits().empty());

  session_->Start(now_);
  ASSERT_EQ(queues().ConferenceState(), 1);
  Press(101);
  ASSERT_TRUE(StepUntil([&] { return Speaking(1) == 101; }));
  Step(3);
  Flush();
  EXPECT_EQ(events.Count("ChannelChanged 1 101"), 1);

  // Gleb takes Anna's seat while the meeting runs.
  now_ = QTime(14, 25, 10);
  Table& seating = data_.Dm().SeatingTable();
  ASSERT_TRUE(seating.GotoKey(seatAnna_));
  data_.Dm().SeatMemory().delegateChanged = {true, anna_, gleb_};
  seating.SetValue(QStringLiteral("DelegateID"), gleb_);
  ASSERT_TRUE(seating.Post());

  session_->Stop(QTime(15, 0));
  ASSERT_EQ(queues().ConferenceState(), 3);
  QStringList log;
  for (const DelegateLogRow& row : ReadDelegateLog(data_.Dm()))
    log << QStringLiteral("%1 %2").arg(row.eventType, row.eventTime);
  EXPECT_EQ(log, QStringList({"Arrived 14:00:00", "Arrived 14:00:00", "Departed 14:25:10",
                              "Arrived 14:25:10", "Departed 15:00:00", "Departed 15:00:00"}));
  QStringList attended;
  Table& delegates = data_.Dm().DelegateTable();
  for (delegates.First(); !delegates.Eof(); delegates.Next())
    attended << delegates.Value(QStringLiteral("LastName")).toString();
  EXPECT_EQ(attended, QStringList({"Arbatov", "Belov", "Zorina"}));

  // Stopped: a new request is no longer queued.
  Press(102);
  Step(10);
  EXPECT_TRUE(SpeakerUnits().empty());
  EXPECT_EQ(Speaking(2), 0u);
}

}  // namespace
}  // namespace murmex
