/*
 * Reads a registry editor export of the settings key into typed values that a SettingsStore can
 * take. ReadRegistryExport decodes the bytes, checks the header and walks the lines. It checks
 * every value line's syntax with WellFormed; inside the settings key it then looks up the value's
 * kind with KindOf and turns the data into an int or a QString with Convert. Known values, unknown
 * names and refusals are gathered into a RegistrySettings, which ApplyRegistrySettings writes into
 * the store and RegistrySettingsText describes. A damaged line anywhere, a missing header or a
 * file without the key ends the read with an error text and no result.
 */
#include "settings/registry_export.h"

#include "common/string_table.h"
#include "settings/settings_catalog.h"
#include "settings/settings_store.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace murmex {
namespace {

constexpr int kNoHeader = 23255;
constexpr int kNoKey = 23256;
constexpr int kBadLine = 23257;
constexpr int kWrongType = 23258;
constexpr int kCannotOpen = 23259;
constexpr int kTaken = 23253;
constexpr int kUnknown = 23254;

const QString kKeyTail = QStringLiteral("\\Software\\Murmex\\VEDidarur");

// Picks the encoding from the start of the bytes: a UTF-16LE or UTF-8 byte order mark is stripped
// and the rest decoded. Otherwise strict UTF-8 is tried, and any invalid sequence sends the whole
// text to Windows-1251, or to Latin-1 where that codec is not available. Plain ASCII is valid
// UTF-8, so it never reaches the fallback.
QString Decode(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE"))
    return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  if (bytes.startsWith("\xEF\xBB\xBF"))
    return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError())
    return text;
  QStringDecoder ansi("windows-1251");
  return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
}

// The kind of a value the console keeps; BlockChannel_n is set by hand and never created, so
// the catalog does not list it.
std::optional<SettingKind> KindOf(const QString& name) {
  // Only channels 1 to 3 match; BlockChannel_4 falls through to the catalog, which does not list
  // it.
  static const QRegularExpression blockChannel(QStringLiteral("^BlockChannel_[123]$"));
  if (blockChannel.match(name).hasMatch())
    return SettingKind::Integer;
  const std::optional<SettingDefinition> def = FindSetting(name);
  if (!def)
    return std::nullopt;
  return def->kind;
}

