#include "sim_harness.h"

#include "common/string_table.h"

namespace murmex {
namespace {

using testing::SimHarness;
using Bytes = std::vector<std::uint8_t>;

class VotePollingTest : public SimHarness {
 protected:
  // Present voters 101 onwards with the given weights; the vote list rows follow them.
  void Voters(const std::vector<float>& weights) {
    std::vector<showdelegateintable> rows;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      const auto unit = static_cast<std::uint32_t>(101 + i);
      seats.AddSeat(unit, true, weights[i]);
      showdelegateintable row = showdelegateintable::Make("Delegate", "Org", {});
      row.SetVoteListFunction("Member");
      rows.push_back(row);
    }
    votes().VoteListMirror().FillBoth(rows);
    controller.SetVoteWindowOpen(true);
    Step();
  }
  VoteSummary Counts() {
    VoteSummary s;
    EXPECT_TRUE(votes().GetVoteCounts(s));
    return s;
  }
  void Prepare() {
    ASSERT_TRUE(votes().PrepareVoteUnits(true));
    ASSERT_TRUE(StepUntil([&] { return votes().GetVoteState() == VotePolling::kIdle; }));
    ASSERT_EQ(Counts().result, VotePolling::kComplete);
  }
  // Prepares the units, starts a vote of the given seconds and waits until voting is open.
  void StartVoting(int seconds) {
    Prepare();
    ASSERT_TRUE(controller.SetDelegateVoteTime(seconds));
    ASSERT_TRUE(votes().StartVote());
    Step();
  }
  void Key(std::uint32_t unit, std::uint8_t key) {
    ASSERT_TRUE(peer.With([&](CentralUnitModel& m) { return m.PressVoteKey(unit, key); }));
  }
  bool Finished() { return votes().GetVoteState() == VotePolling::kIdle; }
  std::string VoteText(int row) {
    showdelegateintable r;
    EXPECT_TRUE(votes().VoteListMirror().Row(row, r));
    return r.VoteText();
  }
};

TEST_F(VotePollingTest, TenVotersWithWeightOneAndAHalfCountWhole) {
  Voters(std::vector<float>(10, 1.5f));
  StartVoting(3);
  ASSERT_TRUE(peer.With([](CentralUnitModel& m) { return m.VotingOpen(); }));
  for (std::uint32_t u = 101; u <= 110; ++u)
    Key(u, 3);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  const VoteSummary s = Counts();
  EXPECT_EQ(s.result, VotePolling::kComplete);
  EXPECT_EQ(s.voted, 10);
  EXPECT_EQ(s.yesCount, 10);
  EXPECT_FLOAT_EQ(s.yesWeight, 15.0f);
  EXPECT_FLOAT_EQ(s.totalWeight, 15.0f);
  EXPECT_EQ(s.notVoted, 0);
  EXPECT_EQ(s.badReadings, 0);
  EXPECT_TRUE(seats.WholeWeights());
  EXPECT_EQ(SentTo(0x30).size(), 1u);
  EXPECT_EQ(SentTo(0x31).size(), 1u);
  EXPECT_FALSE(peer.With([](CentralUnitModel& m) { return m.VotingOpen(); }));
  EXPECT_EQ(VoteText(0), Str(51).toStdString());
  Flush();
  EXPECT_EQ(events.Count("FinalSweepStarted"), 1);
  EXPECT_EQ(events.Count("VoteFinished"), 1);
  EXPECT_EQ(events.Count("VoteTimeChanged"), 3);
  EXPECT_EQ(events.Count("VotePrepareProgress 10"), 1);
}

TEST_F(VotePollingTest, MixedWeightsAreNotWholeAndKeysAreCountedByKind) {
  Voters({1.5f, 1.0f, 2.0f});
  StartVoting(2);
  Key(101, 1);
  Key(102, 2);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  const VoteSummary s = Counts();
  EXPECT_FLOAT_EQ(s.totalWeight, 4.5f);
  EXPECT_FALSE(seats.WholeWeights());
  EXPECT_EQ(s.noCount, 1);
  EXPECT_FLOAT_EQ(s.noWeight, 1.5f);
  EXPECT_EQ(s.abstainCount, 1);
  EXPECT_FLOAT_EQ(s.abstainWeight, 1.0f);
  EXPECT_EQ(s.notVoted, 1);
  EXPECT_EQ(s.voted, 2);
  EXPECT_EQ(VoteText(0), Str(53).toStdString());
  EXPECT_EQ(VoteText(1), Str(52).toStdString());
  EXPECT_EQ(VoteText(2), Str(50).toStdString());
}

TEST_F(VotePollingTest, WeightsOneAndAHalfAndOneGiveTwoAndAHalf) {
  Voters({1.5f, 1.0f});
  StartVoting(1);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_FLOAT_EQ(Counts().totalWeight, 2.5f);
  EXPECT_FALSE(seats.WholeWeights());
}

TEST_F(VotePollingTest, SilentVoterHoldsTheFinalSweepUntilResolved) {
  enum class Way { Retry, ManualAndFinish, Abort };
  for (Way way : {Way::Retry, Way::ManualAndFinish, Way::Abort}) {
    SCOPED_TRACE(static_cast<int>(way));
    seats.ClearSeatVotes();
    if (way == Way::Retry)
      Voters(std::vector<float>(6, 1.0f));
    Prepare();
    peer.With([](CentralUnitModel& m) { return m.SetSilent(103, true); });
    ASSERT_TRUE(controller.SetDelegateVoteTime(1));
    ASSERT_TRUE(votes().StartVote());
    Step(60);
    EXPECT_EQ(votes().GetVoteState(), VotePolling::kVoting);
    EXPECT_EQ(Counts().finalSweep, 1);
    EXPECT_EQ(Counts().badReadings, 1);
    EXPECT_EQ(seats.GetVote(2).badReading, true);
    const auto polls = SentTo(0x11, 103).size();
    Step(5);
    EXPECT_EQ(SentTo(0x11, 103).size(), polls);  // a bad reading is not polled again
    Flush();
    EXPECT_EQ(events.Count("BadReadingFound 2 1"), 1);
    events.seen.clear();

    switch (way) {
      case Way::Retry:
        peer.With([](CentralUnitModel& m) { return m.SetSilent(103, false); });
        ASSERT_TRUE(votes().RetryBadReading(2));
        EXPECT_FALSE(votes().RetryBadReading(2));  // one at a time
        break;
      case Way::ManualAndFinish:
        ASSERT_TRUE(votes().SetManualVote(2, 3));
        Step();
        EXPECT_EQ(votes().GetVoteState(), VotePolling::kVoting);
        ASSERT_TRUE(votes().RequestFinishWithBadReadings());
        break;
      case Way::Abort:
        ASSERT_TRUE(votes().RequestAbort());
        break;
    }
    ASSERT_TRUE(StepUntil([&] { return Finished(); }, 10));
    const VoteSummary s = Counts();
    Flush();
    EXPECT_EQ(events.Count("VoteFinished"), 1);
    switch (way) {
      case Way::Retry:
        EXPECT_EQ(s.result, VotePolling::kComplete);
        EXPECT_EQ(s.badReadings, 0);
        EXPECT_TRUE(seats.GetVote(2).finalRead);
        EXPECT_EQ(events.Count("BadReadingCountChanged 0"), 1);
        break;
      case Way::ManualAndFinish:
        EXPECT_EQ(s.result, VotePolling::kComplete);
        EXPECT_EQ(s.badReadings, 1);
        EXPECT_EQ(s.yesCount, 1);
        EXPECT_TRUE(seats.GetVote(2).manualVote);
        EXPECT_EQ(events.Count("VoteResultChanged"), 1);
        break;
      case Way::Abort:
        EXPECT_EQ(s.result, VotePolling::kAbortRequested);
        break;
    }
    peer.With([](CentralUnitModel& m) { return m.SetSilent(103, false); });
  }
}

TEST_F(VotePollingTest, FinishWithBadReadingsCompletesThisPassAndOneMore) {
  Voters(std::vector<float>(10, 1.0f));
  Prepare();
  peer.With([](CentralUnitModel& m) { return m.SetSilent(110, true); });
  ASSERT_TRUE(controller.SetDelegateVoteTime(0));
  ASSERT_TRUE(votes().StartVote());
  // The final sweep starts at once: five voters a pass, the silent one last.
  Step(2);
  ASSERT_EQ(Counts().badReadings, 1);
  ASSERT_EQ(Counts().position, 0);
  Step();  // half of the next pass over the voters
  ASSERT_EQ(Counts().position, 5);
  ASSERT_TRUE(votes().RequestFinishWithBadReadings());
  Step();  // the pass over the voters ends before the finish is taken
  EXPECT_EQ(Counts().position, 0);
  Step(3);  // the pass under way when the finish took effect, then half of one more
  EXPECT_EQ(votes().GetVoteState(), VotePolling::kVoting);
  Step();
  EXPECT_TRUE(Finished());
  EXPECT_EQ(Counts().result, VotePolling::kComplete);
  EXPECT_EQ(Counts().position, 10);
}

TEST_F(VotePollingTest, AVoterReadAgainBehindTheFinalSweepIsReadBeforeTheVoteEnds) {
  Voters(std::vector<float>(10, 1.0f));
  StartVoting(2);
  for (std::uint32_t u = 101; u <= 110; ++u)
    Key(u, 3);
  // 101's answers are lost for a while: a bad reading, which the final sweep passes over.
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, true); });
  ASSERT_TRUE(StepUntil([&] { return Counts().finalSweep == 1 && Counts().position == 0; }));
  ASSERT_EQ(Counts().badReadings, 1);
  peer.With([](CentralUnitModel& m) { return m.SetSilent(101, false); });
  // Read again once the sweep has passed him: no bad reading is left when the sweep ends.
  ASSERT_TRUE(votes().RetryBadReading(0));
  Step();
  ASSERT_EQ(Counts().badReadings, 0);
  ASSERT_GT(Counts().position, 0);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 10));
  EXPECT_EQ(Counts().result, VotePolling::kComplete);
  EXPECT_EQ(Counts().yesCount, 10);
  EXPECT_EQ(seats.GetVote(0).key, 3);
  EXPECT_TRUE(seats.GetVote(0).finalRead);
}

