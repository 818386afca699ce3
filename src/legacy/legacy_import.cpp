/*
 * Plans and applies the import of an older installation's databases and seating views. Planning
 * reads the database list, or derives it from DB_* folders. It reads each database's ten tables
 * and converts their rows to our field types, collecting refused rows and table errors. It then
 * reads the view and object tables; nothing is written while planning. Applying writes each
 * planned database into a new catalog entry or an empty server database, copies background
 * pictures and imports the views. When any step fails, it empties filled server databases, deletes
 * the catalog entries it added and removes the pictures it copied.
 */
#include "legacy/legacy_import.h"

#include "common/string_table.h"
#include "legacy/legacy_tables.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/message_sink.h"
#include "storage/schema.h"
#include "storage/server_address.h"
#include "storage/store.h"
#include "storage/table_def.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcLegacy, "murmex.legacy")

// Texts of the import (string table).
constexpr int kRequired = 23210;
constexpr int kTooLong = 23211;
constexpr int kNotNumber = 23212;
constexpr int kOutOfRange = 23213;
constexpr int kDuplicateKey = 23214;
constexpr int kNoList = 23222;
constexpr int kFolderMissing = 23230;
constexpr int kDatabaseNotWritten = 23225;
constexpr int kViewsNotWritten = 23226;
constexpr int kProgressCaption = 23227;
constexpr int kViewWithoutName = 23231;
constexpr int kObjectWithoutView = 23232;
constexpr int kNotWritten = 23223;
// A string-table id whose text becomes the FeeMethod value of fee types whose older table lacks
// that field.
constexpr int kFeeMethodHour = 45;
// MapLegacyRows refuses a Seating row whose SeatNumber is above this.
constexpr int kHighestSeatNumber = 500;

const char* const kViewTable = "VRSViews";
const char* const kObjectTable = "VRSObjects";
// The columns read from each object row, in this order; the list of values stored per object
// follows the same order.
const char* const kObjectFields[] = {"Seat",
                                     "Object",
                                     "XSize",
                                     "YSize",
                                     "XPos",
                                     "YPos",
                                     "Angle",
                                     "Shape",
                                     "ONColor",
                                     "OFFColor",
                                     "ONOutlineThickness",
                                     "OFFOutlineThickness",
                                     "ONOutlineColor",
                                     "OFFOutlineColor"};

// Fills %1, then %2, of a string-table text. A null argument is skipped, but an empty non-null one
// still fills its placeholder.
QString Text(int id, const QString& a = {}, const QString& b = {}) {
  QString text = Str(id);
  if (!a.isNull())
    text = text.arg(a);
  if (!b.isNull())
    text = text.arg(b);
  return text;
}

// The file of a table in dir, whatever the case of its name ("Delegate.DB", "agenda.db").
QString FindTableFile(const QString& dir, const QString& table) {
  // Names are compared in lower case, and the first match in listing order wins. An empty result
  // means the table has no file and is skipped without an error.
  const QString wanted = table.toLower() + QStringLiteral(".db");
  const QStringList files = QDir(dir).entryList(QDir::Files);
  for (const QString& file : files)
    if (file.toLower() == wanted)
      return QDir(dir).filePath(file);
  return {};
}

// The ten tables of a database of the older installation (the meeting journal is the console's
// own).
std::vector<const TableDef*> OlderTableDefs() {
  return {&DelegateTableDef(),     &OrganisationTableDef(), &FunctionTableDef(), &RegionTableDef(),
          &SpeakingTimeTableDef(), &FeeTypeTableDef(),      &FeeTableDef(),      &SeatingTableDef(),
          &AgendaTableDef(),       &DelegateLogTableDef()};
}

// The stored fields, in definition order. The INSERT columns and the converted row values both
// follow this order, so they line up.
std::vector<const FieldDef*> StoredFields(const TableDef& def) {
  std::vector<const FieldDef*> fields;
  for (const FieldDef& f : def.fields)
    if (f.kind == FieldKind::Stored)
      fields.push_back(&f);
  return fields;
}

// Takes a number, or numeric text after trimming, that holds a whole finite value. For example,
// "12.0" gives 12, while "12.5", "abc" and infinity give nothing.
std::optional<qint64> WholeNumber(const QVariant& value) {
  bool ok = false;
  const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                        : value.toDouble(&ok);
  if (!ok || !std::isfinite(d) || d != std::floor(d))
    return std::nullopt;
  return static_cast<qint64>(d);
}

