#pragma once

#include <QLineEdit>
#include <QTimeEdit>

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

// A duration of up to 23:59:59 edited as hours, minutes and seconds fields, as Qt's time
// editors do: the arrow keys and the wheel step the field under the cursor, digits replace the
// field's value (never go in beside it), Delete and Ctrl+A work as in any field.
class DurationEdit : public QTimeEdit {
  Q_OBJECT

 public:
  explicit DurationEdit(QWidget* parent = nullptr);

  int Seconds() const;
  // Shows seconds (brought into 0 ... 23:59:59) without counting as an edit.
  void SetSeconds(int seconds);

 signals:
  // The operator changed the value.
  void Edited();

 private:
  bool setting_ = false;
};

}  // namespace murmex
