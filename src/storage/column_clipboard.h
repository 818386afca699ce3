#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <optional>

namespace murmex {

class Table;

// The register editor's column clipboard: one slot per kind of column, each holding the last
// value copied from such a column. Slots 0 to 10 are the register's columns (8 is the fee type,
// held as the delegate's FeeID), 11 to 17 the columns of the small tables; other columns have
// no slot.
class ColumnClipboard {
 public:
  static constexpr int kSlots = 18;
  // The last slot of the register's own columns (those find in column searches).
  static constexpr int kLastRegisterSlot = 10;

  static std::optional<int> SlotOf(const QString& field);

  bool Filled(int slot) const;
  QVariant Value(int slot) const;
  // Copies field of the table's current row into its slot; false when the column has no slot
  // or the table no row.
  bool Copy(Table& table, const QString& field);
  // Puts the slot's value into field of the current row (the row goes into editing); false
  // when the column has no slot, the slot is empty or the value is refused.
  bool Paste(Table& table, const QString& field) const;

 private:
  struct Slot {
    QVariant value;
    bool filled = false;
  };
  std::array<Slot, kSlots> slots_{};
};

// The register's find in column: from the row after (or before, upwards) the current one to the
// end (start) of the table, the first row whose text in field contains text (case-insensitive
// unless matchCase). On a hit the table stands on that row; otherwise it stays where it was.
// Columns without a register slot never match.
std::optional<int> FindInRegisterColumn(Table& table, const QString& field, const QString& text,
                                        bool matchCase, bool upwards);

}  // namespace murmex
