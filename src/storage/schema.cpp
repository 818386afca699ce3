/*
 * Declares the tables of a delegate database as TableDef values and renders them as SQL. Small
 * builders make field definitions, one Make function per table fills its fields and indexes, and
 * each accessor builds its definition once in a function-local static. ColumnText and
 * CreateTableStatements render stored fields and indexes through a SqlDialect. CreateSchema runs
 * them all in one transaction and stamps the version in the SchemaInfo table, which
 * ReadSchemaVersion and WriteSchemaVersion later read and replace.
 */
#include "storage/schema.h"

#include "storage/db_connection.h"
#include "storage/meeting_journal.h"
#include "storage/store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace murmex {
namespace {

// Quoted in every statement like the other tables: a server folds an unquoted name to lower
// case, and the table list would then not know it by this name.
const QString kSchemaTable = QStringLiteral("SchemaInfo");

// Every table's key: auto-increment, hidden and read-only.
FieldDef Key(const char* name) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = FieldType::AutoInc;
  f.hidden = true;
  f.readOnly = true;
  return f;
}

// A column stored in the table. The size only reaches the SQL for String fields, where it sets the
// VARCHAR length and its check.
FieldDef Stored(const char* name, FieldType type, int size = 0, bool required = false) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = type;
  f.size = size;
  f.required = required;
  return f;
}

// Takes a copy and returns it, so it can wrap any of the other builders.
FieldDef Hidden(FieldDef f) {
  f.hidden = true;
  return f;
}

// A lookup field is not a column, since CreateTableStatements emits only Stored fields. It shows
// resultField of the row whose key matches keyField.
FieldDef Lookup(const char* name, FieldType type, int size, const char* keyField,
                const char* resultField, bool readOnly) {
  FieldDef f;
  f.name = QString::fromLatin1(name);
  f.type = type;
  f.size = size;
  f.kind = FieldKind::Lookup;
  f.lookupKeyField = QString::fromLatin1(keyField);
  f.lookupResultField = QString::fromLatin1(resultField);
  f.readOnly = readOnly;
  return f;
}

// Every index made here has its third member set to true. Seating's seat number index is built
// directly with it cleared.
IndexDef Index(const char* name, QStringList fields) {
  return IndexDef{QString::fromLatin1(name), std::move(fields), true};
}

TableDef MakeDelegate() {
  TableDef t;
  t.name = QStringLiteral("Delegate");
  t.keyField = QStringLiteral("DelegateID");
  // Calculated fields get no column. Seating's name lookups read this field through DelegateID.
  FieldDef fullName = Stored("FirstLastNameCalculated", FieldType::String, 65);
  fullName.kind = FieldKind::Calculated;
  fullName.hidden = true;
  t.fields = {
      Key("DelegateID"),
      Stored("LastName", FieldType::String, 32, true),
      Stored("FirstName", FieldType::String, 32, true),
      Stored("Organisation", FieldType::String, 64),
      Stored("Function", FieldType::String, 40),
      Stored("OrderNumber", FieldType::SmallInt),
      Stored("Region", FieldType::String, 32),
      Stored("SocSecNumber", FieldType::String, 32),
      Stored("VoteWeight", FieldType::Float),
      Lookup("FeeTypeLookup", FieldType::String, 16, "FeeID", "FeeName", false),
      Hidden(Stored("FeeID", FieldType::Integer)),
      fullName,
      Stored("SpeakingTime", FieldType::Time),
      Stored("ReplyTime", FieldType::Time),
      Hidden(Stored("VoteResult", FieldType::String, 16)),
      Hidden(Stored("VoteResultSeatNumber", FieldType::Integer)),
  };
  // No default index is set for the delegate table.
  t.indexes = {
      Index("byLastName", {QStringLiteral("LastName")}),
      Index("byFirstName", {QStringLiteral("FirstName")}),
      Index("byLastNameOrganisation", {QStringLiteral("LastName"), QStringLiteral("Organisation")}),
      Index("byOrganisation", {QStringLiteral("Organisation")}),
      Index("byRegOrgOrd", {QStringLiteral("Region"), QStringLiteral("Organisation"),
                            QStringLiteral("OrderNumber")}),
      Index("byFunction", {QStringLiteral("Function")}),
      Index("byRegion", {QStringLiteral("Region")}),
  };
  return t;
}

