/*
 * Presents the agenda table to a grid by caching the record keys in table order; cell values are
 * read from the table by row position when asked for. The table's change listener compares freshly
 * read keys with the cache to choose between a repaint, a layout move and a reset. A grid-only new
 * row after the matters holds typed values in newValues_ until FinishNewRow inserts and posts them
 * as one record. Edits of existing rows position the table, set the field and post at once; a
 * failed post cancels the edit and may emit ValueRefused.
 */
#include "windows/meeting/agenda_grid_model.h"

#include "storage/table.h"

#include <algorithm>

namespace murmex {

AgendaGridModel::AgendaGridModel(Table& agenda, const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent), table_(agenda), fields_(fields) {
  // indexes_ lines up with fields_ by column, so data can map a grid column to a table field
  // index.
  for (const QString& field : fields_)
    indexes_.push_back(table_.FieldIndex(field));
  keyIndex_ = table_.FieldIndex(table_.Def().keyField);
  keys_ = ReadKeys();
  // The listener is registered here and cleared in the destructor, so the table stops calling into
  // the model once it is gone.
  table_.SetChangeListener([this] { TableChanged(); });
}

AgendaGridModel::~AgendaGridModel() {
  table_.SetChangeListener(nullptr);
}

void AgendaGridModel::SetTitles(const QStringList& titles) {
  titles_ = titles;
  emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

std::vector<qint64> AgendaGridModel::ReadKeys() const {
  std::vector<qint64> keys;
  // A closed table gives no keys, and the grid shows no matters.
  const int count = table_.IsOpen() ? table_.RecordCount() : 0;
  keys.reserve(static_cast<std::size_t>(count));
  for (int row = 0; row < count; ++row)
    keys.push_back(table_.ValueAt(row, keyIndex_).toLongLong());
  return keys;
}

void AgendaGridModel::TableChanged() {
  std::vector<qint64> now = ReadKeys();
  // With the same keys in the same order only values can have changed, so every cell is repainted;
  // an empty table needs nothing.
  if (now == keys_) {
    if (!keys_.empty())
      emit dataChanged(index(0, 0), index(static_cast<int>(keys_.size()) - 1, columnCount() - 1));
    return;
  }
  // The same keys in a new order are treated as a move. For example, keys_ {7,3,9} and now
  // {3,9,7}: a persistent index on row 0 (key 7) moves to row 2.
  if (now.size() == keys_.size() && std::is_permutation(now.begin(), now.end(), keys_.begin())) {
    // The same matters in another order: the cursor and open editors go along with their
    // matter.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& old : before) {
      const int row = old.row();
      // The number of matters is unchanged in this branch, so the new row's index, keys_.size(),
      // is the same before and after.
      if (row >= static_cast<int>(keys_.size())) {
        after << old;  // the new row stays last
        continue;
      }
      const auto found = std::find(now.begin(), now.end(), keys_[static_cast<std::size_t>(row)]);
      after << createIndex(static_cast<int>(found - now.begin()), old.column());
    }
    keys_ = std::move(now);
    changePersistentIndexList(before, after);
    emit layoutChanged();
    return;
  }
  // Matters were added or removed, so persistent indexes cannot be mapped and the grid is reset.
  beginResetModel();
  keys_ = std::move(now);
  endResetModel();
}

int AgendaGridModel::NewRowIndex() const {
  return newRow_ ? static_cast<int>(keys_.size()) : -1;
}

void AgendaGridModel::BeginNewRow() {
  if (newRow_)
    return;
  const int row = static_cast<int>(keys_.size());
  beginInsertRows(QModelIndex(), row, row);
  newRow_ = true;
  // There is one invalid QVariant per field; an invalid value means nothing was typed in that
  // column.
  newValues_ = QVector<QVariant>(fields_.size());
  endInsertRows();
}

bool AgendaGridModel::NewRowTouched() const {
  // A value counts only if it is non-blank after trimming, so a cell holding only spaces leaves
  // the row untouched.
  return newRow_ && std::any_of(newValues_.begin(), newValues_.end(), [](const QVariant& value) {
           return value.isValid() && !value.toString().trimmed().isEmpty();
         });
}

void AgendaGridModel::DropNewRow() {
  if (!newRow_)
    return;
  const int row = NewRowIndex();
  beginRemoveRows(QModelIndex(), row, row);
  newRow_ = false;
  newValues_.clear();
  endRemoveRows();
}

int AgendaGridModel::FinishNewRow() {
  if (!newRow_)
    return -1;
  if (!NewRowTouched()) {
    DropNewRow();
    return -1;
  }
  // Any pending edit of the table is cancelled before the new record is inserted.
  if (table_.IsEditing())
    table_.Cancel();
  table_.Insert();
  bool set = true;
  for (int column = 0; column < fields_.size(); ++column)
    set = set &&
          (!newValues_[column].isValid() || table_.SetValue(fields_[column], newValues_[column]));
  if (!set || !table_.Post()) {
    Refuse();
    table_.Cancel();
    return -1;
  }
  const std::optional<qint64> key = table_.Key();
  // The stored matter is among the table's rows now; the grid's extra row goes.
  DropNewRow();
  return key ? RowOfKey(*key) : -1;
}

int AgendaGridModel::RowOfKey(qint64 key) const {
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  return found == keys_.end() ? -1 : static_cast<int>(found - keys_.begin());
}

qint64 AgendaGridModel::KeyOfRow(int row) const {
  return row >= 0 && row < static_cast<int>(keys_.size()) ? keys_[static_cast<std::size_t>(row)]
                                                          : -1;
}

int AgendaGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(keys_.size()) + (newRow_ ? 1 : 0);
}

int AgendaGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant AgendaGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount() ||
      (role != Qt::DisplayRole && role != Qt::EditRole))
    return {};
  const int field = indexes_[static_cast<std::size_t>(index.column())];
  // The new row reads from newValues_; value() gives an invalid QVariant for a column outside the
  // vector.
  const QVariant value = index.row() == NewRowIndex() ? newValues_.value(index.column())
                                                      : table_.ValueAt(index.row(), field);
  // The display role formats the value through the table's text for that field; the edit role
  // hands the raw value to the editor.
  return role == Qt::DisplayRole ? QVariant(table_.DisplayTextOf(field, value)) : value;
}

bool AgendaGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // flags marks every valid index editable, so this rejects only invalid indexes and roles other
  // than edit.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  if (index.row() == NewRowIndex()) {
    newValues_[index.column()] = value;
    emit dataChanged(index, index);
    return true;
  }
  if (table_.IsEditing())
    table_.Cancel();
  // The grid row is used as the table position, which holds because keys_ follows the table's
  // record order.
  if (!table_.SetPosition(index.row()))
    return false;
  if (!table_.SetValue(fields_.at(index.column()), value) || !table_.Post()) {
    Refuse();
    table_.Cancel();
    return false;
  }
  return true;
}

void AgendaGridModel::Refuse() {
  const Table::PostError error = table_.LastPostError();
  // Refused and None are not announced; only the other post errors reach the window through
  // ValueRefused.
  if (error != Table::PostError::Refused && error != Table::PostError::None)
    emit ValueRefused(error, table_.LastErrorField());
}

Qt::ItemFlags AgendaGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant AgendaGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical)
    return section == NewRowIndex() ? QVariant(QStringLiteral("*")) : QVariant(section + 1);
  const QString title = titles_.value(section);
  // A missing or empty title falls back to the field name.
  return title.isEmpty() ? fields_.value(section) : title;
}

}  // namespace murmex
