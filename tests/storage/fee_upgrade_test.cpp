/*
 * Tests how old databases are upgraded on start. Version-1 fee tables lack a fee method; they are
 * saved to a DBUD1 copy and rebuilt. Version-2 agendas gain a decision-rule column. A database
 * stamped newer than kSchemaVersion is left untouched. The fixture writes a list naming DB_Old and
 * DB_1, builds DB_Old in the version-1 layout and DB_1 empty; each test then starts the data
 * module through DataFixture and reads results through DelegateDatabase or a separate
 * DbConnection. The version-1 layout is made by dropping the last field of the current FeeType
 * definition, so it relies on the fee method being that last field.
 */
#include "common/string_table.h"
#include "data_test_support.h"
#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "storage/migration.h"
#include "storage/schema.h"
#include "storage/server_address.h"
#include "storage/sqlite_store.h"
#include "storage/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTime>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::DataFixture;

// The tables as the first layout stored them, in an empty database of either engine: fee types
// without a fee method, no version stamp. Fee type ids are in creation order, which differs from
// name order.
void CreateVersion1Tables(DbConnection& db) {
  // The engine's prelude statements run before any table is created, in the same order the dialect
  // lists them.
  const SqlDialect& dialect = store::DialectOf(db.Database());
  for (const QString& statement : dialect.schemaPrelude)
    ASSERT_TRUE(db.Exec(statement));
  for (const TableDef* def : AllTableDefs()) {
    // Each definition is copied, so removing the field leaves the shared current definitions
    // untouched for the rest of the program.
    TableDef old = *def;
    if (old.name == QStringLiteral("FeeType"))
      old.fields.pop_back();
    for (const QString& statement : CreateTableStatements(old, dialect))
      ASSERT_TRUE(db.Exec(statement));
  }
  // Zeta is created first with id 1 and Alpha second with id 2, so a conversion that renumbers fee
  // types shows up in the delegates' lookups.
  ASSERT_TRUE(db.Exec(
      R"(INSERT INTO "FeeType" ("FeeTypeID", "FeeName") VALUES (1, 'Zeta'), (2, 'Alpha'))"));
  // FeeTime is in milliseconds: 0, 3600000 and 7200000 read back as 0:00, 1:00 and 2:00 in
  // ExpectConvertedFees; Zeta gets the fees 100 and 200, Alpha the fee 50.
  ASSERT_TRUE(db.Exec(R"(INSERT INTO "Fee" ("FeeTypeID", "FeeAmount", "FeeTime") VALUES )"
                      "(1, 100, 0), (2, 50, 3600000), (1, 200, 7200000)"));
  // Delegate 3 points at fee type 9, which does not exist, so its lookup must come out empty after
  // conversion rather than borrowing another type.
  ASSERT_TRUE(db.Exec(R"(INSERT INTO "Delegate" ("DelegateID", "FirstName", "LastName", "FeeID") )"
                      "VALUES (1, 'Z', 'Zed', 1), (2, 'A', 'Ace', 2), (3, 'N', 'None', 9)"));
}

// The path is created first because Open takes the directory the database lives in.
void CreateVersion1Database(const QString& dir) {
  ASSERT_TRUE(QDir().mkpath(dir));
  DbConnection db;
  ASSERT_TRUE(db.Open(dir, true));
  CreateVersion1Tables(db);
}

// One fee as the tests compare it: its type's name and method joined with its amount and time; the
// defaulted == makes vectors of rows comparable.
struct FeeRow {
  QString type;
  QString method;
  double amount;
  QTime time;
  bool operator==(const FeeRow&) const = default;
};

// The nested loop yields three rows, not six, only because the fee table shows just the fees of
// the current fee type; rows come in the tables' own order.
std::vector<FeeRow> FeeRows(DelegateDatabase& dm) {
  std::vector<FeeRow> rows;
  Table& types = dm.FeeTypeTable();
  Table& fees = dm.FeeTable();
  for (types.First(); !types.Eof(); types.Next())
    for (fees.First(); !fees.Eof(); fees.Next())
      rows.push_back({types.Value("FeeName").toString(), types.Value("FeeMethod").toString(),
                      fees.Value("FeeAmount").toDouble(), fees.Value("FeeTime").toTime()});
  return rows;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  // An unreadable or missing file gives an empty array, which never equals written content.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FeeUpgradeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(f.Root()));
    // The list pairs each shown name with its directory relative to the root: "Old" with DB_Old
    // and "Other" with DB_1.
    ASSERT_TRUE(DatabaseCatalog::SaveListFile(f.Root() + "/mxdbconf2",
                                              {"Old", "\\DB_Old", "Other", "\\DB_1"}));
    // ASSERT_NO_FATAL_FAILURE is needed because a failed assertion inside the void helper only
    // returns from the helper, not from SetUp.
    ASSERT_NO_FATAL_FAILURE(CreateVersion1Database(dir()));
    ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(f.Root() + "/DB_1"));
  }
  QString dir() const { return f.Root() + "/DB_Old"; }
  DataFixture f;
};

