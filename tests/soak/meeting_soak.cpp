/*
 * Drives a simulated meeting of many hours against the console's controller over a fake serial
 * port, one pass per 100 ms step of model time. It checks that every damaged answer shows up and
 * that polling comes back in time. PlanHour lays out each hour: silent units, roll calls, votes,
 * one central unit silence and one serial line loss. Schedule fires these at their steps;
 * Speakers, Votes and RollCalls play the delegates and the operator. Step then advances the model,
 * runs a controller pass, drains the event queue, and has Account match the injected faults
 * against link errors and bad readings. Problems are kept as text and the totals are gathered into
 * SoakFigures.
 */
#include "meeting_soak.h"

#include "heap_probe.h"
#include "wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace murmex::testing {

namespace {
constexpr std::uint8_t kMicrophonesType = 0x01;
constexpr std::uint8_t kClearRequestType = 0x09;
constexpr std::uint8_t kGrantType = 0x08;
constexpr std::uint8_t kVoteKeyType = 0x11;
constexpr std::uint8_t kStatusPollType = 0x27;
constexpr std::uint32_t kFirstUnit = 101;
constexpr double kHour = 3600.0;
constexpr double kSilenceSeconds = 10.0;
// The console must poll normally again this long after a fault has ended.
constexpr double kNormalAgainSeconds = 2.5;
// The transport opens a lost device again every two seconds.
constexpr double kReopenSeconds = 2.0;
const QString kUnitField = QStringLiteral("DelegateUnitID");
const QString kPresentField = QStringLiteral("Present");

// For an even count this takes the upper middle: {1, 2, 3, 4} gives 3. The values are passed by
// value, so sorting leaves the caller's order alone.
double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// An empty list gives 0, so a report with no recoveries still prints numbers.
double Max(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

template <typename T>
T FromEnvironment(const char* name, T fallback) {
  const char* text = std::getenv(name);
  // An unset or empty variable keeps the fallback.
  if (text == nullptr || *text == '\0')
    return fallback;
  std::istringstream in(text);
  T value{};
  // Text that does not start with a T keeps the fallback; a leading number is enough, so "3h" for
  // an integer gives 3.
  return in >> value ? value : fallback;
}
}  // namespace

// Each setting is overridden on its own; the rest keep the caller's defaults.
SoakPlan SoakPlan::FromEnvironment(SoakPlan defaults) {
  defaults.hours = murmex::testing::FromEnvironment("MURMEX_SOAK_HOURS", defaults.hours);
  defaults.units = murmex::testing::FromEnvironment("MURMEX_SOAK_UNITS", defaults.units);
  defaults.seed = murmex::testing::FromEnvironment("MURMEX_SOAK_SEED", defaults.seed);
  defaults.replyTimeoutMs =
      murmex::testing::FromEnvironment("MURMEX_SOAK_REPLY_MS", defaults.replyTimeoutMs);
  return defaults;
}

std::string SoakFigures::Report() const {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "soak: " << hours << " h simulated in " << realSeconds << " s real, " << steps
      << " steps, " << units << " units\n";
  out << "  requests pressed " << requestsPressed << ", seen by the console " << requestsSeen
      << ", grants " << grants << ", releases " << releases << ", status polls " << statusPolls
      << "\n";
  out << "  votes " << votes << " (held again after a failed open or close: " << voteRepeats
      << ", preparations started again: " << prepareRepeats << "), vote polls " << votePolls
      << ", votes counted " << keysCounted << ", bad readings retried " << retriedReadings
      << ", entered by hand " << manualVotes << ", roll calls " << rollCalls
      << ", hours with silent units " << silentUnitHours << "\n";
  out << "  damaged answers:";
  // The loop counts over the enumerators in order, so faults[k] must be kept in AnswerFault's
  // order.
  for (int k = 0; k < kAnswerFaultKinds; ++k)
    out << ' ' << AnswerFaultName(static_cast<AnswerFault>(k)) << ' ' << faults[k];
  out << "\n  central unit silences " << centralUnitSilences << ", serial line losses "
      << lineLosses << ", error steps without a fault of their own " << errorStepsWithoutFault
      << "\n";
  const auto recovery = [&](const char* what, const std::vector<double>& values) {
    out << "  back to normal polling after " << what << ": " << values.size() << " times, median "
        << Median(values) << " s, max " << Max(values) << " s\n";
  };
  recovery("a damaged answer", answerRecovery);
  recovery("a central unit silence", silenceRecovery);
  recovery("a serial line loss", lineRecovery);
  out << "  heap in use per " << periodMinutes << " min (KiB):";
  // Integer division truncates: 1536 bytes print as 1 KiB.
  for (std::size_t bytes : heapBytes)
    out << ' ' << bytes / 1024;
  out << "\n  controller entries (lists, batteries, waiting requests) per period:";
  for (std::size_t n : controllerEntries)
    out << ' ' << n;
  out << '\n';
  return out.str();
}

// Units are numbered from kFirstUnit: 3 units give 101, 102, 103. The constructor calls this
// twice, and both calls give the same list and seed.
ModelConfig MeetingSoak::Model(const SoakPlan& plan) {
  ModelConfig config;
  for (int i = 0; i < plan.units; ++i)
    config.units.push_back(kFirstUnit + static_cast<std::uint32_t>(i));
  config.seed = plan.seed;
  return config;
}

MeetingSoak::MeetingSoak(const SoakPlan& plan)
    : plan_(plan),
      rng_(plan.seed),
      units_(Model(plan).units),
      peer_(port_, Model(plan)),
      link_(port_.Factory()),
      controller_(link_, queue_, events_),
      hooks_(controller_),
      line_(plan.seed, plan.answerFaultRate) {
  // Nothing is recorded, so hours of traffic are not kept.
  port_.RecordWrites(false);
  peer_.RecordCommands(false);
  // Every model answer passes through line_ before the console reads it; the destructor's body
  // unhooks this lambda before any member is destroyed.
  peer_.SetLine([this](const ModelPeer::Command& command, const SimFrame& answer) {
    return line_.Answer(command, answer);
  });
  if (!link_.OpenSerialPort(QStringLiteral("/dev/fake0")))
    Problem("the fake serial device does not open");
  // A short real-time reopen interval lets WaitUntil see the device come back quickly; the
  // two-second reopen rhythm on the simulated clock is played by Schedule.
  link_.SetReopenInterval(std::chrono::milliseconds(5));
  link_.Resume();
  link_.RequestOpen();
  queue_.Resume();
  controller_.SetReplyTimeout(plan.replyTimeoutMs);
  controller_.SetHooks(&hooks_);
  hooks_.Queues().SetSeats(&seats_);
  hooks_.Votes().SetSeats(&seats_);
  // The first unit is the chairman's; PlanHour never silences it.
  controller_.SetChairmanUnit(units_.front());
  controller_.SetDelegateVoteTime(plan.voteSeconds);
  controller_.Resume();
  SetUpSeats();
}

MeetingSoak::~MeetingSoak() {
  controller_.Terminate();
  queue_.Terminate();
  peer_.SetLine(nullptr);
}

void MeetingSoak::SetUpSeats() {
  data_.Start();
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const std::uint32_t unit = units_[i];
    // Every fifth delegate has a speaking time of ten seconds, so speakers are also cut off.
    seats_.AddSeat(unit, true, 1.0f, i % 5 == 4 ? 100 : 0);
    const int delegate = data_.AddDelegate(QStringLiteral("Delegate"), QString::number(unit), 1.0);
    // Seat numbers start at 1, one above the unit's index.
    data_.AddSeat(static_cast<int>(i) + 1, static_cast<int>(unit), delegate, false, true);
  }
  // The roll call is built only once the seating holds every delegate.
  rollCall_ = std::make_unique<RollCall>(data_.Dm(), data_.Sink(), rollCallHost_);
}

