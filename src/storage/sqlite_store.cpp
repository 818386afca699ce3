#include "storage/sqlite_store.h"

#include "storage/folder_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

namespace murmex::sqlite_store {
namespace {

Q_LOGGING_CATEGORY(lcStore, "murmex.data")

// SQLite keeps a rollback journal beside the file while a transaction is open; a copy taken
// after a crash needs it to bring the file back to the last committed state.
QStringList DatabaseFiles() {
  return {DatabaseFileName(), DatabaseFileName() + QStringLiteral("-journal")};
}

bool Pragma(QSqlDatabase& db, const QString& statement) {
  QSqlQuery query(db);
  if (query.exec(statement))
    return true;
  qCWarning(lcStore) << "pragma failed:" << statement << query.lastError().text();
  return false;
}

}  // namespace

QString DatabaseFileName() {
  return QStringLiteral("murmex.db");
}

QString DatabaseFilePath(const QString& dir) {
  return QDir(dir).filePath(DatabaseFileName());
}

bool DatabaseExists(const QString& dir) {
  return QFileInfo(DatabaseFilePath(dir)).isFile();
}

const SqlDialect& Dialect() {
  static const SqlDialect dialect{QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"),
                                  QStringLiteral("REAL"),
                                  QStringLiteral(" COLLATE NOCASE"),
                                  {},
                                  {},
                                  {}};
  return dialect;
}

QSqlDatabase Open(const QString& connectionName, const QString& dir, bool create) {
  return OpenFile(connectionName, DatabaseFilePath(dir), create);
}

QSqlDatabase OpenFile(const QString& connectionName, const QString& path, bool create) {
  if (!create && !QFileInfo(path).isFile())
    return {};
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
  db.setDatabaseName(path);
  // No busy waiting: a database held by another program is refused at once.
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
  bool ok = db.open();
  if (ok)
    ok = Pragma(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
  if (ok) {
    // Exclusive locking mode keeps the lock of the first write until the connection closes;
    // an empty exclusive transaction takes it now, so a second program is turned away before
    // it reads anything.
    ok = Pragma(db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
         Pragma(db, QStringLiteral("BEGIN EXCLUSIVE")) && Pragma(db, QStringLiteral("COMMIT"));
  }
  if (ok)
    ok = Pragma(db, QStringLiteral("PRAGMA synchronous = FULL"));
  if (!ok) {
    qCWarning(lcStore) << "cannot open database" << path << db.lastError().text();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    return {};
  }
  return db;
}

bool CopyDatabaseFiles(const QString& fromDir, const QString& toDir, bool overwrite) {
  if (!QDir().mkpath(toDir))
    return false;
  bool ok = true;
  for (const QString& name : DatabaseFiles()) {
    const QString from = QDir(fromDir).filePath(name);
    const QString to = QDir(toDir).filePath(name);
    if (!QFileInfo(from).isFile() || (!overwrite && QFileInfo::exists(to)))
      continue;
    // A copy cut short never stands under the database's name.
    ok = ReplaceFileWithCopy(from, to) && ok;
  }
  return ok;
}

}  // namespace murmex::sqlite_store