// One value of an older row as the field of ours stores it; nothing with reason set when it
// cannot be. A null value stays null (the caller checks required fields).
std::optional<QVariant> ConvertValue(const QVariant& value, const FieldDef& field,
                                     QString* reason) {
  // A null source field comes back as an invalid QVariant instead of a refusal.
  if (!value.isValid())
    return QVariant();
  switch (field.type) {
    case FieldType::String: {
      const QString text = value.toString();
      // Length is counted in UTF-16 units against the field's declared size.
      if (text.size() > field.size) {
        *reason = Text(kTooLong, field.name, QString::number(field.size));
        return std::nullopt;
      }
      return text;
    }
    case FieldType::AutoInc:
    case FieldType::Integer:
    case FieldType::SmallInt: {
      const std::optional<qint64> n = WholeNumber(value);
      if (!n) {
        *reason = Text(kNotNumber, field.name, value.toString());
        return std::nullopt;
      }
      // SmallInt takes -32768 to 32767 and the other integer kinds take the qint32 range. For
      // example, 40000 in a SmallInt is refused as out of range.
      const qint64 low =
          field.type == FieldType::SmallInt ? -32768 : std::numeric_limits<qint32>::min();
      const qint64 high =
          field.type == FieldType::SmallInt ? 32767 : std::numeric_limits<qint32>::max();
      if (*n < low || *n > high) {
        *reason = Text(kOutOfRange, field.name, QString::number(*n));
        return std::nullopt;
      }
      return static_cast<int>(*n);
    }
    case FieldType::Float:
    case FieldType::Currency: {
      bool ok = false;
      const double d = value.toDouble(&ok);
      if (!ok || !std::isfinite(d)) {
        *reason = Text(kNotNumber, field.name, value.toString());
        return std::nullopt;
      }
      return d;
    }
    case FieldType::Time: {
      std::optional<qint64> ms;
      // Text must read as H:mm:ss; for example, "9:05:30" gives 32730000 ms. Any other type is
      // taken as whole milliseconds. Either result must lie within one day, 0 to 86399999.
      if (value.typeId() == QMetaType::QString) {
        const QTime time = QTime::fromString(value.toString().trimmed(), QStringLiteral("H:mm:ss"));
        if (time.isValid())
          ms = time.msecsSinceStartOfDay();
      } else {
        ms = WholeNumber(value);
      }
      if (!ms || *ms < 0 || *ms > 86399999) {
        *reason = Text(kOutOfRange, field.name, value.toString());
        return std::nullopt;
      }
      return static_cast<int>(*ms);
    }
  }
  return std::nullopt;
}

// A field of ours that an older table may lack, with the value it then gets.
QVariant DefaultForAbsent(const TableDef& def, const FieldDef& field) {
  // Only FeeType.FeeMethod has a default. Every other absent field stays null and may then be
  // refused as required.
  if (def.name == QLatin1String("FeeType") && field.name == QLatin1String("FeeMethod"))
    return Str(kFeeMethodHour);
  return {};
}

QString ReadError(const QString& file, const QString& why) {
  return QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), why);
}

