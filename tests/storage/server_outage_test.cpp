/*
 * Tests how the console's connection behaves when its PostgreSQL server goes away and comes back.
 * Posts made while offline wait in a queue, RetryPending replays them in order, and a link
 * listener receives a LinkNews for each change of state. The suite uses a server of its own,
 * started once for the suite and halted and restarted by the tests through OutageServer, and is
 * skipped when no folder for it is configured. Each test registers a scratch database on that
 * server as catalog entry 1, selects it, opens the tables and collects every LinkNews. ServerRows
 * reads results through a separate connection, so they show what the server holds and not what the
 * cursors show.
 */
#include "data_test_support.h"
#include "outage_server.h"
#include "scratch_server_database.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/server_address.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <cstdio>

namespace murmex {
namespace {

using test::OutageServer;

// The rows a query answers on the server, read through a connection of its own.
std::vector<QVariantList> ServerRows(const QString& location, const QString& sql) {
  std::vector<QVariantList> rows;
  const std::optional<ServerAddress> address = ServerAddress::Parse(location);
  // A fixed connection name that each call adds and removes, so two calls must not overlap.
  const QString name = QStringLiteral("murmex.test.reader");
  {
    // The handle and the query live in this block so that no copy of the connection is left when
    // removeDatabase runs; Qt warns about a connection still in use otherwise.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address->host);
    db.setPort(address->port);
    db.setUserName(address->user);
    db.setDatabaseName(address->database);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery query(db);
    EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    while (query.next()) {
      QVariantList row;
      for (int i = 0; i < query.record().count(); ++i)
        row << query.value(i);
      rows.push_back(row);
    }
  }
  QSqlDatabase::removeDatabase(name);
  return rows;
}

class ServerOutageTest : public ::testing::Test {
 protected:
  // Starts the suite's server once; started_ records whether it came up, and each test's SetUp
  // asserts it.
  static void SetUpTestSuite() {
    test::EnsureCoreApplication();
    if (OutageServer::Folder().isEmpty())
      return;
    started_ = OutageServer::Start();
  }
  // Removes the server only if this suite started it.
  static void TearDownTestSuite() {
    if (started_)
      OutageServer::Remove();
    started_ = false;
  }

  void SetUp() override {
    if (OutageServer::Folder().isEmpty())
      GTEST_SKIP() << "no server of the suite's own (MURMEX_TEST_PG_OUTAGE_DIR)";
    ASSERT_TRUE(started_);
    scratch_ = std::make_unique<test::ScratchServerDatabase>(OutageServer::Address());
    ASSERT_FALSE(scratch_->Location().isEmpty());
    f_.Start();
    // Entry 0 is the fixture's local database, so the server database becomes entry 1 and is
    // selected before the tables open on it.
    ASSERT_TRUE(f_.Catalog().AddServerDatabase(QStringLiteral("Зал 3"),
                                               *ServerAddress::Parse(scratch_->Location())));
    f_.Catalog().SetSelected(1);
    ASSERT_TRUE(f_.Dm().OpenTables());
    // The listener is set after the tables are open, so news_ holds only link events from the test
    // body.
    Connection().SetLinkListener([this](const LinkNews& news) { news_.push_back(news); });
  }

  void TearDown() override {
    // The server must be up for the scratch database to be dropped.
    if (started_)
      OutageServer::Start();
    // The fixture stops before scratch_.reset() drops the scratch database on the server.
    f_.Stop();
    scratch_.reset();
  }

  DbConnection& Connection() { return f_.Dm().Connection(); }
  std::vector<QVariantList> Rows(const char* sql) {
    return ServerRows(scratch_->Location(), QString::fromUtf8(sql));
  }
  std::vector<LinkNews::Kind> NewsKinds() const {
    std::vector<LinkNews::Kind> kinds;
    for (const LinkNews& news : news_)
      kinds.push_back(news.kind);
    return kinds;
  }
  // Writes Present through the seating table as the operator would, using the data module's own
  // yes and no texts.
  void MarkPresent(int seatNumber, bool present) {
    Table& seats = f_.Dm().SeatingTable();
    ASSERT_TRUE(seats.Locate(QStringLiteral("SeatNumber"), seatNumber));
    seats.SetValue(QStringLiteral("Present"), present ? f_.Dm().YesText() : f_.Dm().NoText());
    ASSERT_TRUE(seats.Post());
  }

