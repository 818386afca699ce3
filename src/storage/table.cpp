/*
 * Keeps a whole table in memory as rows sorted by the current index, with a cursor that moves over
 * visible_, a list of row indexes chosen by the filter and the master link; edits are written
 * through DbConnection. Load reads the stored columns, fills calculated fields and sorts.
 * RebuildVisible recomputes visible_ and the cursor, and IndexKeys rebuilds the key-to-row map
 * only when keysDirty_ is set. An edit works on a copy in buffer_ until Post validates it, writes
 * it inside a transaction and puts the row back in sort order. The connection's per-table
 * generation lets a table reload when it has fallen behind, and Changed tells one listener of
 * changes, held back while controls are disabled.
 */
#include "storage/table.h"

#include "storage/db_connection.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcTable, "murmex.data")

bool IsText(const QVariant& value) {
  return value.typeId() == QMetaType::QString;
}

// Bulk writes put many rows into one statement, each statement being a round trip to a server;
// no statement carries more values than every engine takes (999 for older SQLite).
constexpr int kMaxValuesPerStatement = 999;

// An invalid variant and a typed null count alike, so a missing value and an SQL NULL read the
// same everywhere.
bool IsNullValue(const QVariant& v) {
  return !v.isValid() || v.isNull();
}

// Converts a value read from the database into the field's in-memory type. Times are stored as
// milliseconds since midnight, so 3723000 comes back as 01:02:03. NULL stays an invalid variant.
QVariant FromSql(FieldType type, const QVariant& v) {
  if (IsNullValue(v))
    return {};
  switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
      return v.toInt();
    case FieldType::Float:
    case FieldType::Currency:
      return v.toDouble();
    case FieldType::Time:
      return QTime::fromMSecsSinceStartOfDay(v.toInt());
    case FieldType::String:
      return v.toString();
  }
  return {};
}

// The reverse of FromSql, for binding. A null becomes a null variant typed for the column, and a
// time becomes its milliseconds since midnight.
QVariant ToSql(FieldType type, const QVariant& v) {
  switch (type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt:
      return IsNullValue(v) ? QVariant(QMetaType::fromType<int>()) : QVariant(v.toInt());
    case FieldType::Float:
    case FieldType::Currency:
      return IsNullValue(v) ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
    case FieldType::Time:
      return IsNullValue(v) ? QVariant(QMetaType::fromType<int>())
                            : QVariant(v.toTime().msecsSinceStartOfDay());
    case FieldType::String:
      return IsNullValue(v) ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString());
  }
  return {};
}

// Three-way comparison used for sorting and Locate. A null sorts before any value and equals
// another null. Strings compare with or without case, times by milliseconds, Float and Currency as
// doubles, and every other type as 64-bit integers.
int CompareValues(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive) {
  const bool an = IsNullValue(a);
  const bool bn = IsNullValue(b);
  if (an || bn)
    return an == bn ? 0 : (an ? -1 : 1);
  switch (type) {
    case FieldType::String:
      return a.toString().compare(b.toString(),
                                  caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case FieldType::Time: {
      const int x = a.toTime().msecsSinceStartOfDay();
      const int y = b.toTime().msecsSinceStartOfDay();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float:
    case FieldType::Currency: {
      const double x = a.toDouble();
      const double y = b.toDouble();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
      const qint64 x = a.toLongLong();
      const qint64 y = b.toLongLong();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
  }
}

}  // namespace

// Resolves through the owning table, so a lookup field in a row given to a filter reads the source
// table's value.
QVariant RowView::Value(int field) const {
  return table_.ResolvedValue(values_, field);
}

QVariant RowView::Value(const QString& field) const {
  return Value(table_.FieldIndex(field));
}

bool RowView::IsNull(const QString& field) const {
  return IsNullValue(Value(field));
}

// Caches the key column's position and the stored fields' positions in field order, which is also
// the column order Load selects. lookups_ gets one slot per field so that a field index addresses
// it directly. The table is not open yet, so the default index only sets the sort fields.
Table::Table(DbConnection& connection, const TableDef& def, QString componentName)
    : connection_(connection), def_(def), name_(std::move(componentName)) {
  keyIndex_ = def_.FieldIndex(def_.keyField);
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (def_.fields[i].kind == FieldKind::Stored)
      storedFields_.push_back(static_cast<int>(i));
  lookups_.resize(def_.fields.size());
  SetIndexName(def_.defaultIndex);
}

// The listener is dropped first, so the Changed call inside Close tells nobody while the table is
// being destroyed.
Table::~Table() {
  listener_ = nullptr;
  Close();
}

// Fails when the connection is closed or the rows cannot be read; on success the cursor is on the
// first visible row.
bool Table::Open() {
  if (IsOpen())
    return true;
  if (!connection_.IsOpen())
    return false;
  if (!Load())
    return false;
  state_ = State::Browse;
  RebuildVisible(std::nullopt);
  return true;
}

// Drops any edit and all rows in memory. Clearing masterSynced_ makes the next open read the
// master's value again.
void Table::Close() {
  if (!IsOpen())
    return;
  if (IsEditing())
    Cancel();
  rows_.clear();
  visible_.clear();
  keyToRow_.clear();
  keysDirty_ = true;
  pos_ = -1;
  eof_ = bof_ = true;
  masterSynced_ = false;
  state_ = State::Inactive;
  Changed();
}

bool Table::Load() {
  // While the server is away the rows in memory are the freshest there are.
  if (!connection_.CanRead())
    return false;
  // Only stored fields are selected; column j of the result maps back to field storedFields_[j].
  QStringList columns;
  for (int i : storedFields_)
    columns << QuotedIdentifier(def_.fields[static_cast<size_t>(i)].name);
  QSqlQuery query(connection_.Database());
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                      .arg(columns.join(u','), QuotedIdentifier(def_.name),
                           QuotedIdentifier(def_.keyField)))) {
    qCWarning(lcTable) << "cannot read table" << def_.name << query.lastError().text();
    return false;
  }
  rows_.clear();
  const int fieldCount = static_cast<int>(def_.fields.size());
  while (query.next()) {
    // Each row has a slot for every field. Slots of fields that are not stored stay null unless
    // calc_ fills them.
    QList<QVariant> row(fieldCount);
    for (size_t j = 0; j < storedFields_.size(); ++j) {
      const int i = storedFields_[j];
      row[i] = FromSql(def_.fields[static_cast<size_t>(i)].type, query.value(static_cast<int>(j)));
    }
    if (calc_)
      calc_(*this, row);
    rows_.push_back(std::move(row));
  }
  // Rows come ordered by key but are sorted again by the current index. The recorded generation
  // marks this load as current for RefreshIfStale.
  Sort();
  keysDirty_ = true;
  generation_ = connection_.Generation(def_.name);
  return true;
}

