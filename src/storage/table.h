#pragma once

#include "storage/table_def.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace murmex {

class DbConnection;
class Table;

// Read access to one row of a table, used by filters and calculated fields. Lookup fields are
// resolved through the lookup table without moving any cursor.
class RowView {
 public:
  RowView(const Table& table, const QList<QVariant>& values) : table_(table), values_(values) {}
  QVariant Value(int field) const;
  QVariant Value(const QString& field) const;
  bool IsNull(const QString& field) const;

 private:
  const Table& table_;
  const QList<QVariant>& values_;
};

// A cursor over one table of the open database. Rows are read once and kept in the order of the
// chosen index; writes go to the database at once (each post is its own transaction unless a
// caller holds a longer one) and update the kept rows in place. While a server database is away
// the posts wait for it (see DbConnection) and the kept rows are not read again. Field values use
// Qt types: int for integer kinds, double for Float and Currency, QTime for Time, QString for
// String; a null field is an invalid QVariant. Empty texts are stored as null.
// A decimal number typed by the operator: a comma or a point before the fraction, spaces around
// it allowed; nothing when the text is no finite number.
std::optional<double> ReadDecimal(const QString& text);

class Table {
 public:
  enum class State { Inactive, Browse, Edit, Insert };
  // Unreadable: SetValue got a text that is no value of the field's type (letters in a number).
  enum class PostError {
    None,
    NotEditing,
    Refused,
    Required,
    TooLong,
    OutOfRange,
    Database,
    Unreadable
  };

  struct Bookmark {
    std::optional<qint64> key;
  };

  // The rows of this table restricted to those whose detailField equals masterField of the
  // master's current row; rows inserted here receive that value.
  struct MasterLink {
    Table* master = nullptr;
    QString masterField;
    QString detailField;
  };

  Table(DbConnection& connection, const TableDef& def, QString componentName);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDef& Def() const { return def_; }
  const QString& Name() const { return name_; }
  DbConnection& Connection() { return connection_; }

  bool Open();
  void Close();
  bool IsOpen() const { return state_ != State::Inactive; }
  State CurrentState() const { return state_; }
  bool IsEditing() const { return state_ == State::Edit || state_ == State::Insert; }

  // Reads the rows again, keeping the position on the same row when it is still there.
  bool Refresh();
  // Reads again only when another cursor wrote to the same table since this one read it.
  void RefreshIfStale();

  // Order: a named index of the table, or empty for key order.
  bool SetIndexName(const QString& index);
  QString IndexName() const { return indexName_; }

  // Filtering by callback, applied while Filtered() is on.
  void SetFilter(std::function<bool(const RowView&)> filter);
  void SetFiltered(bool on);
  bool Filtered() const { return filtered_; }
  // Tests the rows again after something the filter reads has changed.
  void Refilter();

  void SetMasterLink(const MasterLink& link);
  MasterLink ClearMasterLink();
  const MasterLink& CurrentMasterLink() const { return masterLink_; }

  // Lookup fields of this table resolve their key in source (by its key field).
  void SetLookupSource(const QString& lookupField, Table* source);
  // The row of this table with the given key, from the kept rows; nullptr when none. Reads the
  // table again first when another cursor has written to it.
  const QList<QVariant>* FindRowByKey(qint64 key);
  // For a lookup field: the table it looks in, and the row it finds for the current row.
  Table* LookupSource(int lookupField) const;
  const QList<QVariant>* LookupRow(int lookupField) const;

  // Calculated fields are filled by this callback whenever a row is read or changed.
  void SetCalcFields(std::function<void(const Table&, QList<QVariant>&)> calc);

  // Navigation over the visible rows (filter and master link applied).
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;
  bool IsEmpty() const;
  int RecordCount() const;
  int Position() const;  // index of the current visible row, -1 when empty
  bool SetPosition(int visibleRow);
  Bookmark GetBookmark() const;
  bool GotoBookmark(const Bookmark& bookmark);
  bool GotoKey(qint64 key);
  bool Locate(const QString& field, const QVariant& value);

  // Values of the current row (of the edit buffer while editing).
  int FieldIndex(const QString& field) const { return def_.FieldIndex(field); }
  QVariant Value(int field) const;
  QVariant Value(const QString& field) const;
  bool IsNull(const QString& field) const;
  int IntValue(const QString& field) const;  // null reads as 0
  QString DisplayText(const QString& field) const;
  // How a value of field is shown: times as hh:mm:ss, money with two decimals, null as empty.
  QString DisplayTextOf(int field, const QVariant& value) const;
  // A visible row by position, without moving the cursor.
  QVariant ValueAt(int visibleRow, int field) const;
  std::optional<qint64> Key() const;