double MeetingSoak::Uniform(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(rng_);
}

std::uint32_t MeetingSoak::AnyLiveUnit() {
  for (;;) {
    // The draw repeats until it hits a unit that Silent does not report, so it returns only while
    // at least one unit is live.
    const std::uint32_t unit =
        units_[std::uniform_int_distribution<std::size_t>(0, units_.size() - 1)(rng_)];
    if (!Silent(unit))
      return unit;
  }
}

void MeetingSoak::Problem(const std::string& text) {
  // The first ones tell the story; a flood would only hide it.
  if (figures_.problems.size() < 40)
    figures_.problems.push_back("at " + std::to_string(Seconds(step_)) + " s: " + text);
}

SoakFigures MeetingSoak::Run() {
  QElapsedTimer timer;
  timer.start();
  endStep_ = Steps(plan_.hours * kHour);
  figures_.hours = plan_.hours;
  figures_.units = plan_.units;
  // Short runs get six samples: for a 1-hour run a sample every 10 minutes; from 2 hours on, one
  // every hour.
  figures_.periodMinutes = plan_.hours >= 2 ? 60.0 : plan_.hours * 60.0 / 6.0;
  // At least one step, because step_ is divided by period below.
  const long long period = std::max(1LL, Steps(figures_.periodMinutes * 60.0));
  const long long hour = Steps(kHour);
  hooks_.Queues().SetConferenceState(SpeakerQueues::kConferenceRunning);
  // After endStep_ the loop keeps going until a running vote or roll call is done, for up to 1800
  // s more.
  while (step_ < endStep_ || votePhase_ != VotePhase::Idle || rollCallRunning_) {
    // PlanHour runs at the first step of each hour, but only for hours that start before the end.
    if (step_ % hour == 0 && step_ < endStep_)
      PlanHour(static_cast<int>(step_ / hour));
    Schedule();
    Speakers();
    if (rollCallRunning_)
      RollCalls();
    else if (votePhase_ != VotePhase::Idle)
      Votes();
    Step();
    // Sampled between votes and roll calls, so every sample sees the same kind of work.
    if (step_ / period > static_cast<long long>(figures_.heapBytes.size()) &&
        votePhase_ == VotePhase::Idle && !rollCallRunning_)
      Sample();
    if (step_ > endStep_ + Steps(1800)) {
      Problem("the meeting did not come to an end");
      break;
    }
  }
  // Any fault still pending never saw a clean pass with an intact poll.
  if (!pending_.empty())
    Problem("polling never came back after the last fault");
  figures_.steps = step_;
  for (int k = 0; k < kAnswerFaultKinds; ++k)
    figures_.faults[static_cast<std::size_t>(k)] = line_.FaultCount(static_cast<AnswerFault>(k));
  figures_.grants = line_.Answered(kGrantType);
  figures_.votePolls = line_.Answered(kVoteKeyType);
  figures_.statusPolls = line_.Answered(kStatusPollType);
  figures_.realSeconds = static_cast<double>(timer.elapsed()) / 1000.0;
  return figures_;
}

