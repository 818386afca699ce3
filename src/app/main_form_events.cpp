// The controller's events and the buttons of the channel panel and the list action panels.
#include "app/api_adapter.h"
#include "app/camera_adapter.h"
#include "app/display_adapter.h"
#include "app/list_selection.h"
#include "app/list_table_model.h"
#include "app/main_form.h"
#include "app/roll_call_adapter.h"
#include "app/units_adapter.h"
#include "app/warning_sound.h"
#include "common/string_table.h"
#include "link/conference_hooks.h"
#include "link/speaker_queues.h"
#include "rules/meeting/meeting_recorder.h"
#include "windows/config/user_prompts.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace murmex {

namespace {

// Status bar panel that shows the number of speakers waiting.
constexpr int kSpeakerCountPanel = 2;
// Channel number of the platform; channels 1 to 3 are the ordinary ones.
constexpr int kPlatform = 4;

}  // namespace

void TMainForm::SpeakerListAdded(int count) {
  ListEvent(ListKind::Speaker, count, false);
}

void TMainForm::SpeakerListChanged(int count) {
  ListEvent(ListKind::Speaker, count, true);
}

void TMainForm::ReplyListAdded(int count) {
  ListEvent(ListKind::Reply, count, false);
}

void TMainForm::ReplyListChanged(int count) {
  ListEvent(ListKind::Reply, count, true);
}

// Negative counts show as 0. On a speaker-list change that leaves it empty, panel 2 gets the text
// Str(1853) in place of the number. The selection is read before the mirror swaps buffers, so it
// still names the rows of the old list.
void TMainForm::ListEvent(ListKind list, int count, bool changed) {
  const int shown = std::max(0, count);
  if (list == ListKind::Speaker) {
    const QString number = changed && shown == 0 ? Str(1853) : QString::number(shown);
    SetStatusPanel(kSpeakerCountPanel, number + Str(1852));
  }
  ListControls& c = Controls(list);
  ListPick picked;
  for (const QItemSelectionRange& range : c.table->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row)
      picked.rows.push_back(row);
  }
  picked.current = c.table->currentIndex().row();
  // Measured before SetCount, so a list that goes from empty to, say, 3 rows starts with row 0
  // selected and current.
  const bool wasEmpty = c.model->Count() == 0;
  std::vector<showdelegateintable> before;
  // The old rows are kept only when something was picked on a non-empty list; otherwise next keeps
  // its default and the selection below is cleared.
  if (!wasEmpty && (picked.current >= 0 || !picked.rows.empty()))
    before = Mirror(list).ShownRows();
  // The controller filled the hidden buffer before posting: it becomes the shown one.
  Mirror(list).ShowFilled();
  c.model->SetCount(shown);
  // The list event has arrived, so the block set by RangeButtonClick ends here.
  c.awaitingList = false;
  // The pick follows its delegates; a fresh list starts on its first row.
  ListPick next;
  if (wasEmpty && shown > 0)
    next = ListPick{{0}, 0};
  else if (!before.empty())
    next = FollowPick(before, picked, Mirror(list).ShownRows());
  QItemSelection selection;
  for (int row : next.rows)
    selection.select(c.model->index(row, 0), c.model->index(row, c.model->columnCount() - 1));
  QItemSelectionModel* selectionModel = c.table->selectionModel();
  // ClearAndSelect drops the old rows even when next has none.
  selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current row without changing the selection just made.
  selectionModel->setCurrentIndex(
      next.current >= 0 ? c.model->index(next.current, 0) : QModelIndex(),
      QItemSelectionModel::NoUpdate);
  // Both may still be null: the constructor posts the two empty lists before the display and the
  // API exist.
  if (display_)
    display_->ListChanged(list, shown);
  if (api_)
    api_->ListChanged(list, Mirror(list).ShownRows());
  // The buttons are judged last, on the new count and the new selection.
  EvaluateButtons(list);
}