TEST_F(VotePollingTest, AReadAgainCountsOffOnlyASeatThatWasABadReading) {
  Voters(std::vector<float>(10, 1.0f));
  StartVoting(2);
  for (std::uint32_t u = 101; u <= 110; ++u)
    Key(u, 3);
  for (std::uint32_t u : {101u, 102u})
    peer.With([u](CentralUnitModel& m) { return m.SetSilent(u, true); });
  ASSERT_TRUE(StepUntil([&] { return Counts().badReadings == 2; }));
  ASSERT_FALSE(seats.GetVote(5).badReading);
  // Seat 6 was read well: reading it again takes nothing off the count.
  ASSERT_TRUE(votes().RetryBadReading(5));
  Step();
  EXPECT_EQ(Counts().badReadings, 2);
  // Seat 1 was a bad reading: reading it again does.
  ASSERT_TRUE(votes().RetryBadReading(0));
  Step();
  EXPECT_EQ(Counts().badReadings, 1);
}

TEST_F(VotePollingTest, AReadAgainAskedAsTheFinalSweepEndsIsStillRead) {
  Voters(std::vector<float>(10, 1.0f));
  StartVoting(2);
  for (std::uint32_t u = 101; u <= 110; ++u)
    Key(u, 3);
  peer.With([](CentralUnitModel& m) { return m.SetSilent(110, true); });
  ASSERT_TRUE(StepUntil([&] { return Counts().finalSweep == 1 && Counts().position == 0; }));
  ASSERT_EQ(Counts().badReadings, 1);
  ASSERT_TRUE(votes().RequestFinishWithBadReadings());
  Step(2);  // the finish is taken at the end of this pass over the voters: one more follows
  ASSERT_EQ(Counts().position, 0);
  Step();
  ASSERT_EQ(Counts().position, 5);
  // Asked while the last pass runs: the sweep ends before the request is performed.
  peer.With([](CentralUnitModel& m) { return m.SetSilent(110, false); });
  ASSERT_TRUE(votes().RetryBadReading(9));
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 10));
  EXPECT_EQ(Counts().yesCount, 10);
  EXPECT_EQ(seats.GetVote(9).key, 3);
  EXPECT_TRUE(seats.GetVote(9).finalRead);
}

