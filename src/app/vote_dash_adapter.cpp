/*
 * Builds the vote dashboard, a bad-readings dialog tied to the dashboard's vote session, and a
 * vote report adapter, then answers the dashboard's requests. Those requests fan out to the
 * controller, the command set, the conference dashboard's matter fields, the agenda dialog, the
 * hall display state and the seating view. The yes and no descriptions are stored here because the
 * display always receives both together and CurrentVote copies them into the finished-vote record.
 * Progress dialogs cover unit preparation and timed waits.
 */
#include "app/vote_dash_adapter.h"

#include "app/display_adapter.h"
#include "app/main_form.h"
#include "app/vote_report_adapter.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "rules/display/display_state.h"
#include "rules/display/seat_look.h"
#include "settings/settings_store.h"
#include "storage/seat_info.h"
#include "windows/display/seating_paint_box.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/meeting/vote_dash_form.h"
#include "windows/units/handle_bad_readings_form.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTableView>
#include <QTimer>

namespace murmex {

namespace {

constexpr int kPreparingUnits = 20100;
constexpr int kProgressStepMs = 100;
constexpr int kClosedVote = 1;

}  // namespace

VoteDashAdapter::VoteDashAdapter(TMainForm& form, SettingsStore& settings, TEditAgendaForm& agenda,
                                 MessageSink& messages)
    : form_(form), settings_(settings), agenda_(agenda) {
  VotePolling& votes = form.Hooks().Votes();
  dash_ = std::make_unique<TVoteDashForm>(form.Link().controller(), votes, form.Seats(),
                                          form.DataModule(), messages, *this, settings, &form);
  // The dialog works on the dashboard's session and is parented to the dashboard. It is still
  // freed by its unique_ptr before the dashboard in the destructor.
  badReadings_ = std::make_unique<THandleBadReadingsForm>(dash_->Session(), votes, form.Seats(),
                                                          messages, dash_.get());
  // Session changes reach the dialog through this callback, and the dashboard opens the dialog
  // modally through the opener.
  dash_->Session().SetBadReadingsCallback([this] { badReadings_->BadReadingsChanged(); });
  dash_->SetBadReadingsOpener([this] { badReadings_->exec(); });
  // The report adapter calls back for the vote, so each report is built from the state at the
  // moment it is made.
  ownReports_ = std::make_unique<VoteReportAdapter>(
      form.Reports(), form.DataModule(), dash_.get(),
      [this](bool closedVote) { return CurrentVote(closedVote); });
  reports_ = ownReports_.get();
}

VoteDashAdapter::~VoteDashAdapter() {
  // The report adapter and the dialog refer to the dashboard, so they are freed before it.
  ownReports_.reset();
  badReadings_.reset();
  dash_.reset();
}

VoteSession& VoteDashAdapter::Session() {
  return dash_->Session();
}

void VoteDashAdapter::OpenDashboard() {
  // A dashboard that is already visible is left alone, and its modality is set only before
  // showing.
  if (dash_->isVisible())
    return;
  dash_->setWindowModality(Qt::ApplicationModal);
  dash_->show();
}

void VoteDashAdapter::SetVoteMode(bool on) {
  // The controller takes the emphasis with every vote: the configuration may have changed it.
  const bool emphasize = form_.Program().EmphasizeManualVoteResult;
  form_.Hooks().Votes().SetEmphasizeManualVoteResult(emphasize);
  badReadings_->SetEmphasizeManual(emphasize);
  // The emphasis is handed over before the controller's vote window opens or closes.
  form_.Link().controller().SetVoteWindowOpen(on);
  form_.Commands().SetVoteMode(on);
}

const ProgramSettings& VoteDashAdapter::Program() const {
  return form_.Program();
}

bool VoteDashAdapter::PrinterAvailable() const {
  return form_.PrinterAvailable();
}

FinishedVote VoteDashAdapter::CurrentVote(bool closedVote) {
  const VoteSummary& summary = Session().Summary();
  FinishedVote vote;
  vote.closed = closedVote;
  vote.matter = ConferenceMatter();
  vote.yesDescription = yesDescription_;
  vote.noDescription = noDescription_;
  vote.serialNumber = serialNumber_;
  vote.yes = summary.yesWeight;
  vote.no = summary.noWeight;
  vote.abstain = summary.abstainWeight;
  vote.notVoted = summary.notVoted;
  // Absent voters come from a fresh seat snapshot, not from the session summary.
  vote.absentVoters = form_.Seats().Read()->AbsentVoterTotal;
  // The report prints the weights as the dashboard and the hall display showed them.
  vote.wholeWeights = AllWeightsWhole(summary);
  vote.decision = Session().View().decision;
  return vote;
}

QString VoteDashAdapter::ReportExportDir() const {
  return settings_.ReadStringSetting(QStringLiteral("ReportExportDir"));
}

void VoteDashAdapter::OpenPrepareProgress(int maximum) {
  // The dialog is created once, parented to the form, and reused. With no cancel button, no auto
  // close and no auto reset, it stays up at its maximum until ClosePrepareProgress hides it.
  if (progress_ == nullptr) {
    progress_ = new QProgressDialog(&form_);
    progress_->setObjectName(QStringLiteral("VotePrepareProgress"));
    progress_->setCancelButton(nullptr);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
  }
  progress_->setLabelText(Str(kPreparingUnits));
  progress_->setRange(0, maximum);
  progress_->setValue(0);
  progress_->show();
}

void VoteDashAdapter::StepPrepareProgress(int position) {
  // Positions past the range are clamped. With a maximum of 40, a position of 45 shows 40.
  if (progress_ != nullptr)
    progress_->setValue(std::min(position, progress_->maximum()));
}

void VoteDashAdapter::ClosePrepareProgress() {
  if (progress_ != nullptr)
    progress_->hide();
}

void VoteDashAdapter::WaitWithProgress(int captionId, int tenths) {
  // An empty cancel text shows no cancel button. The bar runs over tenths steps of 100 ms, so 30
  // waits about three seconds; zero or less shows the dialog and returns at once.
  QProgressDialog wait(Str(captionId), QString(), 0, tenths, dash_.get());
  wait.setObjectName(QStringLiteral("VoteResultDelayProgress"));
  wait.setMinimumDuration(0);
  wait.show();
  for (int step = 1; step <= tenths; ++step) {
    // A local event loop per step keeps the interface painting and handling events during the
    // wait.
    QEventLoop loop;
    QTimer::singleShot(kProgressStepMs, &loop, &QEventLoop::quit);
    loop.exec();
    wait.setValue(step);
  }
}

QString VoteDashAdapter::ConferenceMatter() const {
  TConferenceDashForm* conference = form_.ConferenceDashboard();
  // Without a conference dashboard the matter is empty.
  return conference != nullptr ? conference->MatterEdit()->text() : QString();
}

void VoteDashAdapter::SetConferenceMatter(const QString& order, const QString& matter) {
  // Without a conference dashboard the texts are dropped.
  if (TConferenceDashForm* conference = form_.ConferenceDashboard()) {
    conference->MatterOrderEdit()->setText(order);
    conference->MatterEdit()->setText(matter);
  }
}

int VoteDashAdapter::EditAgenda() {
  return agenda_.exec();
}

void VoteDashAdapter::ShowDisplayVotePage(int page) {
  form_.Display().State().SelectVoteResultPage(page);
}

void VoteDashAdapter::ResetDisplayVotePage(int voteSeconds) {
  // The descriptions are cleared so the next vote's record does not carry the previous ones.
  yesDescription_.clear();
  noDescription_.clear();
  DisplayState& display = form_.Display().State();
  display.ResetVotePage();
  display.SetVoteTime(voteSeconds);
  // A cleared vote puts every seat of the hall view out.
  form_.Display().SeatingView().ResetVotes();
}

void VoteDashAdapter::SetDisplayVoteFigures(const VoteSummary& summary, bool wholeWeights,
                                            int absent) {
  form_.Display().State().SetVoteFigures(MakeVoteFigures(summary, wholeWeights, absent));
}

void VoteDashAdapter::SetDisplayVoteTime(int seconds) {
  form_.Display().State().SetVoteTime(seconds);
}

void VoteDashAdapter::SetDisplayDecision(const QString& verdict, const QString& reason,
                                         bool carried) {
  form_.Display().State().SetVoteDecision(verdict, reason, carried);
}

void VoteDashAdapter::SetDisplayVoteMatter(const QString& text) {
  form_.Display().State().SetVoteMatter(text);
}

void VoteDashAdapter::SetDisplayYesDescription(const QString& text) {
  // The display takes both descriptions in one call, so each setter stores its half first.
  yesDescription_ = text;
  form_.Display().State().SetVoteDescriptions(yesDescription_, noDescription_);
}

void VoteDashAdapter::SetDisplayNoDescription(const QString& text) {
  noDescription_ = text;
  form_.Display().State().SetVoteDescriptions(yesDescription_, noDescription_);
}

void VoteDashAdapter::SetDisplayVoteTableRows(int rows) {
  form_.Display().State().SetListCount(DisplayList::Vote, rows);
}

void VoteDashAdapter::RedrawDisplayVoteTable() {
  form_.Display().State().RefreshVoteRows();
}

void VoteDashAdapter::ShowDisplayForVote(bool show) {
  form_.Display().SetVoteOpen(show);
}

void VoteDashAdapter::ShowDisplaySpeakerListPage() {
  form_.Display().ShowSpeakerListPage();
}

void VoteDashAdapter::RedrawSpeakerLists() {
  // Only the viewports are repainted, so both lists redraw without rereading their models.
  for (const ListKind list : {ListKind::Speaker, ListKind::Reply})
    form_.ListTable(list)->viewport()->update();
}

bool VoteDashAdapter::LoadSeatingView() {
  std::vector<quint32> seatNumbers;
  {
    const SeatInformation::Reader snapshot = form_.Seats().Read();
    seatNumbers.reserve(snapshot->VoterSeats.size());
    for (const std::int32_t index : snapshot->VoterSeats)
      seatNumbers.push_back(
          static_cast<quint32>(snapshot->seats[static_cast<std::size_t>(index)].SeatNumber));
  }
  return form_.Display().OpenSeatingView(seatNumbers);
}

void VoteDashAdapter::FreeSeatingView() {
  form_.Display().CloseSeatingView();
}

void VoteDashAdapter::UpdateSeatingViewVotes() {
  SeatingPaintBox& view = form_.Display().SeatingView();
  // Votes are applied only while the seating page is open.
  if (!view.Page().IsOpen())
    return;
  const bool nonVotingAbsent = Program().NonVotingVotersAreAbsent;
  const bool closed = form_.Link().controller().GetVoteType() == kClosedVote;
  const SeatInformation::Reader snapshot = form_.Seats().Read();
  int position = 0;
  for (const std::int32_t index : snapshot->VoterSeats) {
    const SeatInfo& seat = snapshot->seats[static_cast<std::size_t>(index)];
    // The key and the bad-reading flag are atomics, each loaded once per seat.
    const int key = seat.VoteKey.load();
    // An absent voter's seat stays dark. A closed vote shows no choice, as the vote list shows
    // "Закрыто": the vote objects stay dark and the presence mark follows the same rule as in
    // an open vote (so it may tell that a seat has voted, never how).
    if (!seat.PresentAndVoting)
      view.ApplyVote(position, kVrsVoteNone, false, true);
    else if (closed)
      view.ApplyVote(position, kVrsVoteNone, seat.BadReading.load(),
                     nonVotingAbsent && key == kVrsVoteNone);
    else
      view.ApplyVote(position, key, seat.BadReading.load(), nonVotingAbsent);
    // Every voter seat, absent ones included, advances the position, which keeps it matched to the
    // order from LoadSeatingView.
    ++position;
  }
  // The view refreshes once, after every seat has been applied.
  view.Refresh();
}

}  // namespace murmex