// ---- the hour's plan ----

void MeetingSoak::PlanHour(int hour) {
  const long long start = Steps(hour * kHour);
  const long long end = std::min(start + Steps(kHour), endStep_);
  // Last hour's silent units answer again before this hour's are chosen.
  for (std::uint32_t unit : silentUnits_)
    peer_.With([&](CentralUnitModel& m) { return m.SetSilent(unit, false); });
  silentUnits_.clear();
  // Every other hour a few units stop answering; the chairman's keeps going.
  if (hour % 2 == 0) {
    // One unit in fifty, at least one: 120 units give 2.
    const int count = std::max(1, plan_.units / 50);
    while (static_cast<int>(silentUnits_.size()) < count) {
      const std::uint32_t unit = AnyLiveUnit();
      // Units speaking or waiting are skipped, so a silenced unit is never on air or in the queue.
      if (unit != units_.front() && speaking_.count(unit) == 0 && waiting_.count(unit) == 0)
        silentUnits_.insert(unit);
    }
    for (std::uint32_t unit : silentUnits_)
      peer_.With([&](CentralUnitModel& m) { return m.SetSilent(unit, true); });
    ++figures_.silentUnitHours;
  }
  // Roll calls are held in hours 0 and 4 only.
  if (hour == 0 || hour == 4)
    rollCallTimes_.push_back(start);
  // Votes fall at minutes 3, 23 and 43; any that would land past the end of the run are dropped.
  for (int minute : {3, 23, 43})
    if (start + Steps(minute * 60.0) < end)
      voteTimes_.push_back(start + Steps(minute * 60.0));
  // The silence and the loss fall anywhere in the hour after the first minutes, votes included,
  // but not onto each other.
  const double first = 180.0;
  // In a full hour, the silence and the loss start between 180 s and 3510 s into it. A final hour
  // of 270 s or less gets neither, and -1 never equals a step.
  const double last = Seconds(end - start) - 90.0;
  silenceStart_ = last > first ? start + Steps(Uniform(first, last)) : -1;
  lossStart_ = last > first ? start + Steps(Uniform(first, last)) : -1;
  // Starts closer than 60 s are pushed apart. With the silence at 1000 s and the loss at 1030 s,
  // the loss moves to 1060 s; if the silence is within 90 s of the end, the loss goes 60 s before
  // it instead.
  if (lossStart_ >= 0 && std::llabs(lossStart_ - silenceStart_) < Steps(60.0))
    lossStart_ = silenceStart_ + (silenceStart_ + Steps(90.0) < end ? Steps(60.0) : -Steps(60.0));
  // Read only while lineLost_, which needs lossStart_ to have been reached.
  lossReturn_ = lossStart_ + Steps(Uniform(3.0, 20.0));
}

