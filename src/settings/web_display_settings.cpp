/*
 * Maps the web display settings onto nine named store values and back. Reading uses the store's
 * catalog defaults, so each of the struct's initial values is overwritten; writing stores every
 * field at once. The allowed host list is kept in the store as one text that is split on read and
 * joined on write.
 */
#include "settings/web_display_settings.h"

#include "settings/settings_store.h"

#include <QRegularExpression>

namespace murmex {

namespace {

const QString kEnabled = QStringLiteral("WebDisplayEnabled");
const QString kAddress = QStringLiteral("WebDisplayAddress");
const QString kPort = QStringLiteral("WebDisplayPort");
const QString kKey = QStringLiteral("WebDisplayKey");
const QString kAllowedHosts = QStringLiteral("WebDisplayAllowedHosts");
const QString kCertificate = QStringLiteral("WebDisplayCertificate");
const QString kPrivateKey = QStringLiteral("WebDisplayPrivateKey");
const QString kAllowHttp = QStringLiteral("WebDisplayAllowHttp");
const QString kHttpPort = QStringLiteral("WebDisplayHttpPort");

// Host names as the operator types them: separated by commas or spaces, any case.
QStringList SplitHostNames(const QString& text) {
  QStringList names;
  // Runs of commas, semicolons and white space separate the names and empty pieces are dropped:
  // "Hall.local; ,Foyer" gives hall.local and foyer.
  for (const QString& part :
       text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts))
    names << part.trimmed().toLower();
  return names;
}

}  // namespace

WebDisplaySettings ReadWebDisplaySettings(SettingsStore& settings) {
  WebDisplaySettings values;
  values.enabled = settings.ReadBoolSetting(kEnabled);
  values.address = settings.ReadStringSetting(kAddress);
  values.port = settings.ReadIntSetting(kPort);
  values.key = settings.ReadStringSetting(kKey);
  values.allowedHosts = SplitHostNames(settings.ReadStringSetting(kAllowedHosts));
  values.certificateFile = settings.ReadStringSetting(kCertificate);
  values.privateKeyFile = settings.ReadStringSetting(kPrivateKey);
  values.allowPlainHttp = settings.ReadBoolSetting(kAllowHttp);
  values.httpPort = settings.ReadIntSetting(kHttpPort);
  return values;
}

void WriteWebDisplaySettings(SettingsStore& settings, const WebDisplaySettings& values) {
  settings.WriteBoolSetting(kEnabled, values.enabled);
  settings.WriteStringSetting(kAddress, values.address);
  settings.WriteIntSetting(kPort, values.port);
  settings.WriteStringSetting(kKey, values.key);
  // Joined with ", " so that the text splits back into the same lower-case list on the next read.
  settings.WriteStringSetting(kAllowedHosts, values.allowedHosts.join(QStringLiteral(", ")));
  settings.WriteStringSetting(kCertificate, values.certificateFile);
  settings.WriteStringSetting(kPrivateKey, values.privateKeyFile);
  settings.WriteBoolSetting(kAllowHttp, values.allowPlainHttp);
  settings.WriteIntSetting(kHttpPort, values.httpPort);
}

}  // namespace murmex
