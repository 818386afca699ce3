/*
 * Copies every row of each table from one open delegate database into another. Run accepts only a
 * source on the current schema version and a target with no schema or an empty one of that
 * version, opens a transaction on the target, creates the schema when it is missing and hands each
 * table to CopyTable. CopyTable reads the stored columns in key order, gathers them into batches
 * that WriteRows sends as one multi-row INSERT, and then resets the target's key counter when its
 * dialect has a statement for that. The path-based Run opens both locations first.
 */
#include "storage/database_copy.h"

#include "storage/db_connection.h"
#include "storage/message_sink.h"
#include "storage/schema.h"
#include "storage/store.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcCopy, "murmex.data")

// Rows written by one statement: a server answers each statement once, so a register of
// thousands of delegates travels in a few dozen round trips instead of one per row.
constexpr int kRowsPerStatement = 100;

// Only fields of kind Stored take part. The same quoted list, in the same order, serves both the
// SELECT and the INSERT, so the values line up by position.
QStringList StoredColumns(const TableDef& def) {
  QStringList columns;
  for (const FieldDef& f : def.fields)
    if (f.kind == FieldKind::Stored)
      columns << QuotedIdentifier(f.name);
  return columns;
}

// Builds one INSERT with rowCount groups of columnCount placeholders. For example, 3 columns and 2
// rows give VALUES (?,?,?),(?,?,?).
QString InsertStatement(const TableDef& def, int columnCount, int rowCount) {
  QStringList marks(columnCount, QStringLiteral("?"));
  const QString row = u'(' + marks.join(u',') + u')';
  return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
      .arg(QuotedIdentifier(def.name), StoredColumns(def).join(u','),
           QStringList(rowCount, row).join(u','));
}

// Writes the rows gathered in values (whole rows of columnCount values) with one statement;
// query is reused while the number of rows stays the same.
bool WriteRows(QSqlQuery& query, int& preparedRows, const TableDef& def, int columnCount,
               const QVariantList& values) {
  // values always holds whole rows, so the division is exact. The statement is prepared again only
  // when the row count changes: once for the full batches, and at most once more for a shorter
  // final batch.
  const int rows = static_cast<int>(values.size()) / columnCount;
  if (rows != preparedRows) {
    if (!query.prepare(InsertStatement(def, columnCount, rows))) {
      qCWarning(lcCopy) << "cannot prepare the copy of" << def.name << query.lastError().text();
      return false;
    }
    preparedRows = rows;
  }
  // Binding is positional: value i goes to the i-th placeholder, counted across all rows of the
  // statement.
  for (qsizetype i = 0; i < values.size(); ++i)
    query.bindValue(static_cast<int>(i), values.at(i));
  if (query.exec())
    return true;
  qCWarning(lcCopy) << "cannot copy rows of" << def.name << query.lastError().text();
  return false;
}

bool CopyTable(DbConnection& from, DbConnection& to, const TableDef& def) {
  const QStringList columns = StoredColumns(def);
  const int columnCount = static_cast<int>(columns.size());
  QSqlQuery read(from.Database());
  // The rows are read once, front to back, so the query need not keep them for scrolling back.
  read.setForwardOnly(true);
  if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(columns.join(u','), QuotedIdentifier(def.name),
                          QuotedIdentifier(def.keyField)))) {
    qCWarning(lcCopy) << "cannot read" << def.name << read.lastError().text();
    return false;
  }
  QSqlQuery write(to.Database());
  int preparedRows = 0;
  QVariantList values;
  while (read.next()) {
    for (int c = 0; c < columnCount; ++c)
      values << read.value(c);
    // A batch is written once it holds kRowsPerStatement rows. For example, 250 rows go out as 100
    // and 100 here, and the last 50 are written after the loop.
    if (values.size() == qsizetype(columnCount) * kRowsPerStatement) {
      if (!WriteRows(write, preparedRows, def, columnCount, values))
        return false;
      values.clear();
    }
  }
  // Writes the rows left over after the last full batch. An empty table writes nothing.
  if (!values.isEmpty() && !WriteRows(write, preparedRows, def, columnCount, values))
    return false;
  // The reset is a format taking the table, the quoted key column and the plain key column. When
  // the target's dialect has no such statement, the copy of the table ends here.
  const QString reset = store::DialectOf(to.Database()).keyCounterReset;
  return reset.isEmpty() || to.Exec(reset.arg(QuotedIdentifier(def.name),
                                              QuotedIdentifier(def.keyField), def.keyField));
}

}  // namespace

DatabaseCopy::DatabaseCopy(MessageSink* progress, int captionId)
    : progress_(progress), captionId_(captionId) {}

// Looks for a single row in each table. A SELECT that fails, for example on a missing table, also
// answers not empty, so Run then refuses the target.
bool DatabaseCopy::TargetIsEmpty(DbConnection& to) {
  for (const TableDef* def : AllTableDefs()) {
    QSqlQuery query(to.Database());
    if (!query.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QuotedIdentifier(def->name))))
      return false;
    if (query.next())
      return false;
  }
  return true;
}

bool DatabaseCopy::CopyTables(DbConnection& from, DbConnection& to) {
  // The progress is opened only when the caller has not opened one already. A caller that shows a
  // larger progress keeps its own and receives one step per table.
  const bool ownProgress = progress_ != nullptr && !progress_->ProgressOpen();
  if (ownProgress)
    progress_->OpenProgress(captionId_, static_cast<int>(AllTableDefs().size()));
  bool ok = true;
  for (const TableDef* def : AllTableDefs()) {
    ok = CopyTable(from, to, *def);
    if (!ok)
      break;
    if (progress_ != nullptr)
      progress_->StepProgress();
  }
  if (ownProgress)
    progress_->CloseProgress();
  return ok;
}

CopyOutcome DatabaseCopy::Run(DbConnection& from, DbConnection& to) {
  // A source on another schema version is refused, not converted. A target version below zero is
  // taken as no schema yet, and the schema is created inside the transaction below.
  if (ReadSchemaVersion(from) != kSchemaVersion)
    return CopyOutcome::SourceOutdated;
  const int targetVersion = ReadSchemaVersion(to);
  if (targetVersion >= 0 && (targetVersion != kSchemaVersion || !TargetIsEmpty(to)))
    return CopyOutcome::TargetHasData;
  // Every early return below leaves the transaction uncommitted, so nothing written to the target
  // stays.
  DbConnection::Transaction tx(to);
  if (targetVersion < 0 && !CreateSchema(to))
    return CopyOutcome::Failed;
  if (!CopyTables(from, to))
    return CopyOutcome::Failed;
  return tx.Commit() ? CopyOutcome::Copied : CopyOutcome::Failed;
}

CopyOutcome DatabaseCopy::Run(const QString& fromLocation, const QString& toLocation) {
  DbConnection from;
  if (!store::DatabaseExists(fromLocation) || !from.Open(fromLocation, false))
    return CopyOutcome::SourceUnavailable;
  // Only a local target gets its folder made; a server location is opened as it is.
  const bool local = !store::IsServerLocation(toLocation);
  DbConnection to;
  if ((local && !QDir().mkpath(toLocation)) || !to.Open(toLocation, true))
    return CopyOutcome::TargetUnavailable;
  return Run(from, to);
}

}  // namespace murmex
