#pragma once

#include "storage/message_sink.h"

#include "windows/widgets/progress_bar_form.h"

#include <QPointer>

class QWidget;

namespace murmex {

// Messages and questions go to another sink; the progress of a long walk is shown in the
// program's progress window, which keeps the window system's events running (painting, timers,
// the controller's events) while ignoring the operator's input until it closes.
class WindowProgressSink : public MessageSink {
 public:
  WindowProgressSink(MessageSink& messages, QWidget* owner);
  ~WindowProgressSink() override;

  void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) override;
  int Ask(int stringId, const QList<int>& args, MessageIcon icon, MessageButtons buttons) override;

  bool ProgressOpen() const override { return progress_ != nullptr; }
  void OpenProgress(int captionStringId, int maximum) override;
  void SetProgressMaximum(int maximum) override;
  void StepProgress() override;
  void CloseProgress() override;

 private:
  MessageSink& messages_;
  QWidget* owner_;
  QPointer<TProgressBarForm> progress_;
};

}  // namespace murmex
