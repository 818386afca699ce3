/*
 * Builds the time prompt: a bold question, a choice between the current time and a typed one, and
 * OK and Cancel buttons. Ask resets the form through Prepare, runs it modally and returns Answer
 * only when accepted. ChoiceChanged keeps the time field enabled only while the chosen-time radio
 * is checked, and Answer reads that enabled state to choose between the typed time and the clock.
 */
#include "windows/meeting/prompt_time_form.h"

#include "common/string_table.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace murmex {

TDialogPromptTimeForm::TDialogPromptTimeForm(QWidget* parent, Clock clock)
    : QDialog(parent), clock_(std::move(clock)) {
  // An empty clock falls back to the system's local time, so clock_ is always callable afterwards.
  if (!clock_) {
    clock_ = [] { return QTime::currentTime(); };
  }
  setWindowTitle(QGuiApplication::applicationDisplayName());

  messageLabel_ = new QLabel(this);
  QFont bold = messageLabel_->font();
  bold.setBold(true);
  messageLabel_->setFont(bold);
  messageLabel_->setWordWrap(true);

  timeCaptionLabel_ = new QLabel(Str(12400), this);
  currentRadio_ = new QRadioButton(Str(12405), this);
  chosenRadio_ = new QRadioButton(Str(12406), this);
  timeEdit_ = new QTimeEdit(this);
  timeEdit_->setDisplayFormat(QStringLiteral("HH:mm"));
  okButton_ = new QPushButton(Str(12402), this);
  cancelButton_ = new QPushButton(Str(12403), this);
  okButton_->setDefault(true);

  auto* timeGrid = new QGridLayout;
  timeGrid->addWidget(timeCaptionLabel_, 0, 0);
  timeGrid->addWidget(currentRadio_, 0, 1);
  timeGrid->addWidget(chosenRadio_, 1, 1);
  timeGrid->addWidget(timeEdit_, 1, 2);
  timeGrid->setColumnStretch(3, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(messageLabel_);
  layout->addLayout(timeGrid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Only currentRadio_ is connected; the two radios share a parent and are auto-exclusive, so
  // checking either one toggles it and fires this signal.
  connect(currentRadio_, &QRadioButton::toggled, this, &TDialogPromptTimeForm::ChoiceChanged);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // The form starts with an empty question and the current time selected, even before any Ask.
  Prepare(QString());
}

void TDialogPromptTimeForm::Prepare(const QString& question) {
  messageLabel_->setText(question);
  timeEdit_->setTime(clock_());
  currentRadio_->setChecked(true);
  // setChecked emits no toggled when the radio was already checked, so the field's enabled state
  // is synced here directly.
  ChoiceChanged();
}

QTime TDialogPromptTimeForm::Answer() const {
  if (timeEdit_->isEnabled()) {
    const QTime typed = timeEdit_->time();
    // Drops the seconds and milliseconds kept from the preset clock time: a shown 14:05 gives
    // exactly 14:05:00.000.
    return QTime(typed.hour(), typed.minute());
  }
  // The clock is read again here, so the current-time answer is the moment of acceptance, not of
  // Prepare.
  return clock_();
}

std::optional<QTime> TDialogPromptTimeForm::Ask(const QString& question) {
  Prepare(question);
  if (exec() != QDialog::Accepted) {
    return std::nullopt;
  }
  return Answer();
}

void TDialogPromptTimeForm::ChoiceChanged() {
  timeEdit_->setEnabled(chosenRadio_->isChecked());
}

}  // namespace murmex
