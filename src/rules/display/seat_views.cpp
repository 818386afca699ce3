/*
 * Startup forwards to the data module and names the default view by string-table entry 6220.
 */
#include "rules/display/seat_views.h"

#include "common/string_table.h"

namespace murmex {

bool SeatViews::Startup(const QString& dataRoot, int selectedViewId) {
  return dm.Startup(dataRoot, Str(6220), views, selectedViewId);
}

}  // namespace murmex
