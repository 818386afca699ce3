/*
 * Runs the report command in-process through RunReportCommand and checks what it returns, prints
 * and writes. SetUpTestSuite creates one demo profile per suite in a temporary folder and logs one
 * meeting into its database. SetUp points MURMEX_PROFILE at that profile before each test, and
 * TearDown removes the variable. Some tests pass --database to use a different database instead: a
 * fresh profile with an empty log, or an archive of two sealed meetings written through
 * MeetingJournal. The checks cover the written files, the language of the text, fee sums, one-line
 * errors with their exit codes, and that a run leaves the profile's files unchanged.
 */
#include "reports/report_command.h"
#include "app/demo_profile.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "readback.h"
#include "report_fixture.h"
#include "settings/console_profile.h"
#include "settings/settings_store.h"
#include "storage/db_connection.h"
#include "storage/meeting_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Holds the result of one run: the exit code, and the text the command wrote to each of its two
// streams.
struct CommandResult {
  int code = 0;
  QString out;
  QString err;
};

// The streams write into r's strings. They are flushed before r is returned because QTextStream
// buffers its output, and the streams are destroyed only after r has been copied out, so text
// written last would otherwise be missing.
CommandResult RunCommand(const QStringList& args) {
  CommandResult r;
  QTextStream out(&r.out);
  QTextStream err(&r.err);
  r.code = RunReportCommand(args, out, err);
  out.flush();
  err.flush();
  return r;
}

// The words of a message without its places, to find it in what the command printed in the
// console's language.
QString Words(int id) {
  // Splits the message at each %digit placeholder and keeps the longest piece. For a text "File %1
  // not found", the pieces are "File " and " not found", so the result is "not found". On a tie
  // the first longest piece is kept, because the comparison is strict.
  QString longest;
  for (const QString& piece : Str(id).split(QRegularExpression(QStringLiteral("%\\d"))))
    if (piece.size() > longest.size())
      longest = piece;
  return longest.trimmed();
}

// A checksum of every file under dir, to show that a run changed nothing.
QByteArray TreeChecksum(const QString& dir) {
  // Each file's path and contents both go into the hash, so a rename changes the sum as well as an
  // edit does. The paths are sorted first so that the directory iteration order cannot change the
  // result; hidden files are included, and any file that cannot be opened is skipped.
  QCryptographicHash hash(QCryptographicHash::Sha1);
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext())
    files.append(it.next());
  files.sort();
  for (const QString& path : files) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
      hash.addData(path.toUtf8());
      hash.addData(f.readAll());
    }
  }
  return hash.result();
}

// profile_ is shared by every test in the suite. out_ is a new temporary folder for each test, so
// each test starts with an empty output folder, which BadInputGivesOneLineExitCodeTwoAndNoFile
// relies on.
class ReportCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::EnsureCoreApplication();
    // The profile lives on the heap because only the static suite hooks own it. Deleting it in
    // TearDownTestSuite removes the folder.
    profile_ = new QTemporaryDir;
    test::RecordingSink sink;
    ASSERT_TRUE(CreateDemoProfile(profile_->filePath(QStringLiteral("demo")), sink).ok);
    // The meeting the console left in the log: everyone from 10:00:30 to 12:00:10.
    ASSERT_TRUE(test::LogMeeting(DemoDatabase(), QStringLiteral("10:00:30"),
                                 QStringLiteral("12:00:10"), 3000.0));
  }
  static void TearDownTestSuite() {
    delete profile_;
    profile_ = nullptr;
  }
  void SetUp() override {
    // The variable is set again before every test because TheReportSpeaksTheHallsLanguage points
    // it at a profile of its own.
    qputenv("MURMEX_PROFILE", profile_->filePath(QStringLiteral("demo")).toUtf8());
  }
  void TearDown() override { qunsetenv("MURMEX_PROFILE"); }

  static QString DemoRoot() { return profile_->filePath(QStringLiteral("demo")); }
  static QString DemoDatabase() { return DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard"); }
  static QTemporaryDir* profile_;
  QTemporaryDir out_;
};

