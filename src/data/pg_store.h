#pragma once

#include "data/server_address.h"
#include "data/sql_dialect.h"

#include <QSqlDatabase>
#include <QString>

// Everything that depends on PostgreSQL: opening a server database for one console at a time
// and the pieces of the schema the portable text leaves to the engine.
namespace murmex::pg_store {

const SqlDialect& Dialect();

// Opens the database at address under connectionName and takes the database's advisory lock, so
// that a console in another hall gets a refusal instead of sharing it. The lock belongs to the
// connection: the server frees it when the connection ends, also when the console crashed. On
// failure the connection is removed again and an invalid handle comes back.
QSqlDatabase Open(const QString& connectionName, const ServerAddress& address);

// Closes a connection made by Open. The lock is given back first: the server ends a closed
// connection's session only a moment after the client has gone, and until then a console that
// opens the database again at once would find its own old session holding it.
void Close(QSqlDatabase& db);

// Whether the connection to the server is gone (as opposed to a statement the server refused).
bool IsConnectionLost(const QSqlDatabase& db);

}  // namespace murmex::pg_store
