#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace murmex::testing {

// Runs a modal call and, once its dialog's loop runs, the action that answers it. A dialog the
// action leaves open is closed with -1 after a time-out so that a fault fails instead of hanging.
inline int RunModal(const std::function<int()>& showModal, const std::function<void()>& action) {
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
      dialog->done(-1);
  });
  QTimer::singleShot(0, [&] {
    guard.start(10000);
    action();
  });
  return showModal();
}

}  // namespace murmex::testing
