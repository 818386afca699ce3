/*
 * Wraps one named Qt SQL connection per object, with nested transactions counted by depth_ and a
 * scoped Transaction that ends its level without committing unless Commit ran. Per-table
 * generation counters are raised by Touch. Every counter is also raised on close and on rollback,
 * so cursors comparing Generation learn that their cached rows are stale.
 */
#include "data/db_connection.h"

#include "data/pg_store.h"
#include "data/sqlite_store.h"
#include "data/store.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcDb, "murmex.data")

QString NextConnectionName() {
  // Static and atomic, so connections made on any thread receive distinct names.
  static QAtomicInteger<int> counter;
  return QStringLiteral("murmex.data.%1").arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

DbConnection::DbConnection() : name_(NextConnectionName()) {}

DbConnection::~DbConnection() {
  Close();
}

bool DbConnection::Open(const QString& dir, bool create) {
  Close();
  db_ = store::Open(name_, dir, create);
  if (!db_.isValid())
    return false;
  dir_ = dir;
  return true;
}

bool DbConnection::OpenFile(const QString& path, bool create) {
  Close();
  db_ = sqlite_store::OpenFile(name_, path, create);
  if (!db_.isValid())
    return false;
  dir_ = QFileInfo(path).absolutePath();
  return true;
}

void DbConnection::Close() {
  if (!db_.isValid())
    return;
  if (depth_ > 0)
    db_.rollback();
  depth_ = 0;
  failed_ = false;
  store::Close(db_);
  db_ = QSqlDatabase();
  // db_ is reset first so that no handle held by this object still uses the connection when it is
  // removed by name.
  QSqlDatabase::removeDatabase(name_);
  dir_.clear();
  // Whatever was read before belongs to a closed file.
  for (auto it = generations_.begin(); it != generations_.end(); ++it)
    ++it.value();
}

bool DbConnection::IsServer() const {
  return store::IsServer(db_);
}

bool DbConnection::IsOpen() const {
  return db_.isValid() && db_.isOpen();
}

bool DbConnection::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery query(db_);
  // A statement without values runs as it is: a server cannot prepare statements that define
  // the schema.
  if (values.isEmpty()) {
    if (query.exec(sql))
      return true;
    qCWarning(lcDb) << "statement failed:" << query.lastError().text();
    return false;
  }
  if (!query.prepare(sql)) {
    qCWarning(lcDb) << "prepare failed:" << query.lastError().text();
    return false;
  }
  for (const QVariant& value : values)
    query.addBindValue(value);
  if (!query.exec()) {
    qCWarning(lcDb) << "statement failed:" << query.lastError().text();
    return false;
  }
  return true;
}

quint64 DbConnection::Touch(const QString& table) {
  return ++generations_[table];
}

bool DbConnection::Begin() {
  // Only the outermost Begin opens a database transaction; inner calls just count a level.
  if (depth_++ > 0)
    return true;
  failed_ = false;
  if (db_.transaction())
    return true;
  qCWarning(lcDb) << "cannot begin transaction:" << db_.lastError().text();
  // The depth is reset on failure, and Transaction then marks itself done so its destructor calls
  // no End.
  depth_ = 0;
  return false;
}

bool DbConnection::End(bool commit) {
  if (depth_ == 0)
    return false;
  if (!commit)
    failed_ = true;
  // Inner levels return at once, but an inner End(false) has set failed_. Example: outer Begin,
  // inner End(false), outer End(true) rolls back and returns false.
  if (--depth_ > 0)
    return commit;
  if (!failed_ && db_.commit())
    return true;
  db_.rollback();
  failed_ = false;
  // Cursors that cached rows written inside the transaction must read them again.
  for (auto it = generations_.begin(); it != generations_.end(); ++it)
    ++it.value();
  return false;
}

DbConnection::Transaction::Transaction(DbConnection& connection) : connection_(connection) {
  done_ = !connection_.Begin();
}

DbConnection::Transaction::~Transaction() {
  if (!done_)
    connection_.End(false);
}

bool DbConnection::Transaction::Commit() {
  if (done_)
    return false;
  done_ = true;
  return connection_.End(true);
}

}  // namespace murmex
