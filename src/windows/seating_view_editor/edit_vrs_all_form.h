#pragma once

#include "rules/display/seating_view_editor_model.h"

#include <QDialog>

#include <array>

class QCheckBox;

namespace murmex {

// The copy-to-all dialog: which objects and which of their properties the current seat gives
// to every other seat, and whether to ask before each seat.
class TEditVRSAllForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEditVRSAllForm(QWidget* owner = nullptr);

  void ShowChoice(const VrsCopyChoice& choice);
  VrsCopyChoice Choice() const;

 private:
  std::array<QCheckBox*, kVrsObjectCount> objectBoxes_{};
  QCheckBox* shapeCheckBox_;
  QCheckBox* onColorCheckBox_;
  QCheckBox* offColorCheckBox_;
  QCheckBox* angleCheckBox_;
  QCheckBox* onOutlineWidthCheckBox_;
  QCheckBox* onOutlineColorCheckBox_;
  QCheckBox* offOutlineWidthCheckBox_;
  QCheckBox* offOutlineColorCheckBox_;
  QCheckBox* sizeCheckBox_;
  QCheckBox* promptCheckBox_;
};

}  // namespace murmex