void MeetingSoak::Schedule() {
  if (step_ == silenceStart_) {
    line_.SetCentralUnitSilent(true);
    centralUnitSilent_ = true;
    // A damaged answer just before comes back with the central unit: the silence's time counts.
    pending_.clear();
    outageErrors_ = 0;
    ++figures_.centralUnitSilences;
  } else if (centralUnitSilent_ && step_ == silenceStart_ + Steps(kSilenceSeconds)) {
    line_.SetCentralUnitSilent(false);
    centralUnitSilent_ = false;
    // Account counts link errors seen during the outage in outageErrors_.
    if (outageErrors_ == 0)
      Problem("the central unit's silence left no link error");
    // Recovery from the silence is timed from the step it ends.
    pending_.push_back({step_, &figures_.silenceRecovery, "a central unit silence"});
  }
  if (step_ == lossStart_) {
    port_.FailOpen(true);
    port_.LoseDevice();
    // WaitUntil waits in real time for the transport thread.
    if (!WaitUntil([&] { return link_.IsDeviceLost(); }))
      Problem("the transport did not notice the lost device");
    lineLost_ = true;
    outageErrors_ = 0;
    pending_.clear();
    ++figures_.lineLosses;
  } else if (lineLost_ && step_ >= lossReturn_ &&
             (step_ - lossStart_) % Steps(kReopenSeconds) == 0) {
    // The transport's tries run on a real timer: the device comes back at the first try the
    // console makes, on the simulated clock, after it was plugged in again.
    port_.FailOpen(false);
    // Example: with the loss at 1000 s and lossReturn_ at 1007 s, the first reopen try after the
    // device is back falls at 1008 s, which is when this branch runs.
    if (!WaitUntil([&] { return !link_.IsDeviceLost(); }))
      Problem("the transport did not open the device again");
    lineLost_ = false;
    if (outageErrors_ == 0)
      Problem("the lost serial device left no link error");
    // Timing from lossReturn_ counts the wait for the next reopen try against kNormalAgainSeconds;
    // that wait is at most kReopenSeconds.
    pending_.push_back({lossReturn_, &figures_.lineRecovery, "a serial line loss"});
  }
  // A vote or roll call that is due while the other runs stays at the front of its list until both
  // are idle. A vote that begins here also keeps a roll call from starting in the same step.
  if (votePhase_ == VotePhase::Idle && !rollCallRunning_ && !voteTimes_.empty() &&
      step_ >= voteTimes_.front()) {
    voteTimes_.pop_front();
    BeginVote();
  }
  if (votePhase_ == VotePhase::Idle && !rollCallRunning_ && !rollCallTimes_.empty() &&
      step_ >= rollCallTimes_.front()) {
    rollCallTimes_.pop_front();
    BeginRollCall();
  }
}

// ---- the pass ----

void MeetingSoak::Step() {
  // One step: 100 ms of model time, then one controller tick and one pass.
  peer_.Advance(std::chrono::milliseconds(100));
  controller_.Tick();
  controller_.RunPass();
  // A command the transport wrote late, after its exchange had given up, is answered within this
  // pass all the same, so its fault is counted with the failure it caused.
  if (!WaitUntil([&] { return link_.PendingTransmitBytes() == 0; }))
    Problem("the transport stopped writing");
  // step_ moves on before DrainEvents and Account, so their problems and pending entries carry the
  // new step.
  ++step_;
  DrainEvents();
  Account();
}

void MeetingSoak::DrainEvents() {
  // The marker is posted behind everything the pass queued. Once it has run, those events have
  // been delivered into events_.
  drained_.store(false);
  const auto mark = [](void* flag, std::int32_t, std::int32_t) {
    static_cast<std::atomic<bool>*>(flag)->store(true);
  };
  // PostCall can refuse; processing events makes room before the next try.
  while (!queue_.PostCall(mark, &drained_, 0, 0))
    QCoreApplication::processEvents();
  while (!drained_.load()) {
    QCoreApplication::processEvents();
    std::this_thread::yield();
  }
  for (std::uint32_t unit : events_.requests) {
    ++figures_.requestsSeen;
    if (rollCallRunning_) {
      rollCall_->RequestReceived(unit);
      // A seen delegate stops pressing.
      rollCallPress_[unit] = -1;
    }
  }
  events_.requests.clear();
}

