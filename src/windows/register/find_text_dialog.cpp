/*
 * Builds the find dialog's widgets and reads back what the operator set; the dialog does no
 * searching itself. Find only emits FindNext and leaves the dialog open, so the editor connected
 * to that signal reads Text, MatchCase and Upwards on each press and searches from there.
 */
#include "windows/register/find_text_dialog.h"

#include "common/string_table.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace murmex {

TFindTextDialog::TFindTextDialog(bool withDirection, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FindDialog"));
  setWindowTitle(Str(20302));
  auto* label = new QLabel(Str(20300), this);
  text_ = new QLineEdit(this);
  text_->setAccessibleName(Str(20300));
  label->setBuddy(text_);
  matchCase_ = new QCheckBox(Str(20301), this);
  matchCase_->setAccessibleName(Str(20301));
  find_ = new QPushButton(Str(20302), this);
  find_->setAccessibleName(Str(20302));
  // Find is the default button, so Enter in the text field emits FindNext as well.
  find_->setDefault(true);
  auto* cancel = new QPushButton(Str(63), this);
  cancel->setAccessibleName(Str(63));

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(text_, 0, 1);
  layout->addWidget(find_, 0, 2);
  layout->addWidget(matchCase_, 1, 0, 1, 2);
  layout->addWidget(cancel, 1, 2);
  // Without a direction group up_ and down_ stay null; Upwards checks for that and then reports
  // downwards.
  if (withDirection) {
    auto* direction = new QGroupBox(Str(20305), this);
    up_ = new QRadioButton(Str(20303), direction);
    down_ = new QRadioButton(Str(20304), direction);
    up_->setAccessibleName(Str(20303));
    down_->setAccessibleName(Str(20304));
    // A search starts downwards unless the operator picks the other button.
    down_->setChecked(true);
    auto* row = new QHBoxLayout(direction);
    row->addWidget(up_);
    row->addWidget(down_);
    layout->addWidget(direction, 2, 0, 1, 2);
  }
  connect(find_, &QPushButton::clicked, this, &TFindTextDialog::FindNext);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFindTextDialog::Text() const {
  return text_->text();
}

bool TFindTextDialog::MatchCase() const {
  return matchCase_->isChecked();
}

bool TFindTextDialog::Upwards() const {
  return up_ != nullptr && up_->isChecked();
}

}  // namespace murmex
