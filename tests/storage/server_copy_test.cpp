/*
 * Checks copying a delegate database between a local directory and a scratch database on a test
 * server, in both directions, through the catalog and DatabaseCopy. AllRows is the yardstick: it
 * dumps every stored column of every table in row order as text, writing NULL apart from empty
 * text and doubles with 17 significant digits, so two equal dumps mean the copy kept every value.
 * Each test starts the data fixture and closes its tables before copying, and the suite is skipped
 * when no test server address is configured. The tests cover a round trip, a failure partway
 * through, refused sources and targets, and backup and restore.
 */
#include "data_test_support.h"
#include "scratch_server_database.h"
#include "storage/database_catalog.h"
#include "storage/database_copy.h"
#include "storage/db_connection.h"
#include "storage/schema.h"
#include "storage/server_address.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace murmex {
namespace {

// Every row of every table, each value written so that two engines compare exactly: NULL apart
// from empty text, doubles with all their digits.
QStringList AllRows(const QString& location) {
  DbConnection db;
  EXPECT_TRUE(db.Open(location, false)) << location.toStdString();
  QStringList rows;
  for (const TableDef* def : AllTableDefs()) {
    QStringList columns;
    std::vector<FieldType> types;
    // Only stored fields are selected, and the type list stays index-aligned with the selected
    // columns so each value is formatted by its own field type.
    for (const FieldDef& f : def->fields)
      if (f.kind == FieldKind::Stored) {
        columns << u'"' + f.name + u'"';
        types.push_back(f.type);
      }
    QSqlQuery query(db.Database());
    EXPECT_TRUE(query.exec(
        QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY 1").arg(columns.join(u','), def->name)));
    while (query.next()) {
      QStringList values{def->name};
      for (int c = 0; c < int(types.size()); ++c) {
        const QVariant v = query.value(c);
        if (v.isNull())
          values << QStringLiteral("NULL");
        else if (types[c] == FieldType::Float || types[c] == FieldType::Currency)
          values << QString::number(v.toDouble(), 'g', 17);
        else
          values << v.toString();
      }
      // Each row string starts with the table name, so rows of different tables never compare
      // equal.
      rows << values.join(u'|');
    }
  }
  return rows;
}

class ServerCopyTest : public ::testing::Test {
 protected:
  // The core application must exist before any Qt SQL use, and closing the fixture's tables leaves
  // the local database unheld, since a held local database is refused as a copy source.
  void SetUp() override {
    test::EnsureCoreApplication();
    if (test::TestServerAddress().isEmpty())
      GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
    ASSERT_FALSE(scratch_.Location().isEmpty());
    data_.Start();
    data_.Dm().CloseTables();
  }

  DatabaseCatalog& Catalog() { return data_.Catalog(); }
  // Parses the scratch location anew on each call; SetUp has already asserted that it is not
  // empty.
  ServerAddress Scratch() const { return *ServerAddress::Parse(scratch_.Location()); }

  // A register with what a copy can get wrong: gaps in the keys, Cyrillic text, doubles that
  // need all their digits, NULLs, times, and rows of every other table that point at delegates.
  void FillLocalDatabase() {
    // Writes straight into catalog entry 0, the fixture's local database, past the tables and
    // their cursors.
    DbConnection db;
    ASSERT_TRUE(db.Open(Catalog().Directory(0), false));
    const QVariant null;
    const QString delegate = QStringLiteral(
        "INSERT INTO \"Delegate\" (\"DelegateID\", \"LastName\", \"FirstName\", "
        "\"Organisation\", \"OrderNumber\", \"VoteWeight\", \"FeeID\", \"SpeakingTime\", "
        "\"ReplyTime\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Keys 3, 17 and 40 leave gaps, and 40 is the largest, so new rows after a copy must get 41;
    // -32768 and 32767 are the 16-bit integer limits.
    ASSERT_TRUE(
        db.Exec(delegate, {3, QStringLiteral("Ёлкина"), QStringLiteral("Анна"),
                           QStringLiteral("Городская дума «Север»"), -32768, 0.1, 2, 86399999, 0}));
    // Row 17 has NULL in most optional columns and an apostrophe in its last name; row 40 has
    // empty text rather than NULL and the smallest positive normal double.
    ASSERT_TRUE(db.Exec(delegate, {17, QStringLiteral("O'Brien"), QStringLiteral("Шон"), null, null,
                                   1.0 / 3.0, null, null, 90000}));
    ASSERT_TRUE(db.Exec(delegate, {40, QStringLiteral("Иванов"), QStringLiteral("Пётр"), QString(),
                                   32767, std::numeric_limits<double>::min(), null, null, null}));
    // The rows point at each other: the fee at fee type 2, and both the seat and the log row at
    // delegate 17 on seat number 101.
    for (const auto& [sql, values] : std::vector<std::pair<const char*, QVariantList>>{
             {"INSERT INTO \"Organisation\" (\"OrganisationID\", \"OrganisationName\") "
              "VALUES (?, ?)",
              {5, QStringLiteral("Союз «Ёж»")}},
             {"INSERT INTO \"FeeType\" (\"FeeTypeID\", \"FeeName\", \"FeeMethod\") "
              "VALUES (?, ?, ?)",
              {2, QStringLiteral("Почасовая"), QStringLiteral("Час")}},
             {"INSERT INTO \"Fee\" (\"FeeID\", \"FeeTypeID\", \"FeeAmount\", \"FeeTime\") "
              "VALUES (?, ?, ?, ?)",
              {9, 2, 1234.5678, 3600000}},
             {"INSERT INTO \"Seating\" (\"SeatNumberID\", \"SeatNumber\", \"DelegateID\", "
              "\"Present\", \"DelegateUnitID\") VALUES (?, ?, ?, ?, ?)",
              {1, 101, 17, QStringLiteral("Да"), 500}},
             {"INSERT INTO \"Agenda\" (\"MatterID\", \"MatterOrderNumber\", \"Matter\") "
              "VALUES (?, ?, ?)",
              {4, QStringLiteral("1а"), QStringLiteral("О бюджете на 2027 год")}},
             {"INSERT INTO \"DelegateLog\" (\"LogID\", \"DelegateID\", \"SeatNumber\", "
              "\"EventType\", \"EventTime\") VALUES (?, ?, ?, ?, ?)",
              {8, 17, 101, QStringLiteral("Вход"), QStringLiteral("09:15:00")}}})
      ASSERT_TRUE(db.Exec(QString::fromUtf8(sql), values)) << sql;
  }

  test::DataFixture data_;
  test::ScratchServerDatabase scratch_;
};

// Publishing copies entry 0 to the server as catalog entry 1, reporting one progress step per
// table and closing the progress at the end; copying entry 1 home creates local entry 2 and leaves
// no .part file behind.
TEST_F(ServerCopyTest, PublishedAndTakenHomeAgainTheRowsAreIdenticalAndKeysContinue) {
  FillLocalDatabase();
  const QStringList original = AllRows(Catalog().Directory(0));
  // Nine rows: the three delegates plus one in each of the six other tables filled above.
  ASSERT_EQ(original.size(), 9);

  ASSERT_EQ(Catalog().PublishDatabase(0, QStringLiteral("Секретариат"), Scratch(), &data_.Sink()),
            CopyOutcome::Copied);
  EXPECT_EQ(data_.Sink().progressCaption, 14061);
  EXPECT_EQ(data_.Sink().progressSteps, int(AllTableDefs().size()));
  EXPECT_FALSE(data_.Sink().progressOpen);
  ASSERT_EQ(Catalog().Count(), 2);
  EXPECT_TRUE(Catalog().IsServerDatabase(1));
  EXPECT_EQ(AllRows(scratch_.Location()), original);

  ASSERT_EQ(Catalog().CopyToLocal(1, QStringLiteral("Зал 2"), nullptr), CopyOutcome::Copied);
  ASSERT_EQ(Catalog().Count(), 3);
  EXPECT_FALSE(Catalog().IsServerDatabase(2));
  EXPECT_EQ(AllRows(Catalog().Directory(2)), original);
  EXPECT_FALSE(QFileInfo::exists(Catalog().Directory(2) + QStringLiteral(".part")));

  // New rows on either side continue after the largest copied key.
  for (const QString& location : {scratch_.Location(), Catalog().Directory(2)}) {
    DbConnection db;
    ASSERT_TRUE(db.Open(location, false));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Delegate\" (\"LastName\", \"FirstName\") "
                                       "VALUES (?, ?)"),
                        {QStringLiteral("Новый"), QStringLiteral("Делегат")}));
    QSqlQuery query(db.Database());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT MAX(\"DelegateID\") FROM \"Delegate\"")));
    ASSERT_TRUE(query.next());
    // The largest copied key is 40, so each side's next key is 41; a counter that restarted would
    // hand out a lower key and the maximum would stay 40.
    EXPECT_EQ(query.value(0).toInt(), 41) << location.toStdString();
  }
}

