#include "link/vote_polling.h"

#include "common/languages.h"
#include "common/string_table.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <cmath>
#include <thread>

namespace murmex {

namespace {
constexpr std::uint8_t kMicrophonesType = 0x01;
constexpr std::uint8_t kVoteModeType = 0x10;
constexpr std::uint8_t kVoteKeyType = 0x11;
constexpr std::uint8_t kBufferCheckType = 0x2A;
constexpr std::uint8_t kVotingOpenType = 0x30;
constexpr std::uint8_t kVotingClosedType = 0x31;
constexpr std::uint8_t kBadKey = 4;
constexpr auto kWaitStep = std::chrono::milliseconds(10);

std::uint16_t Word(const rxframe& frame, int at) {
  return static_cast<std::uint16_t>(frame.data[static_cast<std::size_t>(at)] << 8 |
                                    frame.data[static_cast<std::size_t>(at) + 1]);
}
}  // namespace

bool AllWeightsWhole(const VoteSummary& summary) {
  for (const float weight :
       {summary.yesWeight, summary.noWeight, summary.abstainWeight, summary.totalWeight}) {
    if (std::floor(weight) != weight)
      return false;
  }
  return true;
}

VotePolling::VotePolling(ConferenceController& controller) : controller_(controller) {}

int VotePolling::VoterCount() const {
  return seats_ != nullptr ? seats_->PresentVoterTotal() : 0;
}

// ---- user-interface thread ----

bool VotePolling::PrepareVoteUnits(bool stopWhenDone) {
  if (!WindowOpen())
    return false;
  stopWhenDone_.store(stopWhenDone);
  stopRequest_.store(false);
  position_.store(0);
  result_.store(kNone);
  state_.store(kStartPreparing, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::StopPrepareVoteUnits() {
  if (!WindowOpen())
    return false;
  // A preparation the controller has not taken up yet is withdrawn before it starts; left
  // alone it would prepare the units over and over and a later abort would wait for it forever.
  int expected = kStartPreparing;
  if (state_.compare_exchange_strong(expected, kIdle, std::memory_order_acq_rel))
    return true;
  if (expected != kPreparing)
    return false;
  stopWhenDone_.store(true);
  stopRequest_.store(true, std::memory_order_release);
  controller_.WakeController();
  return WaitForIdle(true);
}

bool VotePolling::StartVote() {
  if (!WindowOpen())
    return false;
  position_.store(0);
  const int seconds = controller_.GetDelegateVoteTime();
  controller_.voteClock().Start(static_cast<std::uint32_t>(seconds));
  secondsPosted_.store(seconds);
  voteTime_.store(seconds);
  result_.store(kNone);
  badReadings_.store(0);
  finalSweep_.store(false);
  finish_.store(0);
  // A vote cancelled with time left never sent 31: the new vote must open voting again.
  votingOpen_.store(false);
  if (seats_ != nullptr)
    seats_->ClearSeatVotes();
  state_.store(kVoting, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::EndVoteTime() {
  if (!WindowOpen())
    return false;
  controller_.voteClock().Start(0);
  controller_.WakeController();
  return true;
}

bool VotePolling::ResetSeatVotes() {
  if (!WindowOpen())
    return false;
  if (seats_ != nullptr)
    seats_->ClearSeatVotes();
  return true;
}

bool VotePolling::EndVoteMode() {
  if (!WindowOpen())
    return false;
  result_.store(kNone);
  state_.store(kEnding, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::RequestAbort() {
  if (!WindowOpen() || state_.load() == kIdle)
    return false;
  // The controller decides the result at the end of the final sweep in the same way: whichever
  // comes first stands.
  int expected = kNone;
  if (!result_.compare_exchange_strong(expected, kAbortRequested, std::memory_order_acq_rel))
    return expected == kAbortRequested;
  controller_.WakeController();
  return true;
}

bool VotePolling::AbortVote() {
  return RequestAbort() && WaitForIdle(true);
}

bool VotePolling::ResetVoteState() {
  if (!WindowOpen())
    return false;
  state_.store(kIdle, std::memory_order_release);
  result_.store(kNone);
  return true;
}

bool VotePolling::GetVoteCounts(VoteSummary& block) const {
  if (!WindowOpen())
    return false;
  {
    const std::lock_guard lock(countsMutex_);
    block = counts_;
  }
  block.badReadings = badReadings_.load();
  block.position = position_.load();
  block.finalSweep = finalSweep_.load() ? 1 : 0;
  block.secondsLeft = static_cast<std::int32_t>(controller_.voteClock().SecondsLeft());
  block.secondsPosted = secondsPosted_.load();
  block.voteTime = voteTime_.load();
  block.result = static_cast<std::uint8_t>(result_.load());
  return true;
}

bool VotePolling::WaitForIdle(bool processEvents) const {
  // A controller that is not running would never get there: the wait ends with false then.
  const bool onGuiThread = QCoreApplication::instance() != nullptr &&
                           QThread::currentThread() == QCoreApplication::instance()->thread();
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  while (state_.load(std::memory_order_acquire) != kIdle) {
    if (controller_.IsSuspended() || !controller_.IsRunning() ||
        std::chrono::steady_clock::now() >= deadline)
      return false;
    if (processEvents && onGuiThread)
      QCoreApplication::processEvents();
    std::this_thread::sleep_for(kWaitStep);
  }
  return true;
}

bool VotePolling::SetManualVote(int voter, int key) {
  if (manualRequest_.load(std::memory_order_acquire) || key < 0 || key > 3)
    return false;
  manualVoter_ = voter;
  manualKey_ = key;
  manualRequest_.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::RetryBadReading(int voter) {
  if (retryRequest_.load(std::memory_order_acquire))
    return false;
  retryVoter_ = voter;
  retryRequest_.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::RequestFinishWithBadReadings() {
  if (finishRequest_.load(std::memory_order_acquire))
    return false;
  finishRequest_.store(true, std::memory_order_release);
  controller_.WakeController();
  return true;
}

bool VotePolling::FinishWithBadReadings() {
  // Nobody would take the request up: the operator is told instead of waiting for a vote's end.
  if (state_.load(std::memory_order_acquire) != kVoting || controller_.IsSuspended() ||
      !controller_.IsRunning())
    return false;
  return RequestFinishWithBadReadings();
}

// ---- controller thread ----

void VotePolling::ServeVoteRequests() {
  const int count = VoterCount();
  if (manualRequest_.load(std::memory_order_acquire)) {
    const SeatDirectory::Voter voter = manualVoter_ >= 0 && manualVoter_ < count
                                           ? seats_->PresentVoter(manualVoter_)
                                           : SeatDirectory::Voter{-1, 0, 0, 0.0f};
    if (voter.seatIndex >= 0) {
      SeatDirectory::Vote vote = seats_->GetVote(voter.seatIndex);
      vote.key = static_cast<std::uint8_t>(manualKey_);
      vote.manualVote = true;
      seats_->SetVote(voter.seatIndex, vote);
      WriteVoteText(voter);
      controller_.Post<&ControllerEvents::VoteResultChanged>();
    }
    manualRequest_.store(false, std::memory_order_release);
  }
  if (retryRequest_.load(std::memory_order_acquire)) {
    const SeatDirectory::Voter voter = retryVoter_ >= 0 && retryVoter_ < count
                                           ? seats_->PresentVoter(retryVoter_)
                                           : SeatDirectory::Voter{-1, 0, 0, 0.0f};
    if (voter.seatIndex >= 0) {
      const bool wasBad = seats_->GetVote(voter.seatIndex).badReading;
      seats_->SetVote(voter.seatIndex, SeatDirectory::Vote{});
      // Only a seat marked bad is taken off the count, which never goes below 0.
      if (wasBad && badReadings_.load() > 0)
        badReadings_.fetch_sub(1);
      controller_.Post<&ControllerEvents::BadReadingCountChanged>(badReadings_.load());
      controller_.Post<&ControllerEvents::VoteResultChanged>();
    }
    retryRequest_.store(false, std::memory_order_release);
  }
  if (finishRequest_.load(std::memory_order_acquire)) {
    finish_.store(1);
    controller_.FinishRequest(finishRequest_);
  }
}

void VotePolling::VoteHandling() {
  switch (state_.load(std::memory_order_acquire)) {
    case kStartPreparing: {
      prepareFailures_ = 0;
      // All microphones off; whether it is acknowledged does not matter.
      controller_.exchange().Acknowledged(0, {kMicrophonesType, 0x00, 0x01});
      // The dashboard may have ended vote mode or reset the state meanwhile: that stands.
      int expected = kStartPreparing;
      if (state_.compare_exchange_strong(expected, kPreparing, std::memory_order_acq_rel))
        Prepare();
      break;
    }
    case kPreparing:
      Prepare();
      break;
    case kVoting:
      Vote();
      break;
    case kEnding:
      if (controller_.exchange().Acknowledged(0, {kVoteModeType, 0x00})) {
        int ending = kEnding;
        state_.compare_exchange_strong(ending, kIdle, std::memory_order_acq_rel);
      } else {
        controller_.exchange().ReportFailure();
      }
      break;
    default:
      break;
  }
}

void VotePolling::Prepare() {
  // A stop is honoured before anything is sent: a central unit that has gone silent holds the
  // dashboard up by the exchange under way at most.
  if (stopRequest_.load(std::memory_order_acquire)) {
    EndPreparation(result_.load());
    return;
  }
  LinkExchange& exchange = controller_.exchange();
  const int count = VoterCount();
  const auto endOfRound = [this] {
    if (stopWhenDone_.load())
      EndPreparation(kComplete);
    else
      position_.store(0);
  };
  if (count == 0) {
    if (stopWhenDone_.load())
      endOfRound();
    return;
  }
  rxframe reply;
  if (!exchange.Exchange(0, {kBufferCheckType}, reply, 4)) {
    exchange.ReportFailure();
    PrepareFailed();
    return;
  }
  // Only while more than half of the central unit's buffer towards the units is free.
  if (Word(reply, 2) / 2 >= Word(reply, 0))
    return;
  const int position = std::min(position_.load(), count - 1);
  const SeatDirectory::Voter voter = seats_->PresentVoter(position);
  const auto mode = static_cast<std::uint8_t>(controller_.GetVoteMode() + 1);
  if (!exchange.Acknowledged(voter.unit, {kVoteModeType, mode})) {
    exchange.ReportFailure();
    // The central unit acknowledges for its units, so a missing acknowledgement is the line's:
    // one lost answer must not stop the preparation of a large hall, which starts over from the
    // first voter. The same voter is tried again; only a unit that stays unanswered ends it.
    PrepareFailed();
    return;
  }
  prepareFailures_ = 0;
  position_.store(position + 1);
  controller_.Post<&ControllerEvents::VotePrepareProgress>(position + 1);
  if (position + 1 >= count || stopRequest_.load(std::memory_order_acquire))
    endOfRound();
}

void VotePolling::PrepareFailed() {
  if (stopRequest_.load(std::memory_order_acquire)) {
    EndPreparation(result_.load());
    return;
  }
  if (++prepareFailures_ < kPrepareTries)
    return;
  EndPreparation(kIncomplete);
  controller_.Post<&ControllerEvents::VotePrepareFailed>();
}

void VotePolling::EndPreparation(int result) {
  int preparing = kPreparing;
  if (!state_.compare_exchange_strong(preparing, kIdle, std::memory_order_acq_rel))
    return;
  result_.store(result);
}

bool VotePolling::OpenOrClose() {
  LinkExchange& exchange = controller_.exchange();
  const std::uint32_t secondsLeft = controller_.voteClock().SecondsLeft();
  bool ok = true;
  const bool open = votingOpen_.load();
  if (secondsLeft < 1 && open) {
    ok = exchange.Acknowledged(0, {kVotingClosedType});
    votingOpen_.store(false);
  } else if (secondsLeft >= 1 && !open) {
    ok = exchange.Acknowledged(0, {kVotingOpenType});
    votingOpen_.store(true);
  }
  if (ok)
    return true;
  exchange.ReportFailure();
  result_.store(kIncomplete);
  // Ended like any other vote, so the dashboard that waits for the event learns of it.
  Finish();
  return false;
}

void VotePolling::Vote() {
  // A vote called off before this pass ends without another word to the central unit.
  if (result_.load(std::memory_order_acquire) == kAbortRequested) {
    Finish();
    return;
  }
  if (!OpenOrClose())
    return;
  const int secondsLeft = static_cast<int>(controller_.voteClock().SecondsLeft());
  if (secondsLeft != secondsPosted_.load()) {
    controller_.Post<&ControllerEvents::VoteTimeChanged>();
    secondsPosted_.store(secondsLeft);
  }
  if (secondsLeft == 0 && !finalSweep_.load()) {
    position_.store(0);
    finalSweep_.store(true);
    controller_.Post<&ControllerEvents::FinalSweepStarted>();
  }
  const int count = VoterCount();
  bool polled = false;
  for (int i = 0; i < kVotersPerPass; ++i) {
    // An abort asked for ends the vote at once, not after polls that may go unanswered.
    if (result_.load(std::memory_order_acquire) == kAbortRequested)
      break;
    const int position = position_.load();
    if (position >= count)
      break;
    polled = PollVoter(position) || polled;
    position_.store(position + 1);
    if (position + 1 < count)
      continue;
    if (finalSweep_.load()) {
      // A voter read again behind the sweep's position, or about to be, has not been read yet:
      // one more pass.
      if ((badReadings_.load() == 0 || finish_.load() == 2) && !AnyVoterUnread() &&
          !retryRequest_.load(std::memory_order_acquire))
        break;  // the sweep is complete: position stays at the end
      if (finish_.load() == 1)
        finish_.store(2);
    }
    position_.store(0);
  }
  Recount();
  if (refresh_.exchange(false, std::memory_order_acq_rel))
    controller_.Post<&ControllerEvents::VoteRefresh>();
  if ((finalSweep_.load() && position_.load() >= count) || result_.load() == kAbortRequested)
    Finish();
  else if (polled)
    // Voters are being read: the next pass need not sit out the pause between passes, which
    // would otherwise add a tenth to every sweep. A pass that found nobody to read (a final
    // sweep waiting for the operator) keeps the pause.
    controller_.WakeController();
}

bool VotePolling::PollVoter(int position) {
  const SeatDirectory::Voter voter = seats_->PresentVoter(position);
  if (voter.seatIndex < 0)
    return false;
  SeatDirectory::Vote vote = seats_->GetVote(voter.seatIndex);
  if (vote.badReading || vote.finalRead)
    return false;
  LinkExchange& exchange = controller_.exchange();
  std::uint8_t key = kBadKey;
  rxframe reply;
  if (exchange.Exchange(voter.unit, {kVoteKeyType}, reply, 1) && reply.address == voter.unit)
    key = reply.data[0];
  else
    controller_.ClearReceiveRing();  // a late answer must not count for the next voter
  if (key > 3) {
    // No answer, or one that is not a key: the seat is marked and skipped from now on.
    const int bad = badReadings_.fetch_add(1) + 1;
    vote.badReading = true;
    vote.manualVote = false;
    seats_->SetVote(voter.seatIndex, vote);
    controller_.Post<&ControllerEvents::BadReadingFound>(position, bad);
  } else {
    vote.key = key;
    vote.badReading = false;
    vote.manualVote = false;
    vote.finalRead = finalSweep_.load();
    seats_->SetVote(voter.seatIndex, vote);
  }
  WriteVoteText(voter);
  return true;
}

bool VotePolling::AnyVoterUnread() const {
  const int count = VoterCount();
  for (int i = 0; i < count; ++i) {
    const SeatDirectory::Voter voter = seats_->PresentVoter(i);
    if (voter.seatIndex < 0)
      continue;
    const SeatDirectory::Vote vote = seats_->GetVote(voter.seatIndex);
    if (!vote.badReading && !vote.finalRead)
      return true;
  }
  return false;
}

void VotePolling::Recount() {
  VoteSummary c;
  const int count = VoterCount();
  for (int i = 0; i < count; ++i) {
    const SeatDirectory::Voter voter = seats_->PresentVoter(i);
    if (voter.seatIndex < 0)
      continue;
    const std::uint8_t key = seats_->GetVote(voter.seatIndex).key;
    c.totalWeight += voter.weight;
    if (key == 0) {
      ++c.notVoted;
      continue;
    }
    ++c.voted;
    if (key == 3) {
      ++c.yesCount;
      c.yesWeight += voter.weight;
    } else if (key == 1) {
      ++c.noCount;
      c.noWeight += voter.weight;
    } else {
      ++c.abstainCount;
      c.abstainWeight += voter.weight;
    }
  }
  if (seats_ != nullptr)
    seats_->SetWholeWeights(AllWeightsWhole(c));
  const std::lock_guard lock(countsMutex_);
  counts_ = c;
}

void VotePolling::Finish() {
  // Decided once: an abort asked for after this keeps the result.
  int none = kNone;
  result_.compare_exchange_strong(
      none, badReadings_.load() == 0 || finish_.load() != 0 ? kComplete : kIncomplete,
      std::memory_order_acq_rel);
  // Vote mode being ended meanwhile keeps its state, so that 10 00 is still sent.
  int voting = kVoting;
  state_.compare_exchange_strong(voting, kIdle, std::memory_order_acq_rel);
  controller_.Post<&ControllerEvents::VoteFinished>();
}

QString VotePolling::VoteText(const SeatDirectory::Vote& vote) const {
  if (controller_.GetVoteType() == 1)
    return HallStr(3361);
  QString text;
  switch (vote.key) {
    case 1:
      text = HallStr(53);
      break;
    case 2:
      text = HallStr(52);
      break;
    case 3:
      text = HallStr(51);
      break;
    default:
      text = HallStr(50);
      break;
  }
  return vote.manualVote && emphasize_.load() ? text.toUpper() : text;
}

void VotePolling::WriteVoteText(const SeatDirectory::Voter& voter) {
  voteList_.WriteVoteText(voter.voterIndex,
                          VoteText(seats_->GetVote(voter.seatIndex)).toStdString());
}

}  // namespace murmex