// A quoted string with the editor's escapes (\\ and \"); the position after it in pos.
std::optional<QString> Unquote(const QString& text, int& pos) {
  // pos must be on the opening quote. A backslash takes the next character as it is, so the data
  // "a\"b" yields a"b with pos just past the closing quote. Text that ends before a closing quote
  // yields nothing.
  if (pos >= text.size() || text[pos] != u'"')
    return std::nullopt;
  QString out;
  for (++pos; pos < text.size(); ++pos) {
    const QChar c = text[pos];
    if (c == u'\\' && pos + 1 < text.size()) {
      out += text[++pos];
    } else if (c == u'"') {
      ++pos;
      return out;
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> HexBytes(const QString& list) {
  QByteArray bytes;
  // Whitespace, including any left where continuation lines were joined, is dropped first, so an
  // empty list gives zero bytes.
  const QString compact = QString(list).remove(QRegularExpression(QStringLiteral("\\s")));
  if (compact.isEmpty())
    return bytes;
  for (const QString& part : compact.split(u',')) {
    bool ok = false;
    const uint b = part.toUInt(&ok, 16);
    // Each comma-separated part must be one or two hex digits, so an empty part as in 01,,02 or a
    // part like 100 rejects the whole list.
    if (!ok || part.size() > 2)
      return std::nullopt;
    bytes.append(static_cast<char>(b));
  }
  return bytes;
}

// The data of one value line converted to kind; nothing when it does not fit.
std::optional<QVariant> Convert(const QString& data, SettingKind kind, bool unicodeFile) {
  if (data.startsWith(u'"')) {
    int pos = 0;
    const std::optional<QString> text = Unquote(data, pos);
    // A quoted text fits only a string value, and anything after its closing quote refuses it.
    if (!text || !data.mid(pos).trimmed().isEmpty() || kind != SettingKind::String)
      return std::nullopt;
    return *text;
  }
  if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    bool ok = false;
    const QString digits = data.mid(6).trimmed();
    const quint32 n = digits.toUInt(&ok, 16);
    // Exactly eight digits are required and the 32 bits are kept as they are, so dword:8000000f
    // becomes the negative int kColorButtonFace.
    if (!ok || digits.size() != 8 || kind == SettingKind::String)
      return std::nullopt;
    return static_cast<int>(n);
  }
  static const QRegularExpression hex(QStringLiteral("^hex(\\(([0-9a-fA-F]+)\\))?:(.*)$"));
  const QRegularExpressionMatch m = hex.match(data);
  if (!m.hasMatch())
    return std::nullopt;
  const std::optional<QByteArray> bytes = HexBytes(m.captured(3));
  if (!bytes)
    return std::nullopt;
  // hex: without a type in brackets is binary, type 3; types 1 and 2 are the registry's string
  // types and 4 is its DWORD.
  const uint type = m.captured(2).isEmpty() ? 3 : m.captured(2).toUInt(nullptr, 16);
  if (kind == SettingKind::String && (type == 1 || type == 2 || type == 3)) {
    QByteArray text = *bytes;
    // Texts stored as binary end with their terminating zero.
    if (unicodeFile && type != 3) {
      while (text.endsWith(QByteArray(2, '\0')))
        text.chop(2);
      return QString(QStringDecoder(QStringDecoder::Utf16LE).decode(text));
    }
    while (text.endsWith('\0'))
      text.chop(1);
    return Decode(text);
  }
  if (kind != SettingKind::String && (type == 3 || type == 4) && !bytes->isEmpty() &&
      bytes->size() <= 4) {
    // The bytes are little-endian and read from the last one: for 2c,01, n is 0x01 and then
    // 0x012c, giving 300.
    quint32 n = 0;
    for (int i = bytes->size() - 1; i >= 0; --i)
      n = (n << 8) | static_cast<quint8>(bytes->at(i));
    return static_cast<int>(n);
  }
  return std::nullopt;
}

// Whether the data of a value line are written as the registry editor writes them: a whole
// quoted string, a dword of eight hex digits, or a list of hex bytes.
bool WellFormed(const QString& data) {
  // Only the syntax is checked, whatever the value's kind, so every value line passes through
  // here, even outside the settings key.
  if (data.startsWith(u'"')) {
    int pos = 0;
    return Unquote(data, pos) && data.mid(pos).trimmed().isEmpty();
  }
  if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
    bool ok = false;
    const QString digits = data.mid(6).trimmed();
    digits.toUInt(&ok, 16);
    return ok && digits.size() == 8;
  }
  static const QRegularExpression hex(QStringLiteral("^hex(\\([0-9a-fA-F]+\\))?:(.*)$"));
  const QRegularExpressionMatch m = hex.match(data);
  // Here the byte list is the second capture, because the type's digits have no group of their own
  // in this pattern.
  return m.hasMatch() && HexBytes(m.captured(2)).has_value();
}

}  // namespace

