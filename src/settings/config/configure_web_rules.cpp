// The web display page's values: what is in force and how OK applies them.

#include "common/string_table.h"
#include "settings/config/configure_rules.h"
#include "settings/config/configure_target.h"
#include "settings/settings_store.h"

#include <QHostAddress>

namespace murmex {

namespace {

const QString kEnabled = QStringLiteral("WebDisplayEnabled");
const QString kAddress = QStringLiteral("WebDisplayAddress");
const QString kPort = QStringLiteral("WebDisplayPort");
const QString kKey = QStringLiteral("WebDisplayKey");
constexpr int kHighestPort = 65535;

}  // namespace

void ConfigureRules::LoadWebDisplay(ConfigureForm& form) {
  form.webDisplayEnabled = store_.ReadBoolSetting(kEnabled);
  form.webDisplayAddress = store_.ReadStringSetting(kAddress);
  form.webDisplayPort = QString::number(store_.ReadIntSetting(kPort));
  form.webDisplayKey = store_.ReadStringSetting(kKey);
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
  if (!portOk || port < 1 || port > kHighestPort) {
    Refuse(Str(20808));
    return;
  }
  if (QHostAddress(form.webDisplayAddress).isNull()) {
    Refuse(Str(20809).arg(form.webDisplayAddress));
    return;
  }
  store_.WriteBoolSetting(kEnabled, form.webDisplayEnabled);
  store_.WriteStringSetting(kAddress, form.webDisplayAddress);
  store_.WriteIntSetting(kPort, port);
  store_.WriteStringSetting(kKey, form.webDisplayKey);
  for (F field : {F::WebDisplayEnabled, F::WebDisplayAddress, F::WebDisplayPort, F::WebDisplayKey})
    changes_.Clear(field);
  target_.WebDisplayChanged();
}

}  // namespace murmex
