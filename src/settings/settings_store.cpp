/*
 * Keeps the program's settings in a QSettings: the registry key under HKEY_CURRENT_USER on
 * Windows, an INI file in the user scope elsewhere, or an INI file at a given path. Each read
 * first passes the name to the optional read observer. A missing value is then written with its
 * default and that default is returned, while a stored value of another kind reads as the default
 * and is left as stored. The overloads without a default take it from the catalog through
 * CatalogDefault, and Sync flushes to storage.
 */
#include "settings/settings_store.h"

#include "settings/settings_catalog.h"

#include <QSettings>

namespace murmex {

Q_LOGGING_CATEGORY(lcSettings, "murmex.settings")

namespace {

// textNumbers: the store keeps every value as text (INI file), so a decimal text is an integer.
// In the registry a text where an integer is expected is another kind.
std::optional<int> ToInt(const QVariant& stored, bool textNumbers) {
  // Typed integers, such as registry DWORDs, are taken as they are.
  if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::LongLong ||
      stored.typeId() == QMetaType::UInt || stored.typeId() == QMetaType::ULongLong)
    return static_cast<int>(stored.toLongLong());
  // Only a clean decimal number counts; numbers up to 0xFFFFFFFF are DWORD bit patterns
  // (system colours) and wrap to negative.
  if (textNumbers && stored.typeId() == QMetaType::QString) {
    // The text 2147483663 is 0x8000000F and becomes the int -2147483633, kColorButtonFace, while
    // -5 stays -5. A text like 12abc or true is not a number.
    bool ok = false;
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
    if (ok && value >= INT32_MIN && value <= UINT32_MAX)
      return static_cast<int>(static_cast<quint32>(value));
  }
  return std::nullopt;
}

// The stored value when it is text. A registry DWORD, binary data or an INI list is another
// kind and reads as the default.
std::optional<QString> ToText(const QVariant& stored) {
  if (stored.typeId() == QMetaType::QString)
    return stored.toString();
  return std::nullopt;
}

std::optional<SettingDefinition> CatalogDefault(const QString& name, SettingKind kind) {
  const std::optional<SettingDefinition> definition = FindSetting(name);
  // Unknown names, a kind other than the one asked for, and defaults the caller must supply are
  // all logged and give nothing, so the caller falls back to false, 0 or an empty text.
  if (!definition || definition->kind != kind || definition->defaultFromCaller) {
    qCCritical(lcSettings) << "no catalog default of this kind for setting" << name;
    return std::nullopt;
  }
  return definition;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::OpenDefault() {
#ifdef Q_OS_WIN
  auto settings = std::make_unique<QSettings>(
      QStringLiteral("HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur"), QSettings::NativeFormat);
#else
  auto settings =
      std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                  QStringLiteral("Murmex"), QStringLiteral("VEDidarur"));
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
  // A store counts as writable only while QSettings also reports no access or format error.
  return settings_->isWritable() && settings_->status() == QSettings::NoError;
}

bool SettingsStore::ReadBoolSetting(const QString& name, bool defaultValue) {
  NoteRead(name);
  // A missing value is created with the default, so later reads and the stored settings show it.
  if (!settings_->contains(name)) {
    WriteBoolSetting(name, defaultValue);
    return defaultValue;
  }
  const std::optional<int> stored = ToInt(settings_->value(name), TextNumbers());
  // Any nonzero integer is true, so 2 reads as true. A text that is not a number gives the default
  // without being rewritten.
  return stored ? *stored != 0 : defaultValue;
}

int SettingsStore::ReadIntSetting(const QString& name, int defaultValue) {
  NoteRead(name);
  if (!settings_->contains(name)) {
    WriteIntSetting(name, defaultValue);
    return defaultValue;
  }
  return ToInt(settings_->value(name), TextNumbers()).value_or(defaultValue);
}

QString SettingsStore::ReadStringSetting(const QString& name, const QString& defaultValue) {
  NoteRead(name);
  if (!settings_->contains(name)) {
    WriteStringSetting(name, defaultValue);
    return defaultValue;
  }
  return ToText(settings_->value(name)).value_or(defaultValue);
}

bool SettingsStore::ReadBoolSetting(const QString& name) {
  const auto definition = CatalogDefault(name, SettingKind::Boolean);
  return ReadBoolSetting(name, definition && definition->number != 0);
}

int SettingsStore::ReadIntSetting(const QString& name) {
  const auto definition = CatalogDefault(name, SettingKind::Integer);
  return ReadIntSetting(name, definition ? definition->number : 0);
}

QString SettingsStore::ReadStringSetting(const QString& name) {
  const auto definition = CatalogDefault(name, SettingKind::String);
  return ReadStringSetting(name, definition ? definition->text : QString());
}

std::optional<int> SettingsStore::ReadIntIfPresent(const QString& name) const {
  // Unlike the Read methods, this never creates the value. It gives nothing when the value is
  // missing or is not an integer.
  NoteRead(name);
  if (!settings_->contains(name))
    return std::nullopt;
  return ToInt(settings_->value(name), TextNumbers());
}

bool SettingsStore::Contains(const QString& name) const {
  return settings_->contains(name);
}

QStringList SettingsStore::NamesStartingWith(const QString& prefix) const {
  QStringList names;
  // Only keys at the store's top level are seen. The sort is plain text order, so
  // DisplaySLColumnWidth_10 comes before DisplaySLColumnWidth_2.
  for (const QString& name : settings_->childKeys()) {
    if (name.startsWith(prefix))
      names << name;
  }
  names.sort();
  return names;
}

void SettingsStore::Remove(const QString& name) {
  settings_->remove(name);
}

void SettingsStore::WriteBoolSetting(const QString& name, bool value) {
  // Booleans are stored as 1 or 0, so the registry keeps an integer and ToInt reads it back.
  settings_->setValue(name, value ? 1 : 0);
}

void SettingsStore::WriteIntSetting(const QString& name, int value) {
  settings_->setValue(name, value);
}

void SettingsStore::WriteStringSetting(const QString& name, const QString& value) {
  settings_->setValue(name, value);
}

void SettingsStore::Sync() {
  settings_->sync();
}

void SettingsStore::SetReadObserver(std::function<void(const QString&)> observer) {
  readObserver_ = std::move(observer);
}

bool SettingsStore::TextNumbers() const {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
  // Native Windows and macOS stores keep typed numbers, so a text there is another kind; INI
  // files, such as those from OpenFile, hold only text.
  return settings_->format() != QSettings::NativeFormat;
#else
  return true;  // the native format of these platforms is an INI file as well
#endif
}

void SettingsStore::NoteRead(const QString& name) const {
  if (readObserver_)
    readObserver_(name);
}

}  // namespace murmex