TEST_F(VotePollingTest, VoteTimeZeroNeverOpensVoting) {
  Voters({1.0f, 1.0f});
  StartVoting(0);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_TRUE(SentTo(0x30).empty());
  EXPECT_TRUE(SentTo(0x31).empty());
  EXPECT_EQ(Counts().result, VotePolling::kComplete);
  Flush();
  EXPECT_EQ(events.Count("FinalSweepStarted"), 1);
}

TEST_F(VotePollingTest, VoteModeIsSentOnlyWhileMoreThanHalfTheBufferIsFree) {
  Voters({1.0f, 1.0f});
  struct Case {
    Bytes reply;
    bool sends;
  };
  for (const Case& c :
       {Case{{0x2A, 0x00, 0x05, 0x00, 0x0A}, false}, Case{{0x2A, 0x00, 0x06, 0x00, 0x0A}, true}}) {
    SCOPED_TRACE(c.sends);
    peer.Replace(0x2A, c.reply);
    peer.ClearCommands();
    ASSERT_TRUE(votes().PrepareVoteUnits(false));
    Step(5);
    EXPECT_EQ(SentTo(0x10, 101).empty(), !c.sends);
    EXPECT_EQ(SentTo(0x01, 0), (std::vector<Bytes>{{0x01, 0x00, 0x01}}));
    ASSERT_TRUE(votes().ResetVoteState());
  }
  // Without stop when done the preparation starts over until it is stopped.
  EXPECT_GE(SentTo(0x10, 101).size(), 2u);
  EXPECT_EQ(SentTo(0x10, 101).front(), (Bytes{0x10, 0x01}));
}

