#include "reports/report_command.h"
#include "app/demo_profile.h"
#include "common/languages.h"
#include "data_test_support.h"
#include "readback.h"
#include "settings/console_profile.h"
#include "settings/settings_store.h"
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

// The report is in the hall's language of the profile's console, whatever the console speaks.
TEST_F(ReportCommandTest, TheReportSpeaksTheHallsLanguage) {
  QTemporaryDir english;
  const QString profile = english.filePath(QStringLiteral("demo"));
  test::RecordingSink sink;
  ASSERT_TRUE(CreateDemoProfile(profile, sink, QStringLiteral("en")).ok);
  qputenv("MURMEX_PROFILE", profile.toUtf8());
  const QString pdf = out_.filePath(QStringLiteral("delegates.pdf"));
  ASSERT_EQ(RunCommand({QStringLiteral("delegates"), pdf}).code, 0);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Delegate list")));
  EXPECT_FALSE(test::PdfText(pdf).contains(QStringLiteral("Список делегата")));

  auto settings = SettingsStore::OpenFile(ProfileSettingsFile(profile));
  settings->WriteStringSetting(QStringLiteral("HallLanguage"), QStringLiteral("ru"));
  settings->Sync();
  ASSERT_EQ(RunCommand({QStringLiteral("delegates"), pdf}).code, 0);
  EXPECT_TRUE(test::PdfText(pdf).contains(QStringLiteral("Список делегата")));
  SetConsoleLanguage(QString(kSourceLanguage));
  SetHallLanguage(QString(kSourceLanguage));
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
