/*
 * Checks every PO translation file against the Russian source table, both read from
 * resources/strings in the source tree. Each translation must be built into the program and must
 * cover every Russian id with a finished text made from the current Russian text. It must keep the
 * same placeholders and accelerator markers, add no ids, and leave no Cyrillic in a non-Cyrillic
 * language. A second check makes accelerator keys differ among captions shown together, per
 * AcceleratorGroups. Placeholders, Accelerator and AcceleratorCount feed these checks and are
 * tested on their own at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

#include "common/languages.h"
#include "common/string_table.h"

namespace murmex {
namespace {

const QString kStringsDir = QStringLiteral(MURMEX_SOURCE_DIR "/resources/strings");

// A file that cannot be opened fails the expectation and reads as an empty string, so the caller
// sees no entries.
QString ReadFile(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

// The Russian source table as written in the source tree.
std::map<int, QString> SourceTable() {
  std::map<int, QString> table;
  for (const QString& line : ReadFile(kStringsDir + QStringLiteral("/ru.tsv")).split(u'\n')) {
    // Unlike ReadTableFile, no form checks are made here; the file's form is checked by
    // StringTableFileTest.
    if (line.isEmpty() || line.startsWith(u'#'))
      continue;
    const qsizetype tab = line.indexOf(u'\t');
    // emplace keeps the first text for a repeated id.
    table.emplace(line.left(tab).toInt(), UnescapeTableText(line.mid(tab + 1)));
  }
  return table;
}

// The translation files in the source tree, by language.
std::map<QString, QHash<int, TranslatedText>> TranslationFiles() {
  std::map<QString, QHash<int, TranslatedText>> files;
  for (const QString& name : QDir(kStringsDir).entryList({QStringLiteral("*.po")}, QDir::Files))
    files.emplace(name.chopped(3), ParsePoTranslation(ReadFile(kStringsDir + u'/' + name)));
  return files;
}

// printf conversions (%d, %s, %3.2f) and numbered arguments (%1), sorted.
QStringList Placeholders(const QString& text) {
  // Either a printf conversion with optional flags, width and precision ending in d, s or f, or a
  // single digit after '%'. "(100%)" yields nothing, because ')' follows.
  static const QRegularExpression kPlaceholder(QStringLiteral(R"(%(?:[-0-9.]*[dsf]|\d))"));
  QStringList found;
  for (auto it = kPlaceholder.globalMatch(text); it.hasNext();)
    found << it.next().captured();
  // Sorting makes the comparison ignore order, so a translation may reorder placeholders;
  // duplicates are kept, so each must appear as often as in the Russian text.
  found.sort();
  return found;
}

// The accelerator key of a caption (the character after a single '&'), lower case; none when the
// caption has no marker.
QString Accelerator(const QString& text) {
  // "&&" is a literal ampersand and is skipped as a pair. In "Save && &close" the first pair is
  // skipped and 'c' is returned; a '&' as the last character is ignored.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'&')
      continue;
    if (text.at(i + 1) == u'&') {
      ++i;
      continue;
    }
    return text.at(i + 1).toLower();
  }
  return {};
}

// Each '&' also consumes the character after it, so "&&" counts as zero markers and "&a" as one.
int AcceleratorCount(const QString& text) {
  int count = 0;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text.at(i) != u'&')
      continue;
    if (text.at(i + 1) != u'&')
      ++count;
    ++i;
  }
  return count;
}

QString IdList(const std::vector<int>& ids) {
  QStringList list;
  for (int id : ids)
    list << QString::number(id);
  return list.join(QStringLiteral(", "));
}

TEST(TranslationCheckTest, EveryTranslationFileIsBuiltIntoTheProgram) {
  const QStringList languages = TableLanguages();
  // The source language must come first, ahead of every translation.
  ASSERT_EQ(languages.value(0), QString(kSourceLanguage));
  // Every .po file found on disk must be in the built list of languages.
  for (const auto& [language, entries] : TranslationFiles())
    EXPECT_TRUE(languages.contains(language))
        << language.toStdString()
        << ".po is not in the list of translations (MURMEX_TRANSLATIONS in "
           "src/common/CMakeLists.txt)";
  EXPECT_TRUE(languages.contains(QStringLiteral("en")));
}

// Every translation holds every id of the Russian table, finished and made from the current
// Russian text, with the same placeholders and the same accelerator markers; a language not
// written in Cyrillic keeps no Cyrillic letter.
TEST(TranslationCheckTest, EveryTranslationMatchesTheRussianTable) {
  const std::map<int, QString> source = SourceTable();
  ASSERT_GT(source.size(), 700u);
  static const QRegularExpression kCyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  for (const auto& [language, entries] : TranslationFiles()) {
    SCOPED_TRACE(language.toStdString() + ".po");
    // The script comes from QLocale, so a language written in Cyrillic may keep Cyrillic letters.
    const bool cyrillicScript = QLocale(language).script() == QLocale::CyrillicScript;
    std::vector<int> missing;
    std::vector<int> stale;
    for (const auto& [id, russian] : source) {
      const auto it = entries.constFind(id);
      // An empty msgstr counts as missing, like id 10 in the PO parsing test.
      if (it == entries.constEnd() || it->text.isEmpty()) {
        missing.push_back(id);
        continue;
      }
      // A stale entry is still checked for placeholders and markers below, since its text is shown
      // anyway.
      if (it->fuzzy || it->source != russian)
        stale.push_back(id);
      EXPECT_EQ(Placeholders(it->text), Placeholders(russian))
          << "id " << id << ": placeholders differ: " << it->text.toStdString();
      EXPECT_EQ(AcceleratorCount(it->text), AcceleratorCount(russian))
          << "id " << id << ": accelerator markers differ: " << it->text.toStdString();
      if (!cyrillicScript) {
        EXPECT_FALSE(it->text.contains(kCyrillic))
            << "id " << id << ": Cyrillic left in " << it->text.toStdString();
      }
    }
    // All missing ids are gathered into one failure, instead of one failure for each id.
    EXPECT_TRUE(missing.empty()) << missing.size() << " ids of ru.tsv have no translation: "
                                 << IdList(missing).toStdString()
                                 << "\nrun: python3 scripts/update-translation.py "
                                 << language.toStdString() << " and translate them";
    EXPECT_TRUE(stale.empty()) << stale.size()
                               << " translations are fuzzy or made from an older Russian text: "
                               << IdList(stale).toStdString();
    // QHash order is unspecified, so the unknown ids are sorted to make the message stable.
    std::vector<int> unknown;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
      if (!source.contains(it.key()))
        unknown.push_back(it.key());
    std::sort(unknown.begin(), unknown.end());
    EXPECT_TRUE(unknown.empty()) << "ids not in ru.tsv: " << IdList(unknown).toStdString();
  }
}

// The captions shown together in one menu, menu bar or dialog page, whose accelerator keys must
// differ.
struct AcceleratorGroup {
  const char* name;
  // Ids of captions shown together, whose accelerator keys must differ.
  std::vector<int> ids;
};

// Tabs of the configuration dialog, visible on every page, so WithTabs adds them to each
// configuration page group.
const std::vector<int> kConfigureTabs = {2005, 2006, 2007, 2008, 2009, 20800};

std::vector<int> WithTabs(std::vector<int> ids) {
  ids.insert(ids.end(), kConfigureTabs.begin(), kConfigureTabs.end());
  return ids;
}

// Built once on the first call and shared by both the marker-count check and the clash check.
const std::vector<AcceleratorGroup>& AcceleratorGroups() {
  static const std::vector<AcceleratorGroup> groups = {
      {"main menu bar", {200, 300, 350, 500}},
      {"main File menu", {204, 205, 206, 207, 208, 215, 230, 220}},
      {"main View menu", {305, 310, 315, 320, 325}},
      {"main meeting menu", {351, 352, 353}},
      {"main Help menu", {505, 510}},
      {"conference dashboard", {1000, 1002, 1008, 1031, 1032}},
      {"vote dashboard", {1921, 1923, 1931, 1940, 1969, 1978, 1982, 1986, 1990, 1995, 1997}},
      {"configuration, conference page",
       WithTabs({2230, 2240, 2250, 2260, 2265, 2280, 2290, 2300, 2310})},
      {"configuration, vote page", WithTabs({2100, 2110, 2120})},
      {"configuration, devices page", WithTabs({2050, 2055, 2065, 2070})},
      {"configuration, program page", WithTabs({2025, 2042, 2044, 22600, 22602})},
      {"configuration, security page", WithTabs({2501, 2502, 2504, 2505, 2506, 2510, 2511, 2512})},
      {"main display setup, speakers page",
       {7501, 7502, 7550, 7600, 7650, 7700, 7800, 7900, 7551, 7552, 7553, 7554}},
      {"main display setup, vote heading page",
       {7501, 7502, 7550, 7600, 7650, 7700, 7800, 7900, 7610, 7620}},
      {"main display setup, seating page", {7501, 7502, 7550, 7600, 7650, 7700, 7800, 7900, 7652}},
      {"main display setup, welcome page",
       {7501, 7502, 7550, 7600, 7650, 7700, 7800, 7900, 7801, 7802}},
      {"delegate editor menu bar", {10300, 10350, 10375, 11450}},
      {"delegate editor File menu", {10302, 10306, 20327, 10313}},
      {"delegate editor Edit menu", {10352, 10354, 10356, 10358}},
      {"delegate editor Sort menu", {10376, 10377, 10378, 10379, 10380, 10381, 10382, 10383}},
      {"seating editor menu bar", {11150, 11050, 11075, 11220}},
      {"seating editor File menu", {11152, 11160, 11164}},
      {"seating editor print menu", {11154, 11155}},
      {"seating editor export menu", {11162, 11163}},
      {"seating editor Edit menu", {11051, 11052, 11053, 11054, 11055, 11056, 11058, 11059, 11060}},
      {"seating editor Show menu", {11076, 11077}},
      {"agenda editor menu bar", {10320, 11030}},
      {"agenda editor File menu", {10322, 10326}},
      {"agenda editor Edit menu", {11032, 11034}},
      {"roll-call dashboard", {12601, 12603, 12605, 12607, 12609, 12622, 12623, 12624}},
      {"seat view editor",
       {6031, 6032, 6033, 6034, 6035, 6036, 6039, 6040, 6051, 6052, 6053, 6054, 6075, 6077, 6101,
        6102, 6103, 6104}},
      {"copy to all seats",
       {6501, 6511, 6512, 6513, 6514, 6521, 6522, 6523, 6524, 6525, 6526, 6527, 6528, 6529}},
      {"bad readings", {16021, 16022, 16023, 16024, 16025, 16026}},
      {"delegate unit test", {17005, 17006, 17010, 17020, 17030, 17031, 17032, 17033, 17050}},
      {"delegate unit settings", {5150, 5152}},
      {"central unit settings", {8200, 8250, 8260}},
  };
  return groups;
}

// Answers "key: id, id" for each accelerator key used twice within one group.
std::vector<std::string> Clashes(const QString& language) {
  std::vector<std::string> clashes;
  for (const AcceleratorGroup& group : AcceleratorGroups()) {
    std::map<QString, std::vector<int>> byKey;
    for (int id : group.ids) {
      // Captions without a marker are skipped. The key is lower-cased, so 'A' and 'a' in one group
      // clash.
      const QString key = Accelerator(StrIn(language, id));
      if (!key.isEmpty())
        byKey[key].push_back(id);
    }
    // std::map orders keys, so clashes are reported in a stable order.
    for (const auto& [key, ids] : byKey)
      if (ids.size() > 1)
        clashes.push_back(std::string(group.name) + ": '" + key.toStdString() + "' on " +
                          IdList(ids).toStdString());
  }
  return clashes;
}

// For the source language only the marker count is checked; clashes are looked for in translations
// only.
TEST(TranslationCheckTest, AcceleratorsAreUniqueWithinEachMenuAndDialog) {
  for (const AcceleratorGroup& group : AcceleratorGroups())
    for (int id : group.ids)
      EXPECT_EQ(AcceleratorCount(StrIn(QString(kSourceLanguage), id)), 1)
          << group.name << ": id " << id << " has no single accelerator in ru.tsv";
  for (const QString& language : TableLanguages()) {
    if (language == kSourceLanguage)
      continue;
    const std::vector<std::string> clashes = Clashes(language);
    // ADD_FAILURE reports every clash and lets the test go on to the other languages.
    for (const std::string& clash : clashes)
      ADD_FAILURE() << language.toStdString() << ": " << clash;
  }
}

TEST(TranslationCheckTest, FindsPlaceholdersAndAccelerators) {
  // The sorted result is %1, %2, %3.2f, %d; the bare % in "(100%)" is not taken as a placeholder.
  EXPECT_EQ(Placeholders(QStringLiteral("%3.2f and %d, %1 of %2 (100%)")),
            (QStringList{QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3.2f"),
                         QStringLiteral("%d")}));
  EXPECT_EQ(Accelerator(QStringLiteral("Save && &close")), QStringLiteral("c"));
  EXPECT_EQ(AcceleratorCount(QStringLiteral("Save && &close")), 1);
  EXPECT_EQ(Accelerator(QStringLiteral("Plain")), QString());
}

}  // namespace
}  // namespace murmex
