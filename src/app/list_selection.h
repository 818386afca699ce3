#pragma once

#include "link/list_mirror.h"

#include <vector>

namespace murmex {

// The rows the operator picked in a list table: the selected rows and the active row (-1: none).
struct ListPick {
  std::vector<int> rows;
  int current = -1;
};

// Finds the picked delegates of before again in after, so that a pick follows the delegates
// when the list is reordered or changes under the operator. A delegate is known by the texts of
// his row; texts that appear more than once in either list cannot be told apart, so such rows
// are dropped like rows whose delegate left the list. The active row falls on the first
// remaining picked row when its own delegate is gone, and on none when nobody remains.
ListPick FollowPick(const std::vector<showdelegateintable>& before, const ListPick& pick,
                    const std::vector<showdelegateintable>& after);

}  // namespace murmex
