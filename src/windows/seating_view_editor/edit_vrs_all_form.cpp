/*
 * Builds the copy-to-all dialog from check boxes and moves a VrsCopyChoice in and out of them.
 * There is one box per object, nine property boxes and a box for asking before each seat.
 * ShowChoice writes a choice onto the boxes, and Choice reads the boxes back into a new choice
 * field by field. A caller shows a choice, runs exec, and reads Choice only once the dialog is
 * accepted. The constructor ends by showing a default-constructed choice, so until ShowChoice is
 * called the boxes hold VrsCopyChoice's defaults.
 */
#include "windows/seating_view_editor/edit_vrs_all_form.h"

#include "common/string_table.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace murmex {
namespace {

// Captions the box with string id; the accessible name has the '&' mnemonic marker removed so it
// is not read out as part of the name.
QCheckBox* Box(int id, QWidget* parent) {
  auto* box = new QCheckBox(Str(id), parent);
  box->setAccessibleName(QString(Str(id)).remove(u'&'));
  return box;
}

}  // namespace

TEditVRSAllForm::TEditVRSAllForm(QWidget* owner) : QDialog(owner) {
  setWindowTitle(Str(6500));
  auto* objects = new QGroupBox(Str(6510), this);
  auto* objectLayout = new QVBoxLayout(objects);
  for (int i = 0; i < kVrsObjectCount; ++i) {
    // Object captions are consecutive string ids, so object i takes 6511 + i; a new object needs a
    // string at the next id.
    objectBoxes_[static_cast<std::size_t>(i)] = Box(6511 + i, objects);
    objectLayout->addWidget(objectBoxes_[static_cast<std::size_t>(i)]);
  }
  auto* properties = new QGroupBox(Str(6520), this);
  auto* grid = new QGridLayout(properties);
  shapeCheckBox_ = Box(6521, properties);
  onColorCheckBox_ = Box(6522, properties);
  offColorCheckBox_ = Box(6523, properties);
  angleCheckBox_ = Box(6524, properties);
  onOutlineWidthCheckBox_ = Box(6525, properties);
  onOutlineColorCheckBox_ = Box(6526, properties);
  offOutlineWidthCheckBox_ = Box(6527, properties);
  offOutlineColorCheckBox_ = Box(6528, properties);
  sizeCheckBox_ = Box(6529, properties);
  // The order of this array decides where each box lands in the grid below.
  const std::array<QCheckBox*, 9> boxes{
      shapeCheckBox_,           onColorCheckBox_,         offColorCheckBox_,
      angleCheckBox_,           onOutlineWidthCheckBox_,  onOutlineColorCheckBox_,
      offOutlineWidthCheckBox_, offOutlineColorCheckBox_, sizeCheckBox_};
  // Columns of five rows: k % 5 is the row and k / 5 the column, so k = 0..4 fill column 0 and k =
  // 5..8 (on outline colour through size) fill rows 0..3 of column 1.
  for (std::size_t k = 0; k < boxes.size(); ++k)
    grid->addWidget(boxes[k], static_cast<int>(k % 5), static_cast<int>(k / 5));
  promptCheckBox_ = Box(6501, this);

  auto* ok = new QPushButton(Str(62), this);
  auto* cancel = new QPushButton(Str(63), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* top = new QHBoxLayout;
  top->addWidget(objects);
  top->addWidget(properties);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(promptCheckBox_);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // The dialog keeps its layout's size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ShowChoice(VrsCopyChoice());
}

void TEditVRSAllForm::ShowChoice(const VrsCopyChoice& c) {
  // Object box i shows c.objects[i]; the loop is bounded by the number of boxes, kVrsObjectCount.
  for (std::size_t i = 0; i < objectBoxes_.size(); ++i)
    objectBoxes_[i]->setChecked(c.objects[i]);
  shapeCheckBox_->setChecked(c.shape);
  onColorCheckBox_->setChecked(c.onColor);
  offColorCheckBox_->setChecked(c.offColor);
  angleCheckBox_->setChecked(c.angle);
  onOutlineWidthCheckBox_->setChecked(c.onOutlineWidth);
  onOutlineColorCheckBox_->setChecked(c.onOutlineColor);
  offOutlineWidthCheckBox_->setChecked(c.offOutlineWidth);
  offOutlineColorCheckBox_->setChecked(c.offOutlineColor);
  sizeCheckBox_->setChecked(c.size);
  promptCheckBox_->setChecked(c.prompt);
}

// Built from the boxes alone, so the result is whatever the user left checked, starting from what
// ShowChoice put there.
VrsCopyChoice TEditVRSAllForm::Choice() const {
  VrsCopyChoice c;
  for (std::size_t i = 0; i < objectBoxes_.size(); ++i)
    c.objects[i] = objectBoxes_[i]->isChecked();
  c.shape = shapeCheckBox_->isChecked();
  c.onColor = onColorCheckBox_->isChecked();
  c.offColor = offColorCheckBox_->isChecked();
  c.angle = angleCheckBox_->isChecked();
  c.onOutlineWidth = onOutlineWidthCheckBox_->isChecked();
  c.onOutlineColor = onOutlineColorCheckBox_->isChecked();
  c.offOutlineWidth = offOutlineWidthCheckBox_->isChecked();
  c.offOutlineColor = offOutlineColorCheckBox_->isChecked();
  c.size = sizeCheckBox_->isChecked();
  c.prompt = promptCheckBox_->isChecked();
  return c;
}

}  // namespace murmex
