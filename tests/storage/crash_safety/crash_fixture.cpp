/*
 * Builds the template data roots that the crash-safety test copies before each run, and the copy
 * routine it uses. BuildRegisterRoot lists two databases, fills the first with delegates, seats
 * and an attendance log, and copies it to its backup folder with a marker and then to the second
 * database. Only then does it change the first, so the backup and the second database hold the
 * earlier content and the live database a later one. BuildOldFeeRoot creates every table with the
 * fee-type table one field short and fills fee types, fees and delegates with fees for the
 * conversion to work on. Every row comes from fixed formulas, so each build gives the same
 * content.
 */
#include "crash_fixture.h"

#include "common/string_table.h"
#include "crash_operations.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/schema.h"
#include "storage/sqlite_store.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <functional>

namespace murmex::crash {
namespace {

// With every even row given to the busy delegate, this makes 750 of his entries.
constexpr int kLogRows = 1500;
constexpr int kFeeTypes = 200;
// 200 types of 5 fees each give 1000 fee rows.
constexpr int kFeesPerType = 5;

// The backup sits in a folder inside the database folder it backs up.
const QString kBackupDir = QStringLiteral("Backup");

// Runs statement once per row of values in one transaction.
bool InsertRows(DbConnection& db, const QString& statement, int rows,
                const std::function<QVariantList(int)>& values) {
  // Any failed prepare or exec returns before Commit, so the rows never become part of a committed
  // transaction.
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
  // The statement is finished before the commit so it holds no open result when the transaction
  // ends.
  query.finish();
  return tx.Commit();
}

// The clock starts at 09:00:00; second 3725 gives hour 9 + 1, minute 62 % 60 = 2 and second 5, so
// "10:02:05", and the 1500 log rows run to 09:24:59.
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
                      // Vote weights cycle through 1, 2 and 3; fee id id % 200 + 1 lands in 1 to
                      // 200, so every fee type is used.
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
  // Present and Voting hold these two texts rather than booleans.
  const QString yes = Str(11200);
  const QString no = Str(11201);
  // Every fourth seat has lost its delegate, so that the reset to ordinary changes something.
  const bool seats = InsertRows(
      db,
      QStringLiteral("INSERT INTO \"Seating\" (\"SeatNumber\", \"OrdinaryDelegateID\", "
                     "\"DelegateID\", \"Present\", \"Voting\", \"DelegateUnitID\") VALUES "
                     "(?, ?, ?, ?, ?, ?)"),
      kDelegates, [&](int i) -> QVariantList {
        // Seat n is absent when n divides by 3 and not voting when it is even; seat 12, for one,
        // has no delegate, is absent and does not vote.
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
        // Odd rows cycle through all delegates, and each delegate's seat is his own id; rows come
        // in pairs, two arrivals then two departures, by i % 4.
        const int id = i % 2 == 0 ? kBusyDelegate : i % kDelegates + 1;
        return {id, id, i % 4 < 2 ? QStringLiteral("Arrived") : QStringLiteral("Departed"),
                TimeText(i)};
      });
  // Both inserts run before either result is checked, so a failed seat insert still leaves the log
  // filled.
  return seats && log;
}

// The database as the backup holds it; the database itself moves on afterwards.
bool ChangeAfterBackup(const QString& dir) {
  DbConnection db;
  // Every delegate's organisation changes and every seventh log entry by id goes, so the database
  // and its backup differ in both tables.
  return db.Open(dir, false) &&
         db.Exec(QStringLiteral("UPDATE \"Delegate\" SET \"Organisation\" = 'Moved'")) &&
         db.Exec(QStringLiteral("DELETE FROM \"DelegateLog\" WHERE \"LogID\" % 7 = 0"));
}

// The marker is an empty file; only its existence counts.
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
    // Each definition is copied, so dropping the field leaves the shared definitions unchanged.
    TableDef old = *def;
    if (old.name == QStringLiteral("FeeType"))
      old.fields.pop_back();  // no fee method yet
    for (const QString& statement : CreateTableStatements(old, sqlite_store::Dialect()))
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
               // Names run opposite to ids: id 1 is "Fee 200" and id 200 is "Fee 001", zero-padded
               // to three digits.
               return {i + 1, QStringLiteral("Fee %1").arg(kFeeTypes - i, 3, 10, QLatin1Char('0'))};
             }) &&
         InsertRows(db,
                    QStringLiteral("INSERT INTO \"Fee\" (\"FeeTypeID\", \"FeeAmount\", "
                                   "\"FeeTime\") VALUES (?, ?, ?)"),
                    kFeeTypes * kFeesPerType,
                    [](int i) -> QVariantList {
                      // Row i = 7, for example, gives type 2, amount 30.0 and a time of 2 ×
                      // 3600000.
                      return {i / kFeesPerType + 1, 10.0 * (i % kFeesPerType + 1),
                              3600000 * (i % kFeesPerType)};
                    }) &&
         FillDelegates(db, true);
}

}  // namespace

// The order matters: the backup and the second database are both copied from the filled main
// before ChangeAfterBackup moves the main database on.
bool BuildRegisterRoot(const QString& root) {
  const QString main = root + QStringLiteral("/DB_1");
  const QString second = root + QStringLiteral("/DB_2");
  const QString backup = main + u'/' + kBackupDir;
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

// The target is removed first, because QFile::copy does not overwrite an existing file.
bool CopyTree(const QString& from, const QString& to) {
  if (QFileInfo::exists(to) && !QDir(to).removeRecursively())
    return false;
  const QDir source(from);
  // Hidden entries are included so that dot-files are copied as well; each entry goes to the path
  // it has relative to from.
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

}  // namespace murmex::crash
