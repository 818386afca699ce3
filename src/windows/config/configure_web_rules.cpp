// The web display page's values: what is in force and how OK applies them.

#include "common/string_table.h"
#include "settings/api_settings.h"
#include "settings/settings_store.h"
#include "settings/web_display_settings.h"
#include "windows/config/configure_rules.h"
#include "windows/config/configure_target.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>

#include <QSet>

#include <algorithm>
#include <iterator>

namespace murmex {

void ConfigureRules::LoadWebDisplay(ConfigureForm& form) {
  const WebDisplaySettings values = ReadWebDisplaySettings(store_);
  form.webDisplayEnabled = values.enabled;
  form.webDisplayAddress = values.address;
  form.webDisplayPort = QString::number(values.port);
  form.webDisplayKey = values.key;
  form.webDisplayAllowedHosts = values.allowedHosts.join(QStringLiteral(", "));
  form.webDisplayCertificate = values.certificateFile;
  form.webDisplayPrivateKey = values.privateKeyFile;
  form.webDisplayAllowHttp = values.allowPlainHttp;
  form.webDisplayHttpPort = QString::number(values.httpPort);
}

namespace {

constexpr ConfigureField kWebFields[] = {
    ConfigureField::WebDisplayEnabled,      ConfigureField::WebDisplayAddress,
    ConfigureField::WebDisplayPort,         ConfigureField::WebDisplayKey,
    ConfigureField::WebDisplayAllowedHosts, ConfigureField::WebDisplayCertificate,
    ConfigureField::WebDisplayPrivateKey,   ConfigureField::WebDisplayAllowHttp,
    ConfigureField::WebDisplayHttpPort,
};

bool IsPort(const QString& text, int* port) {
  bool ok = false;
  *port = text.toInt(&ok);
  return ok && *port >= WebDisplaySettings::kLowestPort &&
         *port <= WebDisplaySettings::kHighestPort;
}

}  // namespace

// The page's values go together: a refused one keeps all of them as they were, so the
// publisher never moves to half of a change.
void ConfigureRules::ApplyWebDisplay(const ConfigureForm& form) {
  if (std::none_of(std::begin(kWebFields), std::end(kWebFields),
                   [this](ConfigureField field) { return Changed(field); }))
    return;
  WebDisplaySettings values = ReadWebDisplaySettings(store_);
  int port = 0;
  int httpPort = 0;
  if (!IsPort(form.webDisplayPort, &port) ||
      (form.webDisplayAllowHttp && !IsPort(form.webDisplayHttpPort, &httpPort))) {
    Refuse(Str(20808));
    return;
  }
  if (QHostAddress(form.webDisplayAddress).isNull()) {
    Refuse(Str(20809).arg(form.webDisplayAddress));
    return;
  }
  for (const QString& file : {form.webDisplayCertificate, form.webDisplayPrivateKey}) {
    if (!file.isEmpty() && !QFileInfo(file).isReadable()) {
      Refuse(Str(22809).arg(file));
      return;
    }
  }
  values.enabled = form.webDisplayEnabled;
  values.address = form.webDisplayAddress;
  values.port = port;
  values.key = form.webDisplayKey;
  values.allowedHosts = form.webDisplayAllowedHosts.toLower().split(
      QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
  values.certificateFile = form.webDisplayCertificate;
  values.privateKeyFile = form.webDisplayPrivateKey;
  values.allowPlainHttp = form.webDisplayAllowHttp;
  if (form.webDisplayAllowHttp)
    values.httpPort = httpPort;
  WriteWebDisplaySettings(store_, values);
  for (ConfigureField field : kWebFields)
    changes_.Clear(field);
  target_.WebDisplayChanged();
}

void ConfigureRules::LoadApi(ConfigureForm& form) {
  const ApiSettings values = ReadApiSettings(store_);
  form.apiEnabled = values.enabled;
  form.apiClients.clear();
  for (const ApiClientKey& client : values.clients)
    form.apiClients.push_back({client.name, client.key});
}

// The clients go together as well: a name or key refused keeps every client as it was, so a
// key is never withdrawn by a mistake elsewhere in the list. The server takes the new keys at
// once; a withdrawn client's next request is refused.
void ConfigureRules::ApplyApi(const ConfigureForm& form) {
  if (!Changed(ConfigureField::Api))
    return;
  ApiSettings values;
  values.enabled = form.apiEnabled;
  QSet<QString> names;
  for (const ConfigureForm::ApiClientRow& row : form.apiClients) {
    const QString name = row.name.trimmed();
    if (!ApiSettings::ValidName(name)) {
      Refuse(Str(23131).arg(row.name));
      return;
    }
    if (names.contains(name.toLower())) {
      Refuse(Str(23132).arg(name));
      return;
    }
    if (row.key.trimmed().isEmpty()) {
      Refuse(Str(23133).arg(name));
      return;
    }
    names.insert(name.toLower());
    values.clients.push_back({name, row.key.trimmed()});
  }
  WriteApiSettings(store_, values);
  changes_.Clear(ConfigureField::Api);
  target_.WebDisplayChanged();
}

}  // namespace murmex
