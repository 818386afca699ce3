#pragma once

#include <QDialog>
#include <QTime>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace murmex {

// Asks a yes/no question together with a time: the current time or one the operator types
// (hours and minutes, 24-hour clock). Used to start and stop a conference.
class TDialogPromptTimeForm : public QDialog {
  Q_OBJECT

 public:
  using Clock = std::function<QTime()>;

  // clock gives the current local time; the system clock when empty.
  explicit TDialogPromptTimeForm(QWidget* parent = nullptr, Clock clock = {});

  // Shows the question, selects the current time and presets the time field to it.
  void Prepare(const QString& question);

  // The answer after "Да": the typed hour and minute while the chosen-time field is enabled,
  // otherwise the current time with seconds and milliseconds.
  QTime Answer() const;

  // Modal: the answer after "Да", nothing after "Нет" or closing.
  std::optional<QTime> Ask(const QString& question);

  QLabel* MessageLabel() const { return messageLabel_; }
  QLabel* TimeCaptionLabel() const { return timeCaptionLabel_; }
  QRadioButton* CurrentTimeRadio() const { return currentRadio_; }
  QRadioButton* ChosenTimeRadio() const { return chosenRadio_; }
  QTimeEdit* TimeEdit() const { return timeEdit_; }
  QPushButton* OKButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  void ChoiceChanged();

  Clock clock_;
  QLabel* messageLabel_ = nullptr;
  QLabel* timeCaptionLabel_ = nullptr;
  QRadioButton* currentRadio_ = nullptr;
  QRadioButton* chosenRadio_ = nullptr;
  QTimeEdit* timeEdit_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace murmex
