/*
 * Reduces a data root to digests that two runs can compare. ReadRootState loads the list file into
 * a catalog and hashes the list, then for each listed database the digest of its tables and, where
 * the catalog reports a backup, the backup's tables and whether its BT marker exists.
 * DatabaseDigest keys a process-wide cache on the bytes of a database file and its -journal file,
 * so only unseen content reaches ReadDatabase. ReadDatabase opens the file through the Qt SQLite
 * driver, runs the integrity check and hashes schema and rows. Faults go into the caller's list on
 * every lookup, cached or not.
 */
#include "root_state.h"

#include "storage/database_catalog.h"
#include "storage/migration.h"
#include "storage/sqlite_store.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace murmex::crash {
namespace {

const QString kBackupDir = QStringLiteral("Backup");

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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
  // Row values are joined with ',' into one text per row and ordered by rowid, so equal contents
  // give equal text; when table_info yields no columns there is nothing to select and ReadDatabase
  // records the table as unreadable.
  return QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid")
      .arg(columns.join(QStringLiteral(" || ',' || ")), table);
}

DatabaseReading ReadDatabase(const QString& path) {
  static int counter = 0;
  // A fresh connection name on each call keeps this connection apart from any other in Qt's
  // registry.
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
      if (check != QStringList{QStringLiteral("ok")})
        reading.fault = check.join(u' ');
      QStringList tables;
      if (query.exec(QStringLiteral(
              "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        while (query.next()) {
          tables << query.value(0).toString();
          // The CREATE statement of each table enters the digest, so a schema change shows even
          // when the rows match.
          hash.addData(query.value(1).toString().toUtf8());
        }
      for (const QString& table : tables) {
        if (!query.exec(RowsStatement(db, table))) {
          reading.fault = QStringLiteral("cannot read ") + table;
          // An unreadable table is left out of the hash while the others are still read; its
          // message replaces any earlier fault, so the last one wins.
          continue;
        }
        // The table name precedes its rows and each row ends in a newline, so rows cannot merge or
        // slide between tables.
        hash.addData(table.toUtf8());
        while (query.next())
          hash.addData(query.value(0).toString().toUtf8() + '\n');
      }
    } else {
      reading.fault = QStringLiteral("cannot open");
    }
    db.close();
  }
  // The scoped block has already destroyed db, so Qt no longer holds the connection in use when it
  // is removed.
  QSqlDatabase::removeDatabase(name);
  reading.digest = hash.result().toHex();
  return reading;
}

// The tables of one database file in a stable form, after its integrity check. Opening the file
// settles a journal left beside it, so the result depends on the bytes of both; files seen
// before (the untouched databases of every trial) are not read again.
QByteArray DatabaseDigest(const QString& path, QStringList& faults) {
  // A literal "missing" rather than a hash keeps an absent file apart from an empty one.
  if (!QFileInfo(path).isFile())
    return QByteArrayLiteral("missing");
  static std::map<QByteArray, DatabaseReading> seen;
  QCryptographicHash content(QCryptographicHash::Sha256);
  content.addData(FileBytes(path));
  // The separator keeps the database bytes and the journal bytes apart in the key.
  content.addData(QByteArrayLiteral("journal"));
  content.addData(FileBytes(path + QStringLiteral("-journal")));
  const QByteArray key = content.result();
  auto found = seen.find(key);
  if (found == seen.end())
    found = seen.emplace(key, ReadDatabase(path)).first;
  if (!found->second.fault.isEmpty())
    faults << path + QStringLiteral(": ") + found->second.fault;
  return found->second.digest;
}

}  // namespace

RootState ReadRootState(const QString& root) {
  RootState state;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  DatabaseCatalog catalog(root);
  const QStringList list =
      DatabaseCatalog::LoadListFile(root + u'/' + DatabaseCatalog::ListFileName());
  catalog.UseList(list, 0);
  // The list goes in first, so a changed or reordered list changes the digest even when every
  // database matches.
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
    // Fee copies are recorded per folder but not added to the overall digest.
    if (QFileInfo(feeCopy).isFile())
      state.feeCopies[catalog.RelativeDir(i)] = DatabaseDigest(feeCopy, state.faults);
  }
  state.digest = hash.result().toHex();
  return state;
}

}  // namespace murmex::crash