QTemporaryDir* ReportCommandTest::profile_ = nullptr;

// Runs every layout in all four formats, 7 × 4 = 28 runs, against the profile found through
// MURMEX_PROFILE. It then compares the profile's checksum with the one taken before the runs.
TEST_F(ReportCommandTest, WritesEveryLayoutInEveryFormatFromTheProfileAndChangesNothing) {
  const QByteArray before = TreeChecksum(DemoRoot());
  const QStringList layouts = {QStringLiteral("attendance"), QStringLiteral("fees"),
                               QStringLiteral("seating"),    QStringLiteral("seating-by-name"),
                               QStringLiteral("delegates"),  QStringLiteral("agenda"),
                               QStringLiteral("unit-test")};
  for (const QString& layout : layouts) {
    for (const char* ext : {"pdf", "rtf", "csv", "xlsx"}) {
      const QString path = out_.filePath(layout + QLatin1Char('.') + QLatin1String(ext));
      const CommandResult r = RunCommand({layout, path});
      EXPECT_EQ(r.code, 0) << layout.toStdString() << " " << ext << ": " << r.err.toStdString();
      EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
  }
  // The demo profile is created without a language argument, so the delegates report comes out in
  // Russian.
  EXPECT_TRUE(test::PdfText(out_.filePath(QStringLiteral("delegates.pdf")))
                  .contains(QStringLiteral("Список делегата")));
  QFile csv(out_.filePath(QStringLiteral("seating.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QStringList> records = test::CsvRecords(csv.readAll());
  // The seating CSV must hold more than 40 records.
  EXPECT_GT(records.size(), 40);
  EXPECT_EQ(TreeChecksum(DemoRoot()), before);
}

// The report is in the hall's language of the profile's console, whatever the console speaks.
TEST_F(ReportCommandTest, TheReportSpeaksTheHallsLanguage) {
  // Uses a second demo profile, created with an English console. The environment variable is
  // changed for this test only, and TearDown unsets it afterwards.
  QTemporaryDir english;
  const QString profile = english.filePath(QStringLiteral("demo"));
  test::RecordingSink sink;
  ASSERT_TRUE(CreateDemoProfile(profile, sink, QStringLiteral("en")).ok);
  qputenv("MURMEX_PROFILE", profile.toUtf8());
  const QString pdf = out_.filePath(QStringLiteral("delegates.pdf"));
  ASSERT_EQ(RunCommand({QStringLiteral("delegates"), pdf}).code, 0);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Delegate list")));
  EXPECT_FALSE(test::PdfText(pdf).contains(QStringLiteral("Список делегата")));

  // Sets the hall language in the profile's settings file. Sync writes it to disk before the
  // command runs, so the next run reads it and the same PDF comes out in Russian.
  auto settings = SettingsStore::OpenFile(ProfileSettingsFile(profile));
  settings->WriteStringSetting(QStringLiteral("HallLanguage"), QStringLiteral("ru"));
  settings->Sync();
  ASSERT_EQ(RunCommand({QStringLiteral("delegates"), pdf}).code, 0);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Список делегата")));
  // Sets the process-wide languages back to the source language, so later tests do not inherit the
  // language the command switched to.
  SetConsoleLanguage(QString(kSourceLanguage));
  SetHallLanguage(QString(kSourceLanguage));
}

// The demo meeting logged in SetUpTestSuite runs from 10:00:30 to 12:00:10, which is 1:59:40. A
// full-meeting fee of 3000 an hour over 119 minutes gives 3000 × 119 / 60 = 5950.
TEST_F(ReportCommandTest, DelegatesPresentThroughoutGetTheFullMeetingFeeWhateverTheSeconds) {
  const QString path = out_.filePath(QStringLiteral("fees.csv"));
  const CommandResult r = RunCommand({QStringLiteral("fees"), path});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile csv(path);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Present from 10:00:30 to 12:00:10: 119 minutes of the meeting's 119, at 3000 an hour.
  int fullMeeting = 0;
  // Counts the rows whose last two columns are the time 01:59 and the sum 5950; 40 such rows are
  // expected.
  for (const QStringList& record : test::CsvRecords(csv.readAll()))
    if (record.size() >= 2 && record.last() == QLatin1String("5950") &&
        record[record.size() - 2] == QLatin1String("01:59"))
      ++fullMeeting;
  EXPECT_EQ(fullMeeting, 40);
}

// Uses a fresh demo profile that has no meeting in its log, passed with --database so that it
// overrides the suite's profile.
TEST_F(ReportCommandTest, WithNoMeetingInTheLogAttendanceAndFeesSaySoAndWriteNoFile) {
  // A console that started again has emptied the log.
  QTemporaryDir fresh;
  test::RecordingSink sink;
  ASSERT_TRUE(CreateDemoProfile(fresh.filePath(QStringLiteral("demo")), sink).ok);
  const QString db = fresh.filePath(QStringLiteral("demo/Murmex/MXDB/DB_Standard"));
  for (const char* layout : {"attendance", "fees"}) {
    SCOPED_TRACE(layout);
    const QString path = out_.filePath(QString::fromLatin1(layout) + QStringLiteral(".pdf"));
    const CommandResult r =
        RunCommand({QString::fromLatin1(layout), path, QStringLiteral("--database"), db});
    EXPECT_EQ(r.code, kReportNoMeeting);
    // The error must begin with the program prefix followed by the message's text up to its first
    // % placeholder, fill exactly one line, and leave no output file.
    EXPECT_TRUE(
        r.err.startsWith(QStringLiteral("murmex-report: ") + Str(23635).section(u'%', 0, 0)))
        << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
  // The layouts of the register itself need no meeting.
  EXPECT_EQ(RunCommand({QStringLiteral("delegates"), out_.filePath(QStringLiteral("d.csv")),
                        QStringLiteral("--database"), db})
                .code,
            0);
}

TEST_F(ReportCommandTest, HelpListsLayoutsAndFormats) {
  const CommandResult r = RunCommand({QStringLiteral("--help")});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("seating-by-name")));
  EXPECT_TRUE(r.out.contains(QStringLiteral(".xlsx")));
}

// Each case pairs the arguments with the id of the message expected on the error stream. The last
// case passes only a layout name.
TEST_F(ReportCommandTest, BadInputGivesOneLineExitCodeTwoAndNoFile) {
  const QString db = DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard");
  struct Case {
    QStringList args;
    int says;
  };
  const QString pdf = out_.filePath(QStringLiteral("r.pdf"));
  const Case cases[] = {
      {{QStringLiteral("speeches"), pdf}, 23628},
      {{QStringLiteral("minutes"), pdf}, 23619},
      {{QStringLiteral("minutes"), pdf, QStringLiteral("--meeting"), QStringLiteral("x")}, 23620},
      {{QStringLiteral("seating"), pdf, QStringLiteral("--meeting"), QStringLiteral("1")}, 23629},
      {{QStringLiteral("verify"), pdf}, 23606},
      {{QStringLiteral("agenda"), out_.filePath(QStringLiteral("r.doc"))}, 23631},
      {{QStringLiteral("agenda"), pdf, QStringLiteral("--database"), out_.filePath("none")}, 23610},
      {{QStringLiteral("agenda"), pdf, QStringLiteral("--database"), out_.path()}, 23611},
      {{QStringLiteral("agenda")}, 23607},
  };
  // Each case must give kReportCommandFailed, contain the longest fixed piece of its message,
  // print exactly one line, and leave out_ empty. The folder is checked after every case, so a
  // file left behind by any case fails that case.
  for (const Case& c : cases) {
    const CommandResult r = RunCommand(c.args);
    EXPECT_EQ(r.code, kReportCommandFailed) << c.says;
    EXPECT_TRUE(r.err.contains(Words(c.says))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(QDir(out_.path()).isEmpty()) << c.says;
  }
  // Makes sure the database path exists, so that the final run shows the same arguments succeed
  // when the database is valid.
  ASSERT_TRUE(QFileInfo(db).isDir()) << db.toStdString();
  EXPECT_EQ(RunCommand({QStringLiteral("agenda"), pdf, QStringLiteral("--database"), db}).code, 0);
}

TEST_F(ReportCommandTest, DatabaseHeldOpenByARunningConsoleIsRefused) {
  const QString db = DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard");
  // An open DbConnection on the demo database plays a console that is still running. It stays open
  // for the whole test, and the command must refuse the database with message 23612 and write no
  // PDF.
  DbConnection console;
  ASSERT_TRUE(console.Open(db, false));
  const QString pdf = out_.filePath(QStringLiteral("r.pdf"));
  const CommandResult r =
      RunCommand({QStringLiteral("agenda"), pdf, QStringLiteral("--database"), db});
  EXPECT_EQ(r.code, kReportCommandFailed);
  EXPECT_TRUE(r.err.contains(Str(23612))) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}

// A database with two sealed meetings: an open and a closed vote by the same three delegates,
// speeches, a reply and a roll call.
QString ArchiveDatabase(test::DataFixture& data) {
  // Writes the same meeting twice, sealing each one, and then stops the fixture before returning
  // the folder. The command refuses a database that is held open, as
  // DatabaseHeldOpenByARunningConsoleIsRefused shows.
  data.Start();
  const auto at = [](int h, int m) { return QDateTime(QDate(2026, 12, 13), QTime(h, m)); };
  MeetingJournal journal(data.Dm().Connection());
  for (int meeting = 0; meeting < 2; ++meeting) {
    EXPECT_TRUE(journal.RecordRollCall({QStringLiteral("free arrival"), at(9, 55), {{1, 11}}}).ok);
    EXPECT_TRUE(
        journal.BeginMeeting({at(10, 0), QStringLiteral("Council"), QStringLiteral("Hall")}).ok);
    EXPECT_TRUE(journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), at(10, 0)).ok);
    // Anna's speech runs from 10:01 to 10:05, four minutes. Boris's entry has true in its second
    // field and runs from 10:02 to 10:03, one minute; the speaking test below counts it as a
    // reply.
    EXPECT_TRUE(
        journal.SpeechStarted({1, false, 1, QStringLiteral("Anna Berg"), 11, 101, at(10, 1)}).ok);
    EXPECT_TRUE(
        journal.SpeechStarted({2, true, 2, QStringLiteral("Boris Volk"), 12, 102, at(10, 2)}).ok);
    EXPECT_TRUE(journal.SpeechEnded(1, at(10, 5), true).ok);
    EXPECT_TRUE(journal.SpeechEnded(2, at(10, 3), false).ok);
    EXPECT_TRUE(journal.StepMatter(QStringLiteral("2"), QStringLiteral("Roads"), at(10, 10)).ok);
    JournalVote vote;
    vote.serialNumber = 1;
    vote.takenAt = at(10, 12);
    vote.yesCount = 2;
    vote.noCount = 1;
    vote.keys = {{1, QStringLiteral("Anna Berg"), 11, QStringLiteral("yes")},
                 {2, QStringLiteral("Boris Volk"), 12, QStringLiteral("yes")},
                 {3, QStringLiteral("Chen Li"), 13, QStringLiteral("no")}};
    // The first vote is open and keeps its three keys. The second vote reuses the same struct with
    // open set to false and a new serial number and time.
    EXPECT_TRUE(journal.RecordVote(vote).ok);
    vote.serialNumber = 2;
    vote.open = false;
    vote.takenAt = at(10, 14);
    EXPECT_TRUE(journal.RecordVote(vote).ok);
    // In the attendance lists given to StopMeeting, Boris is present only from 10:20 to 10:40, so
    // he is late and leaves early. Chen has no times and is absent.
    EXPECT_TRUE(journal
                    .StopMeeting(at(11, 0),
                                 {{1, QStringLiteral("Anna Berg"), 11, "10:00:00", "11:00:00", 60},
                                  {2, QStringLiteral("Boris Volk"), 12, "10:20:00", "10:40:00", 20},
                                  {3, QStringLiteral("Chen Li"), 13, {}, {}, 0}},
                                 {{1, 11, 60, 100.0}})
                    .ok);
    EXPECT_TRUE(journal.SealOpenMeeting().ok);
  }
  const QString dir = data.Dm().DatabaseDirectory();
  data.Stop();
  return dir;
}

TEST_F(ReportCommandTest, TheArchiveIsListedVerifiedAndPrintedAsMinutes) {
  test::DataFixture data;
  const QString db = ArchiveDatabase(data);
  const QStringList where{QStringLiteral("--database"), db};

  // Meetings are listed newest first, one line each: the id, the start time and the matters,
  // separated by tabs.
  CommandResult r = RunCommand(QStringList{QStringLiteral("meetings")} + where);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_EQ(r.out, QStringLiteral("2\t2026-12-13 10:00:00\t1. Budget; 2. Roads\n"
                                  "1\t2026-12-13 10:00:00\t1. Budget; 2. Roads\n"));
  r = RunCommand(QStringList{QStringLiteral("verify")} + where);
  EXPECT_EQ(r.code, 0) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains(Str(23625).arg(2))) << r.out.toStdString();

  const QString csv = out_.filePath(QStringLiteral("minutes.csv"));
  // "last" selects meeting 2, the newer one.
  r = RunCommand(QStringList{QStringLiteral("minutes"), csv, QStringLiteral("--meeting"),
                             QStringLiteral("last")} +
                 where);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The open vote lists who pressed what; the closed vote, taken from the same delegates, only
  // its totals.
  EXPECT_EQ(text.count(QStringLiteral("Chen Li, место 13")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Реплика: Boris Volk")));
  EXPECT_TRUE(text.contains(QStringLiteral("(прервано)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Отсутствовали: Chen Li")));
  EXPECT_TRUE(text.contains(QStringLiteral("Опоздали: Boris Volk (10:20:00)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Ушли раньше: Boris Volk (10:40:00)")));
  {
    // Reads the digest stored for meeting 2 through a separate connection. The connection lives
    // only in this block, so it is closed before the next command runs.
    DbConnection probe;
    ASSERT_TRUE(probe.Open(db, false));
    QSqlQuery digest(probe.Database());
    ASSERT_TRUE(
        digest.exec(QStringLiteral("SELECT \"Digest\" FROM \"Meeting\" WHERE \"MeetingID\" = 2")));
    ASSERT_TRUE(digest.next());
    EXPECT_TRUE(text.contains(digest.value(0).toString()));
  }
  const QString pdf = out_.filePath(QStringLiteral("minutes.pdf"));
  // With no --meeting given, the minutes are written for a meeting the command picks, and the PDF
  // must carry the Russian title.
  ASSERT_EQ(RunCommand(QStringList{QStringLiteral("minutes"), pdf} + where).code, 0);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Протокол заседания")));

  const QString attendance = out_.filePath(QStringLiteral("attendance.csv"));
  // Meeting 1's attendance lists Boris, who was present from 10:20 to 10:40, but not Chen Li, who
  // has no times.
  r = RunCommand(QStringList{QStringLiteral("attendance"), attendance, QStringLiteral("--meeting"),
                             QStringLiteral("1")} +
                 where);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile attendanceFile(attendance);
  ASSERT_TRUE(attendanceFile.open(QIODevice::ReadOnly));
  const QString attendanceText = QString::fromUtf8(attendanceFile.readAll());
  EXPECT_TRUE(attendanceText.contains(QStringLiteral("Boris Volk")));
  EXPECT_FALSE(attendanceText.contains(QStringLiteral("Chen Li")));

  // The open data of the closed vote's meeting: totals, no keys.
  const QString json = out_.filePath(QStringLiteral("meeting.json"));
  // No --meeting is given here either. The second agenda matter, Roads, holds both votes: the open
  // vote carries three keys, and the closed vote has only totals, with 2 yes.
  ASSERT_EQ(RunCommand(QStringList{QStringLiteral("open-data"), json} + where).code, 0);
  QFile jsonFile(json);
  ASSERT_TRUE(jsonFile.open(QIODevice::ReadOnly));
  const QJsonObject root = QJsonDocument::fromJson(jsonFile.readAll()).object();
  EXPECT_EQ(root.value(QStringLiteral("format")).toString(), QStringLiteral("murmex-meeting"));
  EXPECT_EQ(root.value(QStringLiteral("version")).toInt(), 1);
  const QJsonArray agenda = root.value(QStringLiteral("agenda")).toArray();
  ASSERT_EQ(agenda.size(), 2);
  const QJsonArray votes = agenda[1].toObject().value(QStringLiteral("votes")).toArray();
  ASSERT_EQ(votes.size(), 2);
  EXPECT_EQ(votes[0].toObject().value(QStringLiteral("keys")).toArray().size(), 3);
  EXPECT_FALSE(votes[1].toObject().contains(QStringLiteral("keys")));
  EXPECT_EQ(votes[1].toObject().value(QStringLiteral("yes")).toObject().value("count").toInt(), 2);

  // Speaking over both meetings: Anna spoke 4 minutes in each, Boris replied a minute in each.
  const QString speaking = out_.filePath(QStringLiteral("speaking.csv"));
  // The two meetings each run from 10:00 to 11:00, 7200 s in all. Anna: 2 speeches of 4 minutes
  // give 8:00, an average of 4:00, and 480 / 7200 = 6.7 %. Boris: 2 replies of 1 minute give 2:00,
  // and 120 / 7200 = 1.7 %.
  r = RunCommand(QStringList{QStringLiteral("speaking"), speaking, QStringLiteral("--from"),
                             QStringLiteral("2026-12-13"), QStringLiteral("--to"),
                             QStringLiteral("2026-12-13")} +
                 where);
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile speakingFile(speaking);
  ASSERT_TRUE(speakingFile.open(QIODevice::ReadOnly));
  const QList<QStringList> rows = test::CsvRecords(speakingFile.readAll());
  const auto rowOf = [&rows](const QString& name) {
    for (const QStringList& row : rows)
      if (!row.isEmpty() && row.front() == name)
        return row;
    return QStringList();
  };
  // Name, speeches, replies, total, average, share of the two hours of meetings.
  EXPECT_EQ(rowOf(QStringLiteral("Anna Berg")),
            (QStringList{"Anna Berg", "2", "0", "0:08:00", "0:04:00", "6.7"}));
  EXPECT_EQ(rowOf(QStringLiteral("Boris Volk")),
            (QStringList{"Boris Volk", "0", "2", "0:02:00", "0:01:00", "1.7"}));
  // The speaking layout fails when no --from and --to range is given.
  EXPECT_EQ(RunCommand(QStringList{QStringLiteral("speaking"), speaking} + where).code,
            kReportCommandFailed);

  // Asking for meeting 9, which does not exist, must fail and name that number.
  r = RunCommand(QStringList{QStringLiteral("minutes"), pdf, QStringLiteral("--meeting"),
                             QStringLiteral("9")} +
                 where);
  EXPECT_EQ(r.code, kReportCommandFailed);
  EXPECT_TRUE(r.err.contains(Str(23621).arg(9))) << r.err.toStdString();

  // One changed character in the first meeting: verify names it and fails.
  {
    // Changes the closed vote of sealed meeting 1 directly in the database. The connection is
    // closed at the end of the block, before verify runs.
    DbConnection tamper;
    ASSERT_TRUE(tamper.Open(db, false));
    ASSERT_TRUE(
        tamper.Exec(QStringLiteral("UPDATE \"MeetingVote\" SET \"NoCount\" = 0 WHERE \"MeetingID\" "
                                   "= 1 AND \"OpenVote\" = 0")));
  }
  r = RunCommand(QStringList{QStringLiteral("verify")} + where);
  // verify exits with 1 and prints the message 23624, up to its placeholder, followed by the id 1
  // of the changed meeting.
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.startsWith(Str(23624).section(u'%', 0, 0) + u'1')) << r.out.toStdString();
}

}  // namespace
}  // namespace murmex
