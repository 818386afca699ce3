#pragma once

#include "storage/sql_dialect.h"
#include "storage/table_def.h"

#include <vector>

namespace murmex {

class DbConnection;

// The tables of a delegate database.
const TableDef& DelegateTableDef();
const TableDef& OrganisationTableDef();
const TableDef& FunctionTableDef();
const TableDef& RegionTableDef();
const TableDef& SpeakingTimeTableDef();
const TableDef& FeeTypeTableDef();
const TableDef& FeeTableDef();
const TableDef& SeatingTableDef();
const TableDef& AgendaTableDef();
const TableDef& DelegateLogTableDef();
std::vector<const TableDef*> AllTableDefs();

// Version 1: the fee types without a fee method. Version 2: the agenda without a decision rule
// per matter. Version 3: without the meeting journal. Version 4: the journal without the votes'
// decisions. Version 5: the current layout.
constexpr int kSchemaVersion = 5;
constexpr int kSchemaVersionWithoutJournal = 3;

// The definition of one column in a CREATE or ALTER TABLE statement.
QString ColumnText(const FieldDef& f, const SqlDialect& dialect);

// The statements that create one table with its indexes on the engine of dialect.
QStringList CreateTableStatements(const TableDef& def, const SqlDialect& dialect);

// The statements that add the meeting journal's tables to a database of the version before.
QStringList CreateJournalStatements(const SqlDialect& dialect);

// Creates every table of an empty database and stamps it with the current version.
bool CreateSchema(DbConnection& db);

// The version of an open database: the stamp when there is one, otherwise derived from the
// layout of its fee types. -1 when the tables cannot be read.
int ReadSchemaVersion(DbConnection& db);
bool WriteSchemaVersion(DbConnection& db, int version);

}  // namespace murmex
