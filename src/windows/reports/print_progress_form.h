#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace murmex {

// The window shown while a report prints or exports: the share done and a cancel button. The
// report's run steps it after each band; each step refreshes the bar and the label and lets the
// event loop run once, so the cancel button is heard.
class TQRPrintProgressForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQRPrintProgressForm(QWidget* parent = nullptr);

  // Shows percent; answers false once the operator has cancelled.
  bool Step(int percent);
  bool Cancelled() const { return cancelled_; }

  QProgressBar* Bar() const { return bar_; }
  QLabel* Label() const { return label_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  void CancelButtonClick();

  QProgressBar* bar_ = nullptr;
  QLabel* label_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace murmex
