#pragma once

#include <vector>

namespace murmex {

// What the action panel of a list may do, from the table's state.
struct ListButtonState {
  bool talk = false;          // talk and platform talk
  bool rangeActions = false;  // first, up, down, last, delete
  std::vector<int> selectedRows;
};

// The button rule of a list table. rowCount: entries in the list (0 = empty list);
// selectionRows: the rows of every selected range, range by range as the table reports them;
// activeRow: the current row (-1: none); talkAllowed: manual control for the speaker list, always
// for the reply list. A selection of one row is that row, not a range; without a selection the
// active row is the only selected row, and with neither nothing is enabled.
ListButtonState EvaluateListButtons(int rowCount, const std::vector<int>& selectionRows,
                                    int activeRow, bool talkAllowed);

}  // namespace murmex