// Refused during an edit, because editRow_ points into rows_, which a reload replaces. The cursor
// goes back to the same key when that row is still visible, and to the first row otherwise.
bool Table::Refresh() {
  if (!IsOpen() || IsEditing())
    return false;
  const std::optional<qint64> key = Key();
  if (!Load())
    return false;
  RebuildVisible(key);
  Changed();
  return true;
}

// Reloads only when the connection's generation for this table differs from the one recorded at
// this object's last load or write.
void Table::RefreshIfStale() {
  if (IsOpen() && !IsEditing() && generation_ != connection_.Generation(def_.name))
    Refresh();
}

// An empty name selects no index, so rows are ordered by key alone; an unknown name is refused and
// the current order stays. While the table is open and browsing, rows are sorted again and the
// cursor stays on its key. During an edit only the sort fields change until the next sort.
bool Table::SetIndexName(const QString& index) {
  const IndexDef* def = nullptr;
  if (!index.isEmpty()) {
    def = def_.Index(index);
    if (def == nullptr)
      return false;
  }
  index_ = def;
  indexName_ = def != nullptr ? def->name : QString();
  indexFields_.clear();
  if (def != nullptr)
    for (const QString& field : def->fields)
      indexFields_.push_back(def_.FieldIndex(field));
  if (IsOpen() && !IsEditing()) {
    const std::optional<qint64> key = Key();
    Sort();
    keysDirty_ = true;
    RebuildVisible(key);
    Changed();
  }
  return true;
}

// The new filter takes effect at once only while filtering is on; otherwise it waits for
// SetFiltered(true).
void Table::SetFilter(std::function<bool(const RowView&)> filter) {
  filter_ = std::move(filter);
  if (filtered_ && IsOpen()) {
    RebuildVisible(Key());
    Changed();
  }
}

// Applies the filter again after something it reads has changed, keeping the cursor on its key.
void Table::Refilter() {
  if (!IsOpen() || !filtered_)
    return;
  RebuildVisible(Key());
  Changed();
}

// The key is taken before the flag changes, while pos_ still indexes the visible list built under
// the old setting.
void Table::SetFiltered(bool on) {
  if (filtered_ == on)
    return;
  const std::optional<qint64> key = IsOpen() ? Key() : std::nullopt;
  filtered_ = on;
  if (IsOpen()) {
    RebuildVisible(key);
    Changed();
  }
}

// The cursor goes to the first row, not to the current key, because the rows shown now belong to a
// different master. Clearing masterSynced_ makes RebuildVisible read the master's value afresh.
void Table::SetMasterLink(const MasterLink& link) {
  masterLink_ = link;
  masterSynced_ = false;
  if (IsOpen()) {
    RebuildVisible(std::nullopt);
    Changed();
  }
}

// Returns the link it removes, so the caller can put it back later with SetMasterLink.
Table::MasterLink Table::ClearMasterLink() {
  MasterLink old = masterLink_;
  SetMasterLink({});
  return old;
}

// Ignored unless the field exists and is a lookup. keyField is the local field that holds the
// source's key; resultField is the source column that is shown. A null source leaves resultField
// at -1, so ResolvedValue returns null.
void Table::SetLookupSource(const QString& lookupField, Table* source) {
  const int i = def_.FieldIndex(lookupField);
  if (i < 0 || def_.fields[static_cast<size_t>(i)].kind != FieldKind::Lookup)
    return;
  const FieldDef& f = def_.fields[static_cast<size_t>(i)];
  LookupLink& link = lookups_[static_cast<size_t>(i)];
  link.source = source;
  link.keyField = def_.FieldIndex(f.lookupKeyField);
  link.resultField = source != nullptr ? source->FieldIndex(f.lookupResultField) : -1;
}

Table* Table::LookupSource(int lookupField) const {
  if (lookupField < 0 || lookupField >= static_cast<int>(lookups_.size()))
    return nullptr;
  return lookups_[static_cast<size_t>(lookupField)].source;
}

