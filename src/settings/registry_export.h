#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace murmex {

class SettingsStore;

// One value of the settings key taken from a registry export, converted to the kind the console
// keeps it in (int for integers and Booleans, QString for texts).
struct RegistryValue {
  QString name;
  QVariant value;
};

// The settings key of an older installation as the Windows registry editor exports it.
struct RegistrySettings {
  std::vector<RegistryValue> values;  // known values, in file order
  QStringList unknown;                // value names the console does not keep
  QStringList refused;                // known names whose data do not fit their kind (why)
};

// Reads a registry export in either format the registry editor writes: "REGEDIT4" (ANSI text,
// read as Windows-1251) or "Windows Registry Editor Version 5.00" (UTF-16LE with byte order
// mark; UTF-8 is accepted as well). Only the key Software\Murmex\VEDidarur is taken. Values
// are dword, string, or binary (hex: up to four bytes for an integer, text bytes for a string).
// The function password (BasicROVUData_22) is taken as stored: the console keeps an older
// scrambled value until the operator types a password that matches it. Nothing with error set
// (an operator's text) when the file is damaged.
std::optional<RegistrySettings> ReadRegistryExport(const QByteArray& bytes, QString* error);
std::optional<RegistrySettings> ReadRegistryExportFile(const QString& path, QString* error);

// Writes every value into the settings.
void ApplyRegistrySettings(const RegistrySettings& settings, SettingsStore& store);

// Lines for the operator and the command line: what was taken, what is unknown or refused.
QString RegistrySettingsText(const RegistrySettings& settings);

}  // namespace murmex
