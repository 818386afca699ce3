#include "rules/meeting/vote_session.h"

#include "common/string_table.h"
#include "link/conference_controller.h"
#include "link/list_mirror.h"
#include "rules/meeting/conference_session.h"
#include "rules/meeting/meeting_log.h"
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

void VoteSession::SetState(VoteDashState state) {
  view_.state = state;
  view_.buttons = ButtonsIn(state);
  // The reports come with their own windows; until the host offers them the items stay off.
  view_.buttons.results = view_.buttons.results && host_.VoteReportsAvailable();
}

void VoteSession::Changed() {
  if (changed_)
    changed_();
}

void VoteSession::Open(int duringPage, int afterPage) {
  closing_ = false;
  duringPage_ = duringPage;
  afterPage_ = afterPage;
  graphicView_ = host_.LoadSeatingView();
  host_.CloseSeatingEditor();
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    if (!register_.MarkVoters(*snapshot))
      qCWarning(lcMeeting) << "the voters were not all marked in the register";
  }
  host_.SetVoteMode(true);
  BuildVoteRows();
  votes_.ResetVoteState();
  voteStarted_ = false;
  resultsPrinted_ = false;
  resultsExported_ = false;
  clearingDone_ = false;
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
  ReadAgenda();
  view_.exit = true;
  if (host_.Program().OnlyShowMainDisplayDuringVote)
    host_.ShowDisplayForVote(true);
}

void VoteSession::ReadAgenda() {
  Table& agenda = dm_.AgendaTable();
  if (agenda.IsEmpty()) {
    agendaOrder_.clear();
    agendaMatter_.clear();
    return;
  }
  agendaOrder_ = agenda.DisplayText(QStringLiteral("MatterOrderNumber"));
  agendaMatter_ = agenda.DisplayText(QStringLiteral("Matter"));
}

void VoteSession::BuildVoteRows() {
  std::vector<showdelegateintable> rows;
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    rows.reserve(snapshot->VoterSeats.size());
    const std::string absent = Str(3360).toStdString();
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
  // meanwhile are handled.
  closing_ = true;
  while (votes_.GetVoteState() != VotePolling::kIdle && controller_.IsRunning() &&
         !controller_.IsSuspended()) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(kWaitStep);
  }
  // The list control and the chairman mode are left alone: the dashboard never changes them,
  // and setting them again, even to the same values, makes the central unit switch every
  // microphone off and empties the speaker and reply lists.
  host_.SetVoteMode(false);
  if (preparing_) {
    preparing_ = false;
    host_.ClosePrepareProgress();
  }
  if (!register_.ClearMarks())
    qCWarning(lcMeeting) << "the vote marks were not all cleared in the register";
  host_.FreeSeatingView();
  graphicView_ = false;
  if (host_.Program().OnlyShowMainDisplayDuringVote)
    host_.ShowDisplayForVote(false);
  host_.ShowDisplaySpeakerListPage();
  host_.RedrawSpeakerLists();
  badReadings_.clear();
  dm_.DelegateTable().Refresh();
  dm_.AgendaTable().Refresh();
}

bool VoteSession::Start(const VoteApplyEntry& pending) {
  if (preparing_)
    return false;
  votes_.StopPrepareVoteUnits();
  Apply(pending);
  if (votes_.GetVoteState() != VotePolling::kIdle)
    return false;
  seats_.ClearSeatVotes();
  if (!votes_.StartVote())
    return false;
  voteStarted_ = true;
  view_.status = Str(1901);
  SetState(VoteDashState::Voting);
  return true;
}

void VoteSession::Done() {
  if (votes_.GetVoteState() == VotePolling::kIdle)
    return;
  votes_.EndVoteTime();
  SetState(VoteDashState::FinalSweep);
}

void VoteSession::Cancel() {
  votes_.StopPrepareVoteUnits();
  if (preparing_) {
    preparing_ = false;
    host_.ClosePrepareProgress();
  }
  const bool exitWas = view_.exit;
  const bool nextWas = nextMatter_;
  const VoteDashButtons buttonsWere = view_.buttons;
  view_.exit = false;
  nextMatter_ = false;
  view_.buttons.done = view_.buttons.cancel = false;
  Changed();
  // The result event of the aborted vote arrives during the wait; its Clear waits until the
  // wait is over, since a preparation started inside it would keep the controller busy.
  aborting_ = true;
  abortSeen_ = false;
  const bool aborted = votes_.AbortVote();
  aborting_ = false;
  if (aborted && !abortSeen_) {
    // The controller is idle but its result event is still on its way: settle the abort now
    // and let the event pass when it comes.
    ignoreAbortEvent_ = true;
    view_.status = Str(1905);
    resultsPrinted_ = resultsExported_ = true;
    clearAfterAbort_ = true;
    Changed();
  }
  view_.exit = exitWas;
  nextMatter_ = nextWas;
  view_.buttons.done = buttonsWere.done;

  BuildVoteRows();
  ResetDisplay();
  ResetDashboard();
  if (voteStarted_)
    view_.status = Str(1902);
  SetState(VoteDashState::Waiting);
  if (clearAfterAbort_) {
    clearAfterAbort_ = false;
    Clear(exiting_);
  }
}

