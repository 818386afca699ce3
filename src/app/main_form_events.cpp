// The controller's events and the buttons of the channel panel and the list action panels.
#include "app/display_adapter.h"
#include "app/list_table_model.h"
#include "app/main_form.h"
#include "app/warning_sound.h"
#include "common/string_table.h"
#include "settings/config/user_prompts.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

namespace murmex {

namespace {

constexpr int kSpeakerCountPanel = 2;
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

void TMainForm::ListEvent(ListKind list, int count, bool changed) {
  const int shown = std::max(0, count);
  if (list == ListKind::Speaker) {
    const QString number = changed && shown == 0 ? Str(1853) : QString::number(shown);
    SetStatusPanel(kSpeakerCountPanel, number + Str(1852));
  }
  // The controller filled the hidden buffer before posting: it becomes the shown one.
  Mirror(list).ShowFilled();
  ListControls& c = Controls(list);
  const int active = c.table->currentIndex().row();
  c.model->SetCount(shown);
  if (display_)
    display_->ListChanged(list, shown);
  if (shown > 0)
    c.table->setCurrentIndex(c.model->index(std::clamp(active, 0, shown - 1), 0));
  EvaluateButtons(list);
}

void TMainForm::EvaluateButtons(ListKind list) {
  ListControls& c = Controls(list);
  std::vector<int> selection;
  for (const QItemSelectionRange& range : c.table->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row)
      selection.push_back(row);
  }
  const bool talkAllowed = list == ListKind::Reply || link_ == nullptr ||
                           link_->controller().GetSpeakerListControl() != 0;
  c.state =
      EvaluateListButtons(c.model->Count(), selection, c.table->currentIndex().row(), talkAllowed);
  c.buttons[kTalk]->setEnabled(c.state.talk);
  c.buttons[kPlatformTalk]->setEnabled(c.state.talk);
  for (int i = kFirst; i <= kDelete; ++i)
    c.buttons[static_cast<std::size_t>(i)]->setEnabled(c.state.rangeActions);
}

void TMainForm::SpeakerListControlChanged() {
  EvaluateButtons(ListKind::Speaker);
}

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
  if (display_)
    display_->SetCurrentSpeakers(channels_.CurrentSpeakers());
}

void TMainForm::SpeakerTimeExpired(int channel) {
  if (channel >= 1 && channel <= 4)
    timedOutImage_[Slot(channel)]->show();
}

void TMainForm::NoFreeChannelForSpeaker() {
  speaker_.buttons[kTalk]->setEnabled(true);
  speaker_.buttons[kPlatformTalk]->setEnabled(true);
}

void TMainForm::NoFreeChannelForReply() {
  reply_.buttons[kTalk]->setEnabled(true);
  reply_.buttons[kPlatformTalk]->setEnabled(true);
}

void TMainForm::TalkButtonClick(ListKind list, int platform) {
  ListControls& c = Controls(list);
  c.buttons[kTalk]->setEnabled(false);
  c.buttons[kPlatformTalk]->setEnabled(false);
  if (operations_ && !c.state.selectedRows.empty())
    operations_->TalkFromList(list, c.table->currentIndex().row(), platform);
}

void TMainForm::RangeButtonClick(ListKind list, RangeOperation operation) {
  const ListControls& c = Controls(list);
  if (operations_ && !c.state.selectedRows.empty())
    operations_->MoveRange(list, operation, c.state.selectedRows);
}

void TMainForm::LockButtonClick(ListKind list, bool down) {
  if (list == ListKind::Speaker)
    link_->controller().LockSpeakerList(down);
  else
    link_->controller().LockReplyList(down);
}

void TMainForm::FreeButtonClick(int channel) {
  if (channel == kPlatform) {
    if (operations_)
      operations_->EndPlatformSpeaker();
    freeButton_[Slot(kPlatform)]->setEnabled(false);
    return;
  }
  std::uint32_t unit = 0;
  int kind = 0;
  if (!link_->controller().GetChannelInfo(channel - 1, unit, kind) || unit == 0)
    return;
  // kind 1: the chairman unit, 2: the priority unit.
  if ((kind == 1 || kind == 2) &&
      prompts_.ShowMessage(Str(143), UserPrompts::kIconWarning, 1, UserPrompts::kButtonsYesNo) !=
          UserPrompts::kResultYes)
    return;
  if (operations_)
    operations_->InterruptChannel(channel - 1);
  freeButton_[Slot(channel)]->setEnabled(false);
}

void TMainForm::TickHandler() {
  // The roll call, the seating view editor, the vote dashboard and the unit test join this
  // tick with their windows; the vote refresh flag comes with the vote polling.
}

void TMainForm::PlayWarningSound() {
  sound_->Play();
}

}  // namespace murmex
