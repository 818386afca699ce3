#pragma once

#include "storage/sql_dialect.h"

#include <QSqlDatabase>
#include <QString>

// Everything that depends on SQLite lives behind these functions: the file that holds a database
// in its folder, the column types the portable schema needs, opening with exclusive locking and
// copying a database's files. The server engine lives in pg_store.
namespace murmex::sqlite_store {

// The single file that holds the ten tables of a database folder.
QString DatabaseFileName();
QString DatabaseFilePath(const QString& dir);
bool DatabaseExists(const QString& dir);

// Column types and the case-folding collation that the portable schema text leaves to the
// engine. SQLite's own NOCASE folds ASCII letters only; the cursors sort with full folding.
const SqlDialect& Dialect();

// Opens the database file of dir under connectionName, locked for this connection until it
// closes, so that a second program gets a refusal instead of sharing the file; the refusal is
// immediate (no waiting for the lock). create allows a missing file to be made. On failure the
// connection is removed again and an invalid handle comes back.
QSqlDatabase Open(const QString& connectionName, const QString& dir, bool create);
// The same for a database file of another name (the seating views kept beside the databases).
QSqlDatabase OpenFile(const QString& connectionName, const QString& path, bool create);

// Copies the files that make up the database of fromDir into toDir (created when missing).
// Without overwrite, a file already present in toDir is kept as it is. False when a copy failed.
bool CopyDatabaseFiles(const QString& fromDir, const QString& toDir, bool overwrite);

}  // namespace murmex::sqlite_store