// Every damaged answer must show: through the link error, or for a vote poll as a bad reading.
// Polling is back to normal at the first pass without a link error that got an intact status or
// request poll answer.
void MeetingSoak::Account() {
  // The link error, the faults and the intact polls are all taken once per step, so each step's
  // faults are judged against that step's error.
  const std::uint8_t error = link_.TakeError();
  const std::vector<InjectedFault> faults = line_.TakeInjected();
  const int intactPolls = line_.TakeIntactPolls();
  std::set<std::uint32_t> badUnits;
  for (int voter : events_.badReadings) {
    // A vote-key fault for one of these units is allowed to show as a bad reading instead of a
    // link error.
    badUnits.insert(seats_.PresentVoter(voter).unit);
    badQueue_.push_back(voter);
  }
  events_.badReadings.clear();
  for (const InjectedFault& fault : faults) {
    if (fault.kind == AnswerFault::Garbage)
      continue;  // the frame behind the stray bytes arrives whole
    // The settings change and the vote preparation do not look at these acknowledgements.
    const bool ignored =
        fault.address == 0 && (fault.type == kMicrophonesType || fault.type == kClearRequestType);
    const bool badReading = fault.type == kVoteKeyType && badUnits.count(fault.address) != 0;
    // Any other fault in a step without a link error is a problem.
    if (error == 0 && !ignored && !badReading) {
      std::ostringstream text;
      text << AnswerFaultName(fault.kind) << " answer to command " << std::hex << int(fault.type)
           << std::dec << " for unit " << fault.address << " left no link error and no bad reading";
      Problem(text.str());
    }
    // Silenced answers are not timed here; their recovery is timed from the end of the silence.
    if (fault.kind != AnswerFault::Silenced)
      pending_.push_back({step_, &figures_.answerRecovery, AnswerFaultName(fault.kind)});
  }
  // Schedule checks this count to make sure each outage left at least one link error.
  if (error != 0 && (centralUnitSilent_ || lineLost_))
    ++outageErrors_;
  if (error != 0 && faults.empty() && !centralUnitSilent_ && !lineLost_)
    ++figures_.errorStepsWithoutFault;
  // All pending faults are settled at the first clean pass with an intact poll. For example, a
  // fault stamped at 500.0 s that clears at 500.4 s records 0.4 s.
  if (error == 0 && intactPolls > 0 && !centralUnitSilent_ && !lineLost_) {
    for (const Pending& p : pending_) {
      const double seconds = Seconds(step_ - p.step);
      p.recoveries->push_back(seconds);
      if (seconds > kNormalAgainSeconds)
        Problem("polling came back " + std::to_string(seconds) + " s after " + p.what + " at " +
                std::to_string(Seconds(p.step)) + " s");
    }
    pending_.clear();
  }
}

void MeetingSoak::Sample() {
  figures_.heapBytes.push_back(HeapBytesInUse());
  // Requests the model still holds count with the controller's lists and batteries.
  const std::size_t waiting = peer_.With([](CentralUnitModel& m) { return m.WaitingRequests(); });
  figures_.controllerEntries.push_back(
      controller_.speakerList().size() + controller_.replyList().size() +
      static_cast<std::size_t>(controller_.BatteryCount()) + waiting);
}

// ---- speakers ----

void MeetingSoak::Speakers() {
  std::array<std::uint32_t, 3> onAir{};
  peer_.With([&](CentralUnitModel& m) {
    // Channels are numbered 1 to 3; a 0 from ChannelUnit marks an empty channel, which the loop
    // below skips.
    for (int k = 1; k <= 3; ++k)
      onAir[static_cast<std::size_t>(k - 1)] = m.ChannelUnit(k);
    return 0;
  });
  const auto channelOf = [&](std::uint32_t unit) {
    // Returns 1 to 3 for a unit on air, and 4 for a unit not found.
    return static_cast<int>(std::find(onAir.begin(), onAir.end(), unit) - onAir.begin()) + 1;
  };
  for (auto it = speaking_.begin(); it != speaking_.end();) {
    // A speaker no longer on air has been released, whether he switched off or was cut off.
    if (channelOf(it->first) > 3) {
      ++figures_.releases;
      it = speaking_.erase(it);
      continue;
    }
    if (step_ >= it->second) {
      // Half the speakers switch off themselves; the operator cuts the others off.
      const int channel = channelOf(it->first);
      // When the draw is below 0.5, the microphone is switched off without asking the operator.
      // Otherwise the operator interrupts the 0-based channel, and if that is refused the
      // microphone is switched off anyway.
      if (Uniform(0, 1) < 0.5 || !hooks_.Queues().InterruptChannel(channel - 1))
        peer_.With([&](CentralUnitModel& m) { return m.SetMicrophone(it->first, false); });
      // A speaker still on air is tried again 5 s later.
      it->second = step_ + Steps(5.0);
    }
    ++it;
  }
  for (std::uint32_t unit : onAir) {
    if (unit != 0 && speaking_.count(unit) == 0) {
      // A new unit on air gets 3 to 15 s of speaking time and leaves the waiting list.
      speaking_[unit] = step_ + Steps(Uniform(3.0, 15.0));
      waiting_.erase(unit);
    }
  }
  // A request lost on the line leaves its delegate waiting; after a while he asks again.
  std::erase_if(waiting_, [&](const auto& w) { return step_ - w.second > Steps(90.0); });
  // No new requests during roll calls and votes; otherwise one every 2 to 8 s.
  if (rollCallRunning_ || votePhase_ != VotePhase::Idle || step_ < nextRequest_)
    return;
  nextRequest_ = step_ + Steps(Uniform(2.0, 8.0));
  const std::uint32_t unit = AnyLiveUnit();
  // A unit already waiting or speaking costs this turn, since nextRequest_ has already moved on.
  if (waiting_.count(unit) != 0 || speaking_.count(unit) != 0)
    return;
  if (peer_.With([&](CentralUnitModel& m) { return m.PressRequest(unit, RequestKind::Speak); })) {
    ++figures_.requestsPressed;
    waiting_[unit] = step_;
  }
}