// After the failed publish the progress is closed, the catalog still holds one entry, and the
// server database reads as schema version -1 with no tables at all.
TEST_F(ServerCopyTest, ACopyThatFailsHalfWayLeavesTheServerDatabaseWithoutTables) {
  FillLocalDatabase();
  {
    // SQLite keeps text in an integer column; the server refuses it in the last table copied.
    DbConnection db;
    ASSERT_TRUE(db.Open(Catalog().Directory(0), false));
    ASSERT_TRUE(db.Exec(QStringLiteral("UPDATE \"DelegateLog\" SET \"SeatNumber\" = 'левый'")));
  }
  EXPECT_EQ(Catalog().PublishDatabase(0, QStringLiteral("Копия"), Scratch(), &data_.Sink()),
            CopyOutcome::Failed);
  EXPECT_FALSE(data_.Sink().progressOpen);
  EXPECT_EQ(Catalog().Count(), 1);
  DbConnection server;
  ASSERT_TRUE(server.Open(scratch_.Location(), false));
  EXPECT_EQ(ReadSchemaVersion(server), -1);
  EXPECT_TRUE(server.Database().tables().isEmpty());
}

TEST_F(ServerCopyTest, ATargetWithDataOrADatabaseInUseIsRefusedAndLeftAsItWas) {
  FillLocalDatabase();
  // The scratch database is registered as entry 1 and given an agenda row directly, so publishing
  // into it returns TargetHasData and its dump stays unchanged.
  ASSERT_TRUE(Catalog().AddServerDatabase(QStringLiteral("Зал 2"), Scratch()));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch_.Location(), false));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Agenda\" (\"Matter\") VALUES (?)"),
                        {QStringLiteral("Уже здесь")}));
  }
  const QStringList before = AllRows(scratch_.Location());
  EXPECT_EQ(Catalog().PublishDatabase(0, QStringLiteral("Копия"), Scratch()),
            CopyOutcome::TargetHasData);
  EXPECT_EQ(AllRows(scratch_.Location()), before);
  EXPECT_EQ(Catalog().Count(), 2);

  // Another console holds the server database: neither direction may read or write it.
  DbConnection console;
  // An open connection is enough to hold the database: the copy home reports SourceUnavailable, a
  // direct DatabaseCopy into it reports TargetUnavailable, and neither adds a catalog entry.
  ASSERT_TRUE(console.Open(scratch_.Location(), false));
  EXPECT_EQ(Catalog().CopyToLocal(1, QStringLiteral("Домой")), CopyOutcome::SourceUnavailable);
  EXPECT_EQ(DatabaseCopy().Run(Catalog().Directory(0), scratch_.Location()),
            CopyOutcome::TargetUnavailable);
  EXPECT_EQ(Catalog().Count(), 2);
  console.Close();

  // A database of another layout is converted by the console that opens it, not by a copy.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(Catalog().Directory(0), false));
    // One below the current schema version marks another layout; the version is written back
    // before the next check so that check fails only because the database is held.
    ASSERT_TRUE(WriteSchemaVersion(db, kSchemaVersion - 1));
  }
  EXPECT_EQ(Catalog().CopyToLocal(0, QStringLiteral("Копия")), CopyOutcome::SourceOutdated);
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(Catalog().Directory(0), false));
    ASSERT_TRUE(WriteSchemaVersion(db, kSchemaVersion));
  }

  // A local database held by a console is refused as a source too.
  DbConnection local;
  ASSERT_TRUE(local.Open(Catalog().Directory(0), false));
  EXPECT_EQ(Catalog().PublishDatabase(0, QStringLiteral("Копия"), Scratch()),
            CopyOutcome::SourceUnavailable);
}

