/*
 * Puts a fault into SQLite itself on the console's open database for tests, and snapshots stored
 * rows so a test can compare the state before and after an operation. The constructor arms the
 * fault on the console's connection, and the destructor disarms it the same way. ReadOnly switches
 * the connection to query_only. Locked has a second connection hold a write transaction. The
 * disk-full kinds install temporary triggers that draw down a one-row budget. Both StoredRows
 * overloads turn each row into one text prefixed by its table name, so two snapshots compare as
 * plain string lists.
 */
#include "database_faults.h"

#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/meeting_journal.h"
#include "storage/server_address.h"
#include "storage/sqlite_store.h"
#include "storage/table_def.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace murmex::test {
namespace {

// The register's tables and the meetings' journal: every table a write of the console reaches.
std::vector<const TableDef*> AllTables(DelegateDatabase& dm) {
  // Register tables come first, then the journal definitions; StoredRows(dm) keeps this order, so
  // two snapshots line up table by table.
  std::vector<const TableDef*> defs;
  for (Table* table :
       {&dm.DelegateTable(), &dm.OrganisationTable(), &dm.FunctionTable(), &dm.SpeakingTimeTable(),
        &dm.FeeTypeTable(), &dm.FeeTable(), &dm.SeatingTable(), &dm.AgendaTable(),
        &dm.RegionTable(), &dm.DelegateLogTable()})
    defs.push_back(&table->Def());
  for (const TableDef* def :
       {&MeetingTableDef(), &MeetingStepTableDef(), &MeetingSpeechTableDef(),
        &MeetingVoteTableDef(), &MeetingVoteKeyTableDef(), &MeetingRollCallTableDef(),
        &MeetingPresenceTableDef(), &MeetingStayTableDef(), &MeetingFeeTableDef()})
    defs.push_back(def);
  return defs;
}

QStringList TableNames(DelegateDatabase& dm) {
  QStringList names;
  for (const TableDef* def : AllTables(dm))
    names << def->name;
  return names;
}

}  // namespace

// The file path is derived from the connection's directory, and the table names come from
// AllTables, so the fault reaches every table a console write can touch.
DatabaseFault::DatabaseFault(DelegateDatabase& dm, Kind kind, int writtenRows)
    : DatabaseFault(dm.Connection(), sqlite_store::DatabaseFilePath(dm.Connection().Directory()),
                    TableNames(dm), kind, writtenRows) {}

// A failed statement records a non-fatal expectation with the SQL and the driver's error, so a
// constructor or destructor still runs all its steps.
void DatabaseFault::Run(const QString& sql) {
  QSqlQuery query(db_.Database());
  EXPECT_TRUE(query.exec(sql)) << sql.toStdString() << ": "
                               << query.lastError().text().toStdString();
}