// ---- votes ----

void MeetingSoak::BeginVote() {
  // BeginVote only starts the preparation; Votes goes on from there.
  controller_.SetVoteWindowOpen(true);
  votePhase_ = VotePhase::Preparing;
  voteBegan_ = step_;
  if (!hooks_.Votes().PrepareVoteUnits(true))
    Problem("the vote preparation was refused");
}

void MeetingSoak::Votes() {
  VotePolling& votes = hooks_.Votes();
  // A vote stuck for more than 900 s is reported with its state, reset, and the meeting goes on.
  if (step_ - voteBegan_ > Steps(900.0)) {
    VoteSummary summary;
    votes.GetVoteCounts(summary);
    Problem(
        "vote " + std::to_string(figures_.votes + 1) + " did not end within 15 minutes: phase " +
        std::to_string(static_cast<int>(votePhase_)) + ", state " +
        std::to_string(votes.GetVoteState()) + ", position " + std::to_string(summary.position) +
        ", bad readings " + std::to_string(summary.badReadings) + ", final sweep " +
        std::to_string(summary.finalSweep) + ", settled by hand " +
        std::to_string(manualDone_.size()) + ", waiting for the operator " +
        std::to_string(badQueue_.size()) + (finishAsked_ ? ", finish asked" : ""));
    votes.ResetVoteState();
    controller_.SetVoteWindowOpen(false);
    votePhase_ = VotePhase::Idle;
    return;
  }
  switch (votePhase_) {
    case VotePhase::Preparing:
      // Once polling is idle after a preparation, a complete one opens the vote; an incomplete one
      // is prepared again.
      if (votes.GetVoteState() == VotePolling::kIdle) {
        VoteSummary summary;
        votes.GetVoteCounts(summary);
        if (summary.result == VotePolling::kComplete) {
          StartVoting();
        } else {
          ++figures_.prepareRepeats;
          votes.PrepareVoteUnits(true);
        }
      }
      break;
    case VotePhase::Voting:
      for (VotePress& press : presses_) {
        // A step of -1 marks a press that was done or given up.
        if (press.step < 0 || step_ < press.step)
          continue;
        if (peer_.With(
                [&](CentralUnitModel& m) { return m.PressVoteKey(press.unit, press.key); })) {
          pressed_[press.unit] = press.key;
          press.step = -1;
        } else {
          // Voting is not open at the central unit yet: the delegate tries again a second later.
          press.step = controller_.voteClock().SecondsLeft() > 1 ? step_ + Steps(1.0) : -1;
        }
      }
      // An ended vote is settled by hand: reading a voter again would find nobody reading.
      if (events_.voteFinished > 0)
        VoteFinished();
      else
        Operator();
      break;
    case VotePhase::Settling:
      if (events_.voteFinished > 0)
        Problem("vote " + std::to_string(figures_.votes + 1) + " finished twice");
      Operator();
      // Settling ends at the third pass with no corrections left, which leaves time for the last
      // manual vote to be performed.
      if (badQueue_.empty() && ++settleSteps_ > 2) {
        CheckTally();
        votes.EndVoteMode();
        votePhase_ = VotePhase::Ending;
      }
      break;
    case VotePhase::Ending:
      if (votes.GetVoteState() != VotePolling::kIdle)
        break;
      // A vote that could not be opened or closed goes back to the preparation with a fresh 900 s
      // limit.
      if (repeatVote_) {
        repeatVote_ = false;
        votePhase_ = VotePhase::Preparing;
        voteBegan_ = step_;
        votes.PrepareVoteUnits(true);
      } else {
        controller_.SetVoteWindowOpen(false);
        votePhase_ = VotePhase::Idle;
      }
      break;
    case VotePhase::Idle:
      break;
  }
}

