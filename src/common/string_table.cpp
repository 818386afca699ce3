/*
 * Loads every string table from the Qt resources once and answers lookups by id in the console's
 * language, the hall's or any named language. The Russian TSV table is always entry 0, and the PO
 * translations follow in file-name order. Lookup tries the chosen translation first, then falls
 * back to entry 0, then to a visible "[#id]" marker. The console and hall choices are only indices
 * into that unchanging list, kept in atomics so that setting and reading them needs no lock.
 */
#include "common/string_table.h"

#include "common/languages.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTextStream>

#include <atomic>
#include <vector>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcStrings, "murmex.strings")

const QString kStringsFolder = QStringLiteral(":/strings");

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcStrings) << "string table missing from the resources:" << path;
    return {};
  }
  return QString::fromUtf8(file.readAll());
}

// Each line is "id<TAB>text", and blank lines and lines starting with # are skipped. A line with
// no tab, a tab at its start or a non-numeric id is logged by its 1-based number and dropped. A
// repeated id keeps its last text.
QHash<int, QString> ParseSourceTable(const QString& content) {
  QHash<int, QString> table;
  const QStringList lines = content.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines.at(i);
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok) {
      qCWarning(lcStrings) << "bad string table line" << i + 1;
      continue;
    }
    table.insert(id, UnescapeTableText(line.mid(tab + 1)));
  }
  return table;
}

struct LanguageTable {
  QString language;
  QHash<int, QString> texts;
};

