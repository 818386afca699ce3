#pragma once

#include "link/battery_list.h"

#include <QAbstractTableModel>

#include <array>
#include <functional>

namespace murmex {

// Levels from this mark up are normal; below it the battery is low.
inline constexpr int kLowBatteryMark = 187;

// Widths of columns 1 to 4 of the battery table (name, seat, verdict, time): each as wide as its
// widest text (content); the room left over beside them goes one third to the name and two
// ninths to each of the others. Without room to spare every column keeps its content's width.
std::array<int, 4> BatteryColumnWidths(int room, const std::array<int, 4>& content);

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