TEST_F(VotePollingTest, APreparationStoppedBeforeTheControllerTakesItUpNeverStarts) {
  Voters({1.0f, 1.0f});
  ASSERT_TRUE(votes().PrepareVoteUnits(false));
  EXPECT_TRUE(votes().StopPrepareVoteUnits());
  EXPECT_TRUE(Finished());
  Step(5);
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(SentTo(0x10, 101).empty());
  EXPECT_FALSE(votes().AbortVote());  // nothing left to abort, so nothing to wait for
}

TEST_F(VotePollingTest, ALostVoteModeAcknowledgementIsTriedAgainWithoutStartingOver) {
  Voters({1.0f, 1.0f, 1.0f});
  ASSERT_TRUE(votes().PrepareVoteUnits(true));
  Step(2);
  ASSERT_EQ(SentTo(0x10, 102).size(), 1u);
  peer.Withhold(0x10, true);
  Step(VotePolling::kPrepareTries - 1);
  EXPECT_EQ(votes().GetVoteState(), VotePolling::kPreparing);
  EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);
  peer.Withhold(0x10, false);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 5));
  EXPECT_EQ(Counts().result, VotePolling::kComplete);
  EXPECT_EQ(SentTo(0x10, 101).size(), 1u);  // not sent again: the preparation went on
  EXPECT_EQ(SentTo(0x10, 103).size(), static_cast<std::size_t>(VotePolling::kPrepareTries));
}

TEST_F(VotePollingTest, AVoteThatCannotBeOpenedOrClosedEndsWithItsEvent) {
  for (const std::uint8_t command : {0x30, 0x31}) {
    SCOPED_TRACE(command);
    if (command == 0x30)
      Voters({1.0f, 1.0f});
    Prepare();
    ASSERT_TRUE(controller.SetDelegateVoteTime(2));
    peer.Withhold(command, true);
    events.seen.clear();
    link.TakeError();
    ASSERT_TRUE(votes().StartVote());
    ASSERT_TRUE(StepUntil([&] { return Finished(); }, 40));
    peer.Withhold(command, false);
    EXPECT_EQ(Counts().result, VotePolling::kIncomplete);
    EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);
    // The dashboard learns of the failed vote from the event, as of any other end.
    Flush();
    EXPECT_EQ(events.Count("VoteFinished"), 1);
  }
}

