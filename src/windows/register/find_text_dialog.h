#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace murmex {

// The find dialog of the editors: the text, match case and, where the editor offers it, the
// direction. It stays open while the operator steps from hit to hit; each Find asks the editor.
class TFindTextDialog : public QDialog {
  Q_OBJECT

 public:
  TFindTextDialog(bool withDirection, QWidget* parent);

  QString Text() const;
  bool MatchCase() const;
  bool Upwards() const;

  QLineEdit* TextInput() const { return text_; }
  QCheckBox* MatchCaseBox() const { return matchCase_; }
  QRadioButton* UpButton() const { return up_; }
  QPushButton* FindButton() const { return find_; }

 signals:
  void FindNext();

 private:
  QLineEdit* text_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QPushButton* find_ = nullptr;
};

}  // namespace murmex
