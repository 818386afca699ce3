/*
 * Implements the progress dialog and a file-level pointer to the one shown now, which is set when
 * it is shown and cleared when it is hidden or destroyed, so StepOpenProgressBar can advance it
 * from code that holds no reference to it.
 */
#include "windows/widgets/progress_bar_form.h"

#include "common/string_table.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace murmex {
namespace {

TProgressBarForm* openForm = nullptr;

}  // namespace

TProgressBarForm::TProgressBarForm(QWidget* owner, int maximum)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint),
      bar_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("ProgressBarForm"));
  setWindowTitle(Str(12800));
  bar_->setObjectName(QStringLiteral("ProgressBar"));
  bar_->setRange(0, maximum);
  bar_->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(bar_);
  // The width is fixed at 320; the height is the bar's preferred height plus the 12-pixel margins
  // above and below.
  setFixedSize(320, bar_->sizeHint().height() + 24);
}

TProgressBarForm::~TProgressBarForm() {
  if (openForm == this)
    openForm = nullptr;
}

void TProgressBarForm::SetMaximum(int maximum) {
  bar_->setMaximum(maximum);
}

void TProgressBarForm::StepIt() {
  // Stepping stops at the maximum: with a maximum of 100, a bar at 100 stays at 100.
  if (bar_->value() < bar_->maximum())
    bar_->setValue(bar_->value() + 1);
}

int TProgressBarForm::Position() const {
  return bar_->value();
}

void TProgressBarForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // When several are shown, the one shown last is the one stepped.
  openForm = this;
}

void TProgressBarForm::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (openForm == this)
    openForm = nullptr;
}

TProgressBarForm* OpenProgressBarForm() {
  return openForm;
}

void StepOpenProgressBar() {
  if (openForm)
    openForm->StepIt();
}

}  // namespace murmex
