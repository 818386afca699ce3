#pragma once

#include "storage/table.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

#include <vector>

namespace murmex {

// The agenda grid's view of the agenda: one row per matter in the table's order and, while the
// operator types a new matter, one more row at the end that lives only in the grid. That row is
// stored (FinishNewRow) once something was typed in it; an untouched one is dropped, so nothing
// reaches the agenda by accident.
//
// A change of the table that keeps its rows (a cell stored, a matter moved by its new number)
// moves the grid's cursor and any open editor along with their matter instead of resetting the
// grid, so the cursor stays on the row just stored and Tab goes on to the next cell.
class AgendaGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  AgendaGridModel(Table& agenda, const QStringList& fields, QObject* parent = nullptr);
  ~AgendaGridModel() override;

  void SetTitles(const QStringList& titles);

  // ---- the new row ----
  bool HasNewRow() const { return newRow_; }
  // Its row in the grid (after the matters); -1 when there is none.
  int NewRowIndex() const;
  // Adds an empty new row (or keeps the one there).
  void BeginNewRow();
  bool NewRowTouched() const;
  // Stores the new row when something was typed in it and drops it otherwise. Answers the grid
  // row of the stored matter; -1 when nothing was stored (untouched, or refused: by the data
  // module's rules, which told the operator why, or for a value, announced by ValueRefused).
  int FinishNewRow();
  // Removes the new row with whatever was typed in it.
  void DropNewRow();
  // The grid row of the matter with this key; -1 when none.
  int RowOfKey(qint64 key) const;
  // The key of a matter's grid row; -1 for the new row or no row.
  qint64 KeyOfRow(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 signals:
  // A typed value or the new row was not stored; the window tells the operator why.
  void ValueRefused(Table::PostError error, const QString& field);

 private:
  void TableChanged();
  void Refuse();
  std::vector<qint64> ReadKeys() const;

  Table& table_;
  QStringList fields_;
  std::vector<int> indexes_;
  int keyIndex_ = -1;
  QStringList titles_;
  std::vector<qint64> keys_;  // the matters' keys in grid order, as last shown
  bool newRow_ = false;
  QVector<QVariant> newValues_;
};

}  // namespace murmex
