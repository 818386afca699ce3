#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <vector>

#include "common/string_table.h"

namespace murmex {
namespace {

const QString kSourceDir = QStringLiteral(MURMEX_SOURCE_DIR);

struct TableLine {
  int lineNumber;
  int id;
  QString rawText;
};

// Reads the table file from the source tree (not the compiled resource) so a
// malformed line is reported with its line number instead of being skipped.
std::vector<TableLine> ReadTableFile() {
  QFile file(kSourceDir + QStringLiteral("/resources/strings/ru.tsv"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QByteArray bytes = file.readAll();

  QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
  const QString content = decoder.decode(bytes);
  EXPECT_FALSE(decoder.hasError()) << "the table is not valid UTF-8";

  std::vector<TableLine> lines;
  const QStringList rows = content.split(u'\n');
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows.at(i);
    const int lineNumber = static_cast<int>(i) + 1;
    if (row.isEmpty() && i == rows.size() - 1)
      break;
    if (row.startsWith(u'#'))
      continue;
    const qsizetype tab = row.indexOf(u'\t');
    bool ok = false;
    const int id = tab > 0 ? row.left(tab).toInt(&ok) : 0;
    EXPECT_TRUE(ok && id > 0 && QString::number(id) == row.left(tab))
        << "line " << lineNumber << " is not id<TAB>text: " << row.toStdString();
    if (!ok)
      continue;
    lines.push_back({lineNumber, id, row.mid(tab + 1)});
  }
  return lines;
}

TEST(StringTableFileTest, IsWellFormedAndMatchesTheCompiledTable) {
  const std::vector<TableLine> lines = ReadTableFile();
  ASSERT_GT(lines.size(), 700u);

  int previous = 0;
  for (const TableLine& line : lines) {
    EXPECT_GT(line.id, previous) << "line " << line.lineNumber << ": id " << line.id
                                 << " is not above the previous id " << previous;
    previous = line.id;
    EXPECT_FALSE(line.rawText.isEmpty()) << "line " << line.lineNumber << ": empty text";
    EXPECT_FALSE(line.rawText.contains(u'\r'))
        << "line " << line.lineNumber << ": raw carriage return, write \\r instead";
    EXPECT_FALSE(line.rawText.contains(u'\t'))
        << "line " << line.lineNumber << ": raw tab, write \\t instead";
    EXPECT_TRUE(HasStr(line.id)) << "id " << line.id << " missing from the compiled table";
    EXPECT_EQ(Str(line.id), UnescapeTableText(line.rawText)) << "id " << line.id;
  }
}

// Ids the code builds by arithmetic (base + code) instead of writing them as
// literals, so the source scan cannot see them. Extend this list whenever a
// new computed lookup is added.
struct ComputedRange {
  int first;
  int last;
  const char* use;
};
constexpr ComputedRange kComputedRanges[] = {
    {9650, 9656, "link error texts, 9650 + error code"},
    {1800, 1801, "list control in the status bar, 1800 + control"},
    {1820, 1822, "chairman mode in the status bar, 1820 + mode"},
    {50, 53, "vote texts by vote code"},
    {6010, 6013, "seating view shapes by shape code"},
    {17040, 17046, "unit test column headings"},
    {66, 66, "database message passed to the message sink by number"},
    {6231, 6234, "seating view verification questions passed by number"},
    {10265, 10265, "fee method refusal passed by number"},
    {11210, 11210, "seat posting message passed by number"},
    {11214, 11214, "seat number limit message passed by number"},
    {12010, 12013, "seating conflict messages passed by number"},
    {15001, 15001, "database message passed by number"},
    {120, 120, "connect result: no contact"},
    {130, 130, "connect result: firmware too old"},
    {11, 14, "record navigator hints, 11 + button"},
    {12635, 12644, "roll-call messages and progress captions passed by number"},
    {6030, 6042, "seating view editor labels passed by number"},
    {6050, 6054, "seating view editor object buttons, 6051 + object"},
    {6075, 6077, "seating view editor save and close passed by number"},
    {6101, 6108, "seating view editor groups and view hints passed by number"},
    {6110, 6112, "seating view editor show choice passed by number"},
    {6115, 6118, "seating view editor preview states, 6116 + state"},
    {6120, 6124, "seating view editor seat hints passed by number"},
    {6130, 6132, "seating view editor size label and hints passed by number"},
    {6500, 6502, "copy-to-all caption, prompt box and question passed by number"},
    {6510, 6514, "copy-to-all object boxes, 6511 + object"},
    {6520, 6529, "copy-to-all property boxes passed by number"},
    {20701, 20710, "seating view editor directions, hints and messages, 20701 + direction"},
};

TEST(StringTableCoverageTest, EveryIdTheCodeAsksForExists) {
  const QDir sourceRoot(kSourceDir + QStringLiteral("/src"));
  ASSERT_TRUE(sourceRoot.exists()) << sourceRoot.path().toStdString();

  static const QRegularExpression kCall(QStringLiteral(R"((?<![\w])Str\(\s*(\d+)\s*\))"));
  std::map<int, QString> firstUse;
  int filesScanned = 0;
  QDirIterator it(sourceRoot.path(),
                  {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.hpp")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++filesScanned;
    const QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype row = 0; row < rows.size(); ++row) {
      auto matches = kCall.globalMatch(rows.at(row));
      while (matches.hasNext()) {
        const int id = matches.next().captured(1).toInt();
        firstUse.try_emplace(
            id, QStringLiteral("%1:%2").arg(sourceRoot.relativeFilePath(path)).arg(row + 1));
      }
    }
  }
  ASSERT_GT(filesScanned, 0);

  for (const auto& [id, where] : firstUse)
    EXPECT_TRUE(HasStr(id)) << "Str(" << id << ") at src/" << where.toStdString()
                            << " has no text in the table";
  for (const ComputedRange& range : kComputedRanges)
    for (int id = range.first; id <= range.last; ++id)
      EXPECT_TRUE(HasStr(id)) << "id " << id << " (" << range.use << ") has no text";
}

TEST(StringTableCoverageTest, HoldsTheExactTexts) {
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {1, "Murmex Control уже работает!"},
      {130,
       "Центральный пульт необходимо обновить до ЦП версии прошивки %3.2f \r\nи ДП версии "
       "прошивки %3.2f"},
      {155, "Неправильный последовательный порт!"},
      {1903, "Одно или несколько мест имеют неверный\nID, невозможно начать голосование!"},
      {9010, "Версия "},
      {12638, "Перекличка\r\nМест "},
      {16011, "Имя\t"},
      {9650, "Нет ошибок"},
      {9651, "Ошибка синхронизации"},
      {9652, "Ошибка символа"},
      {9653, "Ошибка буфера"},
      {9654, "Ошибка длины сообщения"},
      {9655, "Ошибка контрольной суммы"},
      {9656, "Ошибка типа сообщения"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(c.id), QString::fromUtf8(c.text)) << "id " << c.id;
}

}  // namespace
}  // namespace murmex