// Returns the source row whose key equals the current row's lookup key field. Returns null when
// there is no current row, no link or a null key. The pointer refers into the source's rows_ and
// should not be kept across changes to those rows.
const QList<QVariant>* Table::LookupRow(int lookupField) const {
  SyncMaster();
  if (lookupField < 0 || lookupField >= static_cast<int>(lookups_.size()))
    return nullptr;
  if (!IsEditing() && visible_.empty())
    return nullptr;
  const LookupLink& link = lookups_[static_cast<size_t>(lookupField)];
  if (link.source == nullptr || link.keyField < 0)
    return nullptr;
  const QVariant& key = CurrentRow()[link.keyField];
  return IsNullValue(key) ? nullptr : link.source->FindRowByKey(key.toLongLong());
}

// Checks the generation first, so rows changed since this table's last load are found after a
// reload.
const QList<QVariant>* Table::FindRowByKey(qint64 key) {
  if (!IsOpen())
    return nullptr;
  RefreshIfStale();
  const int i = RowIndexOfKey(key);
  return i < 0 ? nullptr : &rows_[static_cast<size_t>(i)];
}

// calc_ fills fields from a row's own values. It is called after Load reads a row and after each
// change to a row in memory.
void Table::SetCalcFields(std::function<void(const Table&, QList<QVariant>&)> calc) {
  calc_ = std::move(calc);
}

// bof_ is set even when rows exist, as for a cursor that has just reached the start. eof_ is set
// only when nothing is visible.
void Table::First() {
  SyncMaster();
  pos_ = visible_.empty() ? -1 : 0;
  eof_ = visible_.empty();
  bof_ = true;
}

// Moving past the last row leaves pos_ on that row and only raises eof_, so a loop that runs until
// Eof reads the last row once.
void Table::Next() {
  SyncMaster();
  if (pos_ + 1 < static_cast<int>(visible_.size())) {
    ++pos_;
    bof_ = false;
  } else {
    eof_ = true;
  }
}

void Table::Prior() {
  SyncMaster();
  if (pos_ > 0) {
    --pos_;
    eof_ = false;
  } else {
    bof_ = true;
  }
}

// Mirrors First: eof_ is raised on the last row, and pos_ becomes -1 when nothing is visible.
void Table::Last() {
  SyncMaster();
  pos_ = static_cast<int>(visible_.size()) - 1;
  eof_ = true;
  bof_ = visible_.empty();
}

// An empty visible list counts as both ends, whatever the flags say.
bool Table::Eof() const {
  SyncMaster();
  return eof_ || visible_.empty();
}

bool Table::Bof() const {
  SyncMaster();
  return bof_ || visible_.empty();
}

bool Table::IsEmpty() const {
  SyncMaster();
  return visible_.empty();
}

int Table::RecordCount() const {
  SyncMaster();
  return static_cast<int>(visible_.size());
}

int Table::Position() const {
  SyncMaster();
  return pos_;
}

// Positions by index into the visible list and clears both end flags.
bool Table::SetPosition(int visibleRow) {
  SyncMaster();
  if (visibleRow < 0 || visibleRow >= static_cast<int>(visible_.size()))
    return false;
  pos_ = visibleRow;
  eof_ = bof_ = false;
  return true;
}

// A bookmark holds the row's key, so it survives sorting and reloads. During an insert it holds no
// key, and GotoBookmark then fails.
Table::Bookmark Table::GetBookmark() const {
  return Bookmark{Key()};
}

bool Table::GotoBookmark(const Bookmark& bookmark) {
  return bookmark.key.has_value() && GotoKey(*bookmark.key);
}

// Fails when the key is unknown or its row is hidden by the filter or the master link. The search
// through visible_ is linear.
bool Table::GotoKey(qint64 key) {
  SyncMaster();
  const int row = RowIndexOfKey(key);
  if (row < 0)
    return false;
  const auto it = std::find(visible_.begin(), visible_.end(), row);
  if (it == visible_.end())
    return false;
  pos_ = static_cast<int>(it - visible_.begin());
  eof_ = bof_ = false;
  return true;
}

// Converts the wanted value as SetValue would, so the text "12" finds the integer 12, and an empty
// text for a string field becomes null and finds the first null. Only visible rows are searched,
// in their current order, and case counts.
bool Table::Locate(const QString& field, const QVariant& value) {
  SyncMaster();
  const int f = FieldIndex(field);
  if (f < 0)
    return false;
  const std::optional<QVariant> wanted = ConvertIn(f, value);
  if (!wanted)
    return false;
  const FieldDef& def = def_.fields[static_cast<size_t>(f)];
  for (size_t v = 0; v < visible_.size(); ++v) {
    const QVariant here = ResolvedValue(rows_[static_cast<size_t>(visible_[v])], f);
    if (IsNullValue(here) != IsNullValue(*wanted))
      continue;
    if (IsNullValue(here) || CompareValues(here, *wanted, def.type, false) == 0) {
      pos_ = static_cast<int>(v);
      eof_ = bof_ = false;
      return true;
    }
  }
  return false;
}

// During an edit the buffer stands for the current row. Otherwise pos_ must point into a non-empty
// visible list, which callers check first.
const QList<QVariant>& Table::CurrentRow() const {
  if (IsEditing())
    return buffer_;
  return rows_[static_cast<size_t>(visible_[static_cast<size_t>(pos_)])];
}

