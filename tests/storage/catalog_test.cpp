/*
 * Tests the database catalog on a temporary data root from DataFixture. It covers what a first and
 * a second start create, how an older list with absolute paths is converted and removed, and how
 * list files are read with either line end, an older code page or repeated byte-order marks. It
 * also covers how a selection past the list or a folder outside the root is handled, and the
 * manager's copy, add, backup, restore, rename and delete operations. Each test writes files or
 * settings before Start, because the catalog reads them there, and then checks the list file on
 * disk, the catalog's answers and whether the data manager's tables open.
 */
#include "common/string_table.h"
#include "data_test_support.h"
#include "storage/database_catalog.h"
#include "storage/sqlite_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::DataFixture;

// A failed open is recorded as a non-fatal failure naming the path, and the empty array that comes
// back makes the caller's comparison fail as well.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Parent folders are made first, because tests write into the data root before Start has created
// it; ASSERT_TRUE in a void helper leaves only this helper, not the test.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The selection is set to 3 beforehand to show that a fresh installation resets it: the new list
// holds one name and one folder, so 0 is its only valid index, and reading with default 9 shows
// the 0 was really stored.
TEST(DatabaseCatalogTest, FreshInstallationCreatesStandardAndOpensItEmpty) {
  DataFixture f;
  f.Settings().WriteIntSetting(QStringLiteral("SelectedDatabase"), 3);
  f.Start();
  EXPECT_TRUE(f.Catalog().CreatedOnStartup());
  EXPECT_EQ(f.Catalog().DatabaseList(), (QStringList{Str(15000), QStringLiteral("\\DB_Standard")}));
  // The list file alternates name and relative folder, each line ending in CR LF, encoded as
  // UTF-8.
  EXPECT_EQ(ReadAll(f.Root() + QStringLiteral("/mxdbconf2")),
            Str(15000).toUtf8() + "\r\n\\DB_Standard\r\n");
  EXPECT_EQ(f.Settings().ReadIntSetting(QStringLiteral("SelectedDatabase"), 9), 0);
  EXPECT_EQ(f.Catalog().CurrentDatabaseDir(), f.Root() + QStringLiteral("/DB_Standard"));
  EXPECT_TRUE(sqlite_store::DatabaseExists(f.Root() + QStringLiteral("/DB_Standard")));
  ASSERT_TRUE(f.Dm().TablesOpen());
  EXPECT_EQ(f.Dm().DelegateCount(), 0);
  EXPECT_EQ(f.Dm().SeatCount(), 0);
  EXPECT_EQ(f.Dm().AgendaCount(), 0);

  // A second start finds the list and creates nothing.
  f.Stop();
  f.Start();
  // The list is now read, not created: one database, the one made by the first start.
  EXPECT_FALSE(f.Catalog().CreatedOnStartup());
  EXPECT_EQ(f.Catalog().Count(), 1);
}

// The old list names folders by absolute path, in either slash style and with or without a
// trailing slash; only the last component survives, as a folder relative to the root with a
// leading backslash.
TEST(DatabaseCatalogTest, OldListWithFullPathsIsConvertedAndDeleted) {
  DataFixture f;
  WriteAll(f.Root() + QStringLiteral("/mxdbconf"),
           "Standard\r\nC:\\Documents and Settings\\op\\Murmex\\MXDB\\DB_Standard\r\n"
           "Session 2\r\nD:/old/place/DB_1/\r\n");
  for (const char* dir : {"/DB_Standard", "/DB_1"})
    ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(f.Root() + QString::fromLatin1(dir)));
  // Selection 1 survives the conversion, so the second converted entry becomes the current
  // database.
  f.Settings().WriteIntSetting(QStringLiteral("SelectedDatabase"), 1);
  f.Start();
  EXPECT_FALSE(f.Catalog().CreatedOnStartup());
  EXPECT_FALSE(QFileInfo::exists(f.Root() + QStringLiteral("/mxdbconf")));
  EXPECT_EQ(ReadAll(f.Root() + QStringLiteral("/mxdbconf2")),
            QByteArray("Standard\r\n\\DB_Standard\r\nSession 2\r\n\\DB_1\r\n"));
  EXPECT_EQ(f.Catalog().Name(1), QStringLiteral("Session 2"));
  EXPECT_EQ(f.Catalog().CurrentDatabaseDir(), f.Root() + QStringLiteral("/DB_1"));
  EXPECT_TRUE(f.Dm().TablesOpen());
}

