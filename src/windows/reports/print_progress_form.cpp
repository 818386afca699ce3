/*
 * A progress dialog for report runs. Step sets the bar and label to a percentage, then processes
 * pending events, so a click on cancel reaches CancelButtonClick. That click sets the flag that
 * Step and Cancelled report. The constructor calls Step(0) so the label has text from the start.
 */
#include "windows/reports/print_progress_form.h"

#include "common/string_table.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace murmex {

TQRPrintProgressForm::TQRPrintProgressForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("QRPrintProgressForm"));
  setWindowTitle(Str(7000));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);  // the label below reads the share
  bar_->setMinimumWidth(280);
  bar_->setAccessibleName(Str(7000));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("ProgressLabel"));
  cancelButton_ = new QPushButton(Str(7010), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setAccessibleName(Str(7010));
  connect(cancelButton_, &QPushButton::clicked, this, &TQRPrintProgressForm::CancelButtonClick);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bar_);
  layout->addWidget(label_);
  layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
  Step(0);
}

// Because the label is empty only before the first call, that first Step always draws, whatever
// value the bar started with. A repeated percentage skips the event loop entirely.
bool TQRPrintProgressForm::Step(int percent) {
  // The event loop runs once per whole percent, not once per row of a long report.
  if (percent == bar_->value() && !label_->text().isEmpty())
    return !cancelled_;
  bar_->setValue(percent);
  label_->setText(QString::number(percent) + QStringLiteral("% ") + Str(7011));
  label_->setAccessibleName(label_->text());
  // A cancel click is delivered here, so cancelled_ can change during this call; it is read only
  // afterwards.
  QCoreApplication::processEvents();
  return !cancelled_;
}

void TQRPrintProgressForm::CancelButtonClick() {
  // The flag is never cleared, so every later Step answers false.
  cancelled_ = true;
}

}  // namespace murmex
