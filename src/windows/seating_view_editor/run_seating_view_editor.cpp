/*
 * Runs the seating view editor modally with a 500 ms timer driving the form's blink tick.
 * Afterwards it rereads the caller's view list from the tables with selectedViewId current.
 */
#include "windows/seating_view_editor/run_seating_view_editor.h"

#include "rules/display/seat_views.h"
#include "windows/seating_view_editor/edit_vr_seating_form.h"
#include "windows/seating_view_editor/edit_vr_seating_toolbar_form.h"
#include "windows/seating_view_editor/seating_view_editor_dialogs.h"

#include <QTimer>

namespace murmex {

void RunSeatingViewEditor(QWidget* owner, SeatViews& views, SettingsStore& settings,
                          DelegateDatabase* dm1, int selectedViewId) {
  StandardVrsEditorDialogs dialogs(owner);
  TEditVRSeatingForm form(views.dm, views.views, selectedViewId, dialogs, &settings, owner);
  form.Tools()->SetDelegateData(dm1);
  QTimer blink;
  blink.setInterval(500);
  QObject::connect(&blink, &QTimer::timeout, &form, &TEditVRSeatingForm::BlinkTick);
  blink.start();
  // exec blocks until the editor closes, but it runs an event loop, so the timer's ticks keep
  // arriving meanwhile.
  form.exec();
  blink.stop();
  views.dm.ReadViewList(views.views, selectedViewId);
}

}  // namespace murmex
