#pragma once

#include "rules/units/unit_test_run.h"

#include <QAbstractTableModel>

namespace murmex {

// The result grid of the delegate unit test: one row per unit under test.
class UnitTestTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit UnitTestTableModel(const UnitTestRun& run, QObject* parent = nullptr)
      : QAbstractTableModel(parent), run_(run) {}

  // The list was rebuilt or an entry changed.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const UnitTestRun& run_;
  int rows_ = 0;
};

}  // namespace murmex
