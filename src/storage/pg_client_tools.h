#pragma once

#include "storage/server_address.h"

#include <QString>

// The server's own client programs (pg_dump, pg_restore, pg_isready) run for a server database.
// Each runs from an argument list, never through a shell; the connection goes to it as a libpq
// connection string without any password: libpq reads the user's password file or service file
// itself.
namespace murmex::pg_client {

// The full path of a client program: the newest /usr/lib/postgresql/<version>/bin first (a newer
// pg_dump can read an older server, not the other way round), then PATH. Empty when none is
// installed.
QString FindProgram(const QString& name);

// The libpq connection string for address: key='value' pairs with quotes and backslashes
// escaped, so that no value can add a setting of its own.
QString ConnectionString(const ServerAddress& address);

// Writes the whole database at address into file in pg_dump's custom format. The file is written
// beside file first and takes its name only when the dump is complete, so that a failed dump
// leaves the previous one in place.
bool DumpDatabase(const ServerAddress& address, const QString& file);

// Restores a dump written by DumpDatabase into the database at address: every object of the dump
// is dropped and made again in one transaction, so that a failed restore changes nothing.
bool RestoreDatabase(const ServerAddress& address, const QString& file);

// What pg_isready learns about the server at address.
enum class Reachability { Accepting, NotAccepting, NoResponse, Unknown };
Reachability Ping(const ServerAddress& address);

}  // namespace murmex::pg_client