void MeetingSoak::StartVoting() {
  // Everything a vote tracks is reset, including the events the controller reports.
  presses_.clear();
  pressed_.clear();
  intended_.clear();
  badQueue_.clear();
  manualDone_.clear();
  finishAsked_ = false;
  settling_ = false;
  settleSteps_ = 0;
  events_.finalSweep = false;
  events_.voteFinished = 0;
  const long long start = step_;
  for (std::uint32_t unit : units_) {
    // Keys are drawn from 1 to 3.
    const auto key = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(1, 3)(rng_));
    if (Silent(unit)) {
      // Shown by hand to the operator, who enters it: "no vote" as well.
      intended_[unit] = static_cast<std::uint8_t>(Uniform(0, 1) < 0.1 ? 0 : key);
      continue;
    }
    // One live delegate in ten does not vote.
    if (Uniform(0, 1) >= 0.9)
      continue;  // does not vote
    const double at = Uniform(1.0, 50.0);
    presses_.push_back({start + Steps(at), unit, key});
    // 15% change their mind 1 to 5 s later: key % 3 + 1 turns 1 into 2, 2 into 3 and 3 into 1. The
    // later press wins in pressed_.
    if (Uniform(0, 1) < 0.15) {
      const auto other = static_cast<std::uint8_t>(key % 3 + 1);
      presses_.push_back({start + Steps(at + Uniform(1.0, 5.0)), unit, other});
    }
  }
  if (!hooks_.Votes().StartVote())
    Problem("the vote was refused");
  votePhase_ = VotePhase::Voting;
}

// The operator in the bad-readings window: a unit that did not answer is read again while the
// vote runs; a silent unit's delegate shows his vote and it is entered by hand, and so is a vote
// left unread when the vote has ended. With only hand-entered votes left, the final sweep is
// finished.
void MeetingSoak::Operator() {
  VotePolling& votes = hooks_.Votes();
  // Entries that no longer show a bad reading, or were already entered by hand, are dropped
  // without using up the pass.
  while (!badQueue_.empty()) {
    const int voter = badQueue_.front();
    const SeatDirectory::Voter v = seats_.PresentVoter(voter);
    if (!seats_.GetVote(v.seatIndex).badReading || manualDone_.count(voter) != 0) {
      badQueue_.pop_front();
      continue;
    }
    if (Silent(v.unit) || settling_) {
      // A silent unit gets its intended key. Once the vote has ended, a live unit gets its last
      // pressed key, or 0 if it pressed none.
      const std::uint8_t key = Silent(v.unit)                ? intended_[v.unit]
                               : pressed_.count(v.unit) != 0 ? pressed_[v.unit]
                                                             : 0;
      if (votes.SetManualVote(voter, key)) {
        manualDone_.insert(voter);
        ++figures_.manualVotes;
        badQueue_.pop_front();
      }
    } else if (votes.RetryBadReading(voter)) {
      ++figures_.retriedReadings;
      badQueue_.pop_front();
    }
    break;  // one correction a pass: the next waits until this one is performed
  }
  // The finish is asked for only once, during the final sweep, and only while nothing waits for
  // the operator.
  if (!events_.finalSweep || finishAsked_ || !badQueue_.empty() || settling_)
    return;
  bool anyBad = false;
  const int count = seats_.PresentVoterTotal();
  for (int voter = 0; voter < count; ++voter) {
    if (!seats_.GetVote(seats_.PresentVoter(voter).seatIndex).badReading)
      continue;
    // One bad reading still waiting for a hand entry holds back the finish.
    if (manualDone_.count(voter) == 0)
      return;
    anyBad = true;
  }
  if (anyBad && votes.RequestFinishWithBadReadings())
    finishAsked_ = true;
}

void MeetingSoak::VoteFinished() {
  events_.voteFinished = 0;
  VotePolling& votes = hooks_.Votes();
  VoteSummary summary;
  votes.GetVoteCounts(summary);
  // Failing to open or close the vote ends the vote mode and holds the vote again.
  if (summary.result != VotePolling::kComplete) {
    // Voting could not be opened or closed: the vote is held again from the preparation.
    ++figures_.voteRepeats;
    repeatVote_ = true;
    votes.EndVoteMode();
    votePhase_ = VotePhase::Ending;
    return;
  }
  // The counts the dashboard shows are those of the seats.
  int yes = 0, no = 0, abstain = 0, none = 0;
  const int count = seats_.PresentVoterTotal();
  for (int voter = 0; voter < count; ++voter) {
    const SeatDirectory::Voter v = seats_.PresentVoter(voter);
    const SeatDirectory::Vote vote = seats_.GetVote(v.seatIndex);
    (vote.key == 3 ? yes : vote.key == 1 ? no : vote.key == 2 ? abstain : none) += 1;
    // Bad readings still unread go to the operator for a hand entry.
    if (vote.badReading && manualDone_.count(voter) == 0)
      badQueue_.push_back(voter);
  }
  if (summary.yesCount != yes || summary.noCount != no || summary.abstainCount != abstain ||
      summary.notVoted != none)
    Problem("vote " + std::to_string(figures_.votes + 1) +
            ": the counts differ from the seats' keys");
  // settling_ makes Operator enter the remaining votes by hand instead of reading them again.
  settling_ = true;
  settleSteps_ = 0;
  votePhase_ = VotePhase::Settling;
}

