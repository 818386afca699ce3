#include "rules/meeting/vote_session.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "common/vote_result.h"
#include "link/conference_controller.h"
#include "link/list_mirror.h"
#include "rules/meeting/agenda_rules.h"
#include "rules/meeting/conference_session.h"
#include "rules/meeting/meeting_log.h"
#include "rules/meeting/meeting_recorder.h"
#include "rules/meeting/vote_dash_host.h"
#include "settings/program_settings.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/seat_info.h"
#include "storage/table.h"

#include <QCoreApplication>
#include <QHash>

#include <chrono>
#include <thread>

namespace murmex {

namespace {

constexpr int kSeatingViewPage = 4;
constexpr int kClosedVote = 1;
constexpr auto kWaitStep = std::chrono::milliseconds(10);

}  // namespace

VoteSession::VoteSession(ConferenceController& controller, VotePolling& votes,
                         SeatInformation& seats, DelegateDatabase& dm, MessageSink& messages,
                         VoteDashHost& host)
    : controller_(controller),
      votes_(votes),
      seats_(seats),
      dm_(dm),
      messages_(messages),
      host_(host),
      register_(dm, messages) {}

VoteSession::Busy::Busy(VoteSession& session) : session_(session) {
  ++session_.busy_;
  session_.UpdateButtons();
  session_.Changed();
}

VoteSession::Busy::~Busy() {
  --session_.busy_;
  session_.UpdateButtons();
  session_.Changed();
}

bool VoteSession::Allowed(VoteDashAction action) const {
  return busy_ == 0 && !closing_ && ActionAllowed(view_.state, action);
}

void VoteSession::SetState(VoteDashState state) {
  view_.state = state;
  UpdateButtons();
}

void VoteSession::UpdateButtons() {
  view_.buttons = busy_ != 0 || closing_ ? VoteDashButtons{} : ButtonsIn(view_.state);
  // The reports come with their own windows; until the host offers them the items stay off.
  view_.buttons.results = view_.buttons.results && host_.VoteReportsAvailable();
  view_.exit = view_.buttons.exit;
}

void VoteSession::Changed() {
  if (changed_)
    changed_();
  if (watcher_)
    watcher_();
}

void VoteSession::Open(int duringPage, int afterPage) {
  closing_ = false;
  duringPage_ = duringPage;
  afterPage_ = afterPage;
  graphicView_ = host_.LoadSeatingView();
  host_.CloseSeatingEditor();
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    Tell(messages_, register_.MarkVoters(*snapshot));
  }
  host_.SetVoteMode(true);
  BuildVoteRows();
  votes_.ResetVoteState();
  voteStarted_ = false;
  resultsPrinted_ = false;
  resultsExported_ = false;
  ResetDisplay();
  ResetDashboard();
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    view_.voters = QString::number(snapshot->VoterTotal - snapshot->AbsentVoterTotal);
    host_.SetDisplayVoteTableRows(snapshot->VoterTotal);
  }
  view_.status = Str(1902);
  SetState(VoteDashState::Preparing);
  PrepareUnits();
  if (duringPage_ == kSeatingViewPage && !graphicView_)
    duringPage_ = 0;
  host_.ShowDisplayVotePage(duringPage_);
  nextMatter_ = true;
  decisions_.SetDefaults(host_.Program().MajorityRule, host_.Program().QuorumRule);
  if (!decisions_.DefaultsFault().isEmpty())
    qCWarning(lcMeeting) << "the default decision rules are not rules:"
                         << decisions_.DefaultsFault();
  ReadAgenda();
  UpdateQuorum();
  if (host_.Program().OnlyShowMainDisplayDuringVote)
    host_.ShowDisplayForVote(true);
}

void VoteSession::ReadAgenda() {
  Table& agenda = dm_.AgendaTable();
  // Each matter brings its own rule; an empty one is the council's default.
  decisions_.SetMatterRule(QString());
  if (agenda.IsEmpty()) {
    agendaOrder_.clear();
    agendaMatter_.clear();
    TakeRule(QString());
    return;
  }
  agendaOrder_ = agenda.DisplayText(QStringLiteral("MatterOrderNumber"));
  agendaMatter_ = agenda.DisplayText(QStringLiteral("Matter"));
  TakeRule(agenda.Value(QStringLiteral("DecisionRule")).toString());
}

