/*
 * Turns keys pressed in a list table into clicks on that list's action panel buttons. Install
 * attaches an event filter owned by the table. The filter maps each key and modifier pair to a
 * button, claims the key against window shortcuts, and clicks the button only while it is enabled.
 */
#include "app/list_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTableView>

namespace murmex {

void ListTableKeys::Install(QTableView* table, const Buttons& buttons) {
  // Without this, Tab would walk the cells instead of leaving the table.
  table->setTabKeyNavigation(false);
  // Parented to the table, so the filter is deleted with it.
  new ListTableKeys(table, buttons);
}

ListTableKeys::ListTableKeys(QTableView* table, const Buttons& buttons)
    : QObject(table), buttons_(buttons) {
  table->installEventFilter(this);
}

QAbstractButton* ListTableKeys::ButtonFor(int key, Qt::KeyboardModifiers modifiers) const {
  // The keypad's Enter arrives with the keypad modifier.
  const Qt::KeyboardModifiers plain = modifiers & ~Qt::KeypadModifier;
  // Any modifier other than keypad, such as Shift+Return, maps to no button.
  if (plain == Qt::NoModifier) {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        return buttons_.talk;
      case Qt::Key_Delete:
        return buttons_.remove;
      default:
        return nullptr;
    }
  }
  if (plain == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Up:
        return buttons_.up;
      case Qt::Key_Down:
        return buttons_.down;
      case Qt::Key_Home:
        return buttons_.first;
      case Qt::Key_End:
        return buttons_.last;
      default:
        return nullptr;
    }
  }
  return nullptr;
}

bool ListTableKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  QAbstractButton* button = ButtonFor(key->key(), key->modifiers());
  if (button == nullptr)
    return QObject::eventFilter(watched, event);
  if (type == QEvent::ShortcutOverride) {
    // The table keeps these keys even where a window shortcut uses them.
    event->accept();
    return true;
  }
  // A disabled button's key is still consumed, so the table does not act on it itself.
  if (button->isEnabled())
    button->click();
  return true;
}

}  // namespace murmex
