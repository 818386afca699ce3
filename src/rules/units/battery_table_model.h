#pragma once

#include "link/battery_list.h"

#include <QAbstractTableModel>

#include <array>
#include <functional>

namespace murmex {

// Levels from this mark up are normal; below it the battery is low.
inline constexpr int kLowBatteryMark = 187;

// Widths of columns 1 to 4 of the battery table: of the width left beside column 0, one third
// for the name and two ninths for each of the others.
std::array<int, 4> BatteryColumnWidths(int windowWidth, int tableLeft, int column0Width);

// The battery list as a table: one row per unit that has reported (row number, name, seat,
// verdict, time). Rows are read from the controller's list whenever they are drawn; a unit with
// a low battery is shown in the warning colour.
class BatteryTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Copies entry index of the list; false when the index is not below the list's count.
  using Source = std::function<bool(int index, batteryentry& entry)>;

  explicit BatteryTableModel(Source source, QObject* parent = nullptr);

  // A report changed entry index; the list now holds count entries with the placeholder.
  void EntryChanged(int index, int count);
  // The list was emptied.
  void Clear();
  // Units whose last report was below the low mark.
  int LowCount() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  Source source_;
  int rows_ = 0;  // data rows: the list's count without the placeholder
};

}  // namespace murmex
