#pragma once

#include "link/list_mirror.h"

#include <QAbstractTableModel>

namespace murmex {

// A speaker or reply table over its list mirror: the row heads carry the row numbers, the
// columns name, organisation and function of the shown buffer. Read-only.
class ListTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListTableModel(const ListMirror& rows, QObject* parent = nullptr);

  // The list holds count entries; the model shows that many rows of the shown buffer.
  void SetCount(int count);
  int Count() const { return count_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ListMirror& rows_;
  int count_ = 0;
};

}  // namespace murmex