void MeetingSoak::CheckTally() {
  ++figures_.votes;
  const int count = seats_.PresentVoterTotal();
  int wrong = 0;
  for (int voter = 0; voter < count; ++voter) {
    const SeatDirectory::Voter v = seats_.PresentVoter(voter);
    const std::uint8_t counted = seats_.GetVote(v.seatIndex).key;
    // The expected key is worked out the same way as for hand entries, so a correct tally matches
    // every voter.
    const std::uint8_t expected = Silent(v.unit)                ? intended_[v.unit]
                                  : pressed_.count(v.unit) != 0 ? pressed_[v.unit]
                                                                : 0;
    // Counts every voter with a nonzero key, right or wrong.
    figures_.keysCounted += counted != 0 ? 1 : 0;
    if (counted == expected)
      continue;
    // Only the first three wrong voters are named; the total follows.
    if (++wrong <= 3)
      Problem("vote " + std::to_string(figures_.votes) + ": unit " + std::to_string(v.unit) +
              " took key " + std::to_string(expected) + ", the console holds " +
              std::to_string(counted));
  }
  if (wrong > 3)
    Problem("vote " + std::to_string(figures_.votes) + ": " + std::to_string(wrong) +
            " votes differ in all");
}

// ---- roll call ----

void MeetingSoak::BeginRollCall() {
  // While the roll call runs, the conference is not in its running state; RollCalls restores it.
  hooks_.Queues().SetConferenceState(0);
  if (!rollCall_->Start(RollCallMethod::FreeArrival))
    Problem("the roll call did not start");
  rollCallRunning_ = true;
  rollCallBegan_ = step_;
  ++figures_.rollCalls;
  rollCallPress_.clear();
  for (std::uint32_t unit : units_)
    if (!Silent(unit))
      rollCallPress_[unit] = step_ + Steps(Uniform(1.0, 60.0));
}

// Every delegate presses his request key; one the console has not seen after half a minute (its
// request lost on the line) presses again. The roll call ends when everybody was seen.
void MeetingSoak::RollCalls() {
  bool everybodySeen = true;
  for (auto& [unit, at] : rollCallPress_) {
    // -1 marks a delegate the console has seen.
    if (at < 0)
      continue;
    everybodySeen = false;
    if (step_ < at)
      continue;
    if (peer_.With([&](CentralUnitModel& m) { return m.PressRequest(unit, RequestKind::Speak); }))
      ++figures_.requestsPressed;
    // The delegate presses again 30 s later in case the console has not seen him by then.
    at = step_ + Steps(30.0);
  }
  // The roll call ticks every fifth step.
  if ((step_ - rollCallBegan_) % 5 == 0)
    rollCall_->Tick();
  const bool overdue = step_ - rollCallBegan_ > Steps(600.0);
  // The roll call waits until everybody has been seen and no arrivals are queued, or until 600 s
  // have passed.
  if ((!everybodySeen || rollCall_->QueuedArrivals() != 0) && !overdue)
    return;
  if (overdue)
    Problem("the roll call did not see every delegate in ten minutes");
  const int counted = rollCall_->NumberPresent();
  std::set<std::uint32_t> present;
  Table& seating = data_.Dm().SeatingTable();
  // The seats marked present must be exactly the live units, and their number must match the roll
  // call's count.
  for (seating.First(); !seating.Eof(); seating.Next())
    if (seating.Value(kPresentField).toString() == data_.Dm().YesText())
      present.insert(static_cast<std::uint32_t>(seating.IntValue(kUnitField)));
  std::set<std::uint32_t> live;
  for (std::uint32_t unit : units_)
    if (!Silent(unit))
      live.insert(unit);
  if (present != live || counted != static_cast<int>(live.size()))
    Problem("roll call " + std::to_string(figures_.rollCalls) + ": " + std::to_string(live.size()) +
            " delegates answered, " + std::to_string(present.size()) +
            " seats are present, the count is " + std::to_string(counted));
  // Finishing puts the conference back into its running state for the speakers.
  rollCall_->Finish();
  rollCallRunning_ = false;
  hooks_.Queues().SetConferenceState(SpeakerQueues::kConferenceRunning);
}

}  // namespace murmex::testing
