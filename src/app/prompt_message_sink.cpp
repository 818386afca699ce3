#include "app/prompt_message_sink.h"

#include "common/string_table.h"
#include "windows/config/user_prompts.h"
#include "windows/widgets/progress_bar_form.h"

#include <QCoreApplication>

namespace murmex {

namespace {

// The walk runs on the user-interface thread: between its steps the window repaints and the
// console goes on handling its events, but the operator's input waits for the end of the walk.
void KeepInterfaceRunning() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

PromptMessageSink::PromptMessageSink(UserPrompts& prompts, std::function<QWidget*()> owner)
    : prompts_(prompts), owner_(std::move(owner)) {}

PromptMessageSink::~PromptMessageSink() {
  CloseProgress();
}

void PromptMessageSink::ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) {
  prompts_.ShowMessage(FormatMessageText(stringId, args), static_cast<int>(icon), 0,
                       UserPrompts::kButtonsOk);
}

int PromptMessageSink::Ask(int stringId, const QList<int>& args, MessageIcon icon,
                           MessageButtons buttons) {
  return prompts_.ShowMessage(FormatMessageText(stringId, args), static_cast<int>(icon), 1,
                              static_cast<int>(buttons));
}

bool PromptMessageSink::ProgressOpen() const {
  return !progress_.isNull();
}

void PromptMessageSink::OpenProgress(int captionStringId, int maximum) {
  CloseProgress();
  // The dialog centres itself on its owner when shown.
  progress_ = new TProgressBarForm(owner_ ? owner_() : nullptr, maximum);
  progress_->setWindowTitle(Str(captionStringId));
  progress_->show();
  KeepInterfaceRunning();
}

void PromptMessageSink::SetProgressMaximum(int maximum) {
  if (progress_)
    progress_->SetMaximum(maximum);
}

void PromptMessageSink::StepProgress() {
  if (!progress_)
    return;
  progress_->StepIt();
  KeepInterfaceRunning();
}

void PromptMessageSink::CloseProgress() {
  delete progress_.data();
}

}  // namespace murmex
