#pragma once

#include "wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace murmex::test {

// Starts an action that opens a modal dialog and, once that dialog's loop runs, the answer to
// it. A dialog the answer leaves open is closed with -1 after a time-out, so that a fault fails
// instead of hanging.
template <typename Dialog>
void AnswerModal(const std::function<void()>& open, const std::function<void(Dialog&)>& answer) {
  bool answered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || answered)
      return;
    answered = true;
    answer(*dialog);
  });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->done(-1);
  });
  poll.start(5);
  guard.start(10000);
  open();
}

}  // namespace murmex::test
