/*
 * Stores seating views in the vrsviews.db database. VRSViews holds one row per view, VRSObjects
 * holds one row per object of each seat, and SchemaInfo holds the schema version. currentId_ names
 * the selected view, and most calls act on it; OpenViewTables (or Startup) must come first, and
 * until then the calls answer false, 0 or nothing. Loading groups object rows back into seats, and
 * saving replaces all object rows of the current view inside a transaction.
 */
#include "rules/display/seating_view_tables.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcSeatingViewTables, "murmex.display.views")

const QString kObjectColumns = QStringLiteral(
    "\"Seat\", \"Object\", \"XSize\", \"YSize\", \"XPos\", \"YPos\", \"Angle\", \"Shape\", "
    "\"ONColor\", \"OFFColor\", \"ONOutlineThickness\", \"OFFOutlineThickness\", "
    "\"ONOutlineColor\", \"OFFOutlineColor\"");

// Empty names are refused here; the VRSViews table itself also checks for a length of 1 to 32.
bool ValidName(const QString& name) {
  return !name.isEmpty() && name.size() <= SeatingViewTables::kViewNameLength;
}

// The list is sorted in memory, case-insensitively, with ties broken by ViewID. "beta"(3),
// "Alpha"(5) and "alpha"(2) come out as alpha(2), Alpha(5), beta(3). A failed query answers an
// empty list, which Startup treats as a file without views.
std::vector<SeatingViewEntry> ViewsInNameOrder(QSqlDatabase& db) {
  std::vector<SeatingViewEntry> views;
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("SELECT \"ViewID\", \"ViewName\" FROM \"VRSViews\"")))
    return views;
  while (query.next())
    views.push_back({query.value(0).toInt(), query.value(1).toString()});
  std::stable_sort(views.begin(), views.end(),
                   [](const SeatingViewEntry& a, const SeatingViewEntry& b) {
                     const int c = a.ViewName.compare(b.ViewName, Qt::CaseInsensitive);
                     return c != 0 ? c < 0 : a.ViewID < b.ViewID;
                   });
  return views;
}

// Applies one stored object record to object i of seat in the order the setters expect: shape
// first (a square's size rule), geometry, then colours and outlines.
void ApplyObjectRecord(GEVrsSeat& seat, int i, const QSqlQuery& q) {
  // Column numbers follow kObjectColumns: 0 Seat, 1 Object, 2 XSize, 3 YSize, 4 XPos, 5 YPos, 6
  // Angle, 7 Shape, 8 and 9 the ON and OFF colours, 10 and 11 the outline thicknesses, 12 and 13
  // the outline colours. Colours are read as 64-bit values and narrowed to 32 bits.
  const auto value = [&q](int column) { return q.value(column).toLongLong(); };
  const auto color = [&value](int column) { return static_cast<quint32>(value(column)); };
  seat.SetShape(i, static_cast<int>(value(7)));
  seat.SetXSize(i, static_cast<int>(value(2)));
  seat.SetYSize(i, static_cast<int>(value(3)));
  seat.SetXPos(i, static_cast<int>(value(4)));
  seat.SetYPos(i, static_cast<int>(value(5)));
  seat.SetAngle(i, static_cast<int>(value(6)));
  seat.SetONColor(i, color(8));
  seat.SetOFFColor(i, color(9));
  seat.SetONOutlineColor(i, color(12));
  seat.SetONOutlineThickness(i, static_cast<int>(value(10)));
  seat.SetOFFOutlineColor(i, color(13));
  seat.SetOFFOutlineThickness(i, static_cast<int>(value(11)));
}

}  // namespace

QString SeatingViewTables::FileName() {
  return QStringLiteral("vrsviews.db");
}

// Tables that are already open answer true without reopening. A file whose tables cannot be
// created or checked is closed again, so later calls see no open database.
bool SeatingViewTables::OpenViewTables(const QString& dataRoot) {
  if (db_.IsOpen())
    return true;
  if (!db_.OpenFile(QDir(dataRoot).filePath(FileName()), true))
    return false;
  if (!CreateTables()) {
    CloseViewTables();
    return false;
  }
  return true;
}

void SeatingViewTables::CloseViewTables() {
  db_.Close();
  currentId_ = 0;
}

