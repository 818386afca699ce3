/*
 * Passes messages and questions straight to the wrapped sink and owns at most one progress window
 * at a time. The QPointer lets ProgressOpen and the other calls find out whether that window still
 * exists.
 */
#include "windows/meeting/window_progress_sink.h"

#include "common/string_table.h"

#include <QCoreApplication>

namespace murmex {

WindowProgressSink::WindowProgressSink(MessageSink& messages, QWidget* owner)
    : messages_(messages), owner_(owner) {}

WindowProgressSink::~WindowProgressSink() {
  CloseProgress();
}

void WindowProgressSink::ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) {
  messages_.ShowMessage(stringId, args, icon);
}

int WindowProgressSink::Ask(int stringId, const QList<int>& args, MessageIcon icon,
                            MessageButtons buttons) {
  return messages_.Ask(stringId, args, icon, buttons);
}

void WindowProgressSink::OpenProgress(int captionStringId, int maximum) {
  // Opening again first closes any window already open, so only one remains.
  CloseProgress();
  progress_ = new TProgressBarForm(owner_, maximum);
  progress_->setWindowTitle(Str(captionStringId));
  progress_->setWindowModality(Qt::ApplicationModal);
  progress_->show();
  // Lets the new window paint before the caller's long work starts; user input stays excluded.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowProgressSink::SetProgressMaximum(int maximum) {
  if (progress_)
    progress_->SetMaximum(maximum);
}

void WindowProgressSink::StepProgress() {
  if (!progress_)
    return;
  progress_->StepIt();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowProgressSink::CloseProgress() {
  if (!progress_)
    return;
  progress_->close();
  // Deleting the window nulls the QPointer, so ProgressOpen becomes false and a second close
  // returns early.
  delete progress_.data();
}

}  // namespace murmex
