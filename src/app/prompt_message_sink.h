#pragma once

#include "storage/message_sink.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace murmex {

class TProgressBarForm;
class UserPrompts;

// The data layer's messages and questions shown through the console's prompts, and its progress
// in the program's progress window.
class PromptMessageSink : public MessageSink {
 public:
  // owner: the window a progress window belongs to and is centred on when it opens (the window
  // that runs the walk); without one the progress window has no owner.
  explicit PromptMessageSink(UserPrompts& prompts, std::function<QWidget*()> owner = {});
  ~PromptMessageSink() override;

  void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) override;
  int Ask(int stringId, const QList<int>& args, MessageIcon icon, MessageButtons buttons) override;

  bool ProgressOpen() const override;
  void OpenProgress(int captionStringId, int maximum) override;
  void SetProgressMaximum(int maximum) override;
  void StepProgress() override;
  void CloseProgress() override;

 private:
  UserPrompts& prompts_;
  std::function<QWidget*()> owner_;
  // Its owner may close before the walk ends (and take the window with it).
  QPointer<TProgressBarForm> progress_;
};

}  // namespace murmex