// A key plus one value column. A null index, as for Region, leaves the table with no index and no
// default index.
TableDef MakePickList(const char* table, const char* key, FieldDef value, const char* index) {
  TableDef t;
  t.name = QString::fromLatin1(table);
  t.keyField = QString::fromLatin1(key);
  // The name is read before value is moved into the field list.
  const QString valueName = value.name;
  t.fields = {Key(key), std::move(value)};
  if (index != nullptr) {
    t.indexes = {Index(index, {valueName})};
    t.defaultIndex = QString::fromLatin1(index);
  }
  return t;
}

TableDef MakeFeeType() {
  TableDef t;
  t.name = QStringLiteral("FeeType");
  t.keyField = QStringLiteral("FeeTypeID");
  t.fields = {Key("FeeTypeID"), Stored("FeeName", FieldType::String, 16, true),
              Stored("FeeMethod", FieldType::String, 16)};
  t.indexes = {Index("byFeeName", {QStringLiteral("FeeName")})};
  t.defaultIndex = QStringLiteral("byFeeName");
  return t;
}

TableDef MakeFee() {
  TableDef t;
  t.name = QStringLiteral("Fee");
  t.keyField = QStringLiteral("FeeID");
  t.fields = {Key("FeeID"), Hidden(Stored("FeeTypeID", FieldType::Integer)),
              Stored("FeeAmount", FieldType::Currency, 0, true),
              Stored("FeeTime", FieldType::Time)};
  t.indexes = {Index("FeeTypeID", {QStringLiteral("FeeTypeID")})};
  t.defaultIndex = QStringLiteral("FeeTypeID");
  return t;
}

TableDef MakeSeating() {
  TableDef t;
  t.name = QStringLiteral("Seating");
  t.keyField = QStringLiteral("SeatNumberID");
  t.fields = {
      Key("SeatNumberID"),
      Stored("SeatNumber", FieldType::Integer, 0, true),
      Lookup("OrdinaryDelegateNameLookup", FieldType::String, 65, "OrdinaryDelegateID",
             "FirstLastNameCalculated", false),
      Lookup("OrdinaryDelegateOrganisationLookup", FieldType::String, 64, "OrdinaryDelegateID",
             "Organisation", true),
      Hidden(Stored("OrdinaryDelegateID", FieldType::Integer)),
      Lookup("DelegateNameLookup", FieldType::String, 65, "DelegateID", "FirstLastNameCalculated",
             false),
      Lookup("DelegateOrganisationLookup", FieldType::String, 64, "DelegateID", "Organisation",
             true),
      Lookup("DelegateFunctionLookup", FieldType::String, 40, "DelegateID", "Function", true),
      Hidden(Stored("DelegateID", FieldType::Integer)),
      Stored("Present", FieldType::String, 16),
      Stored("Voting", FieldType::String, 16),
      Stored("DelegateUnitID", FieldType::Integer),
      Hidden(Lookup("VoteWeightLookup", FieldType::Float, 0, "DelegateID", "VoteWeight", true)),
      Hidden(Lookup("SpeakingTimeLookup", FieldType::Time, 0, "DelegateID", "SpeakingTime", true)),
      Hidden(Lookup("ReplyTimeLookup", FieldType::Time, 0, "DelegateID", "ReplyTime", true)),
  };
  t.indexes = {IndexDef{QStringLiteral("bySeatNumber"), {QStringLiteral("SeatNumber")}, false}};
  t.defaultIndex = QStringLiteral("bySeatNumber");
  return t;
}

TableDef MakeAgenda() {
  TableDef t;
  t.name = QStringLiteral("Agenda");
  t.keyField = QStringLiteral("MatterID");
  // DecisionRule: the majority rule of the matter in its text form; empty for the default.
  t.fields = {Key("MatterID"), Stored("MatterOrderNumber", FieldType::String, 8),
              Stored("Matter", FieldType::String, 128),
              Stored("DecisionRule", FieldType::String, 64)};
  t.indexes = {Index("byMatterNumber", {QStringLiteral("MatterOrderNumber")})};
  t.defaultIndex = QStringLiteral("byMatterNumber");
  return t;
}

