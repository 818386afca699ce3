/*
 * Passes what happens in the console on to the API feed. The constructor connects the meeting
 * recorder's watcher and the vote session's watcher, so meeting start, matter change, stop and
 * every vote change reach the feed directly. The main window hands in channel, list and roll call
 * changes through the public methods. VoteChanged turns each vote change into one feed call, and
 * its voteRunning_ flag makes sure the feed sees one start, then progress, then a single finish or
 * cancel.
 */
#include "app/api_adapter.h"

#include "app/display_adapter.h"
#include "app/main_form.h"
#include "link/conference_controller.h"
#include "rules/display/display_state.h"
#include "rules/meeting/meeting_recorder.h"
#include "rules/meeting/roll_call.h"
#include "rules/meeting/vote_session.h"
#include "web/api_feed.h"

namespace murmex {

namespace {

// The controller's vote type value that VoteChanged reports as a closed vote.
constexpr int kClosedVote = 1;

}  // namespace

ApiAdapter::ApiAdapter(TMainForm& form, ApiFeed& feed, MeetingRecorder& recorder,
                       VoteSession& votes)
    : form_(form), feed_(feed), votes_(votes) {
  // The three callbacks capture this and forward straight to the feed, so the adapter must stay
  // alive as long as the recorder can call them.
  recorder.SetWatcher(MeetingRecorder::Watcher{
      [this](const QString& order, const QString& matter) { feed_.MeetingStarted(order, matter); },
      [this](const QString& order, const QString& matter) { feed_.MatterChanged(order, matter); },
      [this] { feed_.MeetingStopped(); }});
  // Every change the vote session reports is rebuilt into a complete set of figures by
  // VoteChanged.
  votes_.SetWatcher([this] { VoteChanged(); });
}

void ApiAdapter::ChannelChanged(int channel, std::uint32_t unit, const SpeakerIdentity& who,
                                bool chairman) {
  // Unit 0 is a free channel and carries no identity; otherwise the seat number, delegate id and
  // name come from who.
  feed_.ChannelChanged(unit == 0 ? ApiChannel::Free(channel)
                                 : ApiChannel::Of(channel, unit, who.seatNumber, who.delegateId,
                                                  who.name, chairman));
}

void ApiAdapter::ListChanged(ListKind list, const std::vector<showdelegateintable>& rows) {
  std::vector<ApiListEntry> entries;
  entries.reserve(rows.size());
  // The rows hold UTF-8 bytes; each row is converted for the feed, keeping the list's order.
  for (const showdelegateintable& row : rows)
    entries.push_back({QString::fromUtf8(row.name), QString::fromUtf8(row.organisation),
                       QString::fromUtf8(row.function)});
  // Only ListKind::Speaker maps to Speakers; any other kind is sent as Replies.
  feed_.ListChanged(list == ListKind::Speaker ? ApiList::Speakers : ApiList::Replies,
                    std::move(entries));
}

void ApiAdapter::RollCallRunning(bool running, const RollCall& rollCall) {
  // Indexed by the roll call method's enum value, so this order must match that enum.
  static const char* const kMethods[] = {"connect", "verify", "free-arrival"};
  if (running) {
    feed_.RollCallStarted(QString::fromLatin1(kMethods[static_cast<int>(rollCall.Method())]));
    return;
  }
  // Finish leaves its result; a cancelled roll call leaves none.
  if (const auto& result = rollCall.LastResult())
    feed_.RollCallFinished(result->present, result->seats);
  else
    feed_.RollCallCancelled();
}

// Takes the counts and weights from the summary, the voters, decision and result from the
// dashboard view, the matter from the display state and closed from the controller's vote type.
void ApiAdapter::VoteChanged() {
  const VoteDashView& view = votes_.View();
  const VoteSummary& summary = votes_.Summary();
  ApiVoteFigures figures;
  figures.matter = form_.Display().State().VoteMatter();
  figures.closed = form_.Link().controller().GetVoteType() == kClosedVote;
  figures.voters = view.voters.toInt();
  figures.voted = summary.voted;
  figures.yes = summary.yesCount;
  figures.no = summary.noCount;
  figures.abstain = summary.abstainCount;
  figures.notVoted = summary.notVoted;
  figures.yesWeight = summary.yesWeight;
  figures.noWeight = summary.noWeight;
  figures.abstainWeight = summary.abstainWeight;
  figures.totalWeight = summary.totalWeight;
  figures.decision = view.decision;
  figures.carried = view.carried;
  // Trace: Preparing sends nothing; Voting sends VoteStarted; a further Voting or FinalSweep sends
  // VoteProgress; Finished sends VoteFinished; a repeated Finished sends nothing. Cancelling after
  // Voting sends VoteCancelled.
  switch (view.state) {
    case VoteDashState::Voting:
    case VoteDashState::FinalSweep:
      if (!voteRunning_) {
        voteRunning_ = true;
        feed_.VoteStarted(figures);
      } else {
        feed_.VoteProgress(figures);
      }
      break;
    case VoteDashState::Delay:
    case VoteDashState::Finished:
      if (voteRunning_) {
        voteRunning_ = false;
        feed_.VoteFinished(figures);
      }
      break;
    case VoteDashState::Preparing:
    case VoteDashState::Waiting:
    case VoteDashState::Cancelling:
    case VoteDashState::Failed:
      if (voteRunning_) {
        voteRunning_ = false;
        feed_.VoteCancelled();
      }
      break;
  }
}

}  // namespace murmex
