#include "reports/report_command.h"
#include "app/demo_profile.h"
#include "data_test_support.h"
#include "readback.h"
#include "report_fixture.h"
#include "storage/db_connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct CommandResult {
  int code = 0;
  QString out;
  QString err;
};

CommandResult RunCommand(const QStringList& args) {
  CommandResult r;
  QTextStream out(&r.out);
  QTextStream err(&r.err);
  r.code = RunReportCommand(args, out, err);
  out.flush();
  err.flush();
  return r;
}

// A checksum of every file under dir, to show that a run changed nothing.
QByteArray TreeChecksum(const QString& dir) {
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

class ReportCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test::EnsureCoreApplication();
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
    qputenv("MURMEX_PROFILE", profile_->filePath(QStringLiteral("demo")).toUtf8());
  }
  void TearDown() override { qunsetenv("MURMEX_PROFILE"); }

  static QString DemoRoot() { return profile_->filePath(QStringLiteral("demo")); }
  static QString DemoDatabase() { return DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard"); }
  static QTemporaryDir* profile_;
  QTemporaryDir out_;
};

QTemporaryDir* ReportCommandTest::profile_ = nullptr;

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
  EXPECT_TRUE(test::PdfText(out_.filePath(QStringLiteral("delegates.pdf")))
                  .contains(QStringLiteral("Список делегата")));
  QFile csv(out_.filePath(QStringLiteral("seating.csv")));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QList<QStringList> records = test::CsvRecords(csv.readAll());
  EXPECT_GT(records.size(), 40);
  EXPECT_EQ(TreeChecksum(DemoRoot()), before);
}

TEST_F(ReportCommandTest, DelegatesPresentThroughoutGetTheFullMeetingFeeWhateverTheSeconds) {
  const QString path = out_.filePath(QStringLiteral("fees.csv"));
  const CommandResult r = RunCommand({QStringLiteral("fees"), path});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  QFile csv(path);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  // Present from 10:00:30 to 12:00:10: 119 minutes of the meeting's 119, at 3000 an hour.
  int fullMeeting = 0;
  for (const QStringList& record : test::CsvRecords(csv.readAll()))
    if (record.size() >= 2 && record.last() == QLatin1String("5950") &&
        record[record.size() - 2] == QLatin1String("01:59"))
      ++fullMeeting;
  EXPECT_EQ(fullMeeting, 40);
}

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
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("murmex-report: no meeting to report in ")))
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

TEST_F(ReportCommandTest, BadInputGivesOneLineExitCodeTwoAndNoFile) {
  const QString db = DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard");
  struct Case {
    QStringList args;
    const char* says;
  };
  const QString pdf = out_.filePath(QStringLiteral("r.pdf"));
  const Case cases[] = {
      {{QStringLiteral("minutes"), pdf}, "unknown layout"},
      {{QStringLiteral("agenda"), out_.filePath(QStringLiteral("r.doc"))}, "format"},
      {{QStringLiteral("agenda"), pdf, QStringLiteral("--database"), out_.filePath("none")},
       "no database folder"},
      {{QStringLiteral("agenda"), pdf, QStringLiteral("--database"), out_.path()}, "cannot read"},
      {{QStringLiteral("agenda")}, "expected"},
  };
  for (const Case& c : cases) {
    const CommandResult r = RunCommand(c.args);
    EXPECT_EQ(r.code, kReportCommandFailed) << c.says;
    EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(QDir(out_.path()).isEmpty()) << c.says;
  }
  ASSERT_TRUE(QFileInfo(db).isDir()) << db.toStdString();
  EXPECT_EQ(RunCommand({QStringLiteral("agenda"), pdf, QStringLiteral("--database"), db}).code, 0);
}

TEST_F(ReportCommandTest, DatabaseHeldOpenByARunningConsoleIsRefused) {
  const QString db = DemoRoot() + QStringLiteral("/Murmex/MXDB/DB_Standard");
  DbConnection console;
  ASSERT_TRUE(console.Open(db, false));
  const QString pdf = out_.filePath(QStringLiteral("r.pdf"));
  const CommandResult r =
      RunCommand({QStringLiteral("agenda"), pdf, QStringLiteral("--database"), db});
  EXPECT_EQ(r.code, kReportCommandFailed);
  EXPECT_TRUE(r.err.contains(QStringLiteral("running console")));
  EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
}  // namespace murmex