// The converted fee tables of the database the data module has open.
void ExpectConvertedFees(DelegateDatabase& dm) {
  const QString hour = Str(45);
  EXPECT_EQ(FeeRows(dm), (std::vector<FeeRow>{{"Alpha", hour, 50, QTime(1, 0)},
                                              {"Zeta", hour, 100, QTime(0, 0)},
                                              {"Zeta", hour, 200, QTime(2, 0)}}));
  // Each delegate keeps the fee type it had, under that type's new id.
  Table& reg = dm.DelegateTable();
  QStringList feeTypes;
  for (reg.First(); !reg.Eof(); reg.Next())
    feeTypes << reg.DisplayText("FeeTypeLookup");
  EXPECT_EQ(feeTypes, (QStringList{"Zeta", "Alpha", ""}));
}

// Starting opens the Old database, which triggers the conversion; the saved copy goes to DBUD1
// inside the database directory.
TEST_F(FeeUpgradeTest, OldFeeTablesAreSavedAndRebuiltWithTheHourMethod) {
  f.Start();
  ASSERT_TRUE(f.Dm().TablesOpen());
  EXPECT_TRUE(sqlite_store::DatabaseExists(dir() + "/DBUD1"));
  ExpectConvertedFees(f.Dm());

  // The saved copy still has the old layout.
  DbConnection saved;
  ASSERT_TRUE(saved.Open(dir() + "/DBUD1", false));
  // The copy carries no version stamp, and a database without one reads as version 1.
  EXPECT_EQ(ReadSchemaVersion(saved), 1);
}

TEST_F(FeeUpgradeTest, ASecondStartChangesNothingAndAnEarlierCopyIsKept) {
  // A DBUD1 that already exists holds invented content; the test checks that conversion never
  // overwrites it with a newer copy.
  ASSERT_TRUE(QDir().mkpath(dir() + "/DBUD1"));
  {
    QFile earlier(dir() + "/DBUD1/" + sqlite_store::DatabaseFileName());
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("first saved state");
  }
  f.Start();
  const std::vector<FeeRow> first = FeeRows(f.Dm());
  std::vector<int> ids;
  for (f.Dm().FeeTypeTable().First(); !f.Dm().FeeTypeTable().Eof(); f.Dm().FeeTypeTable().Next())
    ids.push_back(f.Dm().FeeTypeTable().IntValue("FeeTypeID"));
  f.Stop();
  // The second start finds the current version, so fee rows and fee type ids must come back
  // exactly as after the first.
  f.Start();
  EXPECT_EQ(FeeRows(f.Dm()), first);
  std::vector<int> again;
  for (f.Dm().FeeTypeTable().First(); !f.Dm().FeeTypeTable().Eof(); f.Dm().FeeTypeTable().Next())
    again.push_back(f.Dm().FeeTypeTable().IntValue("FeeTypeID"));
  EXPECT_EQ(again, ids);
  EXPECT_EQ(FileBytes(dir() + "/DBUD1/" + sqlite_store::DatabaseFileName()),
            QByteArray("first saved state"));
}

// Each nested Backup directory is a version-1 database of its own and must be converted, with its
// own DBUD1 copy.
TEST_F(FeeUpgradeTest, BackupsAreConvertedAsWellDownToTheLastOne) {
  ASSERT_NO_FATAL_FAILURE(CreateVersion1Database(dir() + "/Backup"));
  ASSERT_NO_FATAL_FAILURE(CreateVersion1Database(dir() + "/Backup/Backup"));
  f.Start();
  // The open database is held exclusively; let go of it to look inside.
  f.Dm().CloseTables();
  // The empty suffix stands for the main database directory itself.
  for (const char* sub : {"", "/Backup", "/Backup/Backup"}) {
    const QString where = dir() + QString::fromLatin1(sub);
    DbConnection db;
    ASSERT_TRUE(db.Open(where, false)) << sub;
    EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion) << sub;
    EXPECT_TRUE(sqlite_store::DatabaseExists(where + "/DBUD1")) << sub;
    QSqlQuery q(db.Database());
    ASSERT_TRUE(q.prepare("SELECT COUNT(*) FROM FeeType WHERE FeeMethod = ?"));
    q.addBindValue(Str(45));
    ASSERT_TRUE(q.exec());
    ASSERT_TRUE(q.next());
    // Two rows: both fee types, Zeta and Alpha, now carry the hour method.
    EXPECT_EQ(q.value(0).toInt(), 2) << sub;
  }
}

