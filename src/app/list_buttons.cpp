#include "app/list_buttons.h"

#include <algorithm>

namespace murmex {

ListButtonState EvaluateListButtons(int rowCount, const std::vector<int>& selectionRows,
                                    int activeRow, bool talkAllowed) {
  ListButtonState state;
  if (rowCount <= 0)
    return state;
  for (int row : selectionRows) {
    if (row >= 0 && row < rowCount &&
        std::find(state.selectedRows.begin(), state.selectedRows.end(), row) ==
            state.selectedRows.end())
      state.selectedRows.push_back(row);
  }
  if (state.selectedRows.empty()) {
    // Without a picked row nothing is offered: no button may act on a row the operator did
    // not choose.
    if (activeRow < 0 || activeRow >= rowCount)
      return state;
    state.selectedRows.push_back(activeRow);
  }
  state.talk = state.selectedRows.size() == 1 && talkAllowed;
  state.rangeActions = true;
  return state;
}

}  // namespace murmex