// Backing up server entry 1 writes a file under the fixture's root and records a time no earlier
// than two seconds before the call, while local entry 0 has no server backup file.
TEST_F(ServerCopyTest, ABackupOfAServerDatabaseIsRestoredByTheServersOwnPrograms) {
  ASSERT_TRUE(Catalog().AddServerDatabase(QStringLiteral("Зал 2"), Scratch()));
  EXPECT_FALSE(Catalog().HasBackup(1));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch_.Location(), false));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Delegate\" (\"LastName\", \"FirstName\", "
                                       "\"VoteWeight\") VALUES (?, ?, ?)"),
                        {QStringLiteral("Ёлкина"), QStringLiteral("Анна"), 0.1}));
  }
  const QStringList saved = AllRows(scratch_.Location());
  const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
  ASSERT_TRUE(Catalog().BackupDatabase(1));
  EXPECT_TRUE(Catalog().HasBackup(1));
  EXPECT_TRUE(Catalog().ServerBackupFile(1).startsWith(data_.Root()));
  EXPECT_GE(Catalog().BackupTime(1), before);
  EXPECT_TRUE(Catalog().ServerBackupFile(0).isEmpty());

  {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch_.Location(), false));
    // Changes after the backup, with all delegates deleted and an agenda row added, so the dump
    // differs until the restore puts the saved rows back.
    ASSERT_TRUE(db.Exec(QStringLiteral("DELETE FROM \"Delegate\"")));
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Agenda\" (\"Matter\") VALUES (?)"),
                        {QStringLiteral("После копии")}));
  }
  // Not while another console holds the database.
  {
    DbConnection console;
    ASSERT_TRUE(console.Open(scratch_.Location(), false));
    // RestoreDatabase returns false while another connection holds the database, and the database
    // keeps its changed rows.
    EXPECT_FALSE(Catalog().RestoreDatabase(1));
  }
  EXPECT_NE(AllRows(scratch_.Location()), saved);
  ASSERT_TRUE(Catalog().RestoreDatabase(1));
  EXPECT_EQ(AllRows(scratch_.Location()), saved);

  // The restored database is a whole delegate database again: case-folding index, key counter.
  DbConnection db;
  ASSERT_TRUE(db.Open(scratch_.Location(), false));
  EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion);
  // The count is 2 only if murmex_nocase matches "ЁЛКИНА" with the stored "Ёлкина", Cyrillic Ё
  // included, and this insert without a key succeeds only if the key counter came back.
  ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Delegate\" (\"LastName\", \"FirstName\") "
                                     "VALUES (?, ?)"),
                      {QStringLiteral("ЁЛКИНА"), QStringLiteral("Мария")}));
  QSqlQuery query(db.Database());
  ASSERT_TRUE(
      query.exec(QStringLiteral("SELECT COUNT(*) FROM \"Delegate\" WHERE \"LastName\" "
                                "COLLATE \"murmex_nocase\" = 'ёлкина'")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 2);
}

}  // namespace
}  // namespace murmex
