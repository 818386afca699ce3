#pragma once

#include <QLineEdit>

#include <functional>

namespace murmex {

// A field holding a time as hh:mm:ss. Only digits, ':' and editing keys get through; Escape puts
// back the value in force. Leaving the field for another control of the same window emits Left.
class TimeEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TimeEdit(QWidget* parent = nullptr);

  // Gives the seconds in force, shown again on Escape.
  void SetValueInForce(std::function<int()> valueInForce) {
    valueInForce_ = std::move(valueInForce);
  }

 signals:
  void Left();
  // The text was changed by the operator (typing or Escape).
  void Changed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::function<int()> valueInForce_;
};

}  // namespace murmex
