/*
 * Adapts a Table cursor to a Qt item model. Columns map to field indexes computed once at
 * construction, and cells are read by position through ValueAt, so the cursor stays put. Any table
 * change resets the whole model through the change listener that the constructor installs and the
 * destructor removes. While the table inserts, an extra last row reads from the edit buffer. Edits
 * there only set values, while an edit on any other row cancels pending editing, moves the cursor,
 * sets the value and posts it. Register-word fields are translated between shown and stored words
 * on every read and write.
 */
#include "storage/table_model.h"

#include "common/register_words.h"

namespace murmex {
namespace {

// The fields whose values are register words (common/register_words.h): shown and edited in the
// console's language, stored in the register's own words.
bool HoldsRegisterWords(const QString& field) {
  // Matched by exact, case-sensitive name, unlike the lookups of TableDef.
  return field == QLatin1String("Present") || field == QLatin1String("Voting") ||
         field == QLatin1String("FeeMethod");
}

}  // namespace

TableModel::TableModel(Table& table, const QStringList& fields, QObject* parent)
    : QAbstractTableModel(parent), table_(table), fields_(fields) {
  // fields_ and indexes_ stay parallel, one entry per column.
  for (const QString& field : fields_)
    indexes_.push_back(table_.FieldIndex(field));
  table_.SetChangeListener([this] { TableChanged(); });
}

TableModel::~TableModel() {
  table_.SetChangeListener(nullptr);
}

void TableModel::SetTitles(const QStringList& titles) {
  titles_ = titles;
  // With no columns, columnCount() - 1 would be -1, so no header change is emitted.
  if (!fields_.isEmpty())
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString TableModel::FieldOfColumn(int column) const {
  return fields_.value(column);
}

void TableModel::TableChanged() {
  // A full reset rather than dataChanged, because a change may add, remove or reorder rows.
  beginResetModel();
  endResetModel();
}

bool TableModel::IsInsertRow(int row) const {
  return table_.CurrentState() == Table::State::Insert && row == table_.RecordCount();
}

int TableModel::InsertRow() const {
  return table_.CurrentState() == Table::State::Insert ? table_.RecordCount() : -1;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid())
    return 0;
  // For example, 5 visible rows while inserting gives 6, the sixth being the row being inserted.
  return table_.RecordCount() + (table_.CurrentState() == Table::State::Insert ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount())
    return {};
  const int field = indexes_[static_cast<size_t>(index.column())];
  const bool inserting = IsInsertRow(index.row());
  const auto valueOf = [&](int f) {
    // The insert row lies past the visible rows, so it reads the edit buffer; the others read by
    // position.
    return inserting ? table_.Value(f) : table_.ValueAt(index.row(), f);
  };
  const QVariant value = valueOf(field);
  const bool words = HoldsRegisterWords(fields_.at(index.column()));
  if (role == Qt::DisplayRole) {
    const QString text = table_.DisplayTextOf(field, value);
    return words ? ShownRegisterValue(text) : text;
  }
  if (role == Qt::EditRole) {
    const FieldDef& def = table_.Def().fields[static_cast<size_t>(field)];
    // An editable lookup is edited through its key, so the editor receives the key field's value
    // and not the looked-up text.
    if (def.kind == FieldKind::Lookup)
      return valueOf(table_.FieldIndex(def.lookupKeyField));
    return words ? QVariant(ShownRegisterValue(value.toString())) : value;
  }
  return {};
}

bool TableModel::setData(const QModelIndex& index, const QVariant& edited, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
    return false;
  const QVariant value = HoldsRegisterWords(fields_.at(index.column()))
                             ? QVariant(StoredRegisterValue(edited.toString()))
                             : edited;
  const FieldDef* def = table_.Def().Field(fields_.at(index.column()));
  // For a lookup, the chosen key is written into the row's own key field.
  const QString target = def->kind == FieldKind::Lookup ? def->lookupKeyField : def->name;
  if (IsInsertRow(index.row())) {
    // The insert row stays in editing; it is posted when the grid leaves the row, not after each
    // cell.
    if (!table_.SetValue(target, value))
      return Refuse();
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }
  // A half-finished edit or insert is discarded so that the cursor can move to the edited row.
  if (table_.IsEditing())
    table_.Cancel();
  if (!table_.SetPosition(index.row()))
    return false;
  // Each cell edit is its own post. On refusal the row is cancelled, so the cell shows its stored
  // value again.
  if (!table_.SetValue(target, value) || !table_.Post()) {
    const bool refused = Refuse();
    table_.Cancel();
    return refused;
  }
  return true;
}

bool TableModel::Refuse() {
  const Table::PostError error = table_.LastPostError();
  // Refused means beforePost said no and the data module's rules have told the operator. None
  // means no reason was recorded. In neither case is the refusal announced again.
  if (error != Table::PostError::Refused && error != Table::PostError::None)
    emit ValueRefused(error, table_.LastErrorField());
  return false;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const FieldDef* def = table_.Def().Field(fields_.value(index.column()));
  // Such a column is selectable and enabled, but never editable.
  if (def == nullptr || def->readOnly || readOnlyFields_.contains(def->name))
    return result;
  // AutoInc keys and calculated fields are never editable; lookups are editable only when named in
  // editableLookups_.
  if ((def->kind == FieldKind::Stored && def->type != FieldType::AutoInc) ||
      (def->kind == FieldKind::Lookup && editableLookups_.contains(def->name)))
    result |= Qt::ItemIsEditable;
  return result;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  if (orientation == Qt::Vertical)
    return section + 1;
  const QString title = titles_.value(section);
  return title.isEmpty() ? fields_.value(section) : title;
}

}  // namespace murmex
