#include "readback.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace murmex::test {
namespace {

QByteArray Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0)
    return {};
  return p.readAllStandardOutput();
}

int ColumnIndex(const QString& ref) {
  int col = 0;
  for (const QChar c : ref) {
    if (!c.isLetter())
      break;
    col = col * 26 + (c.unicode() - 'A' + 1);
  }
  return col - 1;
}

}  // namespace

QString PdfText(const QString& path) {
  return QString::fromUtf8(
      Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                        QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

int PdfPages(const QString& path) {
  const QString info = QString::fromUtf8(Run(QStringLiteral("pdfinfo"), {path}));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString RtfText(const QByteArray& rtf) {
  QString out;
  // Depth of each group and whether its content is skipped.
  QList<bool> skip{false};
  int ucSkip = 0;
  for (qsizetype i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      skip.append(skip.last());
      continue;
    }
    if (c == '}') {
      if (skip.size() > 1)
        skip.removeLast();
      continue;
    }
    if (c == '\r' || c == '\n')
      continue;
    if (c != '\\') {
      if (ucSkip > 0) {
        --ucSkip;
        continue;
      }
      if (!skip.last())
        out += QLatin1Char(c);
      continue;
    }
    // A control word or symbol.
    const char next = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
    if (next == '\\' || next == '{' || next == '}') {
      if (!skip.last())
        out += QLatin1Char(next);
      ++i;
      continue;
    }
    qsizetype j = i + 1;
    while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
      ++j;
    const QByteArray word = rtf.mid(i + 1, j - i - 1);
    qsizetype k = j;
    if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k])))) {
      ++k;
      while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
        ++k;
    }
    const int param = rtf.mid(j, k - j).toInt();
    if (k < rtf.size() && rtf[k] == ' ')
      ++k;
    i = k - 1;
    if (word == "fonttbl" || word == "footer" || word == "colortbl" || word == "stylesheet" ||
        word == "info") {
      skip.last() = true;
    } else if (skip.last()) {
      continue;
    } else if (word == "u") {
      out += QChar(static_cast<char16_t>(static_cast<qint16>(param)));
      ucSkip = 1;
    } else if (word == "par" || word == "line" || word == "row") {
      out += QLatin1Char('\n');
    } else if (word == "cell" || word == "tab") {
      out += QLatin1Char('\t');
    }
  }
  return out;
}

QList<QStringList> CsvRecords(const QByteArray& csv, bool* hadBom) {
  QByteArray bytes = csv;
  const bool bom = bytes.startsWith("\xEF\xBB\xBF");
  if (hadBom)
    *hadBom = bom;
  if (bom)
    bytes.remove(0, 3);
  const QString text = QString::fromUtf8(bytes);
  QList<QStringList> records;
  QStringList record;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
          field += c;
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(',')) {
      record.append(field);
      field.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      record.append(field);
      records.append(record);
      record.clear();
      field.clear();
      ++i;
    } else {
      field += c;
    }
  }
  if (!field.isEmpty() || !record.isEmpty()) {
    record.append(field);
    records.append(record);
  }
  return records;
}

QList<QStringList> XlsxRows(const QString& path) {
  QStringList shared;
  {
    QXmlStreamReader xml(
        Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, "xl/sharedStrings.xml"}));
    QString current;
    bool inSi = false;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
        inSi = true;
        current.clear();
      } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inSi) {
        current += xml.readElementText();
      } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
        shared.append(current);
        inSi = false;
      }
    }
  }
  std::map<int, std::map<int, QString>> cells;
  QXmlStreamReader xml(
      Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, "xl/worksheets/sheet1.xml"}));
  int row = -1;
  int col = -1;
  QString type;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement())
      continue;
    if (xml.name() == QLatin1String("c")) {
      const QString ref = xml.attributes().value(QLatin1String("r")).toString();
      col = ColumnIndex(ref);
      row = ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt() - 1;
      type = xml.attributes().value(QLatin1String("t")).toString();
    } else if (xml.name() == QLatin1String("v")) {
      const QString v = xml.readElementText();
      cells[row][col] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
    }
  }
  QList<QStringList> rows;
  for (const auto& [r, columns] : cells) {
    while (rows.size() < r)
      rows.append(QStringList());
    QStringList values;
    for (const auto& [c, value] : columns) {
      while (values.size() < c)
        values.append(QString());
      values.append(value);
    }
    rows.append(values);
  }
  return rows;
}

}  // namespace murmex::test
