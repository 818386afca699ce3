#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace murmex {

// Tips for getting the console to talk to the central unit; opened modally from the Help menu.
class TMainAdviceAndHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TMainAdviceAndHelp(QWidget* parent = nullptr);

  QString AdviceText() const;
  QPushButton* OkButton() const { return okButton_; }

 private:
  QLabel* adviceLabel_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace murmex