// The log has no indexes. EventTime is kept as text of up to 16 characters.
TableDef MakeDelegateLog() {
  TableDef t;
  t.name = QStringLiteral("DelegateLog");
  // The log keeps the order rows were written in; the hidden key carries that order.
  t.keyField = QStringLiteral("LogID");
  t.fields = {Key("LogID"), Stored("DelegateID", FieldType::Integer, 0, true),
              Stored("SeatNumber", FieldType::Integer, 0, true),
              Stored("EventType", FieldType::String, 16, true),
              Stored("EventTime", FieldType::String, 16, true)};
  return t;
}

}  // namespace

// AutoInc returns the dialect's type alone, so a key never gets the NOT NULL suffix. Time columns
// hold milliseconds since midnight, so the check allows 0 to 86399999, one day less a millisecond.
QString ColumnText(const FieldDef& f, const SqlDialect& dialect) {
  const QString name = QuotedIdentifier(f.name);
  QString text = name + u' ';
  switch (f.type) {
    case FieldType::AutoInc:
      return text + dialect.autoIncColumnType;
    case FieldType::Integer:
      text += QStringLiteral("INTEGER");
      break;
    case FieldType::SmallInt:
      text += QStringLiteral("SMALLINT CHECK (%1 BETWEEN -32768 AND 32767)").arg(name);
      break;
    case FieldType::Float:
    case FieldType::Currency:
      text += dialect.floatColumnType;
      break;
    case FieldType::Time:
      text += QStringLiteral("INTEGER CHECK (%1 BETWEEN 0 AND 86399999)").arg(name);
      break;
    case FieldType::String:
      // Both %1 take the size: size 32 gives VARCHAR(32) CHECK (LENGTH(<quoted name>) <= 32).
      text += QStringLiteral("VARCHAR(%1) CHECK (LENGTH(%2) <= %1)").arg(f.size).arg(name);
      break;
  }
  if (f.required)
    text += QStringLiteral(" NOT NULL");
  return text;
}

// Each definition is built on first use and the same object is returned afterwards. C++ makes that
// first initialisation happen once, even across threads.
const TableDef& DelegateTableDef() {
  static const TableDef def = MakeDelegate();
  return def;
}
const TableDef& OrganisationTableDef() {
  static const TableDef def =
      MakePickList("Organisation", "OrganisationID",
                   Stored("OrganisationName", FieldType::String, 64, true), "byOrganisationName");
  return def;
}
const TableDef& FunctionTableDef() {
  static const TableDef def =
      MakePickList("Function", "FunctionID", Stored("FunctionName", FieldType::String, 40, true),
                   "byFunctionName");
  return def;
}
const TableDef& RegionTableDef() {
  static const TableDef def = MakePickList(
      "Region", "RegionID", Stored("RegionName", FieldType::String, 32, true), nullptr);
  return def;
}
const TableDef& SpeakingTimeTableDef() {
  static const TableDef def =
      MakePickList("SpeakingTime", "SpeakingTimeID", Stored("SpeakingTimeData", FieldType::Time),
                   "bySpeakingTimeData");
  return def;
}
const TableDef& FeeTypeTableDef() {
  static const TableDef def = MakeFeeType();
  return def;
}
const TableDef& FeeTableDef() {
  static const TableDef def = MakeFee();
  return def;
}
const TableDef& SeatingTableDef() {
  static const TableDef def = MakeSeating();
  return def;
}
const TableDef& AgendaTableDef() {
  static const TableDef def = MakeAgenda();
  return def;
}
const TableDef& DelegateLogTableDef() {
  static const TableDef def = MakeDelegateLog();
  return def;
}

// The ten delegate tables come first, then the journal's tables. CreateSchema creates them in this
// order.
std::vector<const TableDef*> AllTableDefs() {
  std::vector<const TableDef*> defs{
      &DelegateTableDef(),     &OrganisationTableDef(), &FunctionTableDef(), &RegionTableDef(),
      &SpeakingTimeTableDef(), &FeeTypeTableDef(),      &FeeTableDef(),      &SeatingTableDef(),
      &AgendaTableDef(),       &DelegateLogTableDef()};
  for (const TableDef* def : JournalTableDefs())
    defs.push_back(def);
  return defs;
}

QStringList CreateJournalStatements(const SqlDialect& dialect) {
  QStringList statements;
  for (const TableDef* def : JournalTableDefs())
    statements << CreateTableStatements(*def, dialect);
  return statements;
}