  // Shared by the whole suite: set in SetUpTestSuite and read by every test's SetUp and TearDown.
  static inline bool started_ = false;
  std::unique_ptr<test::ScratchServerDatabase> scratch_;
  test::DataFixture f_;
  std::vector<LinkNews> news_;
};

TEST_F(ServerOutageTest, PostsMadeWhileTheServerIsAwayAreWrittenOnceInOrderWhenItIsBack) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  const int petr = f.AddDelegate(QStringLiteral("Пётр"), QStringLiteral("Иванов"));
  const int olga = f.AddDelegate(QStringLiteral("Ольга"), QStringLiteral("Сидорова"));
  f.AddSeat(1, 101, anna, true);
  f.AddSeat(2, 102, petr);
  f.AddSeat(3, 103, olga);
  ASSERT_TRUE(f.Dm().LogArrival(anna, 1, QStringLiteral("09:00:00")));

  // A post whose transaction began while the server was there and that loses it halfway, single
  // posts of every kind, posts of several statements and a post rolled back.
  auto halfway = std::make_unique<DbConnection::Transaction>(Connection());
  // petr's arrival is logged inside the transaction while the server is up; the MarkPresent that
  // follows the halt is the first write to fail and brings the single Lost news.
  ASSERT_TRUE(f.Dm().LogArrival(petr, 2, QStringLiteral("09:01:00")));
  ASSERT_TRUE(OutageServer::Halt());
  MarkPresent(2, true);
  EXPECT_EQ(NewsKinds(), std::vector{LinkNews::Kind::Lost});
  // Commit still reports success with the server gone, and the transaction's work waits as one
  // post.
  ASSERT_TRUE(halfway->Commit());
  halfway.reset();
  Table& delegates = f.Dm().DelegateTable();
  ASSERT_TRUE(delegates.GotoKey(olga));
  delegates.SetValue(QStringLiteral("Organisation"), QStringLiteral("Секретариат"));
  ASSERT_TRUE(delegates.Post());
  const int maria = f.AddDelegate(QStringLiteral("Мария"), QStringLiteral("Петрова"));
  // maria's key is handed out while offline and must follow olga's.
  EXPECT_GT(maria, olga);
  MarkPresent(3, true);
  ASSERT_TRUE(f.Dm().LogPresentSeats(false, QStringLiteral("09:30:00")));
  ASSERT_TRUE(f.Dm().DeleteLogOfDelegate(petr));
  {
    // Destroyed without Commit, so this arrival is rolled back and must never reach the server.
    DbConnection::Transaction dropped(Connection());
    ASSERT_TRUE(f.Dm().LogArrival(maria, 9, QStringLiteral("09:40:00")));
  }
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::Offline);
  // Six posts: the half-way transaction with petr's arrival and seat 2, olga's organisation,
  // maria's insert, seat 3, the departures of the three present seats, and the deletion of petr's
  // log rows; the rolled-back arrival adds none.
  EXPECT_EQ(Connection().PendingPostCount(), 6);
  // Views go on showing what the operator did (the rolled-back arrival until the server is back).
  EXPECT_EQ(f.Dm().DelegateCount(), 4);
  // Four rows shown: anna's arrival, the departures of seats 1 and 3 (petr's rows are deleted) and
  // maria's rolled-back arrival.
  EXPECT_EQ(f.Dm().DelegateLogTable().RecordCount(), 4);
  EXPECT_EQ(NewsKinds().size(), 1u);

