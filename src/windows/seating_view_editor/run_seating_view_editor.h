#pragma once

class QWidget;

namespace murmex {

class SettingsStore;
class DelegateDatabase;
struct SeatViews;

// The display configuration's Edit command: shows the seating view editor modally on the views
// the main window keeps, with the delegate database for the check against its seating list
// (none: the check is not offered), and rebuilds the view list with selectedViewId current when
// the editor closes. Blinking previews run on a 500 ms tick while the editor is open.
void RunSeatingViewEditor(QWidget* owner, SeatViews& views, SettingsStore& settings,
                          DelegateDatabase* dm1, int selectedViewId);

}  // namespace murmex
