#pragma once

#include <QObject>

class QAbstractButton;
class QTableView;

namespace murmex {

// The keyboard of a list table: Return gives the floor, Delete deletes, Ctrl+Up, Ctrl+Down,
// Ctrl+Home and Ctrl+End move the picked rows. Each key presses its action panel button, so it
// does nothing while that button is disabled. Tab and Shift+Tab leave the table instead of
// walking its cells.
class ListTableKeys : public QObject {
  Q_OBJECT
 public:
  struct Buttons {
    QAbstractButton* talk = nullptr;
    QAbstractButton* remove = nullptr;
    QAbstractButton* up = nullptr;
    QAbstractButton* down = nullptr;
    QAbstractButton* first = nullptr;
    QAbstractButton* last = nullptr;
  };

  // The keys live as long as the table.
  static void Install(QTableView* table, const Buttons& buttons);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ListTableKeys(QTableView* table, const Buttons& buttons);
  QAbstractButton* ButtonFor(int key, Qt::KeyboardModifiers modifiers) const;

  Buttons buttons_;
};

}  // namespace murmex
