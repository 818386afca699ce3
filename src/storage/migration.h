#pragma once

#include <QString>

namespace murmex {

class DbConnection;

// Brings the database of dir to the current layout. A database whose fee types have no fee
// method is first copied into dir/"DBUD1" (an earlier copy there is kept), then its fee types
// are rebuilt in fee-name order with feeMethodHourText and their fee steps hung under the new
// fee type ids; the delegates' fee types follow the new ids. Everything happens in one
// transaction. Then the agenda gets its decision rule column, and a database without the meeting
// journal gets its tables. False when the database cannot be opened or is newer than this program.
bool MigrateDatabase(const QString& dir, const QString& feeMethodHourText);

// The fee rebuild on an open connection (the file copy is the caller's); stamps version 2.
bool RebuildFeeTables(DbConnection& db, const QString& feeMethodHourText);
// Gives the agenda its decision rule column, empty in every matter (the default rule), unless it
// has one already; stamps version 3.
bool AddAgendaDecisionRule(DbConnection& db);

// Adds the meeting journal's missing tables and stamps the current version, in one transaction.
bool AddJournalTables(DbConnection& db);

QString FeeBackupDirName();  // "DBUD1"

}  // namespace murmex