DatabaseFault::DatabaseFault(DbConnection& db, QString file, QStringList tables, Kind kind,
                             int writtenRows)
    : db_(db), file_(std::move(file)), tables_(std::move(tables)), kind_(kind) {
  if (kind == Kind::ReadOnly) {
    Run(QStringLiteral("PRAGMA query_only = 1"));
    return;
  }
  if (kind == Kind::Locked) {
    // The console keeps its file locked; in normal locking mode it lets the lock go at its next
    // read, and the second connection takes the write lock the console's next write needs.
    Run(QStringLiteral("PRAGMA locking_mode = NORMAL"));
    Run(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    // The object's address makes the connection name unique, so two live faults never share an
    // entry in Qt's connection registry.
    lockConnection_ = QStringLiteral("fault_lock_%1").arg(reinterpret_cast<quintptr>(this));
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockConnection_);
    other.setDatabaseName(file_);
    // A zero busy timeout makes BEGIN IMMEDIATE fail at once instead of waiting when the console
    // has not yet let its lock go.
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    EXPECT_TRUE(other.open()) << other.lastError().text().toStdString();
    QSqlQuery begin(other);
    EXPECT_TRUE(begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
        << begin.lastError().text().toStdString();
    return;
  }
  // Temporary triggers live in the connection only: the file keeps its schema. Each written
  // row spends one unit of the budget; an empty budget refuses the write as a full disk does.
  const int budget = kind == Kind::DiskFullAtOnce ? 0 : writtenRows;
  Run(QStringLiteral("CREATE TEMP TABLE fault_budget (n INTEGER)"));
  Run(QStringLiteral("INSERT INTO temp.fault_budget VALUES (%1)").arg(budget));
  int number = 0;
  for (const QString& table : tables_) {
    // The main. qualifier below ties each trigger to the file's table rather than to any temp
    // object of the same name.
    const QString name = QuotedIdentifier(table);
    for (const char* event : {"INSERT", "UPDATE", "DELETE"}) {
      // Each table and event pair gets its own number, so every fault_refuse_N and fault_spend_N
      // name is distinct.
      ++number;
      Run(QStringLiteral("CREATE TEMP TRIGGER fault_refuse_%1 BEFORE %2 ON main.%3 "
                         "WHEN (SELECT n FROM temp.fault_budget) <= 0 "
                         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")
              .arg(number)
              .arg(QLatin1String(event), name));
      // The AFTER trigger spends budget only for a row that was actually written; its UPDATE hits
      // the temp table, which has no trigger.
      Run(QStringLiteral("CREATE TEMP TRIGGER fault_spend_%1 AFTER %2 ON main.%3 "
                         "BEGIN UPDATE fault_budget SET n = n - 1; END")
              .arg(number)
              .arg(QLatin1String(event), name));
    }
  }
}

DatabaseFault::~DatabaseFault() {
  if (kind_ == Kind::ReadOnly) {
    Run(QStringLiteral("PRAGMA query_only = 0"));
    return;
  }
  if (kind_ == Kind::Locked) {
    {
      // The inner scope destroys this handle before removeDatabase, which Qt expects for a
      // connection that is no longer in use; ROLLBACK releases the write lock.
      QSqlDatabase other = QSqlDatabase::database(lockConnection_, false);
      QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
      other.close();
    }
    QSqlDatabase::removeDatabase(lockConnection_);
    // The console holds its file alone again, as it did when it opened it.
    Run(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    Run(QStringLiteral("BEGIN EXCLUSIVE"));
    Run(QStringLiteral("COMMIT"));
    return;
  }
  // Dropping the budget table takes its triggers' condition away; the triggers go with it.
  QSqlQuery query(db_.Database());
  // Names are read out and the query finished before any DROP, so no statement is still open while
  // the temp schema changes.
  query.exec(QStringLiteral("SELECT name FROM temp.sqlite_master WHERE type = 'trigger'"));
  QStringList triggers;
  while (query.next())
    triggers << query.value(0).toString();
  query.finish();
  // Every temp trigger on the connection is dropped, whichever code created it.
  for (const QString& trigger : triggers)
    Run(QStringLiteral("DROP TRIGGER temp.%1").arg(trigger));
  Run(QStringLiteral("DROP TABLE temp.fault_budget"));
}

const char* DatabaseFault::Name(Kind kind) {
  switch (kind) {
    case Kind::ReadOnly:
      return "read-only";
    case Kind::DiskFullAtOnce:
      return "disk full";
    case Kind::DiskFullMidway:
      return "disk full midway";
    case Kind::Locked:
      return "locked by another connection";
  }
  // Reached only for a value outside the enum.
  return "";
}

std::vector<DatabaseFault::Kind> AllFaults() {
  return {DatabaseFault::Kind::ReadOnly, DatabaseFault::Kind::DiskFullAtOnce,
          DatabaseFault::Kind::DiskFullMidway, DatabaseFault::Kind::Locked};
}

// These are separate from Name because gtest parameter names may not contain spaces or hyphens.
std::string FaultName(const testing::TestParamInfo<DatabaseFault::Kind>& info) {
  switch (info.param) {
    case DatabaseFault::Kind::ReadOnly:
      return "ReadOnly";
    case DatabaseFault::Kind::DiskFullAtOnce:
      return "DiskFull";
    case DatabaseFault::Kind::DiskFullMidway:
      return "DiskFullMidway";
    case DatabaseFault::Kind::Locked:
      return "Locked";
  }
  return {};
}

// Without ORDER BY the row order is unspecified, hence the final sort; a row (1, "a") of table t
// becomes "t:1|a".
QStringList StoredRows(DbConnection& db, const QStringList& tables) {
  QStringList rows;
  for (const QString& table : tables) {
    QSqlQuery query(db.Database());
    const QString sql = QStringLiteral("SELECT * FROM %1").arg(QuotedIdentifier(table));
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) {
      QStringList values;
      for (int i = 0; i < query.record().count(); ++i)
        values << query.value(i).toString();
      rows << table + u':' + values.join(u'|');
    }
  }
  rows.sort();
  return rows;
}

void DropServerConnection(DelegateDatabase& dm) {
  // A local database directory does not parse as a server address, so the assertion returns from
  // this function early.
  const std::optional<ServerAddress> address = ServerAddress::Parse(dm.Connection().Directory());
  ASSERT_TRUE(address.has_value()) << "not a server database";
  // The PostgreSQL call waits up to 5000 ms for each backend of the database to end.
  ASSERT_TRUE(test::AdminExec(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM "
                                             "pg_stat_activity WHERE datname = '%1'")
                                  .arg(address->database)));
}

// Rows are ordered by each table's key field and not sorted afterwards, so they stay grouped in
// AllTables order.
QStringList StoredRows(DelegateDatabase& dm) {
  QStringList rows;
  for (const TableDef* table : AllTables(dm)) {
    const TableDef& def = *table;
    QSqlQuery query(dm.Connection().Database());
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                            .arg(QuotedIdentifier(def.name), QuotedIdentifier(def.keyField));
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) {
      QStringList values;
      for (int i = 0; i < query.record().count(); ++i)
        values << query.value(i).toString();
      rows << def.name + u':' + values.join(u'|');
    }
  }
  return rows;
}

}  // namespace murmex::test
