#pragma once

#include "storage/sql_dialect.h"

#include <QSqlDatabase>
#include <QString>

// The engine of a delegate database chosen by where it lives: a local folder (SQLite) or a
// PostgreSQL server address. The layers above name a database by this location only.
namespace murmex::store {

bool IsServerLocation(const QString& location);

// Whether a database can be looked for at location: its file for a folder; a readable address
// for a server (whether the server has it is learned on opening).
bool DatabaseExists(const QString& location);

// Opens the database at location exclusively under connectionName; create allows a missing
// local file to be made. An invalid handle when it cannot be opened or another program holds it.
QSqlDatabase Open(const QString& connectionName, const QString& location, bool create);

// Closes a database opened by Open, giving its lock back first.
void Close(QSqlDatabase& db);

// The engine's pieces of the schema for an open database.
const SqlDialect& DialectOf(const QSqlDatabase& db);
bool IsServer(const QSqlDatabase& db);

}  // namespace murmex::store
