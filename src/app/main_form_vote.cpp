// The vote dashboard next to the main window: its creation and the controller's vote events.
#include "app/main_form.h"
#include "app/prompt_message_sink.h"
#include "app/vote_dash_adapter.h"
#include "link/conference_hooks.h"
#include "windows/meeting/vote_dash_form.h"

namespace murmex {

// Builds the adapter over the settings, agenda and data messages, then makes the Vote command
// available; until this runs voteHost_ is empty and every vote event below is dropped.
void TMainForm::CreateVoteDashboard() {
  voteHost_ = std::make_unique<VoteDashAdapter>(*this, settings_, *agenda_, *dataMessages_);
  commands_.SetAvailable(MainCommand::Vote, true);
}

// Each controller vote event goes to the adapter's session unchanged; the null check makes events
// that arrive before the dashboard exists do nothing.
void TMainForm::VoteRefresh() {
  if (voteHost_)
    voteHost_->Session().VoteRefresh();
}

void TMainForm::VoteTimeChanged() {
  if (voteHost_)
    voteHost_->Session().VoteTimeChanged();
}

void TMainForm::VoteFinished() {
  if (voteHost_)
    voteHost_->Session().VoteFinished();
}

// voterIndex and badReadings pass through as given; no range is checked here.
void TMainForm::BadReadingFound(int voterIndex, int badReadings) {
  if (voteHost_)
    voteHost_->Session().BadReadingFound(voterIndex, badReadings);
}

void TMainForm::VoteResultChanged() {
  if (voteHost_)
    voteHost_->Session().VoteResultChanged();
}

void TMainForm::BadReadingCountChanged(int badReadings) {
  if (voteHost_)
    voteHost_->Session().BadReadingCountChanged(badReadings);
}

void TMainForm::FinalSweepStarted() {
  if (voteHost_)
    voteHost_->Session().FinalSweepStarted();
}

void TMainForm::VotePrepareProgress(int position) {
  if (voteHost_)
    voteHost_->Session().VotePrepareProgress(position);
}

void TMainForm::VotePrepareFailed() {
  if (voteHost_)
    voteHost_->Session().VotePrepareFailed();
}

}  // namespace murmex