bool VoteSession::Clear(bool fromExit) {
  if (!ResultsSaved() &&
      messages_.Ask(198, {}, MessageIcon::Warning, MessageButtons::YesNo) != kResultYes) {
    clearingDone_ = false;
    return false;
  }
  votes_.StopPrepareVoteUnits();
  view_.buttons.clear = false;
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
  clearingDone_ = true;
  return true;
}

bool VoteSession::Exit() {
  if (view_.buttons.cancel &&
      messages_.Ask(197, {}, MessageIcon::Question, MessageButtons::YesNo) != kResultYes)
    return false;
  view_.exit = false;
  exiting_ = true;
  if (view_.buttons.clear)
    Clear(true);
  else
    clearingDone_ = true;
  if (!clearingDone_) {
    exiting_ = false;
    view_.exit = true;
    return false;
  }
  Cancel();
  votes_.StopPrepareVoteUnits();
  exiting_ = false;
  return true;
}

void VoteSession::Apply(const VoteApplyEntry& entry) {
  if (entry.voteSeconds >= 0 && controller_.SetDelegateVoteTime(entry.voteSeconds)) {
    view_.timeLeft = VoteTimeText(entry.voteSeconds);
    host_.SetDisplayVoteTime(entry.voteSeconds);
  }
  if (entry.yesChanged)
    host_.SetDisplayYesDescription(entry.yesText);
  if (entry.noChanged)
    host_.SetDisplayNoDescription(entry.noText);
  if (entry.matterChanged) {
    host_.SetConferenceMatter(entry.matterOrder, entry.matter);
    host_.SetDisplayVoteMatter(
        DisplayMatterText(entry.matterOrder, entry.matter, host_.Program().ShowMatterOrder));
  }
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
  if (view_.buttons.clear)
    host_.ShowDisplayVotePage(page);
  return true;
}

void VoteSession::NextMatter() {
  Table& agenda = dm_.AgendaTable();
  agenda.Next();
  if (agenda.Eof()) {
    nextMatter_ = false;
    return;
  }
  ReadAgenda();
}

void VoteSession::EditAgenda() {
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
  const bool whole = seats_.WholeWeights.load();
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
  view_.buttons.done = false;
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

void VoteSession::VoteFinished() {
  VoteSummary counts;
  // A vote ended while the dashboard closes needs no clearing: vote mode is ending.
  if (closing_ || !votes_.GetVoteCounts(counts))
    return;
  switch (counts.result) {
    case VotePolling::kComplete:
      Complete();
      break;
    case VotePolling::kAbortRequested:
      if (ignoreAbortEvent_ && !aborting_) {
        ignoreAbortEvent_ = false;
        return;
      }
      abortSeen_ = aborting_;
      [[fallthrough]];
    case VotePolling::kIncomplete:
      view_.status = Str(counts.result == VotePolling::kIncomplete ? 1906 : 1905);
      resultsPrinted_ = resultsExported_ = true;
      view_.buttons.cancel = false;
      Changed();
      if (aborting_)
        clearAfterAbort_ = true;
      else
        Clear(false);
      break;
    default:
      // The late event of an abort after the next vote started.
      ignoreAbortEvent_ = false;
      return;
  }
  Changed();
}

void VoteSession::Complete() {
  // The last counts, whatever the refresh tick left: the result on view is the one stored.
  VoteRefresh();
  const int delay = host_.Program().VoteResultDisplayDelayTime;
  if (delay > 0)
    host_.WaitWithProgress(1912, delay * 10);
  host_.ShowDisplayVotePage(afterPage_);
  host_.SetVoteSerialNumber(host_.VoteSerialNumber() + 1);
  WriteResults();
  resultsPrinted_ = resultsExported_ = false;
  AutomaticReports();
  view_.status = Str(1907);
  SetState(VoteDashState::Finished);
  view_.handleBadReadings = false;
  view_.badReadings.clear();
  endTime_ = QDateTime::currentDateTime();
}

void VoteSession::WriteResults() {
  const ProgramSettings& program = host_.Program();
  QHash<int, QString> results;
  {
    const SeatInformation::Reader snapshot = seats_.Read();
    for (const std::int32_t index : snapshot->VoterSeats) {
      const SeatInfo& seat = snapshot->seats[static_cast<std::size_t>(index)];
      if (seat.DelegateID == 0)
        continue;
      const SeatVoteOutcome outcome{seat.PresentAndVoting, seat.VoteKey.load(),
                                    seat.ManualVote.load()};
      results.insert(seat.DelegateID, VoteResultText(outcome, program.NonVotingVotersAreAbsent,
                                                     program.EmphasizeManualVoteResult));
    }
  }
  if (!register_.WriteResults(results))
    qCWarning(lcMeeting) << "the vote results were not all written to the register";
}

void VoteSession::PrintResult(bool full) {
  if (host_.PrintVoteReportAsked(full, controller_.GetVoteType() == kClosedVote))
    resultsPrinted_ = true;
}

void VoteSession::ExportResult(bool full) {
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
