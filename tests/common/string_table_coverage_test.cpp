/*
 * Guards the Russian string table and its use by the program. ReadTableFile parses
 * resources/strings/ru.tsv from the source tree line by line, and two tests use its result: one
 * checks the file's form and that every line equals the compiled table, the other checks a list of
 * words that must not appear. A third test scans every C++ source under src for literal Str(n) and
 * HallStr(n) calls and checks that each id, plus every id in the hand-kept kComputedRanges, has a
 * text in every language table. The last test pins the exact texts of a few ids.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <vector>

#include "common/languages.h"
#include "common/string_table.h"

namespace murmex {
namespace {

// Root of the source tree, taken from the MURMEX_SOURCE_DIR macro; the tests read files under it
// directly.
const QString kSourceDir = QStringLiteral(MURMEX_SOURCE_DIR);

// One parsed table line: lineNumber is 1-based for messages, and rawText is still escaped as
// written in the file.
struct TableLine {
  int lineNumber;
  int id;
  QString rawText;
};

// Reads the table file from the source tree (not the compiled resource) so a
// malformed line is reported with its line number instead of being skipped.
std::vector<TableLine> ReadTableFile() {
  QFile file(kSourceDir + QStringLiteral("/resources/strings/ru.tsv"));
  // EXPECT rather than ASSERT, so an unopened file reads as empty and returns no lines; the
  // caller's size assertion then fails.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QByteArray bytes = file.readAll();

  // Decodes the whole buffer in one call, so hasError reports any invalid UTF-8 sequence anywhere
  // in the file.
  QStringDecoder decoder(QStringConverter::Utf8, QStringDecoder::Flag::Stateless);
  const QString content = decoder.decode(bytes);
  EXPECT_FALSE(decoder.hasError()) << "the table is not valid UTF-8";

  std::vector<TableLine> lines;
  // Splits on '\n' only, so a CRLF file leaves a '\r' at the end of each rawText, which the
  // carriage-return check then reports.
  const QStringList rows = content.split(u'\n');
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const QString& row = rows.at(i);
    const int lineNumber = static_cast<int>(i) + 1;
    // A file ending in a newline yields one empty last element, and only that one is skipped. An
    // empty line elsewhere has no tab, so it fails the id check below.
    if (row.isEmpty() && i == rows.size() - 1)
      break;
    if (row.startsWith(u'#'))
      continue;
    const qsizetype tab = row.indexOf(u'\t');
    bool ok = false;
    // tab > 0 needs at least one character before the tab; a missing tab gives -1 and a leading
    // tab gives 0, and both leave ok false.
    const int id = tab > 0 ? row.left(tab).toInt(&ok) : 0;
    // The round trip through QString::number rejects forms toInt accepts: "007" parses as 7 but
    // prints as "7", so it fails here.
    EXPECT_TRUE(ok && id > 0 && QString::number(id) == row.left(tab))
        << "line " << lineNumber << " is not id<TAB>text: " << row.toStdString();
    // Only unparsable ids are dropped; a line that parses but fails the form check is kept, so the
    // later checks still report on it.
    if (!ok)
      continue;
    // Text after the first tab, still escaped; callers unescape it with UnescapeTableText when
    // they need the shown text.
    lines.push_back({lineNumber, id, row.mid(tab + 1)});
  }
  return lines;
}

TEST(StringTableFileTest, IsWellFormedAndMatchesTheCompiledTable) {
  const std::vector<TableLine> lines = ReadTableFile();
  // A lower bound, so a missing or cut-short file fails here instead of passing with no lines
  // checked.
  ASSERT_GT(lines.size(), 700u);

  // previous starts at 0 and each id must be above it, so ids must strictly increase; that also
  // rules out duplicate ids.
  int previous = 0;
  for (const TableLine& line : lines) {
    EXPECT_GT(line.id, previous) << "line " << line.lineNumber << ": id " << line.id
                                 << " is not above the previous id " << previous;
    previous = line.id;
    EXPECT_FALSE(line.rawText.isEmpty()) << "line " << line.lineNumber << ": empty text";
    // A raw CR or tab inside the text would not survive the file format, so both must be written
    // as the escapes that UnescapeTableText decodes.
    EXPECT_FALSE(line.rawText.contains(u'\r'))
        << "line " << line.lineNumber << ": raw carriage return, write \\r instead";
    EXPECT_FALSE(line.rawText.contains(u'\t'))
        << "line " << line.lineNumber << ": raw tab, write \\t instead";
    EXPECT_TRUE(HasStr(line.id)) << "id " << line.id << " missing from the compiled table";
    // The compiled text must equal the file text after unescaping, so the file and the built
    // resource cannot drift apart.
    EXPECT_EQ(Str(line.id), UnescapeTableText(line.rawText)) << "id " << line.id;
  }
}

// Ids the code builds by arithmetic (base + code) instead of writing them as
// literals, so the source scan cannot see them. Extend this list whenever a
// new computed lookup is added.
struct ComputedRange {
  // first and last are both inclusive; a single id is written with first equal to last.
  int first;
  int last;
  // Printed in the failure message, so a missing id is traced to the code that builds it.
  const char* use;
};
// Each id from first through last is checked in every language table, in the same loop as the
// scanned literal ids.
constexpr ComputedRange kComputedRanges[] = {
    {9650, 9656, "link error texts, 9650 + error code"},
    {1800, 1801, "list control in the status bar, 1800 + control"},
    {1820, 1822, "chairman mode in the status bar, 1820 + mode"},
    {50, 53, "vote texts by vote code"},
    {3360, 3360, "vote result words by mark"},
    {6010, 6013, "seating view shapes by shape code"},
    {17040, 17046, "unit test column headings"},
    {66, 66, "database message passed to the message sink by number"},
    {6231, 6234, "seating view verification questions passed by number"},
    {10265, 10265, "fee method refusal passed by number"},
    {11210, 11210, "seat posting message passed by number"},
    {11214, 11214, "seat number limit message passed by number"},
    {12010, 12013, "seating conflict messages passed by number"},
    {15001, 15001, "database message passed by number"},
    {42, 42, "erase question of the editors passed by number"},
    {11057, 11057, "all-ordinary question passed by number"},
    {11211, 11212, "seating editor messages passed by number"},
    {11222, 11222, "seating search end passed by number"},
    {11452, 11452, "register search end passed by number"},
    {14021, 14026, "database manager button hints"},
    {14041, 14044, "database manager messages and progress titles"},
    {14048, 14050, "database manager backup progress titles and question"},
    {10030, 10034, "register data page group boxes"},
    {10040, 10040, "register column titles"},
    {10042, 10042, "register column titles"},
    {10044, 10044, "register column titles"},
    {10046, 10046, "register column titles"},
    {10048, 10048, "register column titles"},
    {10050, 10050, "register column titles"},
    {10052, 10052, "register column titles"},
    {10054, 10054, "register column titles"},
    {10056, 10056, "register column titles"},
    {10058, 10058, "register column titles"},
    {10060, 10060, "register column titles"},
    {10404, 10404, "register filter list hints"},
    {10406, 10406, "register filter list hints"},
    {10408, 10408, "register filter list hints"},
    {11051, 11060, "seating editor commands"},
    {11075, 11077, "seating editor show menu"},
    {11100, 11100, "seating editor column titles"},
    {11102, 11102, "seating editor column titles"},
    {11104, 11104, "seating editor column titles"},
    {11108, 11108, "seating editor column titles"},
    {11110, 11110, "seating editor column titles"},
    {11112, 11112, "seating editor column titles"},
    {11114, 11114, "seating editor column titles"},
    {11116, 11116, "seating editor column titles"},
    {11150, 11150, "seating editor file menu"},
    {11152, 11152, "seating editor file menu"},
    {11154, 11154, "seating editor file menu"},
    {11155, 11155, "seating editor file menu"},
    {11160, 11160, "seating editor file menu"},
    {11162, 11162, "seating editor file menu"},
    {11163, 11163, "seating editor file menu"},
    {11164, 11164, "seating editor file menu"},
    {20310, 20314, "import problem reasons"},
    {20330, 20331, "import messages passed by number"},
    {20333, 20333, "import failure passed by number"},
    {10300, 10300, "editor menus and titles passed by number"},
    {10302, 10302, "editor menus and titles passed by number"},
    {10304, 10304, "editor menus and titles passed by number"},
    {10306, 10306, "editor menus and titles passed by number"},
    {10308, 10308, "editor menus and titles passed by number"},
    {10312, 10312, "editor menus and titles passed by number"},
    {10313, 10313, "editor menus and titles passed by number"},
    {10350, 10350, "editor menus and titles passed by number"},
    {10352, 10352, "editor menus and titles passed by number"},
    {10354, 10354, "editor menus and titles passed by number"},
    {10356, 10356, "editor menus and titles passed by number"},
    {10358, 10358, "editor menus and titles passed by number"},
    {10375, 10375, "editor menus and titles passed by number"},
    {10376, 10376, "editor menus and titles passed by number"},
    {10377, 10377, "editor menus and titles passed by number"},
    {10378, 10378, "editor menus and titles passed by number"},
    {10379, 10379, "editor menus and titles passed by number"},
    {10380, 10380, "editor menus and titles passed by number"},
    {10381, 10381, "editor menus and titles passed by number"},
    {10382, 10382, "editor menus and titles passed by number"},
    {10383, 10383, "editor menus and titles passed by number"},
    {11220, 11220, "editor menus and titles passed by number"},
    {11221, 11221, "editor menus and titles passed by number"},
    {11450, 11450, "editor menus and titles passed by number"},
    {11451, 11451, "editor menus and titles passed by number"},
    {10100, 10100, "editor menus and titles passed by number"},
    {10150, 10150, "editor menus and titles passed by number"},
    {10200, 10200, "editor menus and titles passed by number"},
    {10250, 10250, "editor menus and titles passed by number"},
    {10252, 10252, "editor menus and titles passed by number"},
    {10260, 10260, "editor menus and titles passed by number"},
    {10261, 10261, "editor menus and titles passed by number"},
    {11000, 11000, "editor menus and titles passed by number"},
    {14030, 14030, "editor menus and titles passed by number"},
    {120, 120, "connect result: no contact"},
    {130, 130, "connect result: firmware too old"},
    {11, 14, "record navigator hints, 11 + button"},
    {12635, 12644, "roll-call messages and progress captions passed by number"},
    {17060, 17063, "unit test states by state"},
    {8040, 8041, "line output caption by firmware"},
    {8045, 8048, "line output hints by firmware"},
    {8060, 8063, "equaliser captions and hints by band"},
    {8205, 8208, "room type items, 8205 + index"},
    {5020, 5023, "loudspeaker low slider texts, 5020 + offset"},
    {5030, 5033, "loudspeaker high slider texts, 5030 + offset"},
    {5050, 5053, "headphones low slider texts, 5050 + offset"},
    {5060, 5063, "headphones high slider texts, 5060 + offset"},
    {9600, 9601, "channel busy or free"},
    {17075, 17077, "unit test contact statuses"},
    {17080, 17081, "unit test duration statuses"},
    {17090, 17096, "unit test summaries"},
    {17051, 17056, "unit test field captions passed by number"},
    {20600, 20600, "low battery count in the status bar"},
    {1932, 1933, "vote types, 1932 + type"},
    {1941, 1945, "vote display pages, 1941 + page"},
    {1951, 1970, "vote dashboard tally captions and hints passed by number"},
    {1978, 1978, "vote dashboard Start caption passed by number"},
    {1980, 1980, "vote dashboard Start hint passed by number"},
    {1982, 1982, "vote dashboard print caption passed by number"},
    {1984, 1984, "vote dashboard print hint passed by number"},
    {1986, 1986, "vote dashboard export caption passed by number"},
    {1988, 1988, "vote dashboard export hint passed by number"},
    {1990, 1990, "vote dashboard Clear caption passed by number"},
    {1992, 1998, "vote dashboard command captions and hints passed by number"},
    {1923, 1923, "vote dashboard Apply caption passed by number"},
    {900, 901, "vote result print items passed by number"},
    {903, 904, "vote result automatic print items passed by number"},
    {910, 910, "vote result export item passed by number"},
    {912, 912, "vote result export item passed by number"},
    {915, 916, "vote result automatic export items passed by number"},
    {67, 67, "vote time message passed to the message sink by number"},
    {171, 171, "vote time message passed to the message sink by number"},
    {197, 198, "vote dashboard questions passed to the message sink by number"},
    {1911, 1912, "vote display message and delay caption passed by number"},
    {16001, 16001, "bad-readings question passed to the message sink by number"},
    {16010, 16012, "bad-readings grid headings, 16010 + column"},
    {16020, 16026, "bad-readings buttons passed by number"},
    {20100, 20100, "preparation progress caption passed by number"},
    {20000, 20003, "speaking time hints of the channels, by channel"},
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

  // Matches Str or HallStr followed by a decimal literal, with spaces allowed inside the
  // parentheses. The lookbehind rejects a word character before the name, so HasStr(5) or MyStr(5)
  // do not match, and Str(1800 + control) or StrIn(lang, 5) do not match either; such lookups need
  // kComputedRanges.
  static const QRegularExpression kCall(QStringLiteral(R"((?<![\w])(?:Hall)?Str\(\s*(\d+)\s*\))"));
  // try_emplace keeps the first place an id was seen, so each id is reported once, with file:line,
  // and in ascending id order.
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
    // The raw text is scanned, so a matching call inside a comment or string literal counts as a
    // use too.
    const QStringList rows = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype row = 0; row < rows.size(); ++row) {
      auto matches = kCall.globalMatch(rows.at(row));
      while (matches.hasNext()) {
        const int id = matches.next().captured(1).toInt();
        // row is 0-based, so row + 1 gives the editor's line number.
        firstUse.try_emplace(
            id, QStringLiteral("%1:%2").arg(sourceRoot.relativeFilePath(path)).arg(row + 1));
      }
    }
  }
  // Guards against an empty or wrong source path making the test pass with nothing scanned.
  ASSERT_GT(filesScanned, 0);

  // Every language's table: the source through HasStr, each translation through HasStrIn.
  for (const QString& language : TableLanguages()) {
    const bool source = language == kSourceLanguage;
    // has is chosen per language, so both the literal ids and the computed ranges are checked
    // against the same table.
    const auto has = [&](int id) { return source ? HasStr(id) : HasStrIn(language, id); };
    const std::string table = language.toStdString();
    for (const auto& [id, where] : firstUse)
      EXPECT_TRUE(has(id)) << "Str(" << id << ") at src/" << where.toStdString()
                           << " has no text in the " << table << " table";
    for (const ComputedRange& range : kComputedRanges)
      for (int id = range.first; id <= range.last; ++id)
        EXPECT_TRUE(has(id)) << "id " << id << " (" << range.use << ") has no text in the " << table
                             << " table";
  }
}

// English words and misspellings that operators and audiences met; none may come back. Texts are
// compared as shown, without their mnemonic marks.
TEST(StringTableFileTest, HoldsNoEnglishLeftoversOrReportedMisspellings) {
  // Each word is matched as a case-insensitive substring, so "Volt" also rejects "Voltage" and
  // "Bold" rejects "Boldface".
  static const char* const kWords[] = {"Handle",
                                       "Advice",
                                       "Bold",
                                       "Outline",
                                       "Volt",
                                       "Standard",
                                       "Досвидания",
                                       "Прирсутствует",
                                       "Пррисутствует",
                                       "Еквалайзер",
                                       "Идентификатора пульта уже",
                                       "Установки..."};
  // The file is read again here rather than the compiled table, so a failure names the id of the
  // line that holds the word.
  for (const TableLine& line : ReadTableFile()) {
    // Removes every '&', so "&Handle" or "Han&dle" are still caught as "Handle".
    const QString shown = QString(line.rawText).remove(u'&');
    for (const char* word : kWords)
      EXPECT_FALSE(shown.contains(QString::fromUtf8(word), Qt::CaseInsensitive))
          << "id " << line.id << ": " << shown.toStdString();
  }
}

// Exact texts, including escapes and trailing spaces, read through Str; these texts go through the
// unescaping and are compared after it.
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
  // Failure messages carry the id because the expected texts alone would not tell which case
  // failed.
  for (const auto& c : cases)
    EXPECT_EQ(Str(c.id), QString::fromUtf8(c.text)) << "id " << c.id;
}

}  // namespace
}  // namespace murmex