  // While the server is still halted a retry leaves the state Offline and adds no news.
  Connection().RetryPending();
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::Offline);
  ASSERT_TRUE(OutageServer::Start());
  Connection().RetryPending();
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::Online);
  ASSERT_EQ(NewsKinds(), (std::vector{LinkNews::Kind::Lost, LinkNews::Kind::Restored}));
  // All six waiting posts are reported as written in the one Restored news.
  EXPECT_EQ(news_.back().written, 6);
  EXPECT_TRUE(news_.back().notWritten.isEmpty());
  EXPECT_EQ(Connection().PendingPostCount(), 0);

  // Each post once: the log in the order written, petr's rows deleted, the rolled-back arrival
  // absent.
  const std::vector<QVariantList> log = Rows(
      "SELECT \"DelegateID\", \"SeatNumber\", \"EventType\", \"EventTime\" FROM \"DelegateLog\" "
      "ORDER BY \"LogID\"");
  const std::vector<QVariantList> expectedLog = {
      {anna, 1, QStringLiteral("Arrived"), QStringLiteral("09:00:00")},
      {anna, 1, QStringLiteral("Departed"), QStringLiteral("09:30:00")},
      {olga, 3, QStringLiteral("Departed"), QStringLiteral("09:30:00")}};
  EXPECT_EQ(log, expectedLog);
  EXPECT_EQ(Rows("SELECT \"SeatNumber\" FROM \"Seating\" WHERE \"Present\" = 'Да' ORDER BY 1"),
            (std::vector<QVariantList>{{1}, {2}, {3}}));
  EXPECT_EQ(Rows("SELECT \"DelegateID\", COALESCE(\"Organisation\", '') FROM \"Delegate\" "
                 "ORDER BY 1"),
            (std::vector<QVariantList>{{anna, QString()},
                                       {petr, QString()},
                                       {olga, QStringLiteral("Секретариат")},
                                       {maria, QString()}}));
  // The cursors read the server again: the rolled-back arrival is gone from them too.
  f.Dm().DelegateLogTable().RefreshIfStale();
  // Three rows: the four shown before, less maria's rolled-back arrival.
  EXPECT_EQ(f.Dm().DelegateLogTable().RecordCount(), 3);

  // The key counters went on from the keys handed out meanwhile.
  const int next = f.AddDelegate(QStringLiteral("Нина"), QStringLiteral("Орлова"));
  EXPECT_EQ(next, maria + 1);
  EXPECT_EQ(NewsKinds().size(), 2u);
}

// MarkDelegates and InsertRows each write several rows in one call; offline they wait like single
// posts, and the register shows all four delegates at once. After the replay only anna's row
// carries VoteResultSeatNumber 1, and the two imported rows take the keys after petr's.
TEST_F(ServerOutageTest, WritesOfManyRowsAtOnceWaitLikeSinglePosts) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  const int petr = f.AddDelegate(QStringLiteral("Пётр"), QStringLiteral("Иванов"));
  ASSERT_TRUE(OutageServer::Halt());
  ASSERT_TRUE(f.Dm().MarkDelegates({anna}));
  Table& delegates = f.Dm().DelegateTable();
  std::vector<QList<QVariant>> imported;
  for (const char* last : {"Орлова", "Козлов"}) {
    // Each row is as long as the delegate field list, with only first and last name set and the
    // other positions left as null variants.
    QList<QVariant> row(static_cast<qsizetype>(delegates.Def().fields.size()));
    row[delegates.FieldIndex(QStringLiteral("FirstName"))] = QStringLiteral("Имя");
    row[delegates.FieldIndex(QStringLiteral("LastName"))] = QString::fromUtf8(last);
    imported.push_back(row);
  }
  ASSERT_TRUE(delegates.InsertRows(imported));
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::Offline);
  EXPECT_EQ(f.Dm().DelegateCount(), 4);

  ASSERT_TRUE(OutageServer::Start());
  Connection().RetryPending();
  ASSERT_EQ(Connection().LinkState(), DbConnection::Link::Online);
  EXPECT_EQ(Rows("SELECT \"DelegateID\", \"LastName\", COALESCE(\"VoteResultSeatNumber\", 0) "
                 "FROM \"Delegate\" ORDER BY 1"),
            (std::vector<QVariantList>{{anna, QStringLiteral("Ёлкина"), 1},
                                       {petr, QStringLiteral("Иванов"), 0},
                                       {petr + 1, QStringLiteral("Орлова"), 0},
                                       {petr + 2, QStringLiteral("Козлов"), 0}}));
}

