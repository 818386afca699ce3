/*
 * Implements the conference dashboard's host by forwarding each call to the main window or to the
 * parts it owns: the display, the units, the data editors and the vote dashboard. The conference
 * state crosses as an int by a plain cast, so the enum's values must match the main window's
 * state. Queries are read from the main window at each call, so nothing is cached here.
 */
#include "app/conference_dash_adapter.h"

#include "app/data_editors_adapter.h"
#include "app/display_adapter.h"
#include "app/main_form.h"
#include "app/units_adapter.h"
#include "app/vote_dash_adapter.h"
#include "windows/register/edit_seating_form.h"

namespace murmex {

ConferenceState ConferenceDashAdapter::GetConferenceState() const {
  // A plain cast; no check is made that the int is one of ConferenceState's values.
  return static_cast<ConferenceState>(form_.ConferenceState());
}

void ConferenceDashAdapter::SetConferenceState(ConferenceState state) {
  form_.SetConferenceState(static_cast<int>(state));
}

void ConferenceDashAdapter::SetSeatingEditorCommandsEnabled(bool enabled) {
  // The data editors may be absent; then the seating commands are left as they are.
  if (DataEditorsAdapter* editors = form_.Editors())
    editors->Seating().SetSeatingEditorCommandsEnabled(enabled);
}

void ConferenceDashAdapter::SetConferenceStatusText(const QString& text) {
  form_.SetConferenceStatusText(text);
}

void ConferenceDashAdapter::ResetBatteryList() {
  form_.Units().ResetBatteryList();
}

void ConferenceDashAdapter::ResetVoteSerialNumber() {
  // The conference dashboard exists before the vote dashboard, which starts at 0 anyway.
  if (VoteDashAdapter* votes = form_.VoteHost())
    votes->SetVoteSerialNumber(0);
}

void ConferenceDashAdapter::SetDisplayMatterText(const QString& text) {
  form_.Display().SetMatterText(text);
}

void ConferenceDashAdapter::ShowDisplaySpeakerListPage() {
  form_.Display().ShowSpeakerListPage();
}

void ConferenceDashAdapter::ShowDisplayWelcomePage(bool farewell) {
  form_.Display().ShowWelcomePage(farewell);
}

bool ConferenceDashAdapter::PrinterAvailable() const {
  return form_.PrinterAvailable();
}

bool ConferenceDashAdapter::ShowMatterOrder() const {
  // Read from the main window's program settings at each call, so a change there takes effect on
  // the next call.
  return form_.Program().ShowMatterOrder;
}

}  // namespace murmex
