#pragma once

#include "storage/server_address.h"
#include "storage/sql_dialect.h"

#include <QHash>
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
// The driver closes the handle when the server drops the connection.
bool IsConnectionLost(const QSqlDatabase& db);

enum class Reconnection { Done, Unreachable, TakenByAnother };
// Opens a lost connection again with the same address and takes the database's lock again,
// which another console may have taken meanwhile (then the connection is closed again).
Reconnection Reconnect(QSqlDatabase& db);

// The console hands out the keys of new rows itself while it holds the database, so that a row
// made while the server is away has its key at once. Per table with a key counter: the last key
// the counter gave (0 when none).
QHash<QString, qint64> LastKeys(QSqlDatabase& db);
// A query answering the next keys of table's key counter, as many as its one value asks for.
QString NextKeysQuery(const QString& table, const QString& keyField);
// A statement that moves table's key counter to the last key the console gave.
QString KeyCounterStatement(const QString& table, const QString& keyField, qint64 lastKey);

}  // namespace murmex::pg_store
