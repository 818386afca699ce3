/*
 * Tests the import of an older installation into the console. Each test writes an older root into
 * one temporary folder, opens a Console on a second folder used as the profile, and asks
 * PlanLegacyImport what it finds; some tests then edit that plan before ApplyLegacyImport writes
 * it. ExpectDatabase compares every stored column of every table, row by row in key order, with
 * the rows the writer recorded. ExpectViews reloads each imported seating view, checks its objects
 * against the older rows and draws it to sample the picture's colour. The cases are the in-process
 * path, rollback after a failed write, an older list file, a crashing helper, a server target and
 * the command-line program's exit codes.
 */
#include "legacy/legacy_import.h"
#include "legacy/import_legacy_command.h"
#include "older_root.h"
#include "rules/display/metafile_pictures.h"
#include "rules/display/seating_view_renderer.h"
#include "rules/display/seating_view_tables.h"
#include "scratch_server_database.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/schema.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace murmex {
namespace {

// The console's side of an import: a data root with its catalog and seating views.
struct Console {
  // Members are initialised in declaration order, so dataRoot is set before catalog is built from
  // it, and the settings store exists before the catalog's startup reads it.
  explicit Console(const QString& profile)
      : settings(SettingsStore::OpenFile(ProfileSettingsFile(profile))),
        dataRoot(DataRootFromBase(profile)),
        catalog(dataRoot) {
    EXPECT_TRUE(catalog.Startup(*settings, nullptr));
    std::vector<SeatingViewEntry> list;
    // Starting the views under "Стандарт" gives the console its own default view, which is why the
    // imported view of that name is planned as "Стандарт (2)".
    EXPECT_TRUE(views.Startup(dataRoot, QStringLiteral("Стандарт"), list, 0));
  }
  // Owned here and read through by catalog.Startup and, in the command-line test, by the setting
  // checks.
  std::unique_ptr<SettingsStore> settings;
  QString dataRoot;
  DatabaseCatalog catalog;
  // Opened on dataRoot in the constructor; the import adds views here and ExpectViews reads them
  // back.
  SeatingViewTables views;
};

// Linear scan by name that returns the first match, or -1 when no database has that name; most
// callers assert a non-negative index before using it.
int IndexOf(const DatabaseCatalog& catalog, const QString& name) {
  for (int i = 0; i < catalog.Count(); ++i)
    if (catalog.Name(i) == name)
      return i;
  return -1;
}

// An invalid want means the column must come out NULL, so a field missing from an expected map
// demands NULL. For example, a delegate's absent ReplyTime expects NULL. Doubles are compared
// within 1e-9, so 99.99 read back from a currency field still matches. Anything else is compared
// by its string form, so an int 3 equals a stored 3 of another integer type.
bool SameValue(const QVariant& got, const QVariant& want) {
  if (got.isNull() || !got.isValid())
    return !want.isValid();
  if (!want.isValid())
    return false;
  if (want.typeId() == QMetaType::Double)
    return std::fabs(got.toDouble() - want.toDouble()) < 1e-9;
  return got.toString() == want.toString();
}

// Every row and field of every table of the imported database against what the older one held.
void ExpectDatabase(const QString& dir, const test::OlderDatabase& older) {
  DbConnection db;
  ASSERT_TRUE(db.Open(dir, false)) << dir.toStdString();
  // The imported database must carry the console's current schema version, not the older one.
  EXPECT_EQ(ReadSchemaVersion(db), kSchemaVersion);
  for (const TableDef* def : AllTableDefs()) {
    SCOPED_TRACE(def->name.toStdString());
    // Tables the older root recorded, even with an empty row list, take the row-by-row path below.
    const auto it = older.expected.find(def->name);
    // The meeting journal is the console's own: it starts empty.
    if (it == older.expected.end()) {
      // Counting rows is enough here: any row in a console-only table would have to come from the
      // import.
      QSqlQuery count(db.Database());
      ASSERT_TRUE(
          count.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QuotedIdentifier(def->name))));
      ASSERT_TRUE(count.next());
      EXPECT_EQ(count.value(0).toInt(), 0);
      continue;
    }
    const std::vector<QVariantMap>& want = it->second;
    // Only Stored fields are selected and compared; fields of other kinds are not part of the
    // older data.
    QStringList columns;
    for (const FieldDef& f : def->fields)
      if (f.kind == FieldKind::Stored)
        columns << f.name;
    QSqlQuery query(db.Database());
    QStringList quoted;
    for (const QString& c : columns)
      quoted << QuotedIdentifier(c);
    // Ordering by the key field lines the rows up with the expected lists, which are built in
    // ascending key order with gaps kept, such as fee keys 1, 2, 4.
    ASSERT_TRUE(query.exec(
        QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
            .arg(quoted.join(u','), QuotedIdentifier(def->name), QuotedIdentifier(def->keyField))));
    size_t row = 0;
    while (query.next()) {
      // Fatal here, so that an extra row stops the table before want[row] is read out of range.
      ASSERT_LT(row, want.size());
      for (int c = 0; c < columns.size(); ++c) {
        // Agenda's DecisionRule must come out NULL whatever the expected map holds for it.
        const QVariant expected =
            def->name == QLatin1String("Agenda") && columns[c] == QLatin1String("DecisionRule")
                ? QVariant()
                : want[row].value(columns[c]);
        EXPECT_TRUE(SameValue(query.value(c), expected))
            << "row " << row << " " << columns[c].toStdString() << ": "
            << query.value(c).toString().toStdString()
            << " != " << expected.toString().toStdString();
      }
      ++row;
    }
    // Catches rows the import dropped, which the loop above cannot see.
    EXPECT_EQ(row, want.size());
  }
}