// A lookup field is never read from the row itself. Its value is the result field of the source
// row whose key matches the row's key field; a key field holding 7 shows the result column of
// source row 7. Indexes out of range and incomplete links give null.
QVariant Table::ResolvedValue(const QList<QVariant>& row, int field) const {
  if (field < 0 || field >= row.size())
    return {};
  const FieldDef& f = def_.fields[static_cast<size_t>(field)];
  if (f.kind != FieldKind::Lookup)
    return row[field];
  const LookupLink& link = lookups_[static_cast<size_t>(field)];
  if (link.source == nullptr || link.keyField < 0 || link.resultField < 0)
    return {};
  const QVariant key = row[link.keyField];
  if (IsNullValue(key))
    return {};
  const QList<QVariant>* found = link.source->FindRowByKey(key.toLongLong());
  return found == nullptr ? QVariant() : (*found)[link.resultField];
}

QVariant Table::Value(int field) const {
  SyncMaster();
  if (!IsEditing() && visible_.empty())
    return {};
  return ResolvedValue(CurrentRow(), field);
}

QVariant Table::Value(const QString& field) const {
  return Value(FieldIndex(field));
}

bool Table::IsNull(const QString& field) const {
  return IsNullValue(Value(field));
}

// Null reads as 0, so the result cannot tell an empty field from a stored zero.
int Table::IntValue(const QString& field) const {
  const QVariant v = Value(field);
  return IsNullValue(v) ? 0 : v.toInt();
}

QString Table::DisplayText(const QString& field) const {
  const int f = FieldIndex(field);
  return DisplayTextOf(f, Value(f));
}

// Currency always shows two decimals with a point, so 3.5 becomes "3.50". Float uses
// QString::number's default format. A null value or an unknown field gives an empty text.
QString Table::DisplayTextOf(int f, const QVariant& v) const {
  if (f < 0 || f >= static_cast<int>(def_.fields.size()) || IsNullValue(v))
    return {};
  switch (def_.fields[static_cast<size_t>(f)].type) {
    case FieldType::Time:
      return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::Currency:
      return QString::number(v.toDouble(), 'f', 2);
    case FieldType::Float:
      return QString::number(v.toDouble());
    default:
      return v.toString();
  }
}

// Reads any visible row without moving the cursor.
QVariant Table::ValueAt(int visibleRow, int field) const {
  SyncMaster();
  if (visibleRow < 0 || visibleRow >= static_cast<int>(visible_.size()))
    return {};
  return ResolvedValue(rows_[static_cast<size_t>(visible_[static_cast<size_t>(visibleRow)])],
                       field);
}

// A row being inserted has no key yet, because it gets one only when it is written. A row being
// edited keeps the key in its buffer.
std::optional<qint64> Table::Key() const {
  SyncMaster();
  if (IsEditing()) {
    if (state_ == State::Insert)
      return std::nullopt;
    return RowKey(buffer_);
  }
  if (visible_.empty() || pos_ < 0)
    return std::nullopt;
  return RowKey(CurrentRow());
}

// A null key reads as 0.
qint64 Table::RowKey(const QList<QVariant>& row) const {
  return row[keyIndex_].toLongLong();
}

// Works only from Browse with a current row. The row is copied to buffer_, and editRow_ remembers
// its place in rows_; Post compares against that row and then replaces it.
void Table::Edit() {
  if (state_ != State::Browse || IsEmpty())
    return;
  editRow_ = visible_[static_cast<size_t>(pos_)];
  buffer_ = rows_[static_cast<size_t>(editRow_)];
  state_ = State::Edit;
}

// Starts from an empty buffer and drops any edit in progress. A detail table fills its link field
// from the master's current value, then calc_ and afterInsert may fill more. Nothing is written
// until Post.
void Table::Insert() {
  if (!IsOpen())
    return;
  if (IsEditing())
    Cancel();
  buffer_ = QList<QVariant>(static_cast<qsizetype>(def_.fields.size()));
  if (masterLink_.master != nullptr) {
    const int detail = FieldIndex(masterLink_.detailField);
    if (detail >= 0)
      buffer_[detail] = MasterValue();
  }
  if (calc_)
    calc_(*this, buffer_);
  editRow_ = -1;
  state_ = State::Insert;
  if (afterInsert)
    afterInsert(*this);
}