TEST_F(ServerOutageTest,
       WhenAnotherConsoleTookTheDatabaseNothingWaitingIsWrittenAndTheOperatorIsTold) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  f.AddSeat(1, 101, anna);

  // Two posts wait after the halt; another connection opens the database before the retry, so the
  // retry writes neither, switches to TakenByAnother and names both in the order they were made.
  ASSERT_TRUE(OutageServer::Halt());
  ASSERT_TRUE(f.Dm().LogArrival(anna, 1, QStringLiteral("09:00:00")));
  MarkPresent(1, true);
  ASSERT_TRUE(OutageServer::Start());
  DbConnection other;
  ASSERT_TRUE(other.Open(scratch_->Location(), false));

  Connection().RetryPending();
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::TakenByAnother);
  ASSERT_EQ(NewsKinds(), (std::vector{LinkNews::Kind::Lost, LinkNews::Kind::TakenByAnother}));
  EXPECT_EQ(news_.back().notWritten,
            (QStringList{QStringLiteral("Журнал присутствия: новая запись 1"),
                         QStringLiteral("Места: изменение записи 1")}));
  const QString text = LinkNewsText(news_.back());
  EXPECT_TRUE(text.contains(QStringLiteral("другая консоль"))) << text.toStdString();
  // LinkNewsText ends with the last post not written, so the list of waiting posts closes the
  // message.
  EXPECT_TRUE(text.endsWith(QStringLiteral("Места: изменение записи 1"))) << text.toStdString();
  EXPECT_TRUE(Rows("SELECT 1 FROM \"DelegateLog\"").empty());
  EXPECT_EQ(Rows("SELECT \"Present\" FROM \"Seating\""),
            (std::vector<QVariantList>{{f.Dm().NoText()}}));
  // The database is the other console's now: this one writes nothing more.
  Table& seats = f.Dm().SeatingTable();
  // A further post is refused, and a retry after it produces no third news.
  seats.SetValue(QStringLiteral("Voting"), f.Dm().NoText());
  EXPECT_FALSE(seats.Post());
  Connection().RetryPending();
  EXPECT_EQ(news_.size(), 2u);
}

TEST_F(ServerOutageTest, AWaitingPostTheServerRefusesIsLeftOutWholeAndNamed) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  const int petr = f.AddDelegate(QStringLiteral("Пётр"), QStringLiteral("Иванов"));
  f.AddSeat(1, 101, anna);
  ASSERT_TRUE(OutageServer::Halt());
  Table& delegates = f.Dm().DelegateTable();
  // Both organisation changes and then anna's arrival are posted offline: three waiting posts.
  for (const auto& [id, organisation] :
       {std::pair{anna, "Секретариат"}, std::pair{petr, "Запрещённая"}}) {
    ASSERT_TRUE(delegates.GotoKey(id));
    delegates.SetValue(QStringLiteral("Organisation"), QString::fromUtf8(organisation));
    ASSERT_TRUE(delegates.Post());
  }
  ASSERT_TRUE(f.Dm().LogArrival(anna, 1, QStringLiteral("09:00:00")));
  ASSERT_TRUE(OutageServer::Start());
  // A rule the database gained meanwhile that one waiting post breaks.
  Rows(
      "ALTER TABLE \"Delegate\" ADD CONSTRAINT \"no_forbidden\" "
      "CHECK (\"Organisation\" <> 'Запрещённая')");

  // Only petr's change breaks the new constraint, so it alone is left out and named, while the
  // other two are written and the state returns to Online.
  Connection().RetryPending();
  EXPECT_EQ(Connection().LinkState(), DbConnection::Link::Online);
  ASSERT_EQ(NewsKinds(), (std::vector{LinkNews::Kind::Lost, LinkNews::Kind::Restored}));
  EXPECT_EQ(news_.back().written, 2);
  EXPECT_EQ(news_.back().notWritten,
            QStringList{QStringLiteral("Делегаты: изменение записи %1").arg(petr)});
  EXPECT_EQ(Rows("SELECT \"DelegateID\", COALESCE(\"Organisation\", '') FROM \"Delegate\" "
                 "ORDER BY 1"),
            (std::vector<QVariantList>{{anna, QStringLiteral("Секретариат")}, {petr, QString()}}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM \"DelegateLog\""), (std::vector<QVariantList>{{1}}));
  // The register shows what the server keeps.
  delegates.RefreshIfStale();
  ASSERT_TRUE(delegates.GotoKey(petr));
  EXPECT_TRUE(delegates.IsNull(QStringLiteral("Organisation")));
}

