/*
 * Copies values between a table's current row and per-column slots, and searches a register column
 * by its shown text. A field's slot is its index in kSlotFields, found by a linear search. The fee
 * type column goes through the FeeID field on both copy and paste, so its slot holds an ID, not a
 * name.
 */
#include "storage/column_clipboard.h"

#include "storage/table.h"

namespace murmex {
namespace {

// The order of this list is the slot numbering: moving a name renumbers the slots and can move a
// column across kLastRegisterSlot, the bound that the find uses.
const char* const kSlotFields[ColumnClipboard::kSlots] = {
    "LastName",  "FirstName",        "Organisation", "Function",         "OrderNumber",
    "Region",    "SocSecNumber",     "VoteWeight",   "FeeTypeLookup",    "SpeakingTime",
    "ReplyTime", "OrganisationName", "FunctionName", "SpeakingTimeData", "RegionName",
    "FeeName",   "FeeAmount",        "FeeTime"};

// The fee type column shows the fee type's name; the clipboard holds the delegate's FeeID.
QString StoredField(const QString& field) {
  return field == QLatin1String("FeeTypeLookup") ? QStringLiteral("FeeID") : field;
}

}  // namespace

std::optional<int> ColumnClipboard::SlotOf(const QString& field) {
  for (int slot = 0; slot < kSlots; ++slot)
    if (field == QLatin1String(kSlotFields[slot]))
      return slot;
  return std::nullopt;
}

bool ColumnClipboard::Filled(int slot) const {
  return slot >= 0 && slot < kSlots && slots_[static_cast<size_t>(slot)].filled;
}

QVariant ColumnClipboard::Value(int slot) const {
  return Filled(slot) ? slots_[static_cast<size_t>(slot)].value : QVariant();
}

bool ColumnClipboard::Copy(Table& table, const QString& field) {
  const std::optional<int> slot = SlotOf(field);
  // An empty table that is in editing still counts as having a row, for example a new record being
  // entered.
  if (!slot || (table.IsEmpty() && !table.IsEditing()))
    return false;
  Slot& target = slots_[static_cast<size_t>(*slot)];
  target.value = table.Value(StoredField(field));
  target.filled = true;
  return true;
}

bool ColumnClipboard::Paste(Table& table, const QString& field) const {
  const std::optional<int> slot = SlotOf(field);
  if (!slot || !Filled(*slot) || (table.IsEmpty() && !table.IsEditing()))
    return false;
  return table.SetValue(StoredField(field), Value(*slot));
}

std::optional<int> FindInRegisterColumn(Table& table, const QString& field, const QString& text,
                                        bool matchCase, bool upwards) {
  const std::optional<int> slot = ColumnClipboard::SlotOf(field);
  if (!slot || *slot > ColumnClipboard::kLastRegisterSlot)
    return std::nullopt;
  const int column = table.FieldIndex(field);
  const QString wanted = matchCase ? text : text.toUpper();
  const int count = table.RecordCount();
  const int step = upwards ? -1 : 1;
  // The search starts one step away from the current row, so that row is never tested, and it
  // stops at either end without wrapping: from row 4 upwards it tests rows 3, 2, 1 and 0.
  for (int row = table.Position() + step; row >= 0 && row < count; row += step) {
    const QString shown = table.DisplayTextOf(column, table.ValueAt(row, column));
    // Matching uses the column's display text, upper-cased on both sides unless matchCase is set;
    // an empty text matches the first row tested.
    if ((matchCase ? shown : shown.toUpper()).contains(wanted)) {
      table.SetPosition(row);
      return row;
    }
  }
  return std::nullopt;
}

}  // namespace murmex
