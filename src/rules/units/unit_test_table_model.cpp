/*
 * Shows a UnitTestRun's entries to Qt views as a seven-column grid. It reads the run's entries on
 * every data call instead of keeping a copy. rows_ holds the row count the view was last given.
 * Refresh compares it with the run's count: when they differ it resets the model, otherwise it
 * reports every cell as changed.
 */
#include "rules/units/unit_test_table_model.h"

#include "common/string_table.h"

namespace murmex {

namespace {

constexpr int kUnitTestColumns = 7;
// The heading of column n is string-table entry kFirstHeading + n.
constexpr int kFirstHeading = 17040;

}  // namespace

void UnitTestTableModel::Refresh() {
  const int rows = run_.TestCount();
  // A different count needs a reset so the view's row count follows rows_. For example, going from
  // 12 to 15 units resets the model, while 15 to 15 only repaints it.
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }
  if (rows_ > 0)
    emit dataChanged(index(0, 0), index(rows_ - 1, kUnitTestColumns - 1));
}

int UnitTestTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int UnitTestTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kUnitTestColumns;
}

QVariant UnitTestTableModel::data(const QModelIndex& index, int role) const {
  // Also guards against the run holding fewer entries than rows_ before Refresh has caught up.
  if (!index.isValid() || index.row() >= run_.TestCount())
    return {};
  const int column = index.column();
  if (role == Qt::TextAlignmentRole) {
    // Columns 0, 5 and 6 (seat, good count and failed count) are centred; the others are
    // left-aligned.
    const bool centred = column == 0 || column == 5 || column == 6;
    return int((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole)
    return {};
  const testunit& entry = run_.Entries()[static_cast<std::size_t>(index.row())];
  // The unit and status columns get two leading spaces.
  const QString indent = QStringLiteral("  ");
  switch (column) {
    case 0:
      return entry.seatText;
    case 1:
      return indent + entry.unitText;
    case 2:
      return indent + entry.statusText;
    case 3:
      return entry.timeText;
    case 4:
      return entry.batteryText;
    case 5:
      return entry.goodText;
    case 6:
      return entry.failedText;
    default:
      return {};
  }
}

QVariant UnitTestTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kUnitTestColumns)
    return {};
  if (role == Qt::TextAlignmentRole)
    return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole)
    return {};
  // For example, section 2 shows string kFirstHeading + 2.
  return Str(kFirstHeading + section);
}

}  // namespace murmex
