#include "storage/migration.h"

#include "storage/db_connection.h"
#include "storage/meeting_journal.h"
#include "storage/schema.h"
#include "storage/sqlite_store.h"
#include "storage/store.h"

#include <QDir>
#include <QHash>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <vector>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcMigration, "murmex.data")

constexpr int kFeeMethodVersion = 2;
constexpr int kDecisionRuleVersion = 3;

struct OldFeeType {
  int id = 0;
  QString name;
};

struct OldFee {
  int typeId = 0;
  QVariant amount;
  QVariant time;
};

}  // namespace

QString FeeBackupDirName() {
  return QStringLiteral("DBUD1");
}

bool RebuildFeeTables(DbConnection& db, const QString& feeMethodHourText) {
  std::vector<OldFeeType> types;
  std::vector<OldFee> fees;
  {
    QSqlQuery query(db.Database());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT \"FeeTypeID\", \"FeeName\" FROM \"FeeType\"")))
      return false;
    while (query.next())
      types.push_back({query.value(0).toInt(), query.value(1).toString()});
    if (!query.exec(QStringLiteral(
            "SELECT \"FeeTypeID\", \"FeeAmount\", \"FeeTime\" FROM \"Fee\" ORDER BY \"FeeID\"")))
      return false;
    while (query.next())
      fees.push_back({query.value(0).toInt(), query.value(1), query.value(2)});
  }
  // The fee types are read through their name index.
  std::stable_sort(types.begin(), types.end(), [](const OldFeeType& a, const OldFeeType& b) {
    const int c = a.name.compare(b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.id < b.id;
  });

  DbConnection::Transaction tx(db);
  if (!db.Exec(QStringLiteral("DROP TABLE \"Fee\"")) ||
      !db.Exec(QStringLiteral("DROP TABLE \"FeeType\"")))
    return false;
  for (const TableDef* def : {&FeeTypeTableDef(), &FeeTableDef()})
    for (const QString& statement : CreateTableStatements(*def, store::DialectOf(db.Database())))
      if (!db.Exec(statement))
        return false;

  QSqlQuery insertType(db.Database());
  QSqlQuery insertFee(db.Database());
  if (!insertType.prepare(
          QStringLiteral("INSERT INTO \"FeeType\" (\"FeeName\", \"FeeMethod\") VALUES (?, ?)")) ||
      !insertFee.prepare(QStringLiteral(
          "INSERT INTO \"Fee\" (\"FeeTypeID\", \"FeeAmount\", \"FeeTime\") VALUES (?, ?, ?)")))
    return false;
  QHash<int, int> newIds;
  for (const OldFeeType& type : types) {
    insertType.addBindValue(type.name);
    insertType.addBindValue(feeMethodHourText);
    if (!insertType.exec())
      return false;
    const int newId = insertType.lastInsertId().toInt();
    newIds.insert(type.id, newId);
    for (const OldFee& fee : fees) {
      if (fee.typeId != type.id)
        continue;
      insertFee.addBindValue(newId);
      insertFee.addBindValue(fee.amount);
      insertFee.addBindValue(fee.time);
      if (!insertFee.exec())
        return false;
    }
  }
  // The delegates name their fee type by id: they follow their type to its new id, and an id
  // that named no fee type keeps naming none.
  QString mapping = QStringLiteral("NULL");
  QVariantList values;
  if (!newIds.isEmpty()) {
    mapping = QStringLiteral("CASE \"FeeID\"");
    for (auto it = newIds.cbegin(); it != newIds.cend(); ++it) {
      // The new id typed: a server cannot tell the type of a bare value in a CASE result.
      mapping += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
      values << it.key() << it.value();
    }
    mapping += QStringLiteral(" ELSE NULL END");
  }
  if (!db.Exec(QStringLiteral("UPDATE \"Delegate\" SET \"FeeID\" = %1 WHERE \"FeeID\" IS NOT NULL")
                   .arg(mapping),
               values))
    return false;
  insertType.finish();
  insertFee.finish();
  if (!WriteSchemaVersion(db, kFeeMethodVersion))
    return false;
  return tx.Commit();
}

bool AddAgendaDecisionRule(DbConnection& db) {
  DbConnection::Transaction tx(db);
  const QString table = AgendaTableDef().name;
  const QString column = QStringLiteral("DecisionRule");
  if (!db.Database().record(table).contains(column)) {
    const auto field = std::find_if(AgendaTableDef().fields.begin(), AgendaTableDef().fields.end(),
                                    [&](const FieldDef& f) { return f.name == column; });
    if (!db.Exec(
            QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                .arg(QuotedIdentifier(table), ColumnText(*field, store::DialectOf(db.Database())))))
      return false;
  }
  if (!WriteSchemaVersion(db, kDecisionRuleVersion))
    return false;
  return tx.Commit();
}

bool AddJournalTables(DbConnection& db) {
  DbConnection::Transaction tx(db);
  const QStringList existing = db.Database().tables();
  const SqlDialect& dialect = store::DialectOf(db.Database());
  // Safe to run again: a table that is already there is left as it is.
  for (const TableDef* def : JournalTableDefs()) {
    if (existing.contains(def->name))
      continue;
    for (const QString& statement : CreateTableStatements(*def, dialect))
      if (!db.Exec(statement))
        return false;
  }
  if (!WriteSchemaVersion(db, kSchemaVersion))
    return false;
  return tx.Commit();
}

bool MigrateDatabase(const QString& dir, const QString& feeMethodHourText) {
  DbConnection db;
  if (!db.Open(dir, false))
    return false;
  const int version = ReadSchemaVersion(db);
  if (version < 1 || version > kSchemaVersion) {
    qCWarning(lcMigration) << "database of unknown version" << version << "in" << dir;
    return false;
  }
  if (version == kSchemaVersion)
    return true;
  // A local database keeps a copy of its files from before the fee conversion; a server
  // database is converted inside the transaction and backed up by the server's own means.
  if (version < kFeeMethodVersion && !db.IsServer()) {
    db.Close();
    if (!sqlite_store::CopyDatabaseFiles(dir, QDir(dir).filePath(FeeBackupDirName()), false))
      return false;
    if (!db.Open(dir, false))
      return false;
  }
  // Every step in one transaction: a crash between two of them leaves the database as it was.
  DbConnection::Transaction tx(db);
  if (version < kFeeMethodVersion && !RebuildFeeTables(db, feeMethodHourText)) {
    qCWarning(lcMigration) << "fee table conversion failed in" << dir;
    return false;
  }
  if (!AddAgendaDecisionRule(db)) {
    qCWarning(lcMigration) << "agenda decision rule column not added in" << dir;
    return false;
  }
  if (!AddJournalTables(db)) {
    qCWarning(lcMigration) << "the meeting journal could not be added in" << dir;
    return false;
  }
  return tx.Commit();
}

}  // namespace murmex