std::optional<RegistrySettings> ReadRegistryExport(const QByteArray& bytes, QString* error) {
  // The byte order mark is tested on the raw bytes because Decode strips it, and Convert needs to
  // know it for typed text.
  const bool unicodeFile = bytes.startsWith("\xFF\xFE");
  const QString text = Decode(bytes);
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  const QString header = lines.isEmpty() ? QString() : lines.first().trimmed();
  if (header != QLatin1String("REGEDIT4") &&
      header != QLatin1String("Windows Registry Editor Version 5.00")) {
    *error = Str(kNoHeader);
    return std::nullopt;
  }
  RegistrySettings settings;
  bool inKey = false;
  bool keySeen = false;
  for (int i = 1; i < lines.size(); ++i) {
    // Taken before continuation lines are joined, so an error in a joined value reports the line
    // where it starts.
    const int lineNumber = i + 1;
    QString line = lines[i].trimmed();
    // A long value goes on over the next lines after a trailing backslash.
    while (line.endsWith(u'\\') && i + 1 < lines.size())
      line = line.chopped(1) + lines[++i].trimmed();
    if (line.isEmpty() || line.startsWith(u';'))
      continue;
    if (line.startsWith(u'[')) {
      if (!line.endsWith(u']')) {
        *error = Str(kBadLine).arg(lineNumber);
        return std::nullopt;
      }
      const QString key = line.mid(1, line.size() - 2);
      // A key under any hive whose path ends with the settings key counts, in any letter case. A
      // deletion key [-...] and the settings key's subkeys leave inKey false, so their values are
      // skipped.
      inKey = key.endsWith(kKeyTail, Qt::CaseInsensitive) && !key.startsWith(u'-');
      keySeen = keySeen || inKey;
      continue;
    }
    int pos = 0;
    QString name;
    if (line.startsWith(u'@')) {
      pos = 1;
    } else {
      const std::optional<QString> quoted = Unquote(line, pos);
      if (!quoted) {
        *error = Str(kBadLine).arg(lineNumber);
        return std::nullopt;
      }
      name = *quoted;
    }
    if (pos >= line.size() || line[pos] != u'=') {
      *error = Str(kBadLine).arg(lineNumber);
      return std::nullopt;
    }
    const QString data = line.mid(pos + 1).trimmed();
    // A lone "-" deletes the value in the registry editor's format; here it is passed over, not
    // applied.
    if (data == QLatin1String("-"))
      continue;
    if (!WellFormed(data)) {
      *error = Str(kBadLine).arg(lineNumber);
      return std::nullopt;
    }
    // The default value (@) and the values of other keys are syntax-checked above but not taken.
    if (!inKey || name.isEmpty())
      continue;
    const std::optional<SettingKind> kind = KindOf(name);
    if (!kind) {
      settings.unknown << name;
      continue;
    }
    const std::optional<QVariant> value = Convert(data, *kind, unicodeFile);
    if (!value) {
      // Well-formed data of another kind than the console keeps the value in.
      settings.refused << Str(kWrongType).arg(name);
      continue;
    }
    settings.values.push_back({name, *value});
  }
  // A file that parsed cleanly but never opened the settings key is still an error.
  if (!keySeen) {
    *error = Str(kNoKey);
    return std::nullopt;
  }
  return settings;
}

std::optional<RegistrySettings> ReadRegistryExportFile(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = Str(kCannotOpen);
    return std::nullopt;
  }
  return ReadRegistryExport(file.readAll(), error);
}

void ApplyRegistrySettings(const RegistrySettings& settings, SettingsStore& store) {
  for (const RegistryValue& v : settings.values) {
    // Texts go by their QVariant type and integers by the catalog kind, so a Boolean exported as
    // dword 5 is written as true.
    if (v.value.typeId() == QMetaType::QString)
      store.WriteStringSetting(v.name, v.value.toString());
    else if (KindOf(v.name) == SettingKind::Boolean)
      store.WriteBoolSetting(v.name, v.value.toInt() != 0);
    else
      store.WriteIntSetting(v.name, v.value.toInt());
  }
  // A single Sync after all the values have been written.
  store.Sync();
}

QString RegistrySettingsText(const RegistrySettings& settings) {
  // First a line with how many values were taken. The unknown names follow on one line only when
  // there are any, then each refusal on a line of its own.
  QString text = Str(kTaken).arg(settings.values.size()) + u'\n';
  if (!settings.unknown.isEmpty())
    text += Str(kUnknown).arg(settings.unknown.join(QStringLiteral(", "))) + u'\n';
  for (const QString& refused : settings.refused)
    text += refused + u'\n';
  return text;
}

}  // namespace murmex