// A server database is converted in place, inside one transaction; its backups are the
// server's business.
TEST(ServerFeeUpgradeTest, OldFeeTablesAreRebuiltInPlaceWithTheHourMethod) {
  test::EnsureCoreApplication();
  // Without a configured server address the test is skipped, not failed.
  if (test::TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  test::ScratchServerDatabase scratch;
  ASSERT_FALSE(scratch.Location().isEmpty());
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch.Location(), false));
    ASSERT_NO_FATAL_FAILURE(CreateVersion1Tables(db));
  }
  DataFixture f;
  // The fixture starts on its default list; the server database is then added as the last entry
  // and selected, so OpenTables converts it.
  f.Start();
  f.Dm().CloseTables();
  ASSERT_TRUE(f.Catalog().AddServerDatabase("Old", *ServerAddress::Parse(scratch.Location())));
  f.Catalog().SetSelected(f.Catalog().Count() - 1);
  ASSERT_TRUE(f.Dm().OpenTables());
  ExpectConvertedFees(f.Dm());
  f.Dm().CloseTables();
  DbConnection db;
  ASSERT_TRUE(db.Open(scratch.Location(), false));
  EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion);
}

// A database of version 2: the agenda without its decision rule column, one matter in it.
void CreateVersion2Database(const QString& dir) {
  // Same construction as CreateVersion1Database, but it drops the Agenda's last field and writes
  // an explicit version stamp of 2.
  ASSERT_TRUE(QDir().mkpath(dir));
  DbConnection db;
  ASSERT_TRUE(db.Open(dir, true));
  const SqlDialect& dialect = store::DialectOf(db.Database());
  for (const QString& statement : dialect.schemaPrelude)
    ASSERT_TRUE(db.Exec(statement));
  for (const TableDef* def : AllTableDefs()) {
    TableDef old = *def;
    if (old.name == QStringLiteral("Agenda"))
      old.fields.pop_back();
    for (const QString& statement : CreateTableStatements(old, dialect))
      ASSERT_TRUE(db.Exec(statement));
  }
  ASSERT_TRUE(WriteSchemaVersion(db, 2));
  ASSERT_TRUE(
      db.Exec(R"(INSERT INTO "Agenda" ("MatterOrderNumber", "Matter") VALUES ('1', 'Устав'))"));
}

TEST_F(FeeUpgradeTest, TheAgendaGainsAnEmptyDecisionRuleOnceAndKeepsItsMatters) {
  ASSERT_NO_FATAL_FAILURE(CreateVersion2Database(f.Root() + "/DB_Two"));
  ASSERT_TRUE(DatabaseCatalog::SaveListFile(f.Root() + "/mxdbconf2", {"Two", "\\DB_Two"}));
  // Two starts: the first adds the column and stores a rule; the second must neither add the
  // column again nor clear the rule.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    f.Start();
    ASSERT_TRUE(f.Dm().TablesOpen());
    Table& agenda = f.Dm().AgendaTable();
    ASSERT_EQ(agenda.RecordCount(), 1);
    agenda.First();
    EXPECT_EQ(agenda.Value("Matter").toString(), QStringLiteral("Устав"));
    // The second start finds the column and leaves the rule stored meanwhile alone.
    EXPECT_EQ(agenda.Value("DecisionRule").toString(),
              start == 0 ? QString() : QStringLiteral("all>=2/3"));
    if (start == 0) {
      agenda.Edit();
      agenda.SetValue(QStringLiteral("DecisionRule"), QStringLiteral("all>=2/3"));
      ASSERT_TRUE(agenda.Post());
    }
    f.Stop();
  }
  // A version-2 database has nothing to save: its fee tables are current.
  EXPECT_FALSE(QFileInfo::exists(f.Root() + "/DB_Two/DBUD1"));
  DbConnection db;
  ASSERT_TRUE(db.Open(f.Root() + "/DB_Two", false));
  EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion);
  ASSERT_TRUE(AddAgendaDecisionRule(db));  // safe to apply again
}

class SchemaVersionTest : public test::EngineTest {};

// The stamp is raised one past kSchemaVersion while the tables are closed; opening must then fail
// without writing a byte or making a DBUD1 copy.
TEST_P(SchemaVersionTest, ADatabaseFromANewerProgramIsLeftAloneAndNotOpened) {
  const QString dir = f.Catalog().CurrentDatabaseDir();
  f.Dm().CloseTables();
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(dir, false));
    EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion);
    ASSERT_TRUE(WriteSchemaVersion(db, kSchemaVersion + 1));
  }
  // The bytes are read only after the stamping connection's block has ended.
  const QByteArray before = FileBytes(dir + "/" + sqlite_store::DatabaseFileName());
  EXPECT_FALSE(f.Dm().OpenTables());
  EXPECT_FALSE(f.Dm().TablesOpen());
  EXPECT_EQ(FileBytes(dir + "/" + sqlite_store::DatabaseFileName()), before);
  EXPECT_FALSE(QFileInfo::exists(dir + "/DBUD1"));
  DbConnection db;
  ASSERT_TRUE(db.Open(dir, false));
  EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion + 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SchemaVersionTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
