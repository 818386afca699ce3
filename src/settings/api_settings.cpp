/*
 * Reads and writes the API's on/off switch and its per-client keys in the settings store. Each
 * client has one setting, named by the key prefix followed by the client name. New random keys
 * come from libsodium.
 */
#include "settings/api_settings.h"

#include "settings/settings_store.h"

#include <QByteArray>
#include <QRegularExpression>

#include <sodium.h>

namespace murmex {

namespace {

const QString kEnabled = QStringLiteral("ApiEnabled");

QString Prefix() {
  return QString::fromLatin1(ApiSettings::kKeyPrefix);
}

}  // namespace

bool ApiSettings::ValidName(const QString& name) {
  // The anchors make the whole name match. For example, "hall-2" passes, but "hall 2" and a
  // 65-character name do not.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  return pattern.match(name).hasMatch();
}

QString ApiSettings::NewKey() {
  QByteArray bytes(16, Qt::Uninitialized);
  randombytes_buf(bytes.data(), static_cast<std::size_t>(bytes.size()));
  // The 16 random bytes become 32 lowercase hex digits.
  return QString::fromLatin1(bytes.toHex());
}

ApiSettings ReadApiSettings(SettingsStore& settings) {
  ApiSettings values;
  values.enabled = settings.ReadBoolSetting(kEnabled);
  for (const QString& setting : settings.NamesStartingWith(Prefix())) {
    // Strips the prefix: the setting "ApiKeyDisplay" gives the name "Display".
    const QString name = setting.mid(Prefix().size());
    if (!ApiSettings::ValidName(name))
      continue;
    const QString key = settings.ReadStringSetting(setting, QString());
    // A client with an empty key is skipped, so it reads back as withdrawn.
    if (!key.isEmpty())
      values.clients.push_back({name, key});
  }
  return values;
}

void WriteApiSettings(SettingsStore& settings, const ApiSettings& values) {
  settings.WriteBoolSetting(kEnabled, values.enabled);
  QStringList kept;
  for (const ApiClientKey& client : values.clients) {
    if (!ApiSettings::ValidName(client.name) || client.key.isEmpty())
      continue;
    settings.WriteStringSetting(Prefix() + client.name, client.key);
    kept << Prefix() + client.name;
  }
  // The second pass deletes every prefixed setting that was not just written. Clients dropped from
  // the list, or with an invalid name or an empty key, therefore lose their stored key.
  for (const QString& setting : settings.NamesStartingWith(Prefix())) {
    if (!kept.contains(setting))
      settings.Remove(setting);
  }
}

}  // namespace murmex