void VoteSession::BuildVoteRows() {
  std::vector<showdelegateintable> rows;
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    rows.reserve(snapshot->VoterSeats.size());
    const std::string absent = HallStr(3360).toStdString();
    for (const std::int32_t index : snapshot->VoterSeats) {
      const SeatInfo& seat = snapshot->seats[static_cast<std::size_t>(index)];
      showdelegateintable row =
          showdelegateintable::Make(seat.DelegateName.c_str(), seat.Organisation.c_str(), {});
      row.SetVoteListFunction(seat.Function.c_str());
      row.SetVoteText(seat.PresentAndVoting ? std::string() : absent);
      rows.push_back(row);
    }
  }
  votes_.VoteListMirror().FillBoth(rows);
}

void VoteSession::ResetDisplay() {
  host_.SetDisplayVoteMatter(QString());
  yesText_.clear();
  noText_.clear();
  host_.SetDisplayYesDescription(QString());
  host_.SetDisplayNoDescription(QString());
  host_.ResetDisplayVotePage(controller_.GetDelegateVoteTime());
}

void VoteSession::ResetDashboard() {
  summary_ = VoteSummary{};
  view_.votesMade = view_.yes = view_.no = view_.abstain = view_.absent = QStringLiteral("0");
  view_.badReadings.clear();
  view_.badReadingsAlarm = false;
  view_.finalReadingsLeft = QStringLiteral("-");
  view_.timeLeft = VoteTimeText(controller_.GetDelegateVoteTime());
  view_.handleBadReadings = false;
  view_.decision.clear();
  view_.carried = false;
  decisions_.Clear();
  votes_.ResetSeatVotes();
  badReadings_.clear();
  if (badReadingsChanged_)
    badReadingsChanged_();
}

void VoteSession::PrepareUnits() {
  const int voters = seats_.Read()->PresentVoterTotal;
  if (voters == 0)
    return;
  preparing_ = true;
  host_.OpenPrepareProgress(voters);
  votes_.PrepareVoteUnits(false);
}

void VoteSession::Close() {
  votes_.EndVoteMode();
  // The controller switches the units' vote mode off before it stops; the events that arrive
  // meanwhile are handled. A central unit that does not answer holds the dashboard up for a
  // bounded time only, and the operator is told.
  closing_ = true;
  Busy busy(*this);
  const auto deadline = std::chrono::steady_clock::now() + VotePolling::kWaitLimit;
  const auto ending = [this] {
    return votes_.GetVoteState() != VotePolling::kIdle && controller_.IsRunning() &&
           !controller_.IsSuspended();
  };
  while (ending() && std::chrono::steady_clock::now() < deadline) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(kWaitStep);
  }
  const bool unconfirmed = ending();
  // A vote called off by leaving keeps no key on any seat.
  ResetDashboard();
  ResetDisplay();
  // The list control and the chairman mode are left alone: the dashboard never changes them,
  // and setting them again, even to the same values, makes the central unit switch every
  // microphone off and empties the speaker and reply lists.
  host_.SetVoteMode(false);
  if (preparing_) {
    preparing_ = false;
    host_.ClosePrepareProgress();
  }
  Tell(messages_, register_.ClearMarks());
  host_.FreeSeatingView();
  graphicView_ = false;
  if (host_.Program().OnlyShowMainDisplayDuringVote)
    host_.ShowDisplayForVote(false);
  host_.ShowDisplaySpeakerListPage();
  host_.RedrawSpeakerLists();
  badReadings_.clear();
  dm_.DelegateTable().Refresh();
  dm_.AgendaTable().Refresh();
  if (unconfirmed) {
    qCWarning(lcMeeting) << "the central unit did not confirm the end of vote mode";
    messages_.ShowMessage(22004, {}, MessageIcon::Warning);
  }
}

