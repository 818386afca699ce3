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

// Gives the database's lock back before the connection closes: the server ends a session some
// moments after its client has gone, and a lock left to that end would refuse the next open.
void ReleaseLock(QSqlDatabase& db);

// Why a server database could not be opened, learned by asking the server again without the lock.
enum class OpenProblem {
  None,           // it opens now
  Unreachable,    // no answer from the host and port, or the server does not take connections
  Refused,        // the server answers but refuses the login or does not know the database
  InUse,          // another console holds the database
  CannotConnect,  // the connection fails and the client programs cannot tell why
};
OpenProblem DiagnoseOpen(const ServerAddress& address);

// Whether the connection to the server is gone (as opposed to a statement the server refused).
bool IsConnectionLost(const QSqlDatabase& db);

}  // namespace murmex::pg_store
