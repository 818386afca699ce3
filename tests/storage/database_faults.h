#pragma once

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace murmex {
class DbConnection;
class DelegateDatabase;
}  // namespace murmex

namespace murmex::test {

// Makes the open local delegate database refuse writes from now on, through SQLite itself: a
// connection switched to read-only, a disk that fills after a number of rows, or a second
// connection to the file that holds a write transaction open. The fault is lifted when the
// object goes.
class DatabaseFault {
 public:
  enum class Kind { ReadOnly, DiskFullAtOnce, DiskFullMidway, Locked };

  // DiskFullMidway lets the first writtenRows row writes through and refuses every later one, so
  // that an operation fails in the middle of its walk.
  DatabaseFault(DelegateDatabase& dm, Kind kind, int writtenRows = 1);
  // Another database file the console keeps open: its connection db, the file and the tables its
  // writes reach.
  DatabaseFault(DbConnection& db, QString file, QStringList tables, Kind kind, int writtenRows = 1);
  ~DatabaseFault();
  DatabaseFault(const DatabaseFault&) = delete;
  DatabaseFault& operator=(const DatabaseFault&) = delete;

  static const char* Name(Kind kind);

 private:
  void Run(const QString& sql);

  DbConnection& db_;
  QString file_;
  QStringList tables_;
  Kind kind_;
  QString lockConnection_;
};

// Every kind, and its name for a test's parameter.
std::vector<DatabaseFault::Kind> AllFaults();
std::string FaultName(const testing::TestParamInfo<DatabaseFault::Kind>& info);

// Ends every connection to the open server database from the server's side, as a restart of the
// server or a cut in the network does; the console finds out at its next statement.
void DropServerConnection(DelegateDatabase& dm);

// Every committed row of every table of the open database, one text per row in key order: the
// state a database holds before and after an operation is compared with it.
QStringList StoredRows(DelegateDatabase& dm);
// The rows of tables in the database of db, each as one text, sorted.
QStringList StoredRows(DbConnection& db, const QStringList& tables);

}  // namespace murmex::test
