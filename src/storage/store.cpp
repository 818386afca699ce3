/*
 * Sends each database call to the SQLite or PostgreSQL engine according to the location string: a
 * location that reads as a server address goes to pg_store, and any other is taken as a local
 * folder for sqlite_store. Once a handle is open, its engine is told apart by the Qt driver name,
 * so Close and DialectOf need only the handle.
 */
#include "storage/store.h"

#include "storage/pg_store.h"
#include "storage/server_address.h"
#include "storage/sqlite_store.h"

namespace murmex::store {

bool IsServerLocation(const QString& location) {
  return IsServerAddress(location);
}

bool DatabaseExists(const QString& location) {
  if (IsServerLocation(location))
    return ServerAddress::Parse(location).has_value();
  return sqlite_store::DatabaseExists(location);
}

QSqlDatabase Open(const QString& connectionName, const QString& location, bool create) {
  if (!IsServerLocation(location))
    return sqlite_store::Open(connectionName, location, create);
  const std::optional<ServerAddress> address = ServerAddress::Parse(location);
  // An address that cannot be parsed never reaches the server engine; the caller gets an invalid
  // handle, as for a refused open.
  if (!address)
    return {};
  return pg_store::Open(connectionName, *address);
}

void Close(QSqlDatabase& db) {
  // A connection known to be gone is not asked again; the server frees its lock by itself.
  if (IsServer(db) && db.isOpen() && !pg_store::IsConnectionLost(db))
    pg_store::ReleaseLock(db);
  db.close();
}

bool IsServer(const QSqlDatabase& db) {
  return db.driverName() == QStringLiteral("QPSQL");
}

const SqlDialect& DialectOf(const QSqlDatabase& db) {
  return IsServer(db) ? pg_store::Dialect() : sqlite_store::Dialect();
}

}  // namespace murmex::store