TEST(DatabaseCatalogTest, ListFilesReadWithEitherLineEndAndOlderEncoding) {
  DataFixture f;
  const QString path = f.Base() + QStringLiteral("/list");
  // LF and CR LF lines are mixed and the last line has no line end; all four entries are still
  // read.
  WriteAll(path, "A\n\\DB_1\nB\r\n\\DB_2");
  EXPECT_EQ(DatabaseCatalog::LoadListFile(path), (QStringList{"A", "\\DB_1", "B", "\\DB_2"}));
  // "Зал" written by an older console in the Windows Cyrillic code page.
  WriteAll(path, "\xC7\xE0\xEB\r\n\\DB_Standard\r\n");
  EXPECT_EQ(DatabaseCatalog::LoadListFile(path).value(0), QStringLiteral("Зал"));
  // The save writes UTF-8 with CR LF even though the name was read from the older encoding.
  ASSERT_TRUE(DatabaseCatalog::SaveListFile(path, {QStringLiteral("Зал"), "\\DB_1"}));
  EXPECT_EQ(ReadAll(path), QStringLiteral("Зал\r\n\\DB_1\r\n").toUtf8());
}

// A list an editor saved with the byte-order mark twice: the name must not start with an
// invisible character that the next save drops, so what is read writes back and reads equal.
TEST(DatabaseCatalogTest, ListWithRepeatedByteOrderMarkReadsTheSameAfterASave) {
  DataFixture f;
  const QString path = f.Base() + QStringLiteral("/list");
  // Both marks must be stripped, not just the first, or the name would start with the second one.
  WriteAll(path, "\xEF\xBB\xBF\xEF\xBB\xBFStandard\r\n\\DB_1\r\n");
  const QStringList read = DatabaseCatalog::LoadListFile(path);
  EXPECT_EQ(read, (QStringList{"Standard", "\\DB_1"}));
  ASSERT_TRUE(DatabaseCatalog::SaveListFile(path, read));
  EXPECT_EQ(DatabaseCatalog::LoadListFile(path), read);
}

// The first start creates the standard database; selection 7 then points past the one-entry list.
TEST(DatabaseCatalogTest, SelectionOutsideTheListFallsBackToTheFirstDatabase) {
  DataFixture f;
  f.Start();
  f.Stop();
  f.Settings().WriteIntSetting(QStringLiteral("SelectedDatabase"), 7);
  f.Start();
  // The stored number is kept as it is, while the directory falls back to entry 0.
  EXPECT_EQ(f.Catalog().Selected(), 7);
  EXPECT_EQ(f.Catalog().CurrentDatabaseDir(), f.Root() + QStringLiteral("/DB_Standard"));
  EXPECT_TRUE(f.Dm().TablesOpen());
}

// The first entry climbs out of the root with parent steps and the second names the root itself;
// each resolves to an empty directory, and only the third resolves.
TEST(DatabaseCatalogTest, FoldersOutsideTheDataRootAreNotUsed) {
  DataFixture f;
  QDir().mkpath(f.Root());
  WriteAll(f.Root() + QStringLiteral("/mxdbconf2"),
           "Evil\r\n\\..\\..\\etc\r\nRoot\r\n\\\r\nOk\r\n\\DB_1\r\n");
  f.Start();
  EXPECT_EQ(f.Catalog().Directory(0), QString());
  EXPECT_EQ(f.Catalog().Directory(1), QString());
  EXPECT_EQ(f.Catalog().Directory(2), f.Root() + QStringLiteral("/DB_1"));
  // No selection is written, and the tables stay closed although entry 2 resolves.
  EXPECT_FALSE(f.Dm().TablesOpen());
}

