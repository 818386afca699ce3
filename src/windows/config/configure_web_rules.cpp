// The web display page's values: what is in force and how OK applies them.

#include "common/string_table.h"
#include "settings/settings_store.h"
#include "settings/web_display_settings.h"
#include "windows/config/configure_rules.h"
#include "windows/config/configure_target.h"

#include <QHostAddress>

namespace murmex {

void ConfigureRules::LoadWebDisplay(ConfigureForm& form) {
  const WebDisplaySettings values = ReadWebDisplaySettings(store_);
  form.webDisplayEnabled = values.enabled;
  form.webDisplayAddress = values.address;
  form.webDisplayPort = QString::number(values.port);
  form.webDisplayKey = values.key;
}

// The four values go together: a refused port or address keeps all of them as they were, so
// the publisher never moves to half of a change.
void ConfigureRules::ApplyWebDisplay(const ConfigureForm& form) {
  using F = ConfigureField;
  if (!Changed(F::WebDisplayEnabled) && !Changed(F::WebDisplayAddress) &&
      !Changed(F::WebDisplayPort) && !Changed(F::WebDisplayKey))
    return;
  bool portOk = false;
  const int port = form.webDisplayPort.toInt(&portOk);
  if (!portOk || port < WebDisplaySettings::kLowestPort ||
      port > WebDisplaySettings::kHighestPort) {
    Refuse(Str(20808));
    return;
  }
  if (QHostAddress(form.webDisplayAddress).isNull()) {
    Refuse(Str(20809).arg(form.webDisplayAddress));
    return;
  }
  WriteWebDisplaySettings(
      store_, {form.webDisplayEnabled, form.webDisplayAddress, port, form.webDisplayKey});
  for (F field : {F::WebDisplayEnabled, F::WebDisplayAddress, F::WebDisplayPort, F::WebDisplayKey})
    changes_.Clear(field);
  target_.WebDisplayChanged();
}

}  // namespace murmex