bool SeatingViewTables::CreateTables() {
  QSqlDatabase& sql = db_.Database();
  // Existing tables are never altered; only their schema version is checked.
  const QStringList tables = sql.tables();
  if (tables.contains(QStringLiteral("VRSViews")) &&
      tables.contains(QStringLiteral("VRSObjects"))) {
    QSqlQuery query(sql);
    // A file without a SchemaInfo table is refused. An empty one yields a NULL maximum, which
    // reads as 0 and is accepted.
    if (!query.exec(QStringLiteral("SELECT MAX(\"Version\") FROM \"SchemaInfo\"")) || !query.next())
      return false;
    // A file written by a newer program is left alone.
    return query.value(0).toInt() <= kSchemaVersion;
  }
  // The && chain stops at the first failing statement and then skips the commit, so the tables,
  // indexes and version row are created together or not at all.
  DbConnection::Transaction tx(db_);
  const bool ok =
      db_.Exec(QStringLiteral("CREATE TABLE \"VRSViews\" ("
                              "\"ViewID\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "\"ViewName\" VARCHAR(32) NOT NULL CHECK (LENGTH(\"ViewName\") "
                              "BETWEEN 1 AND 32), "
                              "\"Width\" INTEGER, \"Height\" INTEGER, "
                              "\"BackgroundImage\" VARCHAR(255) CHECK "
                              "(LENGTH(\"BackgroundImage\") <= 255), "
                              "\"BackgroundColor\" INTEGER)")) &&
      db_.Exec(QStringLiteral(
          "CREATE INDEX \"VRSViews_byViewName\" ON \"VRSViews\" (\"ViewName\" COLLATE NOCASE)")) &&
      db_.Exec(QStringLiteral(
          "CREATE TABLE \"VRSObjects\" (\"ViewID\" INTEGER NOT NULL, \"Seat\" INTEGER NOT NULL, "
          "\"Object\" INTEGER NOT NULL, \"XSize\" INTEGER, \"YSize\" INTEGER, \"XPos\" INTEGER, "
          "\"YPos\" INTEGER, \"Angle\" INTEGER, \"Shape\" INTEGER, \"ONColor\" INTEGER, "
          "\"OFFColor\" INTEGER, \"ONOutlineThickness\" INTEGER, \"OFFOutlineThickness\" INTEGER, "
          "\"ONOutlineColor\" INTEGER, \"OFFOutlineColor\" INTEGER)")) &&
      db_.Exec(QStringLiteral("CREATE INDEX \"VRSObjects_bySeat\" ON \"VRSObjects\" "
                              "(\"ViewID\", \"Seat\", \"Object\")")) &&
      db_.Exec(QStringLiteral("CREATE TABLE IF NOT EXISTS \"SchemaInfo\" "
                              "(\"Version\" INTEGER NOT NULL)")) &&
      db_.Exec(QStringLiteral("INSERT INTO \"SchemaInfo\" (\"Version\") VALUES (?)"),
               {kSchemaVersion});
  return ok && tx.Commit();
}

bool SeatingViewTables::Startup(const QString& dataRoot, const QString& defaultName,
                                std::vector<SeatingViewEntry>& list, int wantedId) {
  list.clear();
  if (!OpenViewTables(dataRoot))
    return false;
  // A default view is made only when the file has no views. Failing to make it is logged, but
  // startup still succeeds, possibly with an empty list.
  if (ViewsInNameOrder(db_.Database()).empty() && CreateView(defaultName, false) == 0)
    qCWarning(lcSeatingViewTables) << "the default seating view could not be created";
  ReadViewList(list, wantedId);
  return true;
}

// When wantedId is listed it becomes current and the answer is true. Otherwise the first view by
// name becomes current (0 when there are none), and the answer is true only for a negative
// wantedId. For example, wantedId 7 with views 2 and 4 selects the first by name and answers
// false.
bool SeatingViewTables::ReadViewList(std::vector<SeatingViewEntry>& list, int wantedId) {
  list.clear();
  if (!db_.IsOpen())
    return false;
  list = ViewsInNameOrder(db_.Database());
  const bool found = std::any_of(list.begin(), list.end(), [wantedId](const SeatingViewEntry& v) {
    return v.ViewID == wantedId;
  });
  if (found) {
    currentId_ = wantedId;
    return true;
  }
  currentId_ = list.empty() ? 0 : list.front().ViewID;
  return wantedId < 0;
}

qint32 SeatingViewTables::FirstViewId() {
  const std::vector<SeatingViewEntry> views = ViewsInNameOrder(db_.Database());
  return views.empty() ? 0 : views.front().ViewID;
}

bool SeatingViewTables::ViewExists(qint32 id) {
  QSqlQuery query(db_.Database());
  query.prepare(QStringLiteral("SELECT 1 FROM \"VRSViews\" WHERE \"ViewID\" = ?"));
  query.addBindValue(id);
  return query.exec() && query.next();
}

// For a missing id the first view by name becomes current, but 0 is answered, so callers can tell
// that fallback from a real selection.
int SeatingViewTables::SelectView(int id) {
  if (!db_.IsOpen())
    return 0;
  if (ViewExists(id)) {
    currentId_ = id;
    return id;
  }
  currentId_ = FirstViewId();
  return 0;
}

