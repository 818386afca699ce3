/*
 * Builds data roots for crash-safety trials and reads a root back as digests. BuildRegisterRoot
 * writes a list file naming two databases and fills the first with delegates, seats and log rows.
 * It copies that database into a Backup folder with a BT marker and into the second database, then
 * changes the first so it differs from both copies. BuildOldFeeRoot writes one database whose
 * FeeType table lacks its last field. CopyTree gives each trial a fresh copy of a root.
 * ReadRootState hashes every listed database, backup and fee copy into one digest and gathers
 * integrity faults, caching reads in a static map keyed by file and journal bytes.
 */
#include "crash_fixture.h"

#include "common/string_table.h"
#include "crash_operations.h"
#include "data/database_catalog.h"
#include "data/db_connection.h"
#include "data/migration.h"
#include "data/schema.h"
#include "data/sqlite_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <functional>

namespace murmex::crash {
namespace {

constexpr int kLogRows = 1500;
// 200 fee types with 5 fees each give 1000 Fee rows; delegates point at types 1 to 200 through id
// % kFeeTypes + 1.
constexpr int kFeeTypes = 200;
constexpr int kFeesPerType = 5;

// Folder beside a database that holds its backup copy, used both when building a root and when
// reading one.
const QString kBackupDir = QStringLiteral("Backup");

// Runs statement once per row of values in one transaction.
bool InsertRows(DbConnection& db, const QString& statement, int rows,
                const std::function<QVariantList(int)>& values) {
  // Any failed prepare or exec returns false before Commit is reached.
  DbConnection::Transaction tx(db);
  QSqlQuery query(db.Database());
  if (!query.prepare(statement))
    return false;
  for (int i = 0; i < rows; ++i) {
    for (const QVariant& value : values(i))
      query.addBindValue(value);
    if (!query.exec())
      return false;
  }
  // Ends the prepared statement so it is no longer active when the transaction commits.
  query.finish();
  return tx.Commit();
}

// Counts seconds from 09:00:00, e.g. 3725 gives 10:02:05; with kLogRows at 1500 the latest time is
// 09:24:59.
QString TimeText(int second) {
  return QStringLiteral("%1:%2:%3")
      .arg(9 + second / 3600, 2, 10, QLatin1Char('0'))
      .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(second % 60, 2, 10, QLatin1Char('0'));
}

bool FillDelegates(DbConnection& db, bool withFees) {
  // Every even delegate holds a vote mark, as a vote or a stopped conference leaves them.
  return InsertRows(db,
                    QStringLiteral("INSERT INTO \"Delegate\" (\"DelegateID\", \"FirstName\", "
                                   "\"LastName\", \"Organisation\", \"VoteWeight\", \"FeeID\", "
                                   "\"VoteResultSeatNumber\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    kDelegates, [withFees](int i) -> QVariantList {
                      // Ids run from 1 to kDelegates; the last name scrambles the name order
                      // against the id order, and vote weights cycle 1, 2, 3.
                      const int id = i + 1;
                      return {id,
                              QStringLiteral("First%1").arg(id),
                              QStringLiteral("Last%1").arg((id * 37) % kDelegates),
                              QStringLiteral("Organisation %1").arg(id % 17),
                              1.0 + id % 3,
                              withFees ? QVariant(id % kFeeTypes + 1) : QVariant(),
                              id % 2 == 0 ? QVariant(id) : QVariant()};
                    });
}

bool FillRegister(const QString& dir) {
  if (!DatabaseCatalog::CreateEmptyDatabase(dir))
    return false;
  DbConnection db;
  if (!db.Open(dir, false) || !FillDelegates(db, false))
    return false;
  // The two string-table texts fill the Present and Voting columns of the seats.
  const QString yes = Str(11200);
  const QString no = Str(11201);
  // Every fourth seat has lost its delegate, so that the reset to ordinary changes something.
  const bool seats = InsertRows(
      db,
      QStringLiteral("INSERT INTO \"Seating\" (\"SeatNumber\", \"OrdinaryDelegateID\", "
                     "\"DelegateID\", \"Present\", \"Voting\", \"DelegateUnitID\") VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
      kDelegates, [&](int i) -> QVariantList {
        // Seat n has ordinary delegate n and unit 100 + n; e.g. seat 12 has no current delegate (n
        // % 4), is marked absent (n % 3) and not voting (n % 2).
        const int n = i + 1;
        return {n,
                n,
                n % 4 == 0 ? QVariant() : QVariant(n),
                n % 3 == 0 ? no : yes,
                n % 2 == 0 ? no : yes,
                100 + n};
      });
  const bool log = InsertRows(
      db,
      QStringLiteral("INSERT INTO \"DelegateLog\" (\"DelegateID\", \"SeatNumber\", "
                     "\"EventType\", \"EventTime\") VALUES (?, ?, ?, ?)"),
      kLogRows, [](int i) -> QVariantList {
        // Even rows all belong to kBusyDelegate, odd rows spread over the delegates; the delegate
        // id doubles as the seat number, and event types alternate in pairs (rows 0, 1 Arrived,
        // rows 2, 3 Departed).
        const int id = i % 2 == 0 ? kBusyDelegate : i % kDelegates + 1;
        return {id, id, i % 4 < 2 ? QStringLiteral("Arrived") : QStringLiteral("Departed"),
                TimeText(i)};
      });
  // The log rows are inserted even when the seat inserts failed; only the result combines both.
  return seats && log;
}

// The database as the backup holds it; the database itself moves on afterwards.
bool ChangeAfterBackup(const QString& dir) {
  // Rewrites every organisation and deletes each log row whose LogID is a multiple of 7.
  DbConnection db;
  return db.Open(dir, false) &&
         db.Exec(QStringLiteral("UPDATE \"Delegate\" SET \"Organisation\" = 'Moved'")) &&
         db.Exec(QStringLiteral("DELETE FROM \"DelegateLog\" WHERE \"LogID\" % 7 = 0"));
}

// Creates or empties the file; ReadRootState only checks that it exists.
bool WriteMarker(const QString& path) {
  QFile marker(path);
  return marker.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool FillOldFeeDatabase(const QString& dir) {
  if (!QDir().mkpath(dir))
    return false;
  DbConnection db;
  if (!db.Open(dir, true))
    return false;
  for (const TableDef* def : AllTableDefs()) {
    // Works on a copy, so the shared table definitions stay unchanged.
    TableDef old = *def;
    if (old.name == QStringLiteral("FeeType"))
      old.fields.pop_back();  // no fee method yet
    for (const QString& statement : CreateTableStatements(old))
      if (!db.Exec(statement))
        return false;
  }
  // Names in an order other than the ids, so that the conversion renumbers every type.
  return InsertRows(
             db,
             QStringLiteral("INSERT INTO \"FeeType\" (\"FeeTypeID\", \"FeeName\") "
                            "VALUES (?, ?)"),
             kFeeTypes,
             [](int i) -> QVariantList {
               // Id 1 is named "Fee 200" and id 200 "Fee 001", so the name order is the reverse of
               // the id order.
               return {i + 1, QStringLiteral("Fee %1").arg(kFeeTypes - i, 3, 10, QLatin1Char('0'))};
             }) &&
         InsertRows(db,
                    QStringLiteral("INSERT INTO \"Fee\" (\"FeeTypeID\", \"FeeAmount\", "
                                   "\"FeeTime\") VALUES (?, ?, ?)"),
                    kFeeTypes * kFeesPerType,
                    [](int i) -> QVariantList {
                      // Fee i belongs to type i / 5 + 1, with amounts 10 to 50 and times in steps
                      // of 3600000 within each type.
                      return {i / kFeesPerType + 1, 10.0 * (i % kFeesPerType + 1),
                              3600000 * (i % kFeesPerType)};
                    }) &&
         FillDelegates(db, true);
}

// A missing or unreadable file gives empty bytes, which still enter the content hash.
QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One read of a database: its hex digest, and a fault text that stays empty when the checks pass.
struct DatabaseReading {
  QByteArray digest;
  QString fault;
};

// Every row of table as one text, quoted the way SQLite writes literals, so that a null, a number
// and a text of the same letters stay apart.
QString RowsStatement(QSqlDatabase& db, const QString& table) {
  QStringList columns;
  QSqlQuery query(db);
  if (query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
    while (query.next())
      columns << QStringLiteral("quote(\"%1\")").arg(query.value(1).toString());
  return QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
      .arg(columns.join(QStringLiteral(" || ',' || ")), table);
}

DatabaseReading ReadDatabase(const QString& path) {
  // A new connection name on each call gives every read its own Qt connection, which is removed
  // afterwards.
  static int counter = 0;
  const QString name = QStringLiteral("crash.state.%1").arg(++counter);
  DatabaseReading reading;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery query(db);
      query.setForwardOnly(true);
      QStringList check;
      if (query.exec(QStringLiteral("PRAGMA integrity_check")))
        while (query.next())
          check << query.value(0).toString();
      // A sound database answers with one row reading "ok"; any other answer becomes the fault
      // text.
      if (check != QStringList{QStringLiteral("ok")})
        reading.fault = check.join(u' ');
      QStringList tables;
      // Each table's CREATE text is hashed in name order, so a schema change alters the digest
      // even when the rows match.
      if (query.exec(QStringLiteral(
              "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        while (query.next()) {
          tables << query.value(0).toString();
          hash.addData(query.value(1).toString().toUtf8());
        }
      for (const QString& table : tables) {
        // An unreadable table records a fault and is left out of the hash, while the other tables
        // are still read.
        if (!query.exec(RowsStatement(db, table))) {
          reading.fault = QStringLiteral("cannot read ") + table;
          continue;
        }
        hash.addData(table.toUtf8());
        while (query.next())
          hash.addData(query.value(0).toString().toUtf8() + '\n');
      }
    } else {
      reading.fault = QStringLiteral("cannot open");
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  reading.digest = hash.result().toHex();
  return reading;
}

// The tables of one database file in a stable form, after its integrity check. Opening the file
// settles a journal left beside it, so the result depends on the bytes of both; files seen
// before (the untouched databases of every trial) are not read again.
QByteArray DatabaseDigest(const QString& path, QStringList& faults) {
  // A missing file gives the literal "missing" and adds no fault.
  if (!QFileInfo(path).isFile())
    return QByteArrayLiteral("missing");
  // Lives across calls, so identical file and journal bytes from different trials or paths are
  // read only once.
  static std::map<QByteArray, DatabaseReading> seen;
  QCryptographicHash content(QCryptographicHash::Sha256);
  content.addData(FileBytes(path));
  // The separator keeps the database bytes apart from the journal bytes in the key.
  content.addData(QByteArrayLiteral("journal"));
  content.addData(FileBytes(path + QStringLiteral("-journal")));
  const QByteArray key = content.result();
  auto found = seen.find(key);
  if (found == seen.end())
    found = seen.emplace(key, ReadDatabase(path)).first;
  // A cached fault is reported again, under the current path, on every lookup that hits it.
  if (!found->second.fault.isEmpty())
    faults << path + QStringLiteral(": ") + found->second.fault;
  return found->second.digest;
}

}  // namespace

bool BuildRegisterRoot(const QString& root) {
  const QString main = root + QStringLiteral("/DB_1");
  const QString second = root + QStringLiteral("/DB_2");
  const QString backup = main + u'/' + kBackupDir;
  // The backup and the second database are copied before ChangeAfterBackup, so both hold the state
  // from before the change.
  return QDir().mkpath(root) &&
         DatabaseCatalog::SaveListFile(root + u'/' + DatabaseCatalog::ListFileName(),
                                       {QStringLiteral("Main"), QStringLiteral("\\DB_1"),
                                        QStringLiteral("Second"), QStringLiteral("\\DB_2")}) &&
         FillRegister(main) && sqlite_store::CopyDatabaseFiles(main, backup, true) &&
         WriteMarker(backup + QStringLiteral("/BT")) &&
         sqlite_store::CopyDatabaseFiles(main, second, true) && ChangeAfterBackup(main);
}

bool BuildOldFeeRoot(const QString& root) {
  return QDir().mkpath(root) &&
         DatabaseCatalog::SaveListFile(root + u'/' + DatabaseCatalog::ListFileName(),
                                       {QStringLiteral("Old"), QStringLiteral("\\DB_1")}) &&
         FillOldFeeDatabase(root + QStringLiteral("/DB_1"));
}

bool CopyTree(const QString& from, const QString& to) {
  // An existing target is removed first; a failure part-way returns false and leaves a partial
  // copy.
  if (QFileInfo::exists(to) && !QDir(to).removeRecursively())
    return false;
  const QDir source(from);
  QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  if (!QDir().mkpath(to))
    return false;
  while (it.hasNext()) {
    const QFileInfo entry = it.nextFileInfo();
    const QString target = to + u'/' + source.relativeFilePath(entry.filePath());
    const bool ok = entry.isDir() ? QDir().mkpath(target) : QFile::copy(entry.filePath(), target);
    if (!ok)
      return false;
  }
  return true;
}

// The overall digest covers the list text, each database, and each backup with its marker; fee
// copies are kept per directory but stay out of the overall digest.
RootState ReadRootState(const QString& root) {
  RootState state;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  DatabaseCatalog catalog(root);
  const QStringList list =
      DatabaseCatalog::LoadListFile(root + u'/' + DatabaseCatalog::ListFileName());
  catalog.UseList(list, 0);
  hash.addData(list.join(u'\n').toUtf8());
  for (int i = 0; i < catalog.Count(); ++i) {
    const QString dir = catalog.Directory(i);
    const QByteArray tables = DatabaseDigest(sqlite_store::DatabaseFilePath(dir), state.faults);
    state.databases[catalog.RelativeDir(i)] = tables;
    hash.addData(tables);
    if (catalog.HasBackup(i)) {
      const QString backup = dir + u'/' + kBackupDir;
      hash.addData(QByteArrayLiteral("backup"));
      hash.addData(DatabaseDigest(sqlite_store::DatabaseFilePath(backup), state.faults));
      hash.addData(QFileInfo(backup + QStringLiteral("/BT")).isFile() ? "marker" : "no marker");
    }
    const QString feeCopy = sqlite_store::DatabaseFilePath(dir + u'/' + FeeBackupDirName());
    if (QFileInfo(feeCopy).isFile())
      state.feeCopies[catalog.RelativeDir(i)] = DatabaseDigest(feeCopy, state.faults);
  }
  state.digest = hash.result().toHex();
  return state;
}

}  // namespace murmex::crash