// Closing the tables while a post waits gives up the queue: the news is GivenUp and names the seat
// change that was not written.
TEST_F(ServerOutageTest, ClosingTheDatabaseBeforeTheServerIsBackNamesThePostsNotWritten) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  f.AddSeat(1, 101, anna);
  ASSERT_TRUE(OutageServer::Halt());
  MarkPresent(1, true);
  f.Dm().CloseTables();
  ASSERT_EQ(NewsKinds(), (std::vector{LinkNews::Kind::Lost, LinkNews::Kind::GivenUp}));
  EXPECT_EQ(news_.back().notWritten, QStringList{QStringLiteral("Места: изменение записи 1")});
}

// Times the reconnect and the replay of 1000 queued arrivals and prints the result without a
// limit; seat numbers 0 to 999 let the count, minimum and maximum show that 1000 rows spanning the
// whole range arrived.
TEST_F(ServerOutageTest, ReplayOfAThousandWaitingPosts) {
  test::DataFixture& f = f_;
  const int anna = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Ёлкина"));
  ASSERT_TRUE(OutageServer::Halt());
  constexpr int kPosts = 1000;
  for (int i = 0; i < kPosts; ++i)
    ASSERT_TRUE(f.Dm().LogArrival(anna, i, QStringLiteral("10:00:00")));
  ASSERT_TRUE(OutageServer::Start());
  QElapsedTimer clock;
  clock.start();
  Connection().RetryPending();
  const qint64 elapsed = clock.elapsed();
  ASSERT_EQ(Connection().LinkState(), DbConnection::Link::Online);
  EXPECT_EQ(news_.back().written, kPosts);
  EXPECT_EQ(Rows("SELECT COUNT(*), MIN(\"SeatNumber\"), MAX(\"SeatNumber\") FROM \"DelegateLog\""),
            (std::vector<QVariantList>{{kPosts, 0, kPosts - 1}}));
  std::printf("reconnect and replay of %d waiting posts: %lld ms\n", kPosts,
              static_cast<long long>(elapsed));
}

// Opening a database runs its migration on a connection of its own first; the console's
// connection follows at once and must not find the database still held by the first.
TEST(ServerLockTest, ADatabaseClosedIsFreeForTheNextConnectionAtOnce) {
  test::EnsureCoreApplication();
  if (test::TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  test::ScratchServerDatabase scratch;
  ASSERT_TRUE(DatabaseCatalog::CreateEmptyDatabase(scratch.Location()));
  // Thirty rounds of opening, closing and at once reopening: each reopen must succeed right after
  // the previous connection's destructor has run.
  for (int i = 0; i < 30; ++i) {
    {
      DbConnection first;
      ASSERT_TRUE(first.Open(scratch.Location(), false));
    }
    DbConnection next;
    ASSERT_TRUE(next.Open(scratch.Location(), false)) << "attempt " << i;
  }
}

}  // namespace
}  // namespace murmex