// The text is parsed with the C locale, so after the replacement only a point separates decimals.
// Text such as "1.2.3" is refused, and so are infinite and NaN results.
std::optional<double> ReadDecimal(const QString& text) {
  QString number = text.trimmed();
  // An operator types the decimal comma of the console's language or a point, whichever the
  // keyboard gives; a group separator is not accepted, so "1,250" is one and a quarter.
  number.replace(u',', u'.');
  bool ok = false;
  const double value = QLocale::c().toDouble(number, &ok);
  if (!ok || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// Turns a value from a user or a caller into the field's in-memory type. Returns nullopt when the
// value cannot be read and an empty QVariant for null. Integer text is trimmed and must fit 32
// bits, so "3000000000" is refused. Times take a QTime or 0 to 86399999 milliseconds.
std::optional<QVariant> Table::ConvertIn(int field, const QVariant& value) const {
  if (field < 0)
    return std::nullopt;
  const FieldDef& f = def_.fields[static_cast<size_t>(field)];
  if (IsNullValue(value))
    return QVariant();
  bool ok = true;
  switch (f.type) {
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: {
      const qint64 v =
          IsText(value) ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
      if (!ok || v < INT32_MIN || v > INT32_MAX)
        return std::nullopt;
      return QVariant(static_cast<int>(v));
    }
    case FieldType::Float:
    case FieldType::Currency: {
      if (IsText(value)) {
        const std::optional<double> read = ReadDecimal(value.toString());
        if (!read)
          return std::nullopt;
        return QVariant(*read);
      }
      const double v = value.toDouble(&ok);
      if (!ok)
        return std::nullopt;
      return QVariant(v);
    }
    case FieldType::Time: {
      if (value.typeId() == QMetaType::QTime) {
        if (!value.toTime().isValid())
          return std::nullopt;
        return value;
      }
      const int ms = value.toInt(&ok);
      if (!ok || ms < 0 || ms >= 86400000)
        return std::nullopt;
      return QVariant(QTime::fromMSecsSinceStartOfDay(ms));
    }
    case FieldType::String: {
      const QString text = value.toString();
      // An empty text is stored as null, so an empty value in a required text field fails
      // Validate.
      if (text.isEmpty())
        return QVariant();
      return QVariant(text);
    }
  }
  return std::nullopt;
}

// Only stored, non-autoincrement fields can be set, and setting a field on a browsed row starts
// the edit. A value that cannot be read leaves the buffer as it was and records Unreadable with
// the field's name. calc_ runs again after each accepted value.
bool Table::SetValue(const QString& field, const QVariant& value) {
  lastError_ = PostError::None;
  const int i = FieldIndex(field);
  if (i < 0)
    return false;
  const FieldDef& f = def_.fields[static_cast<size_t>(i)];
  if (f.kind != FieldKind::Stored || f.type == FieldType::AutoInc)
    return false;
  if (!IsEditing())
    Edit();
  if (!IsEditing())
    return false;
  const std::optional<QVariant> converted = ConvertIn(i, value);
  if (!converted) {
    lastError_ = PostError::Unreadable;
    lastErrorField_ = f.name;
    return false;
  }
  buffer_[i] = *converted;
  if (calc_)
    calc_(*this, buffer_);
  return true;
}

// Checks what the field definitions state: required fields are not null, text fits the field's
// size, and SmallInt lies in -32768..32767. lastErrorField_ names the first field that fails and
// is cleared on success.
bool Table::Validate(const QList<QVariant>& row) {
  for (int i : storedFields_) {
    const FieldDef& f = def_.fields[static_cast<size_t>(i)];
    if (f.type == FieldType::AutoInc)
      continue;
    const QVariant& v = row[i];
    lastErrorField_ = f.name;
    if (IsNullValue(v)) {
      if (f.required) {
        lastError_ = PostError::Required;
        return false;
      }
      continue;
    }
    if (f.type == FieldType::String && v.toString().size() > f.size) {
      lastError_ = PostError::TooLong;
      return false;
    }
    if (f.type == FieldType::SmallInt && (v.toInt() < -32768 || v.toInt() > 32767)) {
      lastError_ = PostError::OutOfRange;
      return false;
    }
  }
  lastErrorField_.clear();
  return true;
}

bool Table::InsertRow(QList<QVariant>& row) {
  // A server database gets the key from the console, so that the row has it at once even when
  // the post has to wait for the server.
  std::optional<qint64> key;
  if (connection_.HandsOutKeys()) {
    key = connection_.NewKey(def_.name, def_.keyField);
    if (!key)
      return false;
    row[keyIndex_] = static_cast<int>(*key);
  }
  QStringList columns;
  QStringList marks;
  QVariantList values;
  for (int i : storedFields_) {
    // When the console hands out no key, the key column is left out so the engine numbers the row;
    // LastInsertId then writes that key back into the row.
    if (i == keyIndex_ && !key)
      continue;
    const FieldDef& f = def_.fields[static_cast<size_t>(i)];
    columns << QuotedIdentifier(f.name);
    marks << QStringLiteral("?");
    values << ToSql(f.type, row[i]);
  }
  DbConnection::Transaction tx(connection_);
  if (!connection_.Write(
          {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
               .arg(QuotedIdentifier(def_.name), columns.join(u','), marks.join(u',')),
           values, def_.name, PendingStatement::Change::Insert, key.value_or(0)}))
    return false;
  if (!key)
    row[keyIndex_] = connection_.LastInsertId().toInt();
  return tx.Commit();
}

// Writes only the changed columns, with the key bound last to match the placeholder in WHERE.
bool Table::UpdateRow(const QList<QVariant>& row, const std::vector<int>& changed) {
  QStringList sets;
  QVariantList values;
  for (int i : changed) {
    const FieldDef& f = def_.fields[static_cast<size_t>(i)];
    sets << QuotedIdentifier(f.name) + QStringLiteral(" = ?");
    values << ToSql(f.type, row[i]);
  }
  values << ToSql(FieldType::Integer, row[keyIndex_]);
  DbConnection::Transaction tx(connection_);
  if (!connection_.Write(
          {QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
               .arg(QuotedIdentifier(def_.name), sets.join(u','), QuotedIdentifier(def_.keyField)),
           values, def_.name, PendingStatement::Change::Update, RowKey(row)}))
    return false;
  return tx.Commit();
}

bool Table::Post() {
  lastError_ = PostError::None;
  lastErrorField_.clear();
  if (!IsEditing()) {
    lastError_ = PostError::NotEditing;
    return false;
  }
  // A refused post keeps the buffer and the state, so the caller can correct the values and post
  // again.
  if (beforePost && !beforePost(*this)) {
    lastError_ = PostError::Refused;
    return false;
  }
  if (!Validate(buffer_))
    return false;
  const bool insert = state_ == State::Insert;
  QList<QVariant> row = buffer_;
  std::vector<int> changed;
  // Only stored, non-key fields whose value differs from the row as last loaded or posted are
  // written.
  if (!insert) {
    const QList<QVariant>& old = rows_[static_cast<size_t>(editRow_)];
    for (int i : storedFields_)
      if (i != keyIndex_ && old[i] != row[i])
        changed.push_back(i);
  }
  // The row and what the data module writes after it (the attendance log of a seat) are stored
  // together or not at all.
  DbConnection::Transaction whole(connection_);
  // A post that changes nothing leaves the stored row as it is.
  const bool written = insert ? InsertRow(row) : changed.empty() || UpdateRow(row, changed);
  if (!written) {
    lastError_ = PostError::Database;
    return false;
  }
  if (calc_)
    calc_(*this, row);
  const qint64 key = RowKey(row);
  // A row moves within rows_ when it is new or when any sort field changed. Otherwise it is
  // overwritten in place and keeps its visible position.
  bool reorder = insert;
  if (!insert) {
    for (int f : indexFields_)
      if (rows_[static_cast<size_t>(editRow_)][f] != row[f])
        reorder = true;
    if (reorder)
      rows_.erase(rows_.begin() + editRow_);
    else
      rows_[static_cast<size_t>(editRow_)] = row;
  }
  if (reorder) {
    // upper_bound finds the place in the sorted rows. Less ends on the key, so rows with different
    // keys never compare equal.
    const auto at = std::upper_bound(
        rows_.begin(), rows_.end(), row,
        [this](const QList<QVariant>& a, const QList<QVariant>& b) { return Less(a, b); });
    rows_.insert(at, std::move(row));
    keysDirty_ = true;
  }
  state_ = State::Browse;
  buffer_.clear();
  // A moved row gets a full rebuild with the cursor on its key. An edited row that no longer
  // passes the filter or the master link leaves visible_, and the cursor stays at the same visible
  // index or drops to the new last one.
  if (reorder) {
    RebuildVisible(key);
  } else if ((filtered_ || masterLink_.master != nullptr) &&
             !Passes(rows_[static_cast<size_t>(editRow_)])) {
    visible_.erase(visible_.begin() + pos_);
    if (pos_ >= static_cast<int>(visible_.size())) {
      pos_ = static_cast<int>(visible_.size()) - 1;
      eof_ = true;
    }
  }
  editRow_ = -1;
  // A post that changed nothing neither advances the generation nor tells the listener.
  if (insert || !changed.empty()) {
    generation_ = connection_.Touch(def_.name);
    Changed();
  }
  // A listener told of the change may have moved the cursor (a grid following its view's
  // current row): the data module's rules after a post work on the posted row.
  if (afterPost) {
    GotoKey(key);
    afterPost(*this);
  }
  if (!whole.Commit()) {
    lastError_ = PostError::Database;
    // The rows in memory follow the database, which kept the row as it was.
    Refresh();
    return false;
  }
  return true;
}

// Bulk insert of rows laid out by field index. The key and any non-stored slots of the input are
// ignored. Every row is converted and validated before anything is written, so one bad value stops
// the whole batch with no write, with OutOfRange and the field's name recorded.
bool Table::InsertRows(const std::vector<QList<QVariant>>& rows) {
  if (!IsOpen())
    return false;
  Cancel();
  bool ok = true;
  std::vector<QList<QVariant>> checked;
  checked.reserve(rows.size());
  for (const QList<QVariant>& input : rows) {
    QList<QVariant> row(static_cast<qsizetype>(def_.fields.size()));
    for (int i : storedFields_) {
      if (i == keyIndex_ || i >= input.size())
        continue;
      const std::optional<QVariant> converted = ConvertIn(i, input[i]);
      if (!converted) {
        lastError_ = PostError::OutOfRange;
        lastErrorField_ = def_.fields[static_cast<size_t>(i)].name;
        ok = false;
        break;
      }
      row[i] = *converted;
    }
    if (!ok || !Validate(row)) {
      ok = false;
      break;
    }
    checked.push_back(std::move(row));
  }
  if (ok && !StoreNewRows(checked)) {
    lastError_ = PostError::Database;
    ok = false;
  }
  if (!ok) {
    Refresh();
    return false;
  }
  lastError_ = PostError::None;
  connection_.Touch(def_.name);
  // When the database can be read, a reload picks up the keys the rows were given.
  if (connection_.CanRead()) {
    Refresh();
    return true;
  }
  // The rows wait for the server; the cursor shows them as they will be.
  for (QList<QVariant>& row : checked) {
    if (calc_)
      calc_(*this, row);
    rows_.push_back(std::move(row));
  }
  Sort();
  keysDirty_ = true;
  RebuildVisible(std::nullopt);
  generation_ = connection_.Generation(def_.name);
  Changed();
  return true;
}

bool Table::StoreNewRows(std::vector<QList<QVariant>>& rows) {
  // On a server the console hands out the keys, so that rows written while it is away have
  // theirs at once; a local database numbers the rows itself.
  const bool withKeys = connection_.HandsOutKeys();
  std::vector<int> fields;
  QStringList columns;
  for (int i : storedFields_) {
    if (i == keyIndex_ && !withKeys)
      continue;
    fields.push_back(i);
    columns << QuotedIdentifier(def_.fields[static_cast<size_t>(i)].name);
  }
  // With no columns to write there is no INSERT to build.
  if (fields.empty())
    return false;
  if (withKeys) {
    const std::optional<std::vector<qint64>> keys =
        connection_.NewKeys(def_.name, def_.keyField, static_cast<int>(rows.size()));
    if (!keys)
      return false;
    for (size_t r = 0; r < rows.size(); ++r)
      rows[r][keyIndex_] = (*keys)[r];
  }
  const QString rowMarks =
      u'(' + QStringList(static_cast<qsizetype>(fields.size()), QStringLiteral("?")).join(u',') +
      u')';
  // Rows are grouped so that no statement binds more than kMaxValuesPerStatement values. With 4
  // columns, 999 / 4 gives 249 rows per statement, so 600 rows take statements of 249, 249 and
  // 102. A row wider than the limit still goes one per statement.
  const size_t rowsPerStatement =
      std::max<size_t>(1, kMaxValuesPerStatement / static_cast<size_t>(fields.size()));
  DbConnection::Transaction tx(connection_);
  for (size_t start = 0; start < rows.size(); start += rowsPerStatement) {
    const size_t count = std::min(rowsPerStatement, rows.size() - start);
    QVariantList values;
    values.reserve(static_cast<qsizetype>(count * fields.size()));
    for (size_t r = start; r < start + count; ++r)
      for (int i : fields)
        values << ToSql(def_.fields[static_cast<size_t>(i)].type, rows[r][i]);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                            .arg(QuotedIdentifier(def_.name), columns.join(u','),
                                 QStringList(static_cast<qsizetype>(count), rowMarks).join(u','));
    // The key passed with each statement is that of its first row, or 0 when the engine numbers
    // the rows.
    if (!connection_.Write({sql, values, def_.name, PendingStatement::Change::Insert,
                            withKeys ? RowKey(rows[start]) : 0}))
      return false;
  }
  return tx.Commit();
}

// Sets one stored, non-key field to one value on every row listed by key, in the database and in
// memory. Keys whose rows are not loaded here skip validation but are still included in the
// UPDATE.
bool Table::SetValueOfRows(const QString& field, const QVariant& value, const QList<qint64>& keys) {
  const int f = FieldIndex(field);
  if (!IsOpen() || f < 0 || f == keyIndex_ ||
      def_.fields[static_cast<size_t>(f)].kind != FieldKind::Stored)
    return false;
  const std::optional<QVariant> converted = ConvertIn(f, value);
  if (!converted)
    return false;
  // Any edit in progress is dropped; an empty key list then succeeds without writing.
  Cancel();
  if (keys.isEmpty())
    return true;
  const std::optional<qint64> current = Key();
  // Changing one field of a row must pass the same checks as a post of the whole row.
  for (qint64 key : keys) {
    const int row = RowIndexOfKey(key);
    if (row < 0)
      continue;
    QList<QVariant> changed = rows_[static_cast<size_t>(row)];
    changed[f] = *converted;
    if (!Validate(changed))
      return false;
  }
  const QString setField = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (")
                               .arg(QuotedIdentifier(def_.name), QuotedIdentifier(field),
                                    QuotedIdentifier(def_.keyField));
  // One placeholder is taken by the new value, which leaves 998 keys per statement; 2000 keys take
  // statements of 998, 998 and 4.
  const qsizetype keysPerStatement = kMaxValuesPerStatement - 1;
  {
    DbConnection::Transaction tx(connection_);
    for (qsizetype start = 0; start < keys.size(); start += keysPerStatement) {
      const QList<qint64> part = keys.mid(start, keysPerStatement);
      QVariantList values{ToSql(def_.fields[static_cast<size_t>(f)].type, *converted)};
      for (qint64 key : part)
        values << key;
      const QString sql =
          setField + QStringList(part.size(), QStringLiteral("?")).join(u',') + u')';
      if (!connection_.Write(
              {sql, values, def_.name, PendingStatement::Change::Update, part.first()}))
        return false;
    }
    if (!tx.Commit())
      return false;
  }
  // Memory changes only after the commit. The rows are sorted again only when the field is one of
  // the index's fields.
  for (qint64 key : keys) {
    const int row = RowIndexOfKey(key);
    if (row < 0)
      continue;
    QList<QVariant>& stored = rows_[static_cast<size_t>(row)];
    stored[f] = *converted;
    if (calc_)
      calc_(*this, stored);
  }
  if (std::find(indexFields_.begin(), indexFields_.end(), f) != indexFields_.end()) {
    Sort();
    keysDirty_ = true;
  }
  RebuildVisible(current);
  generation_ = connection_.Touch(def_.name);
  Changed();
  return true;
}

// Drops only the buffer: rows_ is never touched during an edit, so nothing has to be restored.
void Table::Cancel() {
  if (!IsEditing())
    return;
  state_ = State::Browse;
  buffer_.clear();
  editRow_ = -1;
}

// Deleting a row that is being inserted only cancels it. Otherwise any edit is dropped and the
// current visible row is deleted by its key.
bool Table::Delete() {
  if (state_ == State::Insert) {
    Cancel();
    return true;
  }
  Cancel();
  if (!IsOpen() || IsEmpty())
    return false;
  const int row = visible_[static_cast<size_t>(pos_)];
  {
    const qint64 key = RowKey(rows_[static_cast<size_t>(row)]);
    DbConnection::Transaction tx(connection_);
    if (!connection_.Write({QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(QuotedIdentifier(def_.name), QuotedIdentifier(def_.keyField)),
                            {key},
                            def_.name,
                            PendingStatement::Change::Delete,
                            key}) ||
        !tx.Commit())
      return false;
  }
  rows_.erase(rows_.begin() + row);
  visible_.erase(visible_.begin() + pos_);
  // Visible entries are indexes into rows_, so entries above the erased row move down by one.
  for (int& v : visible_)
    if (v > row)
      --v;
  keysDirty_ = true;
  // Deleting the last visible row moves the cursor to the new last row, or to -1 when no rows
  // remain.
  if (pos_ >= static_cast<int>(visible_.size())) {
    pos_ = static_cast<int>(visible_.size()) - 1;
    eof_ = true;
  }
  generation_ = connection_.Touch(def_.name);
  Changed();
  if (afterDelete)
    afterDelete(*this);
  return true;
}

// Deletes every row of the database table, including rows hidden by the filter or the master link.
bool Table::EmptyTable() {
  if (!IsOpen())
    return false;
  Cancel();
  if (!connection_.Write({QStringLiteral("DELETE FROM %1").arg(QuotedIdentifier(def_.name)),
                          {},
                          def_.name,
                          PendingStatement::Change::EmptyTable,
                          0}))
    return false;
  rows_.clear();
  keysDirty_ = true;
  RebuildVisible(std::nullopt);
  generation_ = connection_.Touch(def_.name);
  Changed();
  return true;
}

void Table::SetChangeListener(std::function<void()> listener) {
  listener_ = std::move(listener);
}

// Calls nest. The listener hears of changes again only when every DisableControls has been
// matched, and then once for all changes in between; an unmatched EnableControls is ignored.
void Table::DisableControls() {
  ++controlsDisabled_;
}

void Table::EnableControls() {
  if (controlsDisabled_ == 0)
    return;
  if (--controlsDisabled_ == 0 && pendingChange_) {
    pendingChange_ = false;
    if (listener_)
      listener_();
  }
}

void Table::Changed() {
  if (controlsDisabled_ > 0) {
    pendingChange_ = true;
    return;
  }
  if (listener_)
    listener_();
}

// Orders by the index fields in turn and then by key, so rows with equal index values keep a fixed
// key order.
bool Table::Less(const QList<QVariant>& a, const QList<QVariant>& b) const {
  for (int f : indexFields_) {
    const int c = CompareValues(a[f], b[f], def_.fields[static_cast<size_t>(f)].type,
                                index_ != nullptr && index_->caseInsensitive);
    if (c != 0)
      return c < 0;
  }
  return RowKey(a) < RowKey(b);
}

void Table::Sort() {
  std::sort(rows_.begin(), rows_.end(),
            [this](const QList<QVariant>& a, const QList<QVariant>& b) { return Less(a, b); });
}

// Null while the master is closed, empty or inserting, so a detail shows no rows for a master row
// that has not been posted.
QVariant Table::MasterValue() const {
  const Table* master = masterLink_.master;
  if (master == nullptr || !master->IsOpen() || master->IsEmpty())
    return {};
  if (master->CurrentState() == State::Insert)
    return {};
  return master->Value(masterLink_.masterField);
}

// Called from each const reader, so a detail follows its master's cursor lazily. When the master's
// value has changed since the last check, visible_ is rebuilt and the cursor goes to the first
// row.
void Table::SyncMaster() const {
  if (masterLink_.master == nullptr || !IsOpen())
    return;
  const QVariant value = MasterValue();
  if (masterSynced_ && value == masterValue_)
    return;
  masterValue_ = value;
  masterSynced_ = true;
  RebuildVisible(std::nullopt);
}

// A detail row passes only when its link field and the master value are both non-null and equal as
// integers. The user filter applies on top of that while filtering is on.
bool Table::Passes(const QList<QVariant>& row) const {
  if (masterLink_.master != nullptr) {
    const QVariant& detail = row[FieldIndex(masterLink_.detailField)];
    if (IsNullValue(masterValue_) || IsNullValue(detail) ||
        detail.toLongLong() != masterValue_.toLongLong())
      return false;
  }
  if (filtered_ && filter_)
    return filter_(RowView(*this, row));
  return true;
}

// Rebuilds visible_ from rows_ in sort order. When the row with keepKey is visible, the cursor
// lands on it with bof_ clear; otherwise it goes to the first row with bof_ set.
void Table::RebuildVisible(std::optional<qint64> keepKey) const {
  if (masterLink_.master != nullptr && !masterSynced_) {
    masterValue_ = MasterValue();
    masterSynced_ = true;
  }
  visible_.clear();
  visible_.reserve(rows_.size());
  int keep = -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (!Passes(rows_[i]))
      continue;
    if (keepKey && RowKey(rows_[i]) == *keepKey)
      keep = static_cast<int>(visible_.size());
    visible_.push_back(static_cast<int>(i));
  }
  pos_ = keep >= 0 ? keep : (visible_.empty() ? -1 : 0);
  eof_ = visible_.empty();
  bof_ = keep < 0;
}

int Table::RowIndexOfKey(qint64 key) const {
  IndexKeys();
  return keyToRow_.value(key, -1);
}

// Rebuilt only after something that moves or removes rows has set keysDirty_, so lookups between
// changes cost one hash access.
void Table::IndexKeys() const {
  if (!keysDirty_)
    return;
  keyToRow_.clear();
  keyToRow_.reserve(static_cast<qsizetype>(rows_.size()));
  for (size_t i = 0; i < rows_.size(); ++i)
    keyToRow_.insert(RowKey(rows_[i]), static_cast<int>(i));
  keysDirty_ = false;
}

}  // namespace murmex
