#pragma once

#include "rules/display/seating_view_tables.h"

#include <vector>

namespace murmex {

// The seating views as the main window keeps them for the whole run: the data module and the
// list of views in name order (rebuilt after the editor closes), with the selected view current.
struct SeatViews {
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;

  // Opens the view tables in dataRoot, creates the default view "Стандарт" when there is none
  // and reads the list with selectedViewId current. False (and an empty list) when the tables
  // cannot be opened.
  bool Startup(const QString& dataRoot, int selectedViewId);
};

}  // namespace murmex