TEST_F(VotePollingTest, FailedPreparationAndEndOfVoteMode) {
  Voters({1.0f});
  peer.Withhold(0x10, true);
  ASSERT_TRUE(votes().PrepareVoteUnits(true));
  Step(VotePolling::kPrepareTries);
  EXPECT_TRUE(Finished());
  EXPECT_EQ(Counts().result, VotePolling::kIncomplete);
  EXPECT_EQ(link.TakeError(), Sercomm::kMessageTypeError);

  ASSERT_TRUE(votes().EndVoteMode());
  Step(3);
  EXPECT_EQ(votes().GetVoteState(), VotePolling::kEnding);  // tried again every pass
  peer.Withhold(0x10, false);
  Step();
  EXPECT_TRUE(Finished());
  EXPECT_EQ(SentTo(0x10, 0).back(), (Bytes{0x10, 0x00}));
}

TEST_F(VotePollingTest, ClosedVoteShowsClosedAndManualVotesCanBeEmphasised) {
  Voters({1.0f, 1.0f});
  ASSERT_TRUE(controller.SetVoteType(1));
  StartVoting(2);
  Key(101, 3);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_EQ(VoteText(0), Str(3361).toStdString());
  EXPECT_EQ(VoteText(1), Str(3361).toStdString());

  ASSERT_TRUE(controller.SetVoteType(0));
  votes().SetEmphasizeManualVoteResult(true);
  ASSERT_TRUE(votes().SetManualVote(1, 2));
  const int toggle = votes().VoteListMirror().Toggle();
  Step();
  EXPECT_NE(votes().VoteListMirror().Toggle(), toggle);
  EXPECT_EQ(VoteText(1), Str(52).toUpper().toStdString());
  showdelegateintable row;
  ASSERT_TRUE(votes().VoteListMirror().Row(1, row));
  EXPECT_STREQ(row.function, "Member");
}

TEST_F(VotePollingTest, OperationsNeedTheVoteWindow) {
  VoteSummary s;
  EXPECT_FALSE(votes().PrepareVoteUnits(true));
  EXPECT_FALSE(votes().StopPrepareVoteUnits());
  EXPECT_FALSE(votes().StartVote());
  EXPECT_FALSE(votes().EndVoteTime());
  EXPECT_FALSE(votes().ResetSeatVotes());
  EXPECT_FALSE(votes().EndVoteMode());
  EXPECT_FALSE(votes().AbortVote());
  EXPECT_FALSE(votes().ResetVoteState());
  EXPECT_FALSE(votes().GetVoteCounts(s));
  EXPECT_TRUE(votes().SetManualVote(0, 3));  // corrections do not need it
  EXPECT_FALSE(votes().SetManualVote(0, 4));
  controller.SetVoteWindowOpen(true);
  EXPECT_FALSE(votes().AbortVote());  // nothing runs
}

TEST_F(VotePollingTest, VoteCancelledWithTimeLeftOpensVotingAgainOnTheNextStart) {
  Voters({1.0f, 1.0f});
  StartVoting(100);
  ASSERT_EQ(SentTo(0x30).size(), 1u);
  ASSERT_TRUE(votes().RequestAbort());
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_EQ(Counts().result, VotePolling::kAbortRequested);
  EXPECT_TRUE(SentTo(0x31).empty());  // cancelled with time left: voting was never closed

  // The operator clears and starts again: the central unit hears 30 once more.
  ASSERT_TRUE(votes().ResetSeatVotes());
  ASSERT_TRUE(votes().StartVote());
  Step();
  EXPECT_EQ(SentTo(0x30).size(), 2u);
  ASSERT_TRUE(peer.With([](CentralUnitModel& m) { return m.VotingOpen(); }));
  Key(101, 3);
  ASSERT_TRUE(votes().EndVoteTime());
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  EXPECT_EQ(Counts().result, VotePolling::kComplete);
  EXPECT_EQ(Counts().yesCount, 1);
  EXPECT_EQ(SentTo(0x31).size(), 1u);
}

