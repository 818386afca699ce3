#pragma once

#include "link/conference_controller.h"
#include "link/list_mirror.h"
#include "link/seat_directory.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace murmex {

// The tally that GetVoteCounts copies.
struct VoteSummary {
  std::int32_t voted = 0;
  std::int32_t yesCount = 0;
  float yesWeight = 0.0f;
  std::int32_t noCount = 0;
  float noWeight = 0.0f;
  std::int32_t abstainCount = 0;
  float abstainWeight = 0.0f;
  std::int32_t notVoted = 0;
  float totalWeight = 0.0f;
  std::int32_t badReadings = 0;
  std::int32_t position = 0;
  std::uint8_t finalSweep = 0;
  std::int32_t secondsLeft = 0;
  std::int32_t secondsPosted = 0;
  std::int32_t voteTime = 0;
  std::uint8_t result = 0;
};

// Whether the tally's weights are all shown without decimals: every one of them (yes, no,
// abstain and the total) is whole. Ten voters of 1.5 split 3/3/4 total 15, yet their parts are
// not whole.
bool AllWeightsWhole(const VoteSummary& summary);

// Runs a vote while the vote window is open: puts every present voter's unit into vote mode,
// opens voting for the vote time, polls the voters' keys five at a time, counts keys and
// weights, closes voting, makes the final sweep and reports voters that never answer.
//
// Threads: the vote pass and the corrections run on the controller thread, which alone writes
// the seats' vote fields and the counters; the dashboard's operations come from the
// user-interface thread. Every value both sides touch is atomic; the counters are copied under
// a short lock.
//
// Voters are named by their position in the present voters list, the number BadReadingFound
// reports, in the corrections as well.
class VotePolling {
 public:
  enum State : int { kIdle = 0, kStartPreparing = 1, kPreparing = 2, kVoting = 3, kEnding = 4 };
  enum Result : int { kNone = 0, kComplete = 1, kIncomplete = 2, kAbortRequested = 3 };
  static constexpr int kVotersPerPass = 5;
  // Passes in a row the preparation may go unanswered (the buffer check or a voter's vote-mode
  // command) before it ends unfinished with VotePrepareFailed.
  static constexpr int kPrepareTries = 3;
  // The longest an operator's action waits for the controller thread; what is not settled by
  // then follows through the controller's events.
  static constexpr std::chrono::milliseconds kWaitLimit{1000};

  explicit VotePolling(ConferenceController& controller);

  // ---- set-up ----
  void SetSeats(SeatDirectory* seats) { seats_ = seats; }
  // Manual votes shown in upper case.
  void SetEmphasizeManualVoteResult(bool on) { emphasize_.store(on); }
  // Rows of the vote list, indexed by voter; the vote texts go behind the function.
  ListMirror& VoteListMirror() { return voteList_; }

  // ---- user-interface thread; false without effect unless the vote window is open ----
  bool PrepareVoteUnits(bool stopWhenDone);
  // Asks the preparation to stop and waits for it at most kWaitLimit, the user interface
  // running; true when it has stopped. The controller honours the request at its next vote pass
  // whether or not the central unit answers.
  bool StopPrepareVoteUnits();
  bool StartVote();
  bool EndVoteTime();
  bool ResetSeatVotes();
  bool EndVoteMode();
  // Waits at most kWaitLimit until the vote has ended, processing the user interface's events
  // meanwhile; true when it has.
  bool AbortVote();
  // The abort without waiting. False when no vote runs or its result is already decided: a vote
  // whose final sweep has ended keeps its result.
  bool RequestAbort();
  int GetVoteState() const { return state_.load(); }
  bool ResetVoteState();
  bool GetVoteCounts(VoteSummary& block) const;
  // The 500 ms tick of the main window: the next vote pass posts VoteRefresh.
  void SetRefreshFlag() { refresh_.store(true, std::memory_order_release); }

  // Corrections of the bad-readings window (allowed with the vote window closed too).
  bool SetManualVote(int voter, int key);
  bool RetryBadReading(int voter);
  // Asks the controller to end the final sweep once the current pass over the voters and one
  // more are completed; the vote's end follows as VoteFinished. False when no vote runs, the
  // controller thread does not run or a finish is already asked for.
  bool FinishWithBadReadings();
  bool RequestFinishWithBadReadings();

  // ---- controller thread ----
  void VoteHandling();
  void ServeVoteRequests();

  // The text a seat shows for its vote.
  QString VoteText(const SeatDirectory::Vote& vote) const;

 private:
  bool WindowOpen() const { return controller_.IsVoteWindowOpen(); }
  int VoterCount() const;
  void Prepare();
  void Vote();
  bool OpenOrClose();
  // Whether the voter was asked.
  bool PollVoter(int position);
  // During the final sweep: a voter neither read by it nor marked bad (one read again).
  bool AnyVoterUnread() const;
  // A pass of the preparation went unanswered.
  void PrepareFailed();
  // The preparation ends with result unless vote mode is being ended meanwhile.
  void EndPreparation(int result);
  void Recount();
  void Finish();
  void WriteVoteText(const SeatDirectory::Voter& voter);
  // Waits in 10 ms steps, at most kWaitLimit, until the state is idle or the controller stops
  // running.
  bool WaitForIdle(bool processEvents) const;

  ConferenceController& controller_;
  SeatDirectory* seats_ = nullptr;
  ListMirror voteList_;
  std::atomic<bool> emphasize_{false};

  std::atomic<int> state_{kIdle};
  std::atomic<int> result_{kNone};
  std::atomic<int> position_{0};
  std::atomic<bool> stopWhenDone_{false};
  std::atomic<bool> stopRequest_{false};
  std::atomic<bool> finalSweep_{false};
  std::atomic<int> badReadings_{0};
  std::atomic<int> secondsPosted_{0};
  std::atomic<int> voteTime_{0};
  std::atomic<int> finish_{0};
  std::atomic<bool> refresh_{false};
  std::atomic<bool> votingOpen_{false};  // 30 sent and 31 not yet
  int prepareFailures_ = 0;              // controller thread: the voter's tries that failed

  mutable std::mutex countsMutex_;
  VoteSummary counts_;  // the recounted part, guarded by countsMutex_

  // Corrections: arguments published by their flags.
  std::atomic<bool> manualRequest_{false};
  int manualVoter_ = 0;
  int manualKey_ = 0;
  std::atomic<bool> retryRequest_{false};
  int retryVoter_ = 0;
  std::atomic<bool> finishRequest_{false};
};

}  // namespace murmex
