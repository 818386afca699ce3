#include "data_test_support.h"
#include "scratch_server_database.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/schema.h"
#include "storage/server_address.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(ServerAddressTest, ReadsAndWritesTheCatalogForm) {
  struct Case {
    const char* text;
    bool valid;
    const char* written;  // what ToString gives back for a valid address
  };
  const Case cases[] = {
      {"postgresql://clerk@db.hall:5433/register?sslmode=require", true,
       "postgresql://clerk@db.hall:5433/register?sslmode=require"},
      {"postgres://db.hall/register", true, "postgresql://db.hall/register"},
      {"postgresql:///?service=hall2", true, "postgresql:///?service=hall2"},
      {"postgresql://clerk:secret@db.hall/register", false, nullptr},
      {"postgresql://db.hall/register?sslmode=whatever", false, nullptr},
      {"postgresql://db.hall/register?sslkey=/etc/shadow", false, nullptr},
      {"postgresql:///?service=a%20b%20host=evil", false, nullptr},
      {"postgresql://db.hall/", false, nullptr},
      {"\\DB_1", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ServerAddress> address = ServerAddress::Parse(QString::fromUtf8(c.text));
    ASSERT_EQ(address.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(address->ToString(), QString::fromUtf8(c.written));
      EXPECT_EQ(ServerAddress::Parse(address->ToString()), address);
    }
  }
}

class ServerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureCoreApplication();
    if (test::TestServerAddress().isEmpty())
      GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
    ASSERT_FALSE(scratch_.Location().isEmpty());
  }
  test::ScratchServerDatabase scratch_;
};

TEST_F(ServerStoreTest, AnEmptyServerDatabaseGetsEveryTableAndASecondConsoleIsRefused) {
  ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(scratch_.Location()));
  DbConnection first;
  ASSERT_TRUE(first.Open(scratch_.Location(), false));
  EXPECT_TRUE(first.IsServer());
  EXPECT_EQ(ReadSchemaVersion(first), kSchemaVersion);

  DbConnection second;
  EXPECT_FALSE(second.Open(scratch_.Location(), false));
  first.Close();
  EXPECT_TRUE(second.Open(scratch_.Location(), false));
}

// The server ends the session of a closed connection a moment after the client has gone; until
// then the session's locks stay. A console that closes the database and opens it again at once
// (as opening the tables after the version check does) must not find its own old session still
// holding the database: closing gives the lock back before the connection goes.
TEST_F(ServerStoreTest, ClosingGivesTheDatabaseBackBeforeTheConnectionGoes) {
  ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(scratch_.Location()));
  const QString heldLocks =
      QStringLiteral(
          "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND database = "
          "(SELECT oid FROM pg_database WHERE datname = '%1')")
          .arg(scratch_.Name());
  DbConnection watcher;
  ASSERT_TRUE(watcher.Open(test::TestServerAddress(), false));
  int heldAfterClose = 0;
  for (int i = 0; i < 50; ++i) {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch_.Location(), false));
    db.Close();
    QSqlQuery query(watcher.Database());
    ASSERT_TRUE(query.exec(heldLocks) && query.next());
    heldAfterClose += query.value(0).toInt();
  }
  EXPECT_EQ(heldAfterClose, 0);
}

TEST_F(ServerStoreTest, TextIndexesFoldCaseOfCyrillicLetters) {
  ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(scratch_.Location()));
  DbConnection db;
  ASSERT_TRUE(db.Open(scratch_.Location(), false));
  for (const char* name : {"ёлкин", "Ёлкин", "АБВ", "абв"})
    ASSERT_TRUE(db.Exec(QStringLiteral("INSERT INTO \"Organisation\" (\"OrganisationName\") "
                                       "VALUES (?)"),
                        {QString::fromUtf8(name)}));
  QSqlQuery query(db.Database());
  ASSERT_TRUE(query.exec(
      QStringLiteral("SELECT COUNT(DISTINCT \"OrganisationName\" COLLATE \"murmex_nocase\") FROM "
                     "\"Organisation\"")));
  ASSERT_TRUE(query.next());
  EXPECT_EQ(query.value(0).toInt(), 2);
}

TEST_F(ServerStoreTest, TheDataModuleWorksOnAServerDatabaseOfTheCatalog) {
  test::DataFixture f;
  f.Start();
  ASSERT_TRUE(f.Catalog().AddServerDatabase(QStringLiteral("Зал 2"),
                                            *ServerAddress::Parse(scratch_.Location())));
  EXPECT_TRUE(f.Catalog().IsServerDatabase(1));
  f.Catalog().SetSelected(1);
  ASSERT_TRUE(f.Dm().OpenTables());
  const int id = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"), 2.5);
  EXPECT_GT(id, 0);
  f.AddDelegate(QStringLiteral("Пётр"), QStringLiteral("Иванов"));
  f.Dm().CloseTables();
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(f.Dm().DelegateCount(), 2);
  Table& t = f.Dm().DelegateTable();
  for (t.First(); !t.Eof(); t.Next()) {
    if (t.IntValue(QStringLiteral("DelegateID")) == id) {
      EXPECT_DOUBLE_EQ(t.Value(QStringLiteral("VoteWeight")).toDouble(), 2.5);
    }
  }
}

TEST_F(ServerStoreTest, ADatabaseHeldByAnotherConsoleIsReportedToTheOperator) {
  test::DataFixture f;
  f.Start();
  ASSERT_TRUE(f.Catalog().AddServerDatabase(QStringLiteral("Зал 2"),
                                            *ServerAddress::Parse(scratch_.Location())));
  DbConnection otherHall;
  ASSERT_TRUE(otherHall.Open(scratch_.Location(), false));
  f.Catalog().SetSelected(1);
  f.Sink().Clear();
  EXPECT_FALSE(f.Dm().OpenTables());
  EXPECT_EQ(f.Sink().Ids(), std::vector<int>{21090});
}

}  // namespace
}  // namespace murmex
