#include "common/string_table.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QTextStream>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcStrings, "murmex.strings")

QHash<int, QString> LoadTable() {
  QHash<int, QString> table;
  QFile file(QStringLiteral(":/strings/ru.tsv"));
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcStrings) << "string table missing from the resources";
    return table;
  }
  QTextStream in(&file);
  in.setEncoding(QStringConverter::Utf8);
  int lineNumber = 0;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    ++lineNumber;
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const qsizetype tab = line.indexOf(u'\t');
    bool ok = false;
    const int id = tab > 0 ? line.left(tab).toInt(&ok) : 0;
    if (!ok) {
      qCWarning(lcStrings) << "bad string table line" << lineNumber;
      continue;
    }
    table.insert(id, UnescapeTableText(line.mid(tab + 1)));
  }
  return table;
}

const QHash<int, QString>& Table() {
  static const QHash<int, QString> table = LoadTable();
  return table;
}

}  // namespace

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
  const auto it = Table().constFind(id);
  if (it == Table().constEnd()) return QStringLiteral("[#%1]").arg(id);
  return *it;
}

bool HasStr(int id) { return Table().contains(id); }

}  // namespace murmex