  // Editing. SetValue on a browsed row starts editing it; a number given as text is read with a
  // decimal comma or point, and a text that is no number is refused (LastPostError says so).
  // Post answers false and keeps the row in editing when it is refused; LastPostError says why.
  // The row and the writes of afterPost are one transaction: when one of them fails, Post
  // answers false (Database) and the table reads the stored rows again.
  void Edit();
  void Insert();
  bool SetValue(const QString& field, const QVariant& value);
  [[nodiscard]] bool Post();
  void Cancel();
  [[nodiscard]] bool Delete();
  [[nodiscard]] bool EmptyTable();
  // Stores new rows in one transaction, all or none. Each row holds a value per field (by field
  // index, as SetValue takes them); the values are converted and checked as a post checks them,
  // without the data module's handlers. False, with nothing stored, when a row is refused
  // (LastPostError says why) or the database fails. The cursor reads the table again.
  [[nodiscard]] bool InsertRows(const std::vector<QList<QVariant>>& rows);
  // Sets one stored field to value in the rows with the given keys, with one statement for many
  // rows instead of a post per row (a post is a round trip to a server). No handlers run, as in
  // a walk with the controls held still. False, with nothing changed, when the value is refused
  // or the database fails.
  [[nodiscard]] bool SetValueOfRows(const QString& field, const QVariant& value,
                                    const QList<qint64>& keys);
  PostError LastPostError() const { return lastError_; }
  QString LastErrorField() const { return lastErrorField_; }

  // Handlers of the data module. beforePost may refuse the post by answering false.
  std::function<void(Table&)> afterInsert;
  std::function<bool(Table&)> beforePost;
  std::function<void(Table&)> afterPost;
  std::function<void(Table&)> afterDelete;

  // Views are told about changes through this callback, except while controls are disabled;
  // they are told once when the last EnableControls ends a walk that changed something.
  void SetChangeListener(std::function<void()> listener);
  // Tells the views that shown values changed (lookups of another table, for instance).
  void NotifyChanged() { Changed(); }
  void DisableControls();
  void EnableControls();
  bool ControlsDisabled() const { return controlsDisabled_ > 0; }

 private:
  struct LookupLink {
    Table* source = nullptr;
    int keyField = -1;
    int resultField = -1;
  };

  friend class RowView;

  const QList<QVariant>& CurrentRow() const;
  QVariant ResolvedValue(const QList<QVariant>& row, int field) const;
  bool Load();
  void Sort();
  bool Less(const QList<QVariant>& a, const QList<QVariant>& b) const;
  void RebuildVisible(std::optional<qint64> keepKey) const;
  std::optional<QVariant> ConvertIn(int field, const QVariant& value) const;
  bool Passes(const QList<QVariant>& row) const;
  void SyncMaster() const;
  QVariant MasterValue() const;
  int RowIndexOfKey(qint64 key) const;
  void IndexKeys() const;
  bool Validate(const QList<QVariant>& row);
  bool InsertRow(QList<QVariant>& row);
  bool StoreNewRows(std::vector<QList<QVariant>>& rows);
  bool UpdateRow(const QList<QVariant>& row, const std::vector<int>& changed);
  void Changed();
  qint64 RowKey(const QList<QVariant>& row) const;

  DbConnection& connection_;
  const TableDef& def_;
  QString name_;
  int keyIndex_ = -1;
  std::vector<int> storedFields_;
  State state_ = State::Inactive;
  std::vector<QList<QVariant>> rows_;
  mutable std::vector<int> visible_;
  mutable int pos_ = -1;
  mutable bool eof_ = true;
  mutable bool bof_ = true;
  mutable QHash<qint64, int> keyToRow_;
  mutable bool keysDirty_ = true;
  QList<QVariant> buffer_;
  int editRow_ = -1;
  QString indexName_;
  const IndexDef* index_ = nullptr;
  std::vector<int> indexFields_;
  std::function<bool(const RowView&)> filter_;
  bool filtered_ = false;
  MasterLink masterLink_;
  mutable QVariant masterValue_;
  mutable bool masterSynced_ = false;
  std::vector<LookupLink> lookups_;
  std::function<void(const Table&, QList<QVariant>&)> calc_;
  std::function<void()> listener_;
  int controlsDisabled_ = 0;
  bool pendingChange_ = false;
  quint64 generation_ = 0;
  PostError lastError_ = PostError::None;
  QString lastErrorField_;
};

}  // namespace murmex
