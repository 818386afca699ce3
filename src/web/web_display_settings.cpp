/*
 * Reads and writes the web display's four settings under fixed names in the settings store, and
 * builds from them the address a browser opens.
 */
#include "web/web_display_settings.h"

#include "settings/settings_store.h"

#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

namespace murmex {

namespace {

// Reading and writing use these same four names, so a written value is read back under the name it
// was stored under.
const QString kEnabled = QStringLiteral("WebDisplayEnabled");
const QString kAddress = QStringLiteral("WebDisplayAddress");
const QString kPort = QStringLiteral("WebDisplayPort");
const QString kKey = QStringLiteral("WebDisplayKey");

}  // namespace

WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings) {
  WebDisplaySettings values;
  values.enabled = settings.ReadBoolSetting(kEnabled);
  values.address = settings.ReadStringSetting(kAddress);
  values.port = settings.ReadIntSetting(kPort);
  values.key = settings.ReadStringSetting(kKey);
  return values;
}

void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values) {
  settings.WriteBoolSetting(kEnabled, values.enabled);
  settings.WriteStringSetting(kAddress, values.address);
  settings.WriteIntSetting(kPort, values.port);
  settings.WriteStringSetting(kKey, values.key);
}

QString WebDisplayUrl(const WebDisplaySettings& values, int port) {
  QHostAddress host(values.address);
  if (host == QHostAddress::AnyIPv4 || host == QHostAddress::Any)
    host = QHostAddress::LocalHost;
  else if (host == QHostAddress::AnyIPv6)
    host = QHostAddress::LocalHostIPv6;
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(host.toString());
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  if (!values.key.isEmpty()) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), values.key);
    url.setQuery(query);
  }
  return url.toString(QUrl::FullyEncoded);
}

}  // namespace murmex
