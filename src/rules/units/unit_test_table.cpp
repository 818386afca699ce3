/*
 * Keeps the delegate unit test's result table in an SQLite file under the data root, through a
 * private named connection. The constructor registers that connection, opens it once to drop and
 * recreate the table, and closes it again. Empty, Insert and Rows do nothing, returning false or
 * no rows, unless OpenTable has succeeded first; CloseTable ends that window. The destructor
 * closes the file and unregisters the connection.
 */
#include "rules/units/unit_test_table.h"

#include "rules/units/units_log.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace murmex {

namespace {

// The full column set. Insert and Rows use only seven of these columns, so the others stay NULL in
// every row.
const QString kCreate = QStringLiteral(
    "CREATE TABLE DelegateUnitTest (SeatNumber INTEGER, DelegateUnitID INTEGER, "
    "Status VARCHAR(32), RunningTimeCounter INTEGER, RunningTime VARCHAR(16), "
    "BatteryLevelData INTEGER, BatteryLevel VARCHAR(16), GoodContactCount INTEGER, "
    "FailedContactCount INTEGER, FailedContactCounter INTEGER, "
    "EstimatedBatteryCapacity VARCHAR(16))");

// Runs a query that has already been prepared. On failure it logs the driver's error text under
// the units category, so each caller needs only the bool.
bool Run(QSqlQuery& query) {
  if (query.exec())
    return true;
  qCWarning(lcUnits) << "unit test table:" << query.lastError().text();
  return false;
}

}  // namespace

UnitTestTable::UnitTestTable(const QString& dataRoot)
    : path_(QDir(dataRoot).filePath(QLatin1String(kFileName))),
      connection_(QStringLiteral("murmex-unit-test-table-") + QUuid::createUuid().toString()) {
  // Registering the connection does not open the file; OpenTable does that.
  QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_).setDatabaseName(path_);
  // This drop and recreate is what starts each program run with an empty table. If the open fails,
  // the file is left as it was.
  if (OpenTable()) {
    Create();
    CloseTable();
  }
}

UnitTestTable::~UnitTestTable() {
  CloseTable();
  // The connection is closed first and only then unregistered.
  QSqlDatabase::removeDatabase(connection_);
}

bool UnitTestTable::Create() {
  // The false argument fetches the connection without opening it, so this relies on OpenTable
  // having opened it.
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery drop(db);
  drop.prepare(QStringLiteral("DROP TABLE IF EXISTS DelegateUnitTest"));
  if (!Run(drop))
    return false;
  // Prepared only now: SQLite refuses to prepare the CREATE while the old table still exists.
  QSqlQuery create(db);
  create.prepare(kCreate);
  return Run(create);
}

bool UnitTestTable::OpenTable() {
  // Calling it again while already open does nothing.
  if (open_)
    return true;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  if (!db.open()) {
    qCWarning(lcUnits) << "unit test table not opened:" << db.lastError().text();
    return false;
  }
  // Held exclusively while the test window uses it.
  QSqlQuery lock(db);
  // In exclusive locking mode SQLite keeps its lock from the first access until the connection
  // closes. Other processes then cannot use the file between OpenTable and CloseTable.
  lock.prepare(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
  if (!Run(lock)) {
    db.close();
    return false;
  }
  QSqlQuery probe(db);
  probe.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'DelegateUnitTest'"));
  if (!Run(probe)) {
    db.close();
    return false;
  }
  // When the probe finds no row, the table is created. An existing table is kept with its rows.
  if (!probe.next() && !Create()) {
    db.close();
    return false;
  }
  open_ = true;
  return true;
}

void UnitTestTable::CloseTable() {
  // Returns early only when neither the flag nor the driver reports the connection as open.
  if (!open_ && !QSqlDatabase::database(connection_, false).isOpen())
    return;
  QSqlDatabase::database(connection_, false).close();
  open_ = false;
}

bool UnitTestTable::Empty() {
  if (!open_)
    return false;
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.prepare(QStringLiteral("DELETE FROM DelegateUnitTest"));
  return Run(query);
}

bool UnitTestTable::Insert(const UnitTestResultRow& row) {
  if (!open_)
    return false;
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.prepare(QStringLiteral(
      "INSERT INTO DelegateUnitTest (SeatNumber, DelegateUnitID, Status, RunningTime, "
      "BatteryLevel, GoodContactCount, FailedContactCount) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  query.addBindValue(row.seatNumber);
  // Widened to 64 bits, so unit numbers above the signed 32-bit range are stored unchanged.
  query.addBindValue(static_cast<qint64>(row.unit));
  query.addBindValue(row.status);
  query.addBindValue(row.runningTime);
  query.addBindValue(row.batteryLevel);
  query.addBindValue(row.goodContactCount);
  query.addBindValue(row.failedContactCount);
  return Run(query);
}

std::vector<UnitTestResultRow> UnitTestTable::Rows() const {
  std::vector<UnitTestResultRow> rows;
  if (!open_)
    return rows;
  QSqlQuery query(QSqlDatabase::database(connection_, false));
  query.prepare(QStringLiteral(
      "SELECT SeatNumber, DelegateUnitID, Status, RunningTime, BatteryLevel, GoodContactCount, "
      "FailedContactCount FROM DelegateUnitTest ORDER BY rowid"));
  if (!Run(query))
    return rows;
  while (query.next()) {
    // The unit is read back through toLongLong to match the 64-bit value that was written.
    rows.push_back({query.value(0).toInt(), static_cast<std::uint32_t>(query.value(1).toLongLong()),
                    query.value(2).toString(), query.value(3).toString(), query.value(4).toString(),
                    query.value(5).toInt(), query.value(6).toInt()});
  }
  return rows;
}

}  // namespace murmex