std::optional<SeatingViewRecord> SeatingViewTables::CurrentView() {
  if (!db_.IsOpen() || currentId_ == 0)
    return std::nullopt;
  QSqlQuery query(db_.Database());
  query.prepare(
      QStringLiteral("SELECT \"ViewName\", \"Width\", \"Height\", \"BackgroundImage\", "
                     "\"BackgroundColor\" FROM \"VRSViews\" WHERE \"ViewID\" = ?"));
  query.addBindValue(currentId_);
  if (!query.exec() || !query.next())
    return std::nullopt;
  SeatingViewRecord record;
  record.viewId = currentId_;
  record.viewName = query.value(0).toString();
  record.width = query.value(1).toInt();
  record.height = query.value(2).toInt();
  record.backgroundImage = query.value(3).toString();
  // The colour is read as 64 bits and narrowed, matching the signed 64-bit value that is written.
  record.backgroundColor = static_cast<quint32>(query.value(4).toLongLong());
  return record;
}

int SeatingViewTables::CreateView(const QString& name, bool copyCurrent) {
  if (!db_.IsOpen() || !ValidName(name))
    return 0;
  SeatingViewRecord source;
  // fromId is captured before the insert, so objects are copied from the view that was current
  // when the call began.
  const qint32 fromId = currentId_;
  if (copyCurrent) {
    const std::optional<SeatingViewRecord> current = CurrentView();
    if (current)
      source = *current;
  }
  DbConnection::Transaction tx(db_);
  QSqlQuery query(db_.Database());
  query.prepare(
      QStringLiteral("INSERT INTO \"VRSViews\" (\"ViewName\", \"Width\", \"Height\", "
                     "\"BackgroundImage\", \"BackgroundColor\") VALUES (?, ?, ?, ?, ?)"));
  query.addBindValue(name);
  query.addBindValue(copyCurrent ? source.width : 0);
  query.addBindValue(copyCurrent ? source.height : 0);
  query.addBindValue(copyCurrent ? source.backgroundImage : QString());
  // A new empty view starts with a white background, the same default as VrsBackground.
  query.addBindValue(static_cast<qint64>(copyCurrent ? source.backgroundColor : 0xFFFFFFu));
  if (!query.exec())
    return 0;
  // The new ViewID is the AUTOINCREMENT key of the row just inserted.
  const qint32 newId = query.lastInsertId().toInt();
  // Any failure returns 0 before currentId_ changes, so the previously selected view stays
  // current.
  if (copyCurrent && fromId != 0 && !CopyObjects(fromId, newId))
    return 0;
  if (!tx.Commit())
    return 0;
  currentId_ = newId;
  return newId;
}

bool SeatingViewTables::CopyObjects(qint32 fromId, qint32 toId) {
  // INSERT ... SELECT copies every object row of fromId, with the new ViewID bound as the first
  // parameter. The rowid order keeps duplicate object rows in their original order, so LoadSeats
  // picks the same first record in the copy.
  return db_.Exec(QStringLiteral("INSERT INTO \"VRSObjects\" (\"ViewID\", %1) SELECT ?, %1 FROM "
                                 "\"VRSObjects\" WHERE \"ViewID\" = ? ORDER BY rowid")
                      .arg(kObjectColumns),
                  {toId, fromId});
}

bool SeatingViewTables::DeleteCurrentView() {
  if (!db_.IsOpen() || currentId_ == 0)
    return false;
  DbConnection::Transaction tx(db_);
  // Objects are deleted before the view row, in one transaction. Only on success is currentId_
  // cleared, which leaves no view current until the caller selects one.
  if (!db_.Exec(QStringLiteral("DELETE FROM \"VRSObjects\" WHERE \"ViewID\" = ?"), {currentId_}) ||
      !db_.Exec(QStringLiteral("DELETE FROM \"VRSViews\" WHERE \"ViewID\" = ?"), {currentId_}) ||
      !tx.Commit())
    return false;
  currentId_ = 0;
  return true;
}

bool SeatingViewTables::WriteCurrentView(const SeatingViewRecord& record) {
  if (!db_.IsOpen() || currentId_ == 0)
    return false;
  // The name is not written here; RenameCurrentView changes it.
  return db_.Exec(QStringLiteral("UPDATE \"VRSViews\" SET \"Width\" = ?, \"Height\" = ?, "
                                 "\"BackgroundImage\" = ?, \"BackgroundColor\" = ? "
                                 "WHERE \"ViewID\" = ?"),
                  {record.width, record.height, record.backgroundImage,
                   static_cast<qint64>(record.backgroundColor), currentId_});
}

bool SeatingViewTables::RenameCurrentView(const QString& name) {
  if (!db_.IsOpen() || currentId_ == 0 || !ValidName(name))
    return false;
  return db_.Exec(QStringLiteral("UPDATE \"VRSViews\" SET \"ViewName\" = ? WHERE \"ViewID\" = ?"),
                  {name, currentId_});
}

