#include "settings/settings_store.h"

#include <QSettings>

namespace murmex {
namespace {

std::optional<int> ToInt(const QVariant& stored) {
  if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong ||
      stored.typeId() == QMetaType::UInt || stored.typeId() == QMetaType::ULongLong)
    return static_cast<int>(stored.toLongLong());
  // INI files give every value back as text; only a clean decimal number counts as an integer.
  if (stored.typeId() == QMetaType::QString) {
    bool ok = false;
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
    if (ok && value >= INT32_MIN && value <= UINT32_MAX) return static_cast<int>(value);
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenDefault() {
#ifdef Q_OS_WIN
  auto settings = std::make_unique<QSettings>(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur"), QSettings::NativeFormat);
#else
  auto settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                              QStringLiteral("Murmex"),
                                              QStringLiteral("VEDidarur"));
#endif
  return std::make_unique<SettingsStore>(std::move(settings));
}

std::unique_ptr<SettingsStore> SettingsStore::OpenFile(const QString& path) {
  return std::make_unique<SettingsStore>(std::make_unique<QSettings>(path, QSettings::IniFormat));
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::IsWritable() const {
  return settings_->isWritable() && settings_->status() == QSettings::NoError;
}

bool SettingsStore::ReadBoolSetting(const QString& name, bool defaultValue) {
  if (!settings_->contains(name)) {
    WriteBoolSetting(name, defaultValue);
    return defaultValue;
  }
  const std::optional<int> stored = ToInt(settings_->value(name));
  return stored ? *stored != 0 : defaultValue;
}

int SettingsStore::ReadIntSetting(const QString& name, int defaultValue) {
  if (!settings_->contains(name)) {
    WriteIntSetting(name, defaultValue);
    return defaultValue;
  }
  return ToInt(settings_->value(name)).value_or(defaultValue);
}

QString SettingsStore::ReadStringSetting(const QString& name, const QString& defaultValue) {
  if (!settings_->contains(name)) {
    WriteStringSetting(name, defaultValue);
    return defaultValue;
  }
  return settings_->value(name).toString();
}

std::optional<int> SettingsStore::ReadIntIfPresent(const QString& name) const {
  if (!settings_->contains(name)) return std::nullopt;
  return ToInt(settings_->value(name));
}

bool SettingsStore::Contains(const QString& name) const { return settings_->contains(name); }

void SettingsStore::WriteBoolSetting(const QString& name, bool value) {
  settings_->setValue(name, value ? 1 : 0);
}

void SettingsStore::WriteIntSetting(const QString& name, int value) {
  settings_->setValue(name, value);
}

void SettingsStore::WriteStringSetting(const QString& name, const QString& value) {
  settings_->setValue(name, value);
}

void SettingsStore::Sync() { settings_->sync(); }

}  // namespace murmex
