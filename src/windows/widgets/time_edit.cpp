#include "windows/widgets/time_edit.h"

#include "settings/time_text.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace murmex {

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, &TimeEdit::Changed);
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    if (valueInForce_) {
      setText(FormatTimeText(valueInForce_()));
      setModified(true);
      emit Changed();
    }
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (printable && (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
    const QChar c = text.at(0);
    const bool allowed = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(':');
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
