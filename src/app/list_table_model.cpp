/*
 * Adapts a list mirror to Qt's table model. The row count is set from outside through SetCount,
 * and each cell reads the mirror's row at that index only when a view asks for it. Header sections
 * carry the 1-based row numbers and the three column titles.
 */
#include "app/list_table_model.h"

#include "common/string_table.h"

#include <algorithm>

namespace murmex {

ListTableModel::ListTableModel(const ListMirror& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

void ListTableModel::SetCount(int count) {
  // A full reset rather than insert or remove notices: views drop their cached rows and selection
  // and ask for every cell again.
  beginResetModel();
  // A negative count becomes zero rows.
  count_ = std::max(0, count);
  endResetModel();
}

int ListTableModel::rowCount(const QModelIndex& parent) const {
  // The table is flat: only the invisible root has children.
  return parent.isValid() ? 0 : count_;
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 3;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid())
    return {};
  // A count ahead of the buffer (never expected) shows empty cells rather than reading past it.
  showdelegateintable row;
  if (!rows_.Row(index.row(), row))
    return QString();
  switch (index.column()) {
    case 0:
      return QString::fromUtf8(row.name);
    case 1:
      return QString::fromUtf8(row.organisation);
    case 2:
      return QString::fromUtf8(row.function);
    default:
      return {};
  }
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical)
    return QString::number(section + 1);
  switch (section) {
    case 0:
      return Str(3451);
    case 1:
      return Str(3452);
    case 2:
      return Str(3453);
    default:
      return {};
  }
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace murmex
