/*
 * Two time editors: DurationEdit, a QTimeEdit limited to one day that reports only operator edits,
 * and TimeEdit, a line edit that filters typed characters, restores the value in force on Escape
 * and signals leaving.
 */
#include "windows/widgets/time_edit.h"

#include "settings/time_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>

namespace murmex {

DurationEdit::DurationEdit(QWidget* parent) : QTimeEdit(parent) {
  setDisplayFormat(QStringLiteral("HH:mm:ss"));
  setTimeRange(QTime(0, 0), QTime(23, 59, 59));
  setCurrentSection(QDateTimeEdit::MinuteSection);
  connect(this, &QTimeEdit::timeChanged, this, [this] {
    if (!setting_)
      emit Edited();
  });
}

int DurationEdit::Seconds() const {
  return QTime(0, 0).secsTo(time());
}

void DurationEdit::SetSeconds(int seconds) {
  // setTime emits timeChanged at once, so the flag keeps a programmatic change from counting as
  // Edited.
  setting_ = true;
  // Out-of-range seconds are clamped: 90000 shows 23:59:59, and -5 shows 00:00:00.
  setTime(QTime(0, 0).addSecs(std::clamp(seconds, 0, 23 * 3600 + 59 * 60 + 59)));
  setting_ = false;
}

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, &TimeEdit::Changed);
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (valueInForce_) {
      setText(FormatTimeText(valueInForce_()));
      // Escape counts as an operator change: the field is marked modified and Changed is emitted.
      setModified(true);
      emit Changed();
    }
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  // Only plain, Shift or keypad characters are filtered; shortcuts with Ctrl or Alt pass through
  // unchanged.
  if (printable && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
    const QChar c = text.at(0);
    const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':');
    // Anything other than a single digit or ':' is swallowed.
    if (!allowed || text.size() != 1) {
      event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Switching windows or opening a menu is no leaving of the field.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    emit Left();
}

}  // namespace murmex