void TMainForm::EvaluateButtons(ListKind list) {
  ListControls& c = Controls(list);
  std::vector<int> selection;
  for (const QItemSelectionRange& range : c.table->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row)
      selection.push_back(row);
  }
  // The reply list may always give the floor. The speaker list may give it only while the
  // controller's speaker-list control is non-zero, or when there is no link.
  const bool talkAllowed = list == ListKind::Reply || link_ == nullptr ||
                           link_->controller().GetSpeakerListControl() != 0;
  c.state =
      EvaluateListButtons(c.model->Count(), selection, c.table->currentIndex().row(), talkAllowed);
  // Rows picked on a list that is about to change would name other delegates.
  if (c.awaitingList)
    c.state = ListButtonState{};
  // Talk and platform talk share one flag. First, Up, Down, Last and Delete share another, and the
  // lock button is not touched.
  c.buttons[kTalk]->setEnabled(c.state.talk);
  c.buttons[kPlatformTalk]->setEnabled(c.state.talk);
  for (int i = kFirst; i <= kDelete; ++i)
    c.buttons[static_cast<std::size_t>(i)]->setEnabled(c.state.rangeActions);
}

void TMainForm::SpeakerListControlChanged() {
  EvaluateButtons(ListKind::Speaker);
}

// Unit 0 means the channel was freed: its free button is disabled and its timed-out image hidden.
// Channel 4 is the platform.
void TMainForm::ChannelChanged(int channel, std::uint32_t unit) {
  if (channel < 1 || channel > 4)
    return;
  const std::size_t slot = Slot(channel);
  const ConferenceController& controller = link_->controller();
  const QString text = ChannelUnitText(
      unit, [this](std::uint32_t u) { return SeatName(u); }, controller.GetChairmanUnit(),
      controller.GetPriorityUnit());
  channels_.texts[slot] = text;
  channels_.busy[slot] = unit != 0;
  freeButton_[slot]->setEnabled(unit != 0);
  if (unit == 0)
    timedOutImage_[slot]->hide();
  channelText_[slot]->setText(text);
  // A name longer than the field shows its beginning.
  channelText_[slot]->setCursorPosition(0);
  // The clocks learn the new speaker before ShowSpeakingTime reads them.
  clocks_.SpeakerChanged(channel, unit);
  const SpeakerIdentity speaker = unit != 0 ? SpeakerAt(unit) : SpeakerIdentity{};
  if (recorder_)
    recorder_->SpeakerChanged(channel, unit, speaker);
  ShowSpeakingTime(channel);
  if (display_)
    display_->SetCurrentSpeakers(channels_.CurrentSpeakers());
  // The unit != 0 test keeps an empty channel from counting as the chairman when the chairman unit
  // is 0.
  if (cameras_)
    cameras_->ChannelChanged(channel, unit, unit != 0 && unit == controller.GetChairmanUnit());
  if (api_)
    api_->ChannelChanged(channel, unit, speaker, unit != 0 && unit == controller.GetChairmanUnit());
}

void TMainForm::ShowSpeakingTime(int channel) {
  // The controller runs the time left down in atomic counters, the platform's beside the
  // channels'.
  SpeakerQueues& queues = hooks_->Queues();
  // Channels up to ChannelAllocator::kChannels read their own counter with acquire ordering; any
  // higher channel reads the platform's time left.
  const std::uint32_t remaining =
      channel <= ChannelAllocator::kChannels
          ? queues.Allocator().Channel(channel).remaining.load(std::memory_order_acquire)
          : queues.PlatformTimeLeft();
  const QString time = clocks_.Text(channel, remaining);
  speakingTime_[Slot(channel)]->setText(time);
  if (display_) {
    const std::size_t slot = Slot(channel);
    // The display gets the speaker's text only while the channel is busy, and an empty name
    // otherwise.
    display_->SetChannel(channel, channels_.busy[slot] ? channels_.texts[slot] : QString(), time);
  }
}

void TMainForm::SpeakerTimeExpired(int channel) {
  // Channels outside 1 to 4 are ignored.
  if (channel >= 1 && channel <= 4)
    timedOutImage_[Slot(channel)]->show();
}

void TMainForm::NoFreeChannelForSpeaker() {
  // This re-enables the buttons that TalkButtonClick disabled, because no channel was granted.
  speaker_.buttons[kTalk]->setEnabled(true);
  speaker_.buttons[kPlatformTalk]->setEnabled(true);
}

