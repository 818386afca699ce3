#pragma once

#include "storage/table.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

namespace murmex {

// A grid's view of a table: one row per visible row, one column per chosen field. Editing a
// cell moves the table's cursor to that row, sets the field and posts it; a refused post is
// cancelled and the cell keeps its old value. A refusal by the data module's rules was told by
// them; any other (a text that is no number, a required field emptied, a text too long, a
// number out of range, the database) is announced by ValueRefused for the window to tell.
// The model takes the table's change listener for as long as it lives. A lookup field named
// editable is edited through its key: the edit role holds the key, and setting a key stores it
// in the row's key field.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TableModel(Table& table, const QStringList& fields, QObject* parent = nullptr);
  ~TableModel() override;

  Table& SourceTable() { return table_; }
  // Column titles; a field without a title shows its name.
  void SetTitles(const QStringList& titles);
  QString FieldOfColumn(int column) const;
  int ColumnOfField(const QString& field) const { return fields_.indexOf(field); }
  // Fields the grid shows but never edits (changed by commands of the window instead).
  void SetReadOnlyFields(const QStringList& fields) { readOnlyFields_ = fields; }
  // Lookup fields the grid edits by choosing a row of the looked-up table.
  void SetEditableLookups(const QStringList& fields) { editableLookups_ = fields; }
  // Tells the views to show the table again (after a command changed it behind their back).
  void Reload() { TableChanged(); }
  // While the table inserts a row, the grid shows it after the last row; its cells go into the
  // row being inserted, which is stored when the grid leaves the row.
  bool IsInsertRow(int row) const;
  int InsertRow() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 signals:
  // A value typed into a cell was not stored; LastPostError of the table says why.
  void ValueRefused(Table::PostError error, const QString& field);

 private:
  void TableChanged();
  bool Refuse();

  Table& table_;
  QStringList fields_;
  std::vector<int> indexes_;
  QStringList titles_;
  QStringList readOnlyFields_;
  QStringList editableLookups_;
};

}  // namespace murmex