TEST_F(VotePollingTest, EndVoteTimeStartsTheFinalSweep) {
  Voters({1.0f});
  StartVoting(100);
  Step(3);
  EXPECT_EQ(Counts().finalSweep, 0);
  ASSERT_TRUE(votes().EndVoteTime());
  ASSERT_TRUE(StepUntil([&] { return Finished(); }, 5));
  EXPECT_EQ(SentTo(0x31).size(), 1u);
}

TEST_F(VotePollingTest, APreparationLeftUnansweredEndsWithItsEvent) {
  // The buffer check or the vote-mode command unanswered, as when the central unit goes silent.
  for (const std::uint8_t type : {std::uint8_t{0x2A}, std::uint8_t{0x10}}) {
    SCOPED_TRACE(type);
    if (type == 0x2A)
      Voters({1.0f, 1.0f});
    Flush();
    events.seen.clear();
    peer.Withhold(type, true);
    ASSERT_TRUE(votes().PrepareVoteUnits(false));
    Step(VotePolling::kPrepareTries - 1);
    EXPECT_FALSE(Finished());  // one lost answer is tried again
    Step();
    peer.Withhold(type, false);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Counts().result, VotePolling::kIncomplete);
    Flush();
    EXPECT_EQ(events.Count("VotePrepareFailed"), 1);
  }
}

TEST_F(VotePollingTest, AStopIsHonouredAtTheNextPassWhetherOrNotTheCentralUnitAnswers) {
  Voters({1.0f, 1.0f, 1.0f});
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent);
    ASSERT_TRUE(votes().PrepareVoteUnits(false));
    Step();
    ASSERT_EQ(votes().GetVoteState(), VotePolling::kPreparing);
    peer.Withhold(0x2A, silent);
    peer.Withhold(0x10, silent);
    // Nobody runs the passes while it waits here: the request stands for the next one.
    EXPECT_FALSE(votes().StopPrepareVoteUnits());
    Step();
    EXPECT_TRUE(Finished());
    peer.Withhold(0x2A, false);
    peer.Withhold(0x10, false);
  }
}

TEST_F(VotePollingTest, AnAbortEndsTheVoteWithoutPollingTheRestOfThePass) {
  Voters(std::vector<float>(10, 1.0f));
  StartVoting(100);
  // Units that do not answer make every poll wait for its time-out.
  for (std::uint32_t u = 101; u <= 110; ++u)
    peer.With([u](CentralUnitModel& m) { return m.SetSilent(u, true); });
  const std::size_t polled = SentTo(0x11).size();
  ASSERT_TRUE(votes().RequestAbort());
  Step();
  EXPECT_TRUE(Finished());
  EXPECT_EQ(Counts().result, VotePolling::kAbortRequested);
  EXPECT_EQ(SentTo(0x11).size(), polled);
  // A vote whose result is decided is not called off afterwards.
  EXPECT_FALSE(votes().RequestAbort());
}

TEST_F(VotePollingTest, PartsOfATallyThatAreNotWholeShowDecimalsThoughTheTotalIs) {
  Voters(std::vector<float>(10, 1.5f));
  StartVoting(3);
  for (std::uint32_t u = 101; u <= 110; ++u)
    Key(u, u <= 103 ? 3 : u <= 106 ? 1 : 2);
  ASSERT_TRUE(StepUntil([&] { return Finished(); }));
  const VoteSummary s = Counts();
  EXPECT_FLOAT_EQ(s.yesWeight, 4.5f);
  EXPECT_FLOAT_EQ(s.noWeight, 4.5f);
  EXPECT_FLOAT_EQ(s.abstainWeight, 6.0f);
  EXPECT_FLOAT_EQ(s.totalWeight, 15.0f);
  EXPECT_FALSE(AllWeightsWhole(s));
  EXPECT_FALSE(seats.WholeWeights());
}

}  // namespace
}  // namespace murmex