// Reads the older database list as name and folder pairs. It tries the current list file first,
// then the oldest list file, then one pair per DB_* folder. An error is set only when that last
// search finds nothing.
QStringList LoadOlderList(const QString& root, QString* error) {
  const QDir dir(root);
  QStringList lines;
  if (QFileInfo::exists(dir.filePath(DatabaseCatalog::ListFileName()))) {
    lines = DatabaseCatalog::LoadListFile(dir.filePath(DatabaseCatalog::ListFileName()));
  } else if (QFileInfo::exists(dir.filePath(DatabaseCatalog::OldListFileName()))) {
    lines = DatabaseCatalog::LoadListFile(dir.filePath(DatabaseCatalog::OldListFileName()));
    // The oldest list holds full Windows paths; the folder is their last part.
    for (int i = 1; i < lines.size(); i += 2) {
      QString path = lines[i];
      path.replace(u'\\', u'/');
      while (path.endsWith(u'/'))
        path.chop(1);
      lines[i] = u'\\' + path.section(u'/', -1);
    }
  } else {
    // A folder DB_Main gives the name Main and the folder \DB_Main, the same form the list files
    // use.
    for (const QString& folder :
         dir.entryList({QStringLiteral("DB_*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
      lines << folder.mid(3) << u'\\' + folder;
    if (lines.isEmpty())
      *error = Str(kNoList);
  }
  // A trailing name with no folder is dropped so the list stays in pairs.
  if (lines.size() % 2 != 0)
    lines.removeLast();
  return lines;
}

// A table with no file gets a summary with no rows and no error, and an unreadable one gets the
// read error. Progress steps once per table definition, found or not. Encodings of tables that
// have rows are each collected once and joined into db.encoding.
void PlanDatabase(LegacyDatabasePlan& db, QList<LegacyRefusal>& refusals, MessageSink* progress) {
  QStringList encodings;
  for (const TableDef* def : OlderTableDefs()) {
    LegacyTableSummary summary;
    summary.table = def->name;
    summary.file = FindTableFile(db.sourceDir, def->name);
    if (!summary.file.isEmpty()) {
      const LegacyTableRead read = ReadLegacyTable(summary.file);
      if (!read.ok) {
        summary.error = ReadError(summary.file, read.error);
      } else {
        db.rows[def->name] = MapLegacyRows(read.table, *def, summary, refusals, db.name);
        if (!read.table.rows.empty() && !encodings.contains(read.table.encoding))
          encodings << read.table.encoding;
      }
    }
    db.tables.push_back(summary);
    if (progress != nullptr)
      progress->StepProgress();
  }
  db.encoding = encodings.join(QStringLiteral(", "));
}

QVariant FieldOf(const ParadoxTable& table, const QVariantList& row, const char* name) {
  const int i = table.FieldIndex(QLatin1String(name));
  // A field the table lacks, or a row too short to hold it, gives an invalid QVariant.
  return i >= 0 && i < row.size() ? row[i] : QVariant();
}

// Searches the whole source tree for a file named like the stored path's last part, ignoring case;
// the first match found is used.
QString FindPicture(const QString& root, const QString& storedPath) {
  QString name = storedPath;
  name.replace(u'\\', u'/');
  name = name.section(u'/', -1).toLower();
  if (name.isEmpty())
    return {};
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (QFileInfo(path).fileName().toLower() == name)
      return path;
  }
  return {};
}

// Views need a name, and objects need the ViewID of a planned view. Refused rows get 1-based row
// numbers and no database name.
void PlanViews(const QString& root, LegacyViewsPlan& plan, QList<LegacyRefusal>& refusals,
               SeatingViewTables* target) {
  LegacyTableSummary viewSummary;
  viewSummary.table = QLatin1String(kViewTable);
  viewSummary.file = FindTableFile(root, viewSummary.table);
  LegacyTableSummary objectSummary;
  objectSummary.table = QLatin1String(kObjectTable);
  objectSummary.file = FindTableFile(root, objectSummary.table);
  ParadoxTable views;
  ParadoxTable objects;
  // A missing file leaves its table empty with no error. An unreadable one records the error and
  // also stays empty.
  for (auto [summary, table] : {std::pair{&viewSummary, &views}, {&objectSummary, &objects}}) {
    if (summary->file.isEmpty())
      continue;
    const LegacyTableRead read = ReadLegacyTable(summary->file);
    if (read.ok)
      *table = read.table;
    else
      summary->error = ReadError(summary->file, read.error);
  }
  std::map<int, size_t> viewById;
  QStringList planned;
  for (size_t r = 0; r < views.rows.size(); ++r) {
    const QVariantList& row = views.rows[r];
    ImportedSeatingView view;
    view.record.viewName = FieldOf(views, row, "ViewName").toString().trimmed();
    if (view.record.viewName.isEmpty()) {
      refusals.append({QString(), viewSummary.table, int(r) + 1, Str(kViewWithoutName)});
      ++viewSummary.refused;
      continue;
    }
    view.record.width = FieldOf(views, row, "Width").toInt();
    view.record.height = FieldOf(views, row, "Height").toInt();
    view.record.backgroundColor =
        static_cast<quint32>(FieldOf(views, row, "BackgroundColor").toLongLong());
    const QString picture = FieldOf(views, row, "BackgroundImage").toString();
    view.record.backgroundImage = picture;
    if (!picture.trimmed().isEmpty()) {
      // A picture that is not found is listed as missing, and the view keeps its stored path. A
      // found one replaces that path and is listed once among the files to copy.
      const QString found = FindPicture(root, picture);
      if (found.isEmpty()) {
        plan.missingPictures << picture;
      } else {
        view.record.backgroundImage = found;
        if (!plan.pictureFiles.contains(found))
          plan.pictureFiles << found;
      }
    }
    // A repeated ViewID maps to the later view, so objects carrying that ID go to it.
    viewById[FieldOf(views, row, "ViewID").toInt()] = plan.views.size();
    // Names are made free among existing views when the target is open, then among this plan's
    // views. For example, a second Hall becomes Hall (2), then Hall (3) and so on while the name
    // is taken, ignoring case.
    QString name = view.record.viewName;
    if (target != nullptr && target->IsOpen())
      name = target->FreeViewName(name);
    // Two older views of one name get free names among each other too.
    for (int n = 2; planned.contains(name, Qt::CaseInsensitive); ++n)
      name = QStringLiteral("%1 (%2)").arg(view.record.viewName).arg(n);
    planned << name;
    plan.targetNames << name;
    plan.views.push_back(std::move(view));
    ++viewSummary.rows;
  }
  for (size_t r = 0; r < objects.rows.size(); ++r) {
    const QVariantList& row = objects.rows[r];
    const auto it = viewById.find(FieldOf(objects, row, "ViewID").toInt());
    if (it == viewById.end()) {
      refusals.append({QString(), objectSummary.table, int(r) + 1, Str(kObjectWithoutView)});
      ++objectSummary.refused;
      continue;
    }
    QVariantList values;
    for (const char* field : kObjectFields) {
      QVariant v = FieldOf(objects, row, field);
      // An object row without an Object value gets one by its position in its view: 0, 1, 2, 3,
      // then 0 again.
      if (!v.isValid() && QLatin1String(field) == QLatin1String("Object"))
        v = int(plan.views[it->second].objects.size() % 4);
      // Colours are 32-bit values: a system colour arrives as a negative 32-bit integer.
      if (QLatin1String(field).contains(QLatin1String("Color")) && v.isValid())
        v = static_cast<qint64>(static_cast<quint32>(v.toLongLong()));
      // A colour arriving as -1 has been stored above as 4294967295.
      values << v;
    }
    plan.views[it->second].objects.push_back(values);
    ++objectSummary.rows;
  }
  for (auto* summary : {&viewSummary, &objectSummary})
    plan.tables.push_back(*summary);
}

// Inserts all rows with one prepared statement over the stored fields. Then, if the dialect
// defines a key-counter reset, it runs it for the table and its key field. Any failure returns
// false before the caller's Commit.
bool WriteRows(DbConnection& db, const TableDef& def, const std::vector<QVariantList>& rows) {
  QStringList columns;
  for (const FieldDef* f : StoredFields(def))
    columns << QuotedIdentifier(f->name);
  QSqlQuery insert(db.Database());
  if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(QuotedIdentifier(def.name), columns.join(u','),
                               QStringList(columns.size(), QStringLiteral("?")).join(u','))))
    return false;
  for (const QVariantList& row : rows) {
    // Values bind by position, in the column order given by StoredFields.
    for (int i = 0; i < row.size(); ++i)
      insert.bindValue(i, row[i]);
    if (!insert.exec()) {
      qCWarning(lcLegacy) << "row of" << def.name << "not written" << insert.lastError().text();
      return false;
    }
  }
  const QString reset = store::DialectOf(db.Database()).keyCounterReset;
  return reset.isEmpty() || db.Exec(reset.arg(QuotedIdentifier(def.name),
                                              QuotedIdentifier(def.keyField), def.keyField));
}

// The tables of one database in one transaction, the schema made first when asked: a database
// comes over whole or not at all.
bool WriteTables(DbConnection& db, bool createSchema, const LegacyDatabasePlan& plan,
                 MessageSink* progress) {
  DbConnection::Transaction tx(db);
  // After a failure the remaining tables are not written, but progress still steps for each one.
  bool ok = !createSchema || CreateSchema(db);
  for (const TableDef* def : OlderTableDefs()) {
    const auto it = plan.rows.find(def->name);
    if (ok && it != plan.rows.end())
      ok = WriteRows(db, *def, it->second);
    if (progress != nullptr)
      progress->StepProgress();
  }
  return ok && tx.Commit();
}

// Writes a file database into dir with its schema created first; it is the callback through which
// the catalog writes a new database.
bool WriteDatabase(const QString& dir, const LegacyDatabasePlan& plan, MessageSink* progress) {
  DbConnection db;
  if (!db.Open(dir, true))
    return false;
  const bool ok = WriteTables(db, true, plan, progress);
  db.Close();
  return ok;
}

// A table holding any row, or a query that fails, means the database is not empty.
bool ServerDatabaseIsEmpty(DbConnection& db) {
  for (const TableDef* def : AllTableDefs()) {
    QSqlQuery query(db.Database());
    if (!query.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QuotedIdentifier(def->name))) ||
        query.next())
      return false;
  }
  return true;
}