void TMainForm::NoFreeChannelForReply() {
  if (recorder_)
    recorder_->ReplyNotGranted();
  reply_.buttons[kTalk]->setEnabled(true);
  reply_.buttons[kPlatformTalk]->setEnabled(true);
}

// Events may arrive while start-up still shows a message, before the windows exist.
void TMainForm::BatteryEntryChanged(int index, int count) {
  if (units_)
    units_->BatteryEntryChanged(index, count);
}

void TMainForm::RequestReceived(std::uint32_t unit, int batteryLevel) {
  if (rollCall_)
    rollCall_->RequestReceived(unit);
  if (units_)
    units_->RequestReceived(unit, batteryLevel);
}

void TMainForm::TalkButtonClick(ListKind list, int platform) {
  ListControls& c = Controls(list);
  // Both talk buttons stay disabled until a later evaluation or a no-free-channel event. Nothing
  // is sent unless exactly one row is selected.
  c.buttons[kTalk]->setEnabled(false);
  c.buttons[kPlatformTalk]->setEnabled(false);
  if (operations_ && c.state.selectedRows.size() == 1) {
    // The floor given from the reply list: the next speaker to start answers.
    if (recorder_ && list == ListKind::Reply)
      recorder_->ReplyGranted();
    operations_->TalkFromList(list, c.state.selectedRows.front(), platform);
  }
}

void TMainForm::RangeButtonClick(ListKind list, RangeOperation operation) {
  ListControls& c = Controls(list);
  // awaitingList is set only when MoveRange reports that the move was made.
  if (operations_ && !c.state.selectedRows.empty() &&
      operations_->MoveRange(list, operation, c.state.selectedRows)) {
    // Until the list event shows the new order the row numbers on screen are stale.
    c.awaitingList = true;
    EvaluateButtons(list);
  }
}

void TMainForm::LockButtonClick(ListKind list, bool down) {
  // down is the pressed state of the lock button, passed on as the lock.
  if (list == ListKind::Speaker)
    link_->controller().LockSpeakerList(down);
  else
    link_->controller().LockReplyList(down);
}

void TMainForm::FreeButtonClick(int channel) {
  // The platform speaker is ended without a question.
  if (channel == kPlatform) {
    if (recorder_)
      recorder_->SpeakerInterrupted(kPlatform);
    if (operations_)
      operations_->EndPlatformSpeaker();
    freeButton_[Slot(kPlatform)]->setEnabled(false);
    return;
  }
  std::uint32_t unit = 0;
  int kind = 0;
  // The controller numbers channels from 0. A failed query or an empty channel leaves everything
  // unchanged.
  if (!link_->controller().GetChannelInfo(channel - 1, unit, kind) || unit == 0)
    return;
  // kind 1: the chairman unit, 2: the priority unit.
  if ((kind == 1 || kind == 2) &&
      prompts_.ShowMessage(Str(143), UserPrompts::kIconWarning, 1, UserPrompts::kButtonsYesNo) !=
          UserPrompts::kResultYes)
    return;
  if (recorder_)
    recorder_->SpeakerInterrupted(channel);
  if (operations_)
    operations_->InterruptChannel(channel - 1);
  freeButton_[Slot(channel)]->setEnabled(false);
}

// Runs on every tick of the call queue. All four speaking times are redrawn each tick, busy or
// not.
void TMainForm::TickHandler() {
  // The vote dashboard's own work runs on its events; the vote pass posts VoteRefresh at most
  // once per tick.
  if (rollCall_)
    rollCall_->Tick();
  if (units_)
    units_->Tick();
  // In vote mode this lets the vote pass post its refresh.
  if (commands_.State().voteMode)
    hooks_->Votes().SetRefreshFlag();
  clocks_.Tick();
  for (int channel = 1; channel <= 4; ++channel)
    ShowSpeakingTime(channel);
}

// Reached through a queued call, so the sound plays on the user-interface thread even when the
// controller thread asks for it.
void TMainForm::PlayWarningSound() {
  sound_->Play();
}

}  // namespace murmex