// Every table is read once, on first use, and never changes afterwards; the source comes first.
std::vector<LanguageTable> LoadTables() {
  std::vector<LanguageTable> tables;
  tables.push_back({QString(kSourceLanguage),
                    ParseSourceTable(ReadResource(kStringsFolder + QStringLiteral("/ru.tsv")))});
  const QStringList files =
      QDir(kStringsFolder).entryList({QStringLiteral("*.po")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    // The language is the file name without ".po", so "en.po" gives "en".
    LanguageTable table{file.chopped(3), {}};
    const QHash<int, TranslatedText> translated =
        ParsePoTranslation(ReadResource(kStringsFolder + u'/' + file));
    for (auto it = translated.cbegin(); it != translated.cend(); ++it) {
      // Fuzzy and empty translations are left out, so Lookup falls back to the source text for
      // them.
      if (!it->fuzzy && !it->text.isEmpty())
        table.texts.insert(it.key(), it->text);
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

const std::vector<LanguageTable>& Tables() {
  // A function-local static, initialised once even when several threads make the first call at the
  // same time.
  static const std::vector<LanguageTable> tables = LoadTables();
  return tables;
}

int TableIndex(const QString& language) {
  const std::vector<LanguageTable>& tables = Tables();
  for (size_t i = 0; i < tables.size(); ++i) {
    if (tables[i].language == language)
      return static_cast<int>(i);
  }
  return -1;
}

std::atomic<int> consoleTable{0};
std::atomic<int> hallTable{0};

QString Lookup(int tableIndex, int id) {
  const std::vector<LanguageTable>& tables = Tables();
  // Index 0 is the source and is searched below anyway. The -1 of an unknown language also goes
  // straight to the source.
  if (tableIndex > 0) {
    const auto it = tables[tableIndex].texts.constFind(id);
    if (it != tables[tableIndex].texts.constEnd())
      return *it;
  }
  const auto it = tables.front().texts.constFind(id);
  if (it == tables.front().texts.constEnd())
    return QStringLiteral("[#%1]").arg(id);
  return *it;
}

// Reads one quoted PO string ("...") with C escapes; answers false when the line holds none.
bool ReadPoString(QStringView line, QString& out) {
  // The text lies between the first and the last quote on the line. Characters are appended to
  // out, so the continuation lines of one field join up.
  const qsizetype open = line.indexOf(u'"');
  const qsizetype close = line.lastIndexOf(u'"');
  if (open < 0 || close <= open)
    return false;
  for (qsizetype i = open + 1; i < close; ++i) {
    const QChar c = line.at(i);
    if (c != u'\\' || i + 1 == close) {
      out.append(c);
      continue;
    }
    // After a backslash, n, t and r become control characters, and a quote or backslash stands for
    // itself. Any other pair is kept as written, and a backslash right before the closing quote is
    // kept alone.
    const QChar next = line.at(++i);
    if (next == u'n')
      out.append(u'\n');
    else if (next == u't')
      out.append(u'\t');
    else if (next == u'r')
      out.append(u'\r');
    else if (next == u'"' || next == u'\\')
      out.append(next);
    else
      out.append(c).append(next);
  }
  return true;
}

}  // namespace

QHash<int, TranslatedText> ParsePoTranslation(const QString& content) {
  QHash<int, TranslatedText> entries;
  QString context;
  TranslatedText entry;
  bool hasText = false;
  // field points at the string that quoted lines are filling, so a bare "..." continuation line
  // appends to the last msgctxt, msgid or msgstr.
  QString* field = nullptr;
  // Stores the entry when its context is a number and it had a msgstr, then resets for the next
  // entry. The PO header, whose context is empty, fails toInt and is dropped.
  const auto finish = [&] {
    bool ok = false;
    const int id = context.toInt(&ok);
    if (ok && hasText)
      entries.insert(id, entry);
    context.clear();
    entry = {};
    hasText = false;
    field = nullptr;
  };
  for (const QStringView line : QStringView(content).split(u'\n')) {
    const QStringView trimmed = line.trimmed();
    const bool startsEntry = trimmed.startsWith(u'#') || trimmed.startsWith(u"msgctxt ") ||
                             trimmed.startsWith(u"msgid ");
    // An entry ends only at the first comment, msgctxt or msgid after its msgstr, so the flags
    // before an entry's msgctxt stay with that entry. For example, "#, fuzzy", msgctxt "12",
    // msgid, msgstr yields entry 12 marked fuzzy.
    if (startsEntry && hasText)
      finish();
    if (trimmed.startsWith(u"#,")) {
      if (trimmed.contains(u"fuzzy"))
        entry.fuzzy = true;
    } else if (trimmed.startsWith(u"msgctxt ")) {
      field = &context;
    } else if (trimmed.startsWith(u"msgid ")) {
      field = &entry.source;
    } else if (trimmed.startsWith(u"msgstr ")) {
      field = &entry.text;
      hasText = true;
    } else if (!trimmed.startsWith(u'"')) {
      continue;
    }
    // Comment lines never fill a field, so "#|" previous-msgid lines are ignored.
    if (field && !trimmed.startsWith(u'#'))
      ReadPoString(trimmed, *field);
  }
  // Flushes the last entry, which no following line ends.
  finish();
  return entries;
}

QString UnescapeTableText(const QString& raw) {
  QString text;
  text.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw.at(i);
    if (c != u'\\' || i + 1 == raw.size()) {
      text.append(c);
      continue;
    }
    const QChar next = raw.at(++i);
    if (next == u'r')
      text.append(u'\r');
    else if (next == u'n')
      text.append(u'\n');
    else if (next == u't')
      text.append(u'\t');
    else if (next == u'\\')
      text.append(u'\\');
    else
      text.append(c).append(next);
  }
  return text;
}

QString Str(int id) {
  return Lookup(consoleTable.load(std::memory_order_relaxed), id);
}

QString HallStr(int id) {
  return Lookup(hallTable.load(std::memory_order_relaxed), id);
}

QString StrIn(const QString& language, int id) {
  return Lookup(TableIndex(language), id);
}

bool HasStr(int id) {
  return Tables().front().texts.contains(id);
}

bool HasStrIn(const QString& language, int id) {
  const int index = TableIndex(language);
  return index >= 0 && Tables()[index].texts.contains(id);
}

QStringList TableLanguages() {
  QStringList languages;
  for (const LanguageTable& table : Tables())
    languages.append(table.language);
  return languages;
}

bool HasTable(const QString& language) {
  return TableIndex(language) >= 0;
}

void SetConsoleLanguage(const QString& language) {
  // An unknown language maps to index 0, the source table.
  consoleTable.store(std::max(TableIndex(language), 0));
}

QString ConsoleLanguage() {
  return Tables()[consoleTable.load()].language;
}

void SetHallLanguage(const QString& language) {
  hallTable.store(std::max(TableIndex(language), 0));
}

QString HallLanguage() {
  return Tables()[hallTable.load()].language;
}

QString DefaultLanguage(const QLocale& system) {
  // Only the language part of the locale name is kept, so a system set to en_US yields "en".
  const QString language = QLocale(system.language()).name().section(u'_', 0, 0);
  return HasTable(language) ? language : QString(kSourceLanguage);
}

QLocale LocaleForLanguage(const QString& language, const QLocale& system) {
  const QLocale wanted(language);
  if (system.language() == wanted.language())
    return system;
  return wanted;
}

}  // namespace murmex