bool VoteSession::Start(const VoteApplyEntry& pending) {
  if (!Allowed(VoteDashAction::Start))
    return false;
  bool stopped = true;
  // The voters as Start finds them decide the quorum and the majority's base.
  const VoterFigures voters = VoterFiguresOf(*seats_.Read());
  {
    Busy busy(*this);
    // The standing orders may allow a vote without quorum: the operator decides.
    if (!decisions_.QuorumOf(voters).quorate &&
        messages_.Ask(22503, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
      return false;
    // The preparation repeats while the dashboard waits; it stops within one vote pass.
    if (votes_.GetVoteState() != VotePolling::kIdle)
      stopped = votes_.StopPrepareVoteUnits();
  }
  Apply(pending);
  if (!stopped || votes_.GetVoteState() != VotePolling::kIdle) {
    messages_.ShowMessage(22003, {}, MessageIcon::Warning);
    return false;
  }
  seats_.ClearSeatVotes();
  if (!votes_.StartVote())
    return false;
  decisions_.Start(voters);
  voteStarted_ = true;
  view_.status = Str(1901);
  SetState(VoteDashState::Voting);
  return true;
}

void VoteSession::Done() {
  if (!Allowed(VoteDashAction::Done) || votes_.GetVoteState() == VotePolling::kIdle)
    return;
  votes_.EndVoteTime();
  SetState(VoteDashState::FinalSweep);
}

void VoteSession::Cancel() {
  if (!Allowed(VoteDashAction::Cancel))
    return;
  if (votes_.RequestAbort()) {
    // The controller ends the vote within its pass and VoteFinished settles it.
    view_.status = Str(22001);
    SetState(VoteDashState::Cancelling);
    Changed();
    return;
  }
  VoteSummary counts;
  if (!votes_.GetVoteCounts(counts))
    return;
  if (counts.result == VotePolling::kComplete) {
    // The final sweep ended before the request: the result is the units', and VoteFinished,
    // already on its way, stores it.
    Busy busy(*this);
    messages_.ShowMessage(22000, {}, MessageIcon::Information);
  } else if (counts.result == VotePolling::kNone) {
    // Nothing runs at the controller: the vote is over without a result.
    view_.status = Str(1905);
    resultsPrinted_ = resultsExported_ = true;
    ClearVote(false);
  }
}

bool VoteSession::Clear() {
  if (!Allowed(VoteDashAction::Clear))
    return false;
  return ClearVote(false);
}

bool VoteSession::ClearVote(bool fromExit) {
  if (!ResultsSaved()) {
    Busy busy(*this);
    if (messages_.Ask(198, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes)
      return false;
  }
  if (!fromExit && !preparing_) {
    preparing_ = true;
    const int voters = seats_.Read()->PresentVoterTotal;
    host_.OpenPrepareProgress(voters);
    votes_.PrepareVoteUnits(false);
  }
  BuildVoteRows();
  ResetDashboard();
  ResetDisplay();
  view_.status = Str(1902);
  SetState(fromExit ? VoteDashState::Waiting : VoteDashState::Preparing);
  host_.ShowDisplayVotePage(duringPage_);
  return true;
}

bool VoteSession::Exit() {
  if (!Allowed(VoteDashAction::Exit))
    return false;
  Busy busy(*this);
  const auto running = [this] {
    return view_.state == VoteDashState::Voting || view_.state == VoteDashState::FinalSweep;
  };
  if (running()) {
    if (messages_.Ask(197, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
      return false;
    // The vote may have ended while the question was open: its result is stored, and the
    // operator decides again on what is now on view.
    if (!running())
      return false;
  }
  // A running vote is called off; Close ends vote mode whatever the controller is doing. One
  // whose final sweep has just ended is not: its result is stored first.
  if (running() && !votes_.RequestAbort()) {
    VoteSummary counts;
    if (votes_.GetVoteCounts(counts) && counts.result == VotePolling::kComplete) {
      messages_.ShowMessage(22000, {}, MessageIcon::Information);
      return false;
    }
  }
  if (ActionAllowed(view_.state, VoteDashAction::Clear) && !ClearVote(true))
    return false;
  return true;
}

void VoteSession::Apply(const VoteApplyEntry& entry) {
  if (entry.voteSeconds >= 0 && controller_.SetDelegateVoteTime(entry.voteSeconds)) {
    view_.timeLeft = VoteTimeText(entry.voteSeconds);
    host_.SetDisplayVoteTime(entry.voteSeconds);
  }
  if (entry.yesChanged) {
    yesText_ = entry.yesText;
    host_.SetDisplayYesDescription(entry.yesText);
  }
  if (entry.noChanged) {
    noText_ = entry.noText;
    host_.SetDisplayNoDescription(entry.noText);
  }
  if (entry.matterChanged) {
    host_.SetConferenceMatter(entry.matterOrder, entry.matter);
    host_.SetDisplayVoteMatter(
        DisplayMatterText(entry.matterOrder, entry.matter, host_.Program().ShowMatterOrder));
  }
}

QString VoteSession::SetRule(const QString& text) {
  if (!view_.buttons.inputs)
    return Str(22504);
  return TakeRule(text);
}

QString VoteSession::TakeRule(const QString& text) {
  const QString kept = decisions_.RuleText();
  const QString fault = decisions_.SetMatterRule(text);
  view_.ruleFault = fault.isEmpty() ? QString() : Str(22529).arg(text.trimmed(), fault, kept);
  view_.rule = decisions_.RuleText();
  Changed();
  return fault;
}

void VoteSession::UpdateQuorum() {
  const QuorumState quorum = decisions_.QuorumOf(VoterFiguresOf(*seats_.Read()));
  view_.quorum = quorum.text;
  view_.quorate = quorum.quorate;
  view_.rule = decisions_.RuleText();
}

void VoteSession::SetVoteType(int type) {
  controller_.SetVoteType(type);
  host_.RedrawDisplayVoteTable();
}

bool VoteSession::ChooseDuringPage(int page) {
  if (page == kSeatingViewPage && !graphicView_) {
    messages_.ShowMessage(1911, {}, MessageIcon::Warning);
    return false;
  }
  duringPage_ = page;
  host_.ShowDisplayVotePage(page);
  return true;
}

bool VoteSession::ChooseAfterPage(int page) {
  if (page == kSeatingViewPage && !graphicView_) {
    messages_.ShowMessage(1911, {}, MessageIcon::Warning);
    return false;
  }
  afterPage_ = page;
  // Shown at once only while a finished vote is on view.
  if (view_.state == VoteDashState::Finished)
    host_.ShowDisplayVotePage(page);
  return true;
}

void VoteSession::NextMatter() {
  if (!Allowed(VoteDashAction::Agenda))
    return;
  Table& agenda = dm_.AgendaTable();
  agenda.Next();
  if (agenda.Eof()) {
    nextMatter_ = false;
    return;
  }
  ReadAgenda();
}

bool VoteSession::PriorMatterEnabled() const {
  return HasPriorMatter(dm_);
}

void VoteSession::PriorMatter() {
  if (!murmex::PriorMatter(dm_))
    return;
  nextMatter_ = true;
  ReadAgenda();
}

void VoteSession::EditAgenda() {
  if (!Allowed(VoteDashAction::Agenda))
    return;
  Busy busy(*this);
  nextMatter_ = true;
  if (host_.EditAgenda() == kResultYes)
    ReadAgenda();
}

void VoteSession::SetAutomaticReports(bool printShort, bool printFull, bool exportShort,
                                      bool exportFull) {
  autoPrintShort_ = printShort;
  autoPrintFull_ = printFull;
  autoExportShort_ = exportShort;
  autoExportFull_ = exportFull;
}

int VoteSession::AbsentNow() const {
  return AbsentNumber(seats_.Read()->AbsentVoterTotal, summary_.notVoted,
                      host_.Program().NonVotingVotersAreAbsent);
}

// ---- the controller's events ----

void VoteSession::VoteRefresh() {
  if (!votes_.GetVoteCounts(summary_))
    return;
  view_.votesMade = QString::number(summary_.voted);
  view_.yes = QString::number(summary_.yesCount);
  view_.no = QString::number(summary_.noCount);
  view_.abstain = QString::number(summary_.abstainCount);
  if (summary_.finalSweep != 0) {
    view_.badReadingsAlarm = true;
    view_.finalReadingsLeft =
        QString::number(std::max(0, seats_.Read()->PresentVoterTotal - summary_.position));
  }
  // Decided from the same copy of the tally for the dashboard, the display and the report.
  const bool whole = AllWeightsWhole(summary_);
  DisplayVoteFigures figures;
  figures.yesWeight = FormatVoteWeight(summary_.yesWeight, whole);
  figures.noWeight = FormatVoteWeight(summary_.noWeight, whole);
  figures.abstainWeight = FormatVoteWeight(summary_.abstainWeight, whole);
  figures.totalWeight = FormatVoteWeight(summary_.totalWeight, whole);
  figures.yesPercent = VotePercent(summary_.yesWeight, summary_.totalWeight);
  figures.noPercent = VotePercent(summary_.noWeight, summary_.totalWeight);
  figures.abstainPercent = VotePercent(summary_.abstainWeight, summary_.totalWeight);
  figures.absent = AbsentNow();
  view_.absent = QString::number(figures.absent);
  lastFigures_ = figures;
  host_.SetDisplayVoteFigures(summary_, whole, figures.absent);
  host_.UpdateSeatingViewVotes();
  Changed();
}

void VoteSession::VoteTimeChanged() {
  VoteSummary counts;
  if (!votes_.GetVoteCounts(counts))
    return;
  view_.timeLeft = VoteTimeText(counts.secondsLeft);
  host_.SetDisplayVoteTime(counts.secondsLeft);
  Changed();
}

void VoteSession::FinalSweepStarted() {
  if (view_.state == VoteDashState::Voting)
    SetState(VoteDashState::FinalSweep);
  // Finishing with bad readings left belongs to the final sweep: an open bad-readings window
  // offers it from now on.
  if (badReadingsChanged_)
    badReadingsChanged_();
  Changed();
}

void VoteSession::BadReadingFound(int voter, int badCount) {
  badReadings_.push_back(voter);
  view_.badReadings = QString::number(badCount);
  view_.handleBadReadings = true;
  if (badReadingsChanged_)
    badReadingsChanged_();
  Changed();
}

void VoteSession::BadReadingCountChanged(int badCount) {
  view_.badReadings = QString::number(badCount);
  view_.handleBadReadings = badCount != 0;
  Changed();
}

void VoteSession::VoteResultChanged() {
  if (badReadingsChanged_)
    badReadingsChanged_();
}

void VoteSession::RemoveBadReading(int listIndex) {
  if (listIndex >= 0 && listIndex < static_cast<int>(badReadings_.size()))
    badReadings_.erase(badReadings_.begin() + listIndex);
}

void VoteSession::BadReadingsFinished() {
  view_.handleBadReadings = false;
  Changed();
}

void VoteSession::VotePrepareProgress(int position) {
  if (!preparing_)
    return;
  host_.StepPrepareProgress(position);
  if (position < seats_.Read()->PresentVoterTotal)
    return;
  preparing_ = false;
  host_.ClosePrepareProgress();
  if (view_.state == VoteDashState::Preparing) {
    view_.status = Str(1851);
    SetState(VoteDashState::Waiting);
  }
  Changed();
}

void VoteSession::VotePrepareFailed() {
  if (closing_)
    return;
  if (preparing_) {
    preparing_ = false;
    host_.ClosePrepareProgress();
  }
  if (view_.state != VoteDashState::Preparing && view_.state != VoteDashState::Waiting)
    return;
  qCWarning(lcMeeting) << "the units could not be prepared for the vote";
  view_.status = Str(22002);
  // Nothing to keep: Clear prepares again without asking.
  resultsPrinted_ = resultsExported_ = true;
  SetState(VoteDashState::Failed);
  Changed();
}

void VoteSession::VoteFinished() {
  VoteSummary counts;
  // A vote ended while the dashboard closes needs no clearing: vote mode is ending.
  if (closing_ || !votes_.GetVoteCounts(counts))
    return;
  // Only the vote that runs ends here; a late event of an earlier one is passed over.
  if (view_.state != VoteDashState::Voting && view_.state != VoteDashState::FinalSweep &&
      view_.state != VoteDashState::Cancelling)
    return;
  switch (counts.result) {
    case VotePolling::kComplete:
      Complete();
      break;
    case VotePolling::kAbortRequested:
    case VotePolling::kIncomplete:
      view_.status = Str(counts.result == VotePolling::kIncomplete ? 1906 : 1905);
      resultsPrinted_ = resultsExported_ = true;
      Changed();
      ClearVote(false);
      break;
    default:
      return;
  }
  Changed();
}

void VoteSession::Complete() {
  // The last counts, whatever the refresh tick left: the result on view is the one stored.
  VoteRefresh();
  // The final sweep has ended and the result is the units'. It is stored before the delay, and
  // nothing the operator may do in the delay touches it.
  SetState(VoteDashState::Delay);
  view_.handleBadReadings = false;
  view_.badReadings.clear();
  Decide();
  host_.SetVoteSerialNumber(host_.VoteSerialNumber() + 1);
  WriteResults();
  RecordVote();
  resultsPrinted_ = resultsExported_ = false;
  Changed();
  const int delay = host_.Program().VoteResultDisplayDelayTime;
  if (delay > 0)
    host_.WaitWithProgress(1912, delay * 10);
  host_.ShowDisplayVotePage(afterPage_);
  AutomaticReports();
  view_.status = Str(1907);
  SetState(VoteDashState::Finished);
  endTime_ = QDateTime::currentDateTime();
}

void VoteSession::Decide() {
  const VoteDecision& decision = decisions_.Finish(summary_, seats_.Read()->PresentVoterTotal);
  view_.decision = decision.Line();
  view_.carried = decision.carried;
  host_.SetDisplayDecision(decision.verdict, decision.reason, decision.carried);
}

void VoteSession::WriteResults() {
  const ProgramSettings& program = host_.Program();
  // A closed ballot stays secret: the register keeps no delegate's choice of it, only that the
  // vote was closed; its totals go to the reports and the journal.
  const bool closed = controller_.GetVoteType() == kClosedVote;
  QHash<int, QString> results;
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    for (const std::int32_t index : snapshot->VoterSeats) {
      const SeatInfo& seat = snapshot->seats[static_cast<std::size_t>(index)];
      if (seat.DelegateID == 0)
        continue;
      if (closed) {
        results.insert(seat.DelegateID, VoteResultCode({VoteMark::Closed, false}));
        continue;
      }
      const SeatVoteOutcome outcome{seat.PresentAndVoting, seat.VoteKey.load(),
                                    seat.ManualVote.load()};
      results.insert(seat.DelegateID, StoredVoteResult(outcome, program.NonVotingVotersAreAbsent,
                                                       program.EmphasizeManualVoteResult));
    }
  }
  Tell(messages_, register_.WriteResults(results));
}

void VoteSession::RecordVote() {
  if (recorder_ == nullptr)
    return;
  JournalVote vote;
  vote.serialNumber = host_.VoteSerialNumber();
  vote.matter = host_.ConferenceMatter();
  vote.yesText = yesText_;
  vote.noText = noText_;
  vote.open = controller_.GetVoteType() != kClosedVote;
  vote.takenAt = QDateTime::currentDateTime();
  vote.yesCount = summary_.yesCount;
  vote.noCount = summary_.noCount;
  vote.abstainCount = summary_.abstainCount;
  vote.notVotedCount = summary_.notVoted;
  vote.yesWeight = summary_.yesWeight;
  vote.noWeight = summary_.noWeight;
  vote.abstainWeight = summary_.abstainWeight;
  vote.result =
      summary_.badReadings > 0 ? QStringLiteral("incomplete") : QStringLiteral("complete");
  if (const std::optional<VoteDecision>& decision = decisions_.Decision()) {
    vote.verdict = decision->verdict;
    vote.decisionRule = decision->reason;
  }
  // A closed vote is secret: its keys are not even read.
  if (vote.open) {
    static const char* const kKeys[] = {"none", "no", "abstain", "yes"};
    const SeatInformation::Reader snapshot = seats_.Read();
    for (const std::int32_t index : snapshot->VoterSeats) {
      const SeatInfo& seat = snapshot->seats[static_cast<std::size_t>(index)];
      if (seat.DelegateID == 0 || !seat.PresentAndVoting)
        continue;
      const unsigned key = seat.VoteKey.load();
      vote.keys.append({seat.DelegateID, seat.DelegateName.ToString(), seat.SeatNumber,
                        QString::fromLatin1(kKeys[key < 4 ? key : 0])});
    }
  }
  recorder_->VoteCompleted(vote);
}

void VoteSession::PrintResult(bool full) {
  if (!Allowed(VoteDashAction::Results))
    return;
  Busy busy(*this);
  if (host_.PrintVoteReportAsked(full, controller_.GetVoteType() == kClosedVote))
    resultsPrinted_ = true;
}

void VoteSession::ExportResult(bool full) {
  if (!Allowed(VoteDashAction::Results))
    return;
  Busy busy(*this);
  if (host_.ExportVoteReportAsked(full, controller_.GetVoteType() == kClosedVote))
    resultsExported_ = true;
}

void VoteSession::AutomaticReports() {
  const bool closed = controller_.GetVoteType() == kClosedVote;
  if (autoPrintShort_ && host_.PrintVoteReport(false, closed))
    resultsPrinted_ = true;
  if (autoPrintFull_ && host_.PrintVoteReport(true, closed))
    resultsPrinted_ = true;
  const int serial = host_.VoteSerialNumber();
  for (const bool full : {false, true}) {
    if (!(full ? autoExportFull_ : autoExportShort_))
      continue;
    const QString path = VoteExportPath(host_.ReportExportDir(),
                                        VoteExportFileName(host_.ConferenceMatter(), full, serial));
    if (host_.ExportVoteReportRtf(path, full, closed))
      resultsExported_ = true;
  }
}

}  // namespace murmex