TEST(DatabaseCatalogTest, ManagerOperationsOnFolders) {
  DataFixture f;
  f.Start();
  DatabaseCatalog& c2 = f.Catalog();
  QDir().mkpath(f.Root() + QStringLiteral("/DB_1"));
  QDir().mkpath(f.Root() + QStringLiteral("/DB_3"));
  // DB_1 and DB_3 exist on disk but not in the list, so the next free number is 2: folders on disk
  // count as taken, not only listed ones.
  EXPECT_EQ(c2.NextFreeDirectory(), QStringLiteral("\\DB_2"));
  f.AddDelegate("Anna", "Berg");
  // The tables are closed before the catalog works on folders, as its operations need.
  f.Dm().CloseTables();

  // The copy takes DB_2 and carries the one delegate; the empty database then skips DB_3, which
  // exists on disk, and takes DB_4.
  ASSERT_TRUE(c2.CopyDatabase(0, QStringLiteral("Copy")));
  EXPECT_EQ(c2.RelativeDir(1), QStringLiteral("\\DB_2"));
  ASSERT_TRUE(c2.AddDatabase(QStringLiteral("Empty")));
  EXPECT_EQ(c2.RelativeDir(2), QStringLiteral("\\DB_4"));
  EXPECT_TRUE(c2.ContainsName(QStringLiteral("Copy")));

  // SetSelected changes which folder OpenTables uses: the copy shows the delegate, the new
  // database none.
  c2.SetSelected(1);
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(f.Dm().DelegateCount(), 1);
  f.Dm().CloseTables();
  c2.SetSelected(2);
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(f.Dm().DelegateCount(), 0);
  f.Dm().CloseTables();

  // Backup, a change, restore: the change is gone and no marker is left in the database.
  EXPECT_FALSE(c2.HasBackup(1));
  // The backup is taken while entry 1 holds one delegate, so the restore must bring the count back
  // to 1.
  ASSERT_TRUE(c2.BackupDatabase(1));
  EXPECT_TRUE(c2.HasBackup(1));
  EXPECT_TRUE(c2.BackupTime(1).isValid());
  c2.SetSelected(1);
  ASSERT_TRUE(f.Dm().OpenTables());
  f.AddDelegate("Carl", "Dahl");
  EXPECT_EQ(f.Dm().DelegateCount(), 2);
  f.Dm().CloseTables();
  ASSERT_TRUE(c2.RestoreDatabase(1));
  EXPECT_FALSE(QFileInfo::exists(c2.Directory(1) + QStringLiteral("/BT")));
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(f.Dm().DelegateCount(), 1);
  f.Dm().CloseTables();

  // Renaming keeps folder and backup; deleting removes the folder and its lines.
  ASSERT_TRUE(c2.RenameDatabase(1, QStringLiteral("Renamed")));
  EXPECT_EQ(c2.RelativeDir(1), QStringLiteral("\\DB_2"));
  EXPECT_TRUE(c2.HasBackup(1));
  // The folder is read before deleting, since afterwards index 2 names no entry.
  const QString gone = c2.Directory(2);
  ASSERT_TRUE(c2.DeleteDatabase(2));
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_EQ(c2.Count(), 2);
  // Deleting entry 0 moves the remaining entry to index 0.
  ASSERT_TRUE(c2.DeleteDatabase(0));
  EXPECT_EQ(c2.Name(0), QStringLiteral("Renamed"));
  EXPECT_FALSE(c2.DeleteDatabase(0));  // the last database stays
  EXPECT_EQ(c2.Count(), 1);
  // The list file on disk equals the catalog's list, so the operations before this saved it.
  EXPECT_EQ(DatabaseCatalog::LoadListFile(f.Root() + QStringLiteral("/mxdbconf2")),
            c2.DatabaseList());
}

}  // namespace
}  // namespace murmex