// The views came over with their seats, and draw with their metafile backgrounds.
void ExpectViews(Console& console, const test::OlderRoot& older, const QStringList& names) {
  // names holds the target name of each older view, in the older views' order.
  ASSERT_EQ(names.size(), int(older.views.size()));
  std::vector<SeatingViewEntry> list;
  console.views.ReadViewList(list, 0);
  for (size_t v = 0; v < older.views.size(); ++v) {
    SCOPED_TRACE(names[int(v)].toStdString());
    int id = 0;
    // Matches by target name; 0 remains when no view has that name and fails the assertion below.
    for (const SeatingViewEntry& e : list)
      if (e.ViewName == names[int(v)])
        id = e.ViewID;
    ASSERT_NE(id, 0);
    // SelectView answers with the id it selected, so a mismatch means the view could not be made
    // current.
    ASSERT_EQ(console.views.SelectView(id), id);
    const std::optional<SeatingViewRecord> record = console.views.CurrentView();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->width, 640);
    // The second view was written with 0x8000000F narrowed to a negative 32-bit value; the import
    // must bring it back as the unsigned colour.
    EXPECT_EQ(record->backgroundColor, v == 0 ? 0xFFFFFFu : 0x8000000Fu);
    // The older absolute picture path must be rewritten into the console's legacy picture folder
    // under its data root.
    EXPECT_TRUE(record->backgroundImage.startsWith(LegacyPictureFolder(console.dataRoot)))
        << record->backgroundImage.toStdString();
    VrsSeatMap seats;
    ASSERT_TRUE(console.views.LoadSeats(seats, false));
    // WriteViews writes six seats per view, each with four objects.
    ASSERT_EQ(seats.size(), 6u);
    // Each older row is indexed in the order of WriteViews' field names: 0 Seat, 1 Object, 2
    // XSize, 4 XPos, 5 YPos, 6 Angle, 7 Shape, 13 OFFOutlineColor.
    for (const std::vector<QVariantList>::value_type& o : older.views[v].objects) {
      const VrsObject& got = seats.at(o[0].toUInt())->Object(o[1].toInt());
      EXPECT_EQ(got.xSize, o[2].toInt());
      EXPECT_EQ(got.xPos, o[4].toInt());
      EXPECT_EQ(got.yPos, o[5].toInt());
      EXPECT_EQ(got.angle, o[6].toInt());
      EXPECT_EQ(int(got.shape), o[7].toInt());
      EXPECT_EQ(got.offOutlineColor, o[13].toUInt());
    }
    QString error;
    const QImage picture = LoadVrsBackgroundPicture(record->backgroundImage, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    // Drawn at the record's own size, 640 by 480 as the older rows give, so coordinates match the
    // older view.
    QImage drawn(record->width, record->height, QImage::Format_RGB32);
    {
      QPainter painter(&drawn);
      DrawVrsView(painter, drawn.size(), VrsBackground{record->backgroundColor, picture}, seats,
                  false);
    }
    // pictureColor is kept with red in the low byte, so 0x0000FF must read as QColor(255, 0, 0)
    // and 0x00FF00 as QColor(0, 255, 0). The sampled pixel must show the picture's fill rather
    // than the background colour.
    const quint32 c = older.views[v].pictureColor;
    EXPECT_EQ(drawn.pixelColor(320, 400 - 180),
              QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
  }
}

// Each test gets a fresh source folder for the older root and a fresh profile folder for the
// console; both are removed after the test.
class LegacyImportTest : public ::testing::Test {
 protected:
  QTemporaryDir source;
  QTemporaryDir profile;
};

TEST_F(LegacyImportTest, ManagerPathBringsEveryRowFieldAndView) {
  const test::OlderRoot older = test::WriteOlderRoot(source.path());
  Console console(profile.path());
  const LegacyImportPlan plan = PlanLegacyImport(source.path(), console.catalog, &console.views);
  ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
  // One plan entry per database in the list file, in the list's order.
  ASSERT_EQ(plan.databases.size(), 2u);
  // The encodings follow the code pages WriteOlderRoot gives its two databases, 866 and 1251.
  EXPECT_EQ(plan.databases[0].encoding, QStringLiteral("IBM866"));
  EXPECT_EQ(plan.databases[1].encoding, QStringLiteral("windows-1251"));
  // The oldest fee types lack their method: reported, filled as the console's conversion does.
  for (const LegacyTableSummary& t : plan.databases[0].tables)
    if (t.table == QLatin1String("FeeType")) {
      EXPECT_EQ(t.absentFields, QStringList{QStringLiteral("FeeMethod")});
    }
  // Both refusals come from the rows WriteDatabase adds only for code page 1251: a delegate
  // without a last name and a seat without delegates. So only "Ассамблея" has them.
  ASSERT_EQ(plan.refusals.size(), 2);
  EXPECT_EQ(plan.refusals[0].database, QStringLiteral("Ассамблея"));
  EXPECT_EQ(plan.refusals[0].table, QStringLiteral("Delegate"));
  EXPECT_EQ(plan.refusals[0].record, 501);
  EXPECT_TRUE(plan.refusals[0].reason.contains(QLatin1String("LastName")));
  EXPECT_EQ(plan.refusals[1].table, QStringLiteral("Seating"));
  EXPECT_TRUE(plan.refusals[1].reason.contains(QLatin1String("501")));
  // "Стандарт" is taken by the console's own default view.
  EXPECT_EQ(plan.views.targetNames,
            (QStringList{QStringLiteral("Стандарт (2)"), QStringLiteral("Балкон")}));

  // Taken before the apply, so the check below shows exactly one new catalog entry per older
  // database.
  const int before = console.catalog.Count();
  const LegacyImportResult result = ApplyLegacyImport(plan, console.catalog, &console.views);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  EXPECT_EQ(console.catalog.Count(), before + 2);
  for (const test::OlderDatabase& db : older.databases) {
    SCOPED_TRACE(db.name.toStdString());
    const int index = IndexOf(console.catalog, db.name);
    ASSERT_GE(index, 0);
    ExpectDatabase(console.catalog.Directory(index), db);
  }
  // result.views gives the names the views were finally stored under.
  ExpectViews(console, older, result.views);

  // A second import finds the names taken and gives free ones.
  const LegacyImportPlan again = PlanLegacyImport(source.path(), console.catalog, &console.views);
  // Planning again against the same console: every name is now taken, so the planner chooses the
  // next free suffix.
  EXPECT_EQ(again.databases[0].targetName, QStringLiteral("Совет (2)"));
  EXPECT_EQ(again.views.targetNames[1], QStringLiteral("Балкон (2)"));
}

// The plan is edited before apply so the first database is written fully and the second fails
// partway through.
TEST_F(LegacyImportTest, AFailedWriteLeavesTheConsoleAsItWas) {
  test::WriteOlderRoot(source.path());
  Console console(profile.path());
  LegacyImportPlan plan = PlanLegacyImport(source.path(), console.catalog, &console.views);
  ASSERT_TRUE(plan.error.isEmpty());
  // The second database holds a value its table refuses: it fails after the first was written.
  plan.databases[1].rows["Agenda"].push_back({999, QString(200, u'x'), QString(), QString()});
  // Snapshots of the catalog, its folders and its views taken before the apply, to compare with
  // afterwards.
  const QStringList listBefore = console.catalog.DatabaseList();
  const QStringList foldersBefore = QDir(console.dataRoot).entryList(QDir::Dirs);
  std::vector<SeatingViewEntry> viewsBefore;
  console.views.ReadViewList(viewsBefore, 0);

  const LegacyImportResult result = ApplyLegacyImport(plan, console.catalog, &console.views);
  EXPECT_FALSE(result.ok);
  // The error names the database whose write failed.
  EXPECT_TRUE(result.error.contains(QStringLiteral("Ассамблея"))) << result.error.toStdString();
  EXPECT_EQ(console.catalog.DatabaseList(), listBefore);
  // The list file on disk must match too, not only the catalog held in memory.
  EXPECT_EQ(DatabaseCatalog::LoadListFile(
                QDir(console.dataRoot).filePath(DatabaseCatalog::ListFileName())),
            listBefore);
  // The first database's folder, already written, must be gone again.
  EXPECT_EQ(QDir(console.dataRoot).entryList(QDir::Dirs), foldersBefore);
  std::vector<SeatingViewEntry> viewsAfter;
  console.views.ReadViewList(viewsAfter, 0);
  EXPECT_EQ(viewsAfter.size(), viewsBefore.size());
}

// The older list file format and a database without fee tables are reported in the plan; neither
// stops the import.
TEST_F(LegacyImportTest, OlderListAndAbsentTablesAreReportedNotFatal) {
  // The register is written with only the newer list file; the rename hides it, so the planner
  // sees only the older list written below.
  test::OlderRoot older = test::WriteOlderRegister(source.path(), 12);
  QFile::rename(QDir(source.path()).filePath(QStringLiteral("mxdbconf2")),
                QDir(source.path()).filePath(QStringLiteral("unused")));
  QFile list(QDir(source.path()).filePath(QStringLiteral("mxdbconf")));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // The list is written as raw bytes: a name line and an absolute Windows path ending in the
  // register's folder DB_1, with CRLF line ends.
  list.write(
      "\xd0\xe5\xe3\xe8\xf1\xf2\xf0\r\nC:\\WINDOWS\\Application Data\\Murmex\\MXDB\\DB_1\r\n");
  list.close();
  Console console(profile.path());
  const LegacyImportPlan plan = PlanLegacyImport(source.path(), console.catalog, &console.views);
  ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
  ASSERT_EQ(plan.databases.size(), 1u);
  EXPECT_EQ(plan.databases[0].name, QStringLiteral("Регистр"));
  int absent = 0;
  for (const LegacyTableSummary& t : plan.databases[0].tables)
    absent += t.file.isEmpty() ? 1 : 0;
  EXPECT_EQ(absent, 2) << "no fee tables";
  // WriteOlderRegister writes no view tables, so the plan holds no views.
  EXPECT_TRUE(plan.views.views.empty());
  EXPECT_TRUE(plan.refusals.isEmpty());
  const LegacyImportResult result = ApplyLegacyImport(plan, console.catalog, &console.views);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  ExpectDatabase(console.catalog.Directory(IndexOf(console.catalog, QStringLiteral("Регистр"))),
                 older.databases[0]);

  // A folder that does not exist and an empty folder each give a plan error; a null view table is
  // accepted when no views are wanted.
  EXPECT_FALSE(
      PlanLegacyImport(profile.filePath(QStringLiteral("nothing")), console.catalog, nullptr)
          .error.isEmpty());
  QTemporaryDir empty;
  EXPECT_FALSE(PlanLegacyImport(empty.path(), console.catalog, nullptr).error.isEmpty());
}

// The old libraries run in the helper process: a table or a picture that makes it crash is
// reported by its file, and everything else of the folder still comes over.
TEST_F(LegacyImportTest, AHelperThatCrashesOnAFileCostsOnlyThatFile) {
  test::WriteOlderRoot(source.path());
  // The real helper's path is kept so the wrapper script can hand every other file on to it.
  const QString real = LegacyHelperProgram();
  const QString fake = profile.filePath(QStringLiteral("crashing-helper"));
  QFile script(fake);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script kills itself with SIGSEGV when its second argument names an Agenda table or an EMF
  // file. For every other file it replaces itself with the real helper, passing the same
  // arguments.
  script.write(
      QStringLiteral("#!/bin/sh\ncase \"$2\" in *Agenda*|*agenda*|*.emf|*.EMF) kill -SEGV $$;; "
                     "esac\nexec \"%1\" \"$@\"\n")
          .arg(real)
          .toUtf8());
  script.close();
  // Without owner execute permission the script could not be started as the helper program.
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // The helper is swapped for everything that follows and is switched back at the end of the test.
  UseLegacyHelperProgram(fake);
  Console console(profile.path());
  const LegacyImportPlan plan = PlanLegacyImport(source.path(), console.catalog, &console.views);
  for (const LegacyDatabasePlan& db : plan.databases)
    for (const LegacyTableSummary& t : db.tables) {
      SCOPED_TRACE(t.table.toStdString());
      if (t.table == QLatin1String("Agenda")) {
        // The table error starts with the file name and says the helper crashed; this holds for
        // both databases' Agenda tables.
        EXPECT_TRUE(t.error.startsWith(QLatin1String("Agenda.db: "))) << t.error.toStdString();
        EXPECT_TRUE(t.error.contains(QLatin1String("crashed")));
      } else {
        EXPECT_TRUE(t.error.isEmpty()) << t.error.toStdString();
      }
    }
  EXPECT_TRUE(plan.HasProblems());
  const LegacyImportResult result = ApplyLegacyImport(plan, console.catalog, &console.views);
  // The crashed tables are only problems in the plan; the rest of the folder is still imported.
  EXPECT_TRUE(result.ok) << result.error.toStdString();
  const MetafilePicture picture =
      LoadMetafilePicture(QDir(source.path()).filePath(QStringLiteral("Bilder/HALL.EMF")));
  // The EMF picture is read through the same helper, so it crashes too and gives a null image with
  // the error.
  EXPECT_TRUE(picture.image.isNull());
  EXPECT_TRUE(picture.error.contains(QLatin1String("crashed"))) << picture.error.toStdString();
  // An empty path restores the default helper, and the same picture then loads.
  UseLegacyHelperProgram(QString());
  EXPECT_FALSE(LoadMetafilePicture(QDir(source.path()).filePath(QStringLiteral("Bilder/HALL.EMF")))
                   .image.isNull());
}

// A database can go into an empty database on the organisation's PostgreSQL server instead; it
// comes over row for row and the catalog names it by its address.
TEST_F(LegacyImportTest, ADatabaseGoesIntoAnEmptyServerDatabase) {
  test::ScratchServerDatabase server;
  // Skipped when no test server location is available.
  if (server.Location().isEmpty())
    GTEST_SKIP() << "no test server";
  const test::OlderRoot older = test::WriteOlderRoot(source.path());
  Console console(profile.path());
  LegacyImportPlan plan = PlanLegacyImport(source.path(), console.catalog, &console.views);
  // Only the second database is sent to the server, under a new catalog name; the first stays
  // local.
  plan.databases[1].serverLocation = server.Location();
  plan.databases[1].targetName = QStringLiteral("Ассамблея на сервере");
  const LegacyImportResult result = ApplyLegacyImport(plan, console.catalog, &console.views);
  ASSERT_TRUE(result.ok) << result.error.toStdString();
  const int index = IndexOf(console.catalog, QStringLiteral("Ассамблея на сервере"));
  ASSERT_GE(index, 0);
  EXPECT_TRUE(console.catalog.IsServerDatabase(index));
  // ExpectDatabase opens the server location the same way as a local folder.
  ExpectDatabase(server.Location(), older.databases[1]);
  ExpectDatabase(console.catalog.Directory(IndexOf(console.catalog, QStringLiteral("Совет"))),
                 older.databases[0]);

  // A server database that already holds a register is not written into: nothing is kept.
  const int before = console.catalog.Count();
  // Applying the same plan again finds the server database already holding a register. The whole
  // apply fails, and the catalog keeps its count and the server its rows.
  const LegacyImportResult again = ApplyLegacyImport(plan, console.catalog, &console.views);
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(console.catalog.Count(), before);
  ExpectDatabase(server.Location(), older.databases[1]);
}

struct ProgramRun {
  // Stays -1 only in a default-constructed run.
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the separately built import program, waits up to 120 seconds for it, and decodes both
// output streams as UTF-8.
ProgramRun RunProgram(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(MURMEX_IMPORT_LEGACY_PROGRAM), args);
  process.waitForFinished(120000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST_F(LegacyImportTest, CommandLineImportsTheSameAndAnswersWithItsExitCodes) {
  const test::OlderRoot older = test::WriteOlderRoot(source.path());
  const QString dataRoot = DataRootFromBase(profile.path());

  const ProgramRun dry = RunProgram(
      {source.path(), QStringLiteral("--profile"), profile.path(), QStringLiteral("--dry-run")});
  // Rows refused in the plan already decide the exit code of a dry run.
  EXPECT_EQ(dry.exitCode, kImportDoneWithRefusals) << dry.err.toStdString();
  EXPECT_TRUE(dry.out.contains(QStringLiteral("Delegate: 500 / 1"))) << dry.out.toStdString();
  // The data root does not exist until something is written, so its absence shows the dry run
  // wrote nothing.
  EXPECT_FALSE(QFileInfo::exists(dataRoot)) << "a dry run writes nothing";

  const ProgramRun bad = RunProgram(
      {profile.filePath(QStringLiteral("missing")), QStringLiteral("--profile"), profile.path()});
  // A missing source folder, an unknown option and a damaged registry export each give
  // kImportBadInput with nothing written; --help gives kImportDone.
  EXPECT_EQ(bad.exitCode, kImportBadInput);
  EXPECT_FALSE(bad.err.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dataRoot));
  EXPECT_EQ(RunProgram({QStringLiteral("--frobnicate")}).exitCode, kImportBadInput);
  // A damaged registry export stops the whole import before anything is written.
  QFile damaged(profile.filePath(QStringLiteral("damaged.reg")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The section header lacks its closing bracket.
  damaged.write("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur\r\n");
  damaged.close();
  const ProgramRun badRegistry =
      RunProgram({source.path(), QStringLiteral("--profile"), profile.path(),
                  QStringLiteral("--registry"), damaged.fileName()});
  EXPECT_EQ(badRegistry.exitCode, kImportBadInput);
  EXPECT_FALSE(badRegistry.err.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(dataRoot));
  EXPECT_EQ(RunProgram({QStringLiteral("--help")}).exitCode, kImportDone);

  QFile registry(profile.filePath(QStringLiteral("old.reg")));
  ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
  // A registry export with a string value and a dword value: 0x3c is 60, which is read back below.
  registry.write(
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Murmex\\VEDidarur]\r\n"
      "\"ComPort\"=\"COM4\"\r\n\"DelegateVoteTime\"=dword:0000003c\r\n");
  registry.close();
  const ProgramRun run = RunProgram({source.path(), QStringLiteral("--profile"), profile.path(),
                                     QStringLiteral("--registry"), registry.fileName()});
  ASSERT_EQ(run.exitCode, kImportDoneWithRefusals) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("Delegate\t501"))) << run.out.toStdString();
  // Opened only after the program has finished, so it sees the catalog, views and settings the
  // program wrote.
  Console console(profile.path());
  for (const test::OlderDatabase& db : older.databases) {
    SCOPED_TRACE(db.name.toStdString());
    const int index = IndexOf(console.catalog, db.name);
    ASSERT_GE(index, 0);
    ExpectDatabase(console.catalog.Directory(index), db);
  }
  // The program's result is not available here, so the view names the planner gives are listed
  // directly.
  ExpectViews(console, older, {QStringLiteral("Стандарт (2)"), QStringLiteral("Балкон")});
  EXPECT_EQ(console.settings->ReadStringSetting(QStringLiteral("ComPort")), QStringLiteral("COM4"));
  EXPECT_EQ(console.settings->ReadIntSetting(QStringLiteral("DelegateVoteTime")), 60);
}

}  // namespace
}  // namespace murmex

// A QGuiApplication must exist before any test draws with QPainter or loads pictures.
int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
