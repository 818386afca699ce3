/*
 * Maps a table pick from one snapshot of delegate rows onto another by matching rows on their
 * name, organisation and function texts. FollowPick sends each picked index, and the active index,
 * through Follow, which accepts a row only when its texts occur exactly once in both lists. Rows
 * that repeat or vanish drop out. The surviving indices are deduplicated and sorted.
 */
#include "app/list_selection.h"

#include <algorithm>
#include <cstring>

namespace murmex {

namespace {

bool SameDelegate(const showdelegateintable& a, const showdelegateintable& b) {
  return std::strcmp(a.name, b.name) == 0 && std::strcmp(a.organisation, b.organisation) == 0 &&
         std::strcmp(a.function, b.function) == 0;
}

// The only row of rows showing the same delegate as row; -1 when none or several.
int UniqueRow(const std::vector<showdelegateintable>& rows, const showdelegateintable& row) {
  // Example: rows A, B, A searched for A. At i=0 found becomes 0; at i=2 a second match returns -1
  // at once.
  int found = -1;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!SameDelegate(rows[i], row))
      continue;
    if (found >= 0)
      return -1;
    found = static_cast<int>(i);
  }
  return found;
}

// Row index of before in after, -1 when that delegate cannot be found for certain.
int Follow(const std::vector<showdelegateintable>& before, int index,
           const std::vector<showdelegateintable>& after) {
  if (index < 0 || index >= static_cast<int>(before.size()))
    return -1;
  const showdelegateintable& row = before[static_cast<std::size_t>(index)];
  // A row whose texts also appear elsewhere in before cannot be told from its twin, so it is
  // dropped even when after holds a single match.
  if (UniqueRow(before, row) != index)
    return -1;
  return UniqueRow(after, row);
}

}  // namespace

ListPick FollowPick(const std::vector<showdelegateintable>& before, const ListPick& pick,
                    const std::vector<showdelegateintable>& after) {
  ListPick followed;
  for (int index : pick.rows) {
    const int row = Follow(before, index, after);
    if (row >= 0 &&
        std::find(followed.rows.begin(), followed.rows.end(), row) == followed.rows.end())
      followed.rows.push_back(row);
  }
  // Sorting makes front() the lowest surviving row: picks 4 and 1 that land on 2 and 0 leave
  // current on 0 when the old active row is gone.
  std::sort(followed.rows.begin(), followed.rows.end());
  followed.current = Follow(before, pick.current, after);
  if (followed.current < 0 && !followed.rows.empty())
    followed.current = followed.rows.front();
  return followed;
}

}  // namespace murmex