bool SeatingViewTables::SaveCurrentView(const SeatingViewRecord& record, const VrsSeatMap& seats,
                                        const std::function<void(int, int)>& progress) {
  DbConnection::Transaction tx(db_);
  // The view row and its seats are written under one transaction, so a failure in either skips
  // this commit.
  return WriteCurrentView(record) && SaveSeats(seats, progress) && tx.Commit();
}

bool SeatingViewTables::LoadSeats(VrsSeatMap& seats, bool editorMode) {
  seats.clear();
  if (!db_.IsOpen() || currentId_ == 0)
    return false;
  QSqlQuery query(db_.Database());
  // Forward-only suits the single pass over the rows below.
  query.setForwardOnly(true);
  query.prepare(QStringLiteral("SELECT %1 FROM \"VRSObjects\" WHERE \"ViewID\" = ? "
                               "ORDER BY \"Seat\", \"Object\", rowid")
                    .arg(kObjectColumns));
  query.addBindValue(currentId_);
  if (!query.exec())
    return false;
  std::unique_ptr<GEVrsSeat> seat;
  qint64 seatNumber = -1;
  const auto finish = [&seats, &seat, &seatNumber] {
    if (!seat)
      return;
    // Every loaded seat is marked active, whichever objects its rows supplied.
    seat->Active = true;
    // A seat number outside the unsigned range cannot be shown or edited; it is skipped.
    if (seatNumber >= 0 && seatNumber <= 0xFFFFFFFFLL)
      seats.emplace(static_cast<quint32>(seatNumber), std::move(seat));
    seat.reset();
  };
  int lastObject = -1;
  while (query.next()) {
    const qint64 number = query.value(0).toLongLong();
    const int object = query.value(1).toInt();
    // A new seat starts whenever the number changes. For rows 3/0, 3/1, 5/0, seat 3 is finished
    // when the first row of seat 5 arrives.
    if (!seat || number != seatNumber) {
      finish();
      seat = std::make_unique<GEVrsSeat>(editorMode);
      seatNumber = number;
      lastObject = -1;
    }
    // Only the first record of each object counts; stray object numbers are ignored.
    if (object < 0 || object >= kVrsObjectCount || object == lastObject)
      continue;
    lastObject = object;
    ApplyObjectRecord(*seat, object, query);
  }
  // The last seat is finished after the loop. A seat whose rows all had stray object numbers is
  // still added, without records applied.
  finish();
  return true;
}

bool SeatingViewTables::SaveSeats(const VrsSeatMap& seats,
                                  const std::function<void(int, int)>& progress) {
  if (!db_.IsOpen() || currentId_ == 0)
    return false;
  DbConnection::Transaction tx(db_);
  // All of the view's rows are deleted and then rewritten, so seats no longer in the map disappear
  // from the file.
  if (!db_.Exec(QStringLiteral("DELETE FROM \"VRSObjects\" WHERE \"ViewID\" = ?"), {currentId_}))
    return false;
  QSqlQuery insert(db_.Database());
  // The statement is prepared once and rebound for every row.
  if (!insert.prepare(QStringLiteral("INSERT INTO \"VRSObjects\" (\"ViewID\", %1) VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(kObjectColumns)))
    return false;
  const int total = static_cast<int>(seats.size());
  int written = 0;
  // The map yields seats in ascending number, and each seat writes one row per object, so a
  // reloaded seat gets every object.
  for (const auto& [number, seat] : seats) {
    for (int i = 0; i < kVrsObjectCount; ++i) {
      const VrsObject& o = seat->Object(i);
      // The values follow ViewID and then the kObjectColumns order. Colours are widened to qint64,
      // so values above 0x7FFFFFFF are stored as non-negative numbers.
      const QVariantList values{currentId_,
                                static_cast<qint64>(number),
                                i,
                                o.xSize,
                                o.ySize,
                                o.xPos,
                                o.yPos,
                                o.angle,
                                static_cast<int>(o.shape),
                                static_cast<qint64>(o.onColor),
                                static_cast<qint64>(o.offColor),
                                o.onOutlineThickness,
                                o.offOutlineThickness,
                                static_cast<qint64>(o.onOutlineColor),
                                static_cast<qint64>(o.offOutlineColor)};
      for (int k = 0; k < values.size(); ++k)
        insert.bindValue(k, values[k]);
      if (!insert.exec()) {
        // Returning here skips the commit, so the rows written so far are not committed.
        qCWarning(lcSeatingViewTables) << "seat" << number << "not written";
        return false;
      }
    }
    // Progress is reported once per seat; three seats report (1, 3), (2, 3) and (3, 3).
    if (progress)
      progress(++written, total);
  }
  return tx.Commit();
}

}  // namespace murmex
