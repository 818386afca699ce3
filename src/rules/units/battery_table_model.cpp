/*
 * Presents the controller's battery list as a Qt table that reads each entry through the source
 * callback whenever it is drawn, holding only a row count. EntryChanged moves that count to the
 * list's count minus the placeholder and then signals the changed row, and Clear resets it to
 * zero. Table row r shows list entry r+1.
 */
#include "rules/units/battery_table_model.h"

#include "common/string_table.h"

#include <QBrush>
#include <QColor>

#include <algorithm>

namespace murmex {

namespace {

constexpr int kColumns = 5;
constexpr int kHeadings[kColumns] = {0, 1760, 1761, 1762, 1763};

}  // namespace

std::array<int, 4> BatteryColumnWidths(int room, const std::array<int, 4>& content) {
  int used = 0;
  for (int width : content)
    used += width;
  const int spare = std::max(0, room - used);
  // Integer rounding leaves any remainder to the name column: room 100 with contents summing to 55
  // gives spare 45 and other 10, so the name gains 15; spare 10 gives other 2 and the name gains
  // 4.
  const int other = spare * 2 / 9;
  return {content[0] + spare - 3 * other, content[1] + other, content[2] + other,
          content[3] + other};
}

BatteryTableModel::BatteryTableModel(Source source, QObject* parent)
    : QAbstractTableModel(parent), source_(std::move(source)) {}

void BatteryTableModel::EntryChanged(int index, int count) {
  // A count of 0 gives no rows instead of -1.
  const int rows = std::max(0, count - 1);
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  // Entry 0, the placeholder, and entries past the rows get no row update.
  if (index >= 1 && index <= rows_)
    emit dataChanged(this->index(index - 1, 0), this->index(index - 1, kColumns - 1));
}

void BatteryTableModel::Clear() {
  beginResetModel();
  rows_ = 0;
  endResetModel();
}

int BatteryTableModel::LowCount() const {
  int low = 0;
  batteryentry entry;
  // Counting stops at the first entry the source refuses, even if rows_ is larger.
  for (int index = 1; index <= rows_ && source_(index, entry); ++index) {
    if (entry.level < kLowBatteryMark)
      ++low;
  }
  return low;
}

int BatteryTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int BatteryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant BatteryTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  batteryentry entry;
  // Rows beyond a list the controller has just emptied stay blank until the next report.
  if (!source_(index.row() + 1, entry))
    return {};
  if (role == Qt::ForegroundRole && entry.level < kLowBatteryMark)
    return QBrush(QColor(Qt::red));
  if (role == Qt::TextAlignmentRole && index.column() == 0)
    return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole)
    return {};
  switch (index.column()) {
    case 0:
      // The number column shows the row's position, not a field of the entry.
      return QString::number(index.row() + 1);
    case 1:
      return QString::fromUtf8(entry.name);
    case 2:
      return QString::fromUtf8(entry.seat);
    case 3:
      return QString::fromUtf8(entry.status);
    case 4:
      return QString::fromUtf8(entry.time);
    default:
      return {};
  }
}

QVariant BatteryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns)
    return {};
  // A heading of 0 leaves the number column untitled.
  return kHeadings[section] == 0 ? QString() : Str(kHeadings[section]);
}

}  // namespace murmex