// Writes a database into an empty server database, its tables made first when it has none.
bool WriteServerDatabase(const QString& location, const LegacyDatabasePlan& plan,
                         MessageSink* progress) {
  DbConnection db;
  if (!db.Open(location, true))
    return false;
  const int version = ReadSchemaVersion(db);
  // A negative version means there is no schema yet, so tables are created. An existing schema is
  // used only when its version is ours and every table is empty.
  if (version >= 0 && (version != kSchemaVersion || !ServerDatabaseIsEmpty(db)))
    return false;
  const bool ok = WriteTables(db, version < 0, plan, progress);
  db.Close();
  return ok;
}

// Empties a server database this import filled, when a later step failed.
void EmptyServerDatabase(const QString& location) {
  DbConnection db;
  if (!db.Open(location, false))
    return;
  // Rows of every table are deleted in one transaction. The first failed delete returns before
  // Commit.
  DbConnection::Transaction tx(db);
  for (const TableDef* def : AllTableDefs())
    if (!db.Exec(QStringLiteral("DELETE FROM %1").arg(QuotedIdentifier(def->name))))
      return;
  if (!tx.Commit())
    qCWarning(lcLegacy) << "a server database filled by the import could not be emptied again";
}

// Copies a picture into the pictures folder under a name not yet used by another file there.
QString CopyPicture(const QString& from, const QString& folder, QStringList& copied) {
  const QFileInfo info(from);
  QString target = QDir(folder).filePath(info.fileName());
  // For example, hall.png already present gives hall (2).png, then hall (3).png. The target is
  // recorded in copied so undo can remove it.
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = QDir(folder).filePath(
        QStringLiteral("%1 (%2).%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
  if (!QFile::copy(from, target))
    return {};
  copied << target;
  return target;
}

}  // namespace

// Sums the kept rows of every table of every database; view and object rows are not counted.
int LegacyImportPlan::DatabaseRowCount() const {
  int count = 0;
  for (const LegacyDatabasePlan& db : databases)
    for (const LegacyTableSummary& t : db.tables)
      count += t.rows;
  return count;
}

// Refused rows or any table read error count as problems; absent or unused fields do not.
bool LegacyImportPlan::HasProblems() const {
  if (!refusals.isEmpty())
    return true;
  for (const LegacyDatabasePlan& db : databases)
    for (const LegacyTableSummary& t : db.tables)
      if (!t.error.isEmpty())
        return true;
  for (const LegacyTableSummary& t : views.tables)
    if (!t.error.isEmpty())
      return true;
  return false;
}

QString LegacyPictureFolder(const QString& dataRoot) {
  return QDir(dataRoot).filePath(QStringLiteral("pictures"));
}

// Each stored field takes the converted value of the source field with the same name, and absent
// fields take their defaults. A row is refused, with its 1-based number and the first reason
// found, in four cases. These are a value that cannot convert, a null required field or key, a
// Seating SeatNumber above 500, and a repeated key.
std::vector<QVariantList> MapLegacyRows(const ParadoxTable& source, const TableDef& def,
                                        LegacyTableSummary& summary, QList<LegacyRefusal>& refusals,
                                        const QString& database) {
  const std::vector<const FieldDef*> fields = StoredFields(def);
  std::vector<int> sourceIndex;
  // A table without its key (the attendance log) gets keys in file order: not a missing field.
  for (const FieldDef* f : fields) {
    sourceIndex.push_back(source.FieldIndex(f->name));
    if (sourceIndex.back() < 0 && f->name != def.keyField)
      summary.absentFields << f->name;
  }
  // Source fields we lack, or that match a field that is not stored, are listed as unused.
  for (const ParadoxField& f : source.fields)
    if (def.FieldIndex(f.name) < 0 ||
        def.fields[size_t(def.FieldIndex(f.name))].kind != FieldKind::Stored)
      summary.unusedFields << f.name;
  // Without a source key, kept rows get keys 1, 2, 3 and so on, so a refused row uses up no
  // number.
  const bool numberKeys = source.FieldIndex(def.keyField) < 0;
  QSet<qint64> keys;
  std::vector<QVariantList> rows;
  rows.reserve(source.rows.size());
  for (size_t r = 0; r < source.rows.size(); ++r) {
    const QVariantList& in = source.rows[r];
    QVariantList out;
    QString reason;
    for (size_t i = 0; i < fields.size() && reason.isEmpty(); ++i) {
      const FieldDef& field = *fields[i];
      QVariant value;
      if (field.name == def.keyField && numberKeys) {
        value = static_cast<int>(rows.size() + 1);
      } else if (sourceIndex[i] < 0) {
        value = DefaultForAbsent(def, field);
      } else {
        // A source row too short for this field reads it as null.
        const std::optional<QVariant> converted = ConvertValue(
            sourceIndex[i] < in.size() ? in[sourceIndex[i]] : QVariant(), field, &reason);
        if (!converted)
          break;
        value = *converted;
        if (!value.isValid())
          value = DefaultForAbsent(def, field);
      }
      if (!value.isValid() && (field.required || field.name == def.keyField)) {
        reason = Text(kRequired, field.name);
        break;
      }
      if (def.name == QLatin1String("Seating") && field.name == QLatin1String("SeatNumber") &&
          value.toInt() > kHighestSeatNumber) {
        reason = Text(kOutOfRange, field.name, value.toString());
        break;
      }
      if (field.name == def.keyField) {
        // Keys compare as 64-bit numbers; the first row with a key is kept and later ones are
        // refused.
        if (keys.contains(value.toLongLong())) {
          reason = Text(kDuplicateKey, value.toString());
          break;
        }
        keys.insert(value.toLongLong());
      }
      out << value;
    }
    if (!reason.isEmpty()) {
      refusals.append({database, def.name, int(r) + 1, reason});
      ++summary.refused;
      continue;
    }
    rows.push_back(std::move(out));
  }
  // Counts kept rows only; refused ones were counted in summary.refused.
  summary.rows = static_cast<int>(rows.size());
  return rows;
}

// A missing source folder or list gives plan.error and an otherwise empty plan.
LegacyImportPlan PlanLegacyImport(const QString& sourceRoot, const DatabaseCatalog& catalog,
                                  SeatingViewTables* views, MessageSink* progress) {
  LegacyImportPlan plan;
  plan.sourceRoot = QDir(sourceRoot).absolutePath();
  if (!QFileInfo(sourceRoot).isDir()) {
    plan.error = Text(kFolderMissing, sourceRoot);
    return plan;
  }
  const QStringList list = LoadOlderList(plan.sourceRoot, &plan.error);
  if (!plan.error.isEmpty())
    return plan;
  // A progress dialog that is already open belongs to the caller, who opens and closes it; steps
  // are sent either way.
  const bool ownProgress = progress != nullptr && !progress->ProgressOpen();
  const int tableCount = static_cast<int>(OlderTableDefs().size());
  if (ownProgress)
    progress->OpenProgress(kProgressCaption, static_cast<int>(list.size() / 2) * tableCount + 1);
  QStringList names;
  for (int i = 0; i + 1 < list.size(); i += 2) {
    LegacyDatabasePlan db;
    db.name = list[i];
    QString folder = list[i + 1];
    folder.replace(u'\\', u'/');
    db.sourceDir = QDir::cleanPath(plan.sourceRoot + u'/' + folder);
    // Target names are free in the catalog and among this plan's earlier names. For example, two
    // databases named Main give Main and Main (2) when the catalog has neither.
    QString target = catalog.FreeName(db.name);
    for (int n = 2; names.contains(target); ++n)
      target = catalog.FreeName(QStringLiteral("%1 (%2)").arg(db.name).arg(n));
    db.targetName = target;
    names << target;
    // A listed folder that does not exist gets one summary with an empty table name and the error.
    // Its tables are not read and no progress steps are sent for them.
    if (!QFileInfo(db.sourceDir).isDir()) {
      LegacyTableSummary missing;
      missing.table = QString();
      missing.error = Text(kFolderMissing, list[i + 1]);
      db.tables.push_back(missing);
    } else {
      PlanDatabase(db, plan.refusals, progress);
    }
    plan.databases.push_back(std::move(db));
  }
  PlanViews(plan.sourceRoot, plan.views, plan.refusals, views);
  if (ownProgress)
    progress->CloseProgress();
  return plan;
}

// Each failure runs undo and returns with ok false and the cause in result.error.
LegacyImportResult ApplyLegacyImport(const LegacyImportPlan& plan, DatabaseCatalog& catalog,
                                     SeatingViewTables* views, MessageSink* progress) {
  LegacyImportResult result;
  if (!plan.error.isEmpty()) {
    result.error = plan.error;
    return result;
  }
  const bool ownProgress = progress != nullptr && !progress->ProgressOpen();
  const int tableCount = static_cast<int>(OlderTableDefs().size());
  if (ownProgress)
    progress->OpenProgress(kProgressCaption,
                           static_cast<int>(plan.databases.size()) * tableCount + 1);
  const int countBefore = catalog.Count();
  QStringList copiedPictures;
  QStringList filledServers;
  // Undo empties filled server databases and deletes catalog entries from the last down to
  // countBefore. It also removes copied pictures and clears the result names.
  auto undo = [&](const QString& why) {
    for (const QString& location : filledServers)
      EmptyServerDatabase(location);
    // Later databases first, so that the indexes of the earlier ones stay valid.
    for (int i = catalog.Count() - 1; i >= countBefore; --i)
      if (!catalog.DeleteDatabase(i))
        qCWarning(lcLegacy) << "an imported database could not be removed again" << i;
    for (const QString& picture : copiedPictures)
      QFile::remove(picture);
    result.databases.clear();
    result.views.clear();
    result.error = Text(kNotWritten, why);
    if (ownProgress)
      progress->CloseProgress();
  };
  for (const LegacyDatabasePlan& db : plan.databases) {
    // The name is freed again against the catalog as it is now, including databases added earlier
    // in this loop.
    const QString name = catalog.FreeName(db.targetName);
    // A server database is marked for emptying once written, so undo clears it even when adding it
    // to the catalog fails. An unparsable location counts as not written.
    if (!db.serverLocation.isEmpty()) {
      const std::optional<ServerAddress> address = ServerAddress::Parse(db.serverLocation);
      const bool written = address && WriteServerDatabase(db.serverLocation, db, progress);
      if (written)
        filledServers << db.serverLocation;
      if (!written || !catalog.AddServerDatabase(name, *address)) {
        undo(Text(kDatabaseNotWritten, db.name));
        return result;
      }
      result.databases << name;
      continue;
    }
    // The catalog calls the writer with the new database's folder; a false return or a catalog
    // failure undoes the whole import.
    if (!catalog.AddWrittenDatabase(
            name, [&](const QString& dir) { return WriteDatabase(dir, db, progress); })) {
      undo(Text(kDatabaseNotWritten, db.name));
      return result;
    }
    result.databases << name;
  }
  // Views need open view tables; without them, the databases already written are undone too.
  if (!plan.views.views.empty()) {
    if (views == nullptr || !views->IsOpen()) {
      undo(Str(kViewsNotWritten));
      return result;
    }
    // The plan is const, so the views are copied and picture paths are changed in the copy.
    std::vector<ImportedSeatingView> written = plan.views.views;
    const QString folder = LegacyPictureFolder(catalog.DataRoot());
    // Views that share a picture share its copy.
    QHash<QString, QString> copies;
    for (ImportedSeatingView& view : written) {
      const QString source = view.record.backgroundImage;
      // A view whose picture was not found keeps its stored path and copies nothing.
      if (!plan.views.pictureFiles.contains(source))
        continue;
      // The pictures folder is made on first use; a failed folder or copy undoes everything.
      if (!copies.contains(source)) {
        const QString copy =
            QDir().mkpath(folder) ? CopyPicture(source, folder, copiedPictures) : QString();
        if (copy.isEmpty()) {
          undo(Str(kViewsNotWritten));
          return result;
        }
        copies.insert(source, copy);
      }
      view.record.backgroundImage = copies.value(source);
    }
    // Gives the names the views were written under, or nothing on failure.
    const std::optional<QStringList> names = views->ImportViews(written);
    if (!names) {
      undo(Str(kViewsNotWritten));
      return result;
    }
    result.views = *names;
  }
  // The one extra step counted when progress was opened.
  if (progress != nullptr)
    progress->StepProgress();
  if (ownProgress)
    progress->CloseProgress();
  result.ok = true;
  return result;
}

}  // namespace murmex