// Only Stored fields become columns; lookup and calculated fields live only in the definition.
QStringList CreateTableStatements(const TableDef& def, const SqlDialect& dialect) {
  QStringList columns;
  for (const FieldDef& f : def.fields)
    if (f.kind == FieldKind::Stored)
      columns << ColumnText(f, dialect);
  QStringList statements{QStringLiteral("CREATE TABLE %1 (%2)%3")
                             .arg(QuotedIdentifier(def.name), columns.join(QStringLiteral(", ")),
                                  dialect.tableOptions)};
  for (const IndexDef& index : def.indexes) {
    QStringList parts;
    for (const QString& field : index.fields) {
      const FieldDef* f = def.Field(field);
      // Case-insensitive text indexes fold case in the index itself where the engine can; the
      // cursors order rows by the same rule with full Unicode case folding.
      const bool fold = index.caseInsensitive && f != nullptr && f->type == FieldType::String;
      parts << QuotedIdentifier(field) + (fold ? dialect.caseInsensitiveCollation : QString());
    }
    // Index names are prefixed with the table name, such as Delegate_byLastName, since indexes of
    // different tables share one namespace in the database.
    statements << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(QuotedIdentifier(def.name + u'_' + index.name),
                           QuotedIdentifier(def.name), parts.join(QStringLiteral(", ")));
  }
  return statements;
}

// The dialect's prelude runs before any table. Any failed statement returns before Commit.
bool CreateSchema(DbConnection& db) {
  DbConnection::Transaction tx(db);
  const SqlDialect& dialect = store::DialectOf(db.Database());
  for (const QString& statement : dialect.schemaPrelude)
    if (!db.Exec(statement))
      return false;
  for (const TableDef* def : AllTableDefs())
    for (const QString& statement : CreateTableStatements(*def, dialect))
      if (!db.Exec(statement))
        return false;
  // The version table is made last, in the same transaction, so a database carries the stamp only
  // once all its tables exist.
  if (!db.Exec(QStringLiteral("CREATE TABLE %1 (\"Version\" INTEGER NOT NULL)")
                   .arg(QuotedIdentifier(kSchemaTable))))
    return false;
  if (!db.Exec(QStringLiteral("INSERT INTO %1 (\"Version\") VALUES (?)")
                   .arg(QuotedIdentifier(kSchemaTable)),
               {kSchemaVersion}))
    return false;
  return tx.Commit();
}

// An empty table list with an error means the tables could not be read. An empty database also
// gives -1, since it has no fee type table.
int ReadSchemaVersion(DbConnection& db) {
  const QStringList tables = db.Database().tables();
  if (tables.isEmpty() && db.Database().lastError().isValid())
    return -1;
  if (tables.contains(kSchemaTable)) {
    QSqlQuery query(db.Database());
    // MAX reads a single value even if the table holds several rows.
    if (!query.exec(QStringLiteral("SELECT MAX(\"Version\") FROM %1")
                        .arg(QuotedIdentifier(kSchemaTable))) ||
        !query.next())
      return -1;
    return query.value(0).toInt();
  }
  if (!tables.contains(FeeTypeTableDef().name))
    return -1;
  // Without a stamp, the layout decides: fee types with a FeeMethod column are version 2, and fee
  // types without one are version 1.
  return db.Database().record(FeeTypeTableDef().name).contains(QStringLiteral("FeeMethod")) ? 2 : 1;
}

// Creates the version table for databases from before the stamp, then replaces all its rows with
// one row. No transaction is opened here.
bool WriteSchemaVersion(DbConnection& db, int version) {
  if (!db.Database().tables().contains(kSchemaTable) &&
      !db.Exec(QStringLiteral("CREATE TABLE %1 (\"Version\" INTEGER NOT NULL)")
                   .arg(QuotedIdentifier(kSchemaTable))))
    return false;
  return db.Exec(QStringLiteral("DELETE FROM %1").arg(QuotedIdentifier(kSchemaTable))) &&
         db.Exec(QStringLiteral("INSERT INTO %1 (\"Version\") VALUES (?)")
                     .arg(QuotedIdentifier(kSchemaTable)),
                 {version});
}

}  // namespace murmex
