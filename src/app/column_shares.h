#pragma once

#include <QObject>

#include <vector>

class QTableView;
class QWidget;

namespace murmex {

// Shares a table's width among its columns in fixed proportions, so that no column takes the
// room of the others (a long organisation must not cut the names down to first names). The
// shares are kept as the table is resized.
class ColumnShares : public QObject {
  Q_OBJECT
 public:
  // The shares live as long as the table; weights: one per column.
  static void Install(QTableView* table, std::vector<int> weights);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ColumnShares(QTableView* table, std::vector<int> weights);
  void Apply();

  QTableView* table_;
  QWidget* viewport_;  // the table's, kept: the table is half destroyed when its last events come
  std::vector<int> weights_;
};

}  // namespace murmex
