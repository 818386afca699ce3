/*
 * Keeps a table's columns at fixed shares of the viewport width. The ColumnShares object is a
 * child of the table. Its constructor fixes the column resize mode, turns off horizontal
 * scrolling, watches the viewport for resize events and applies the shares once. Each resize
 * applies them again.
 */
#include "app/column_shares.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <numeric>

namespace murmex {

void ColumnShares::Install(QTableView* table, std::vector<int> weights) {
  // No pointer is kept: the table, as parent, owns this object and deletes it.
  new ColumnShares(table, std::move(weights));
}

ColumnShares::ColumnShares(QTableView* table, std::vector<int> weights)
    : QObject(table), table_(table), viewport_(table->viewport()), weights_(std::move(weights)) {
  QHeaderView* header = table_->horizontalHeader();
  header->setStretchLastSection(false);
  for (int column = 0; column < static_cast<int>(weights_.size()); ++column)
    header->setSectionResizeMode(column, QHeaderView::Fixed);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport_->installEventFilter(this);
  Apply();
}

bool ColumnShares::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on, so the viewport still handles its own resize.
  if (watched == viewport_ && event->type() == QEvent::Resize)
    Apply();
  return QObject::eventFilter(watched, event);
}

void ColumnShares::Apply() {
  const int total = std::accumulate(weights_.begin(), weights_.end(), 0);
  const int width = viewport_->width();
  // With no weights, weights that sum to zero or less, or a viewport without width, the column
  // widths stay as they are.
  if (total <= 0 || width <= 0)
    return;
  int used = 0;
  const int last = static_cast<int>(weights_.size()) - 1;
  for (int column = 0; column <= last; ++column) {
    // The last column takes what the rounding left over, so the columns fill the width exactly.
    const int share =
        column == last ? width - used : width * weights_[static_cast<std::size_t>(column)] / total;
    table_->setColumnWidth(column, share);
    used += share;
  }
}

}  // namespace murmex
