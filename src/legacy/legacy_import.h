#pragma once

#include "rules/display/seating_view_tables.h"
#include "storage/paradox_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <vector>

namespace murmex {

class DatabaseCatalog;
class MessageSink;
class SeatingViewTables;
struct TableDef;

// A row of an older table that does not come over, and why (a text for the operator).
struct LegacyRefusal {
  QString database;  // empty for the seating views
  QString table;
  int record = 0;  // 1 for the first row of the file
  QString reason;
};

// What one older table brings.
struct LegacyTableSummary {
  QString table;             // the console's table name
  QString file;              // the file found, empty when the table is absent
  QString error;             // the file cannot be read: why
  int rows = 0;              // rows that come over
  int refused = 0;           // rows listed as refused
  QStringList absentFields;  // fields of ours the older table does not have
  QStringList unusedFields;  // fields of the older table that have no place here
};

struct LegacyDatabasePlan {
  QString name;        // as the older list names it
  QString targetName;  // the name it gets here: the same, or a free one when it is taken
  // An empty database on a PostgreSQL server to write it into (its address); empty for a new
  // local database.
  QString serverLocation;
  QString sourceDir;
  QString encoding;  // the code page its texts were read with ("IBM866", "windows-1251")
  std::vector<LegacyTableSummary> tables;
  // Per table of ours: the rows, one value per stored field in the order of the table's fields.
  std::map<QString, std::vector<QVariantList>> rows;
};

struct LegacyViewsPlan {
  std::vector<LegacyTableSummary> tables;  // the two view tables
  std::vector<ImportedSeatingView> views;
  QStringList targetNames;      // per view: the name it gets here
  QStringList pictureFiles;     // background files found, copied on import
  QStringList missingPictures;  // named backgrounds that are not in the folder
};

// Everything an older data root would bring, read before anything is written.
struct LegacyImportPlan {
  QString error;  // the folder cannot be used at all (the operator's text); nothing else is set
  QString sourceRoot;
  std::vector<LegacyDatabasePlan> databases;
  LegacyViewsPlan views;
  QList<LegacyRefusal> refusals;

  int DatabaseRowCount() const;
  // Rows refused or tables that could not be read: the import goes on, and says so.
  bool HasProblems() const;
};

// Reads the older data root: the database list ("mxdbconf2", or the older "mxdbconf" with full
// paths; without either every "DB_..." folder under its own name), each database's tables, and
// the two seating view tables in the root. The tables are read by the helper process, so a file
// that crashes the reading library is reported, not fatal. takenNames are the names of the
// console's databases, views the console's seating views (for the free names; may be null).
LegacyImportPlan PlanLegacyImport(const QString& sourceRoot, const DatabaseCatalog& catalog,
                                  SeatingViewTables* views, MessageSink* progress = nullptr);

// How an import ended.
struct [[nodiscard]] LegacyImportResult {
  bool ok = false;
  QString error;          // the operator's text: what failed and that nothing was kept
  QStringList databases;  // the names given to the databases written
  QStringList views;      // and to the views
};

// Writes the plan: every database as a new local database of the catalog (or into the empty
// server database its plan names), each in one transaction, then the views in one transaction,
// with their background pictures copied into the data root's "pictures" folder. A failure removes
// what this import already wrote (a server database is emptied again and forgotten), so the
// databases and views stay as they were.
LegacyImportResult ApplyLegacyImport(const LegacyImportPlan& plan, DatabaseCatalog& catalog,
                                     SeatingViewTables* views, MessageSink* progress = nullptr);

// Maps the rows of an older table to the stored fields of def by field name (the key kept; a
// table without its key numbers its rows in file order). Refused rows are added to refusals.
std::vector<QVariantList> MapLegacyRows(const ParadoxTable& source, const TableDef& def,
                                        LegacyTableSummary& summary, QList<LegacyRefusal>& refusals,
                                        const QString& database);

// The folder under the data root that keeps pictures brought in from an older installation.
QString LegacyPictureFolder(const QString& dataRoot);

}  // namespace murmex
