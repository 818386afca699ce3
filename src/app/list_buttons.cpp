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
  if (state.selectedRows.size() <= 1) {
    state.selectedRows.assign(1, std::clamp(activeRow, 0, rowCount - 1));
    state.talk = talkAllowed;
  }
  state.rangeActions = true;
  return state;
}

}  // namespace murmex
