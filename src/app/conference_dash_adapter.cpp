#include "app/conference_dash_adapter.h"

#include "app/display_adapter.h"
#include "app/main_form.h"

namespace murmex {

ConferenceState ConferenceDashAdapter::GetConferenceState() const {
  return static_cast<ConferenceState>(form_.ConferenceState());
}

void ConferenceDashAdapter::SetConferenceState(ConferenceState state) {
  form_.SetConferenceState(static_cast<int>(state));
}

void ConferenceDashAdapter::SetConferenceStatusText(const QString& text) {
  form_.SetConferenceStatusText(text);
}

void ConferenceDashAdapter::ResetBatteryList() {
  form_.Link().controller().ResetBatteryList();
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
  return form_.Program().ShowMatterOrder;
}

}  // namespace murmex
