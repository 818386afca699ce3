#include "app/demo_profile.h"
#include "common/string_table.h"
#include "data_test_support.h"
#include "report_fixture.h"
#include "reports/report_command.h"
#include "scratch_server_database.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/database_copy.h"
#include "storage/db_connection.h"
#include "storage/server_address.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct CommandResult {
  int code = 0;
  QString err;
};

CommandResult RunCommand(const QStringList& args) {
  CommandResult r;
  QString out;
  QTextStream outStream(&out);
  QTextStream errStream(&r.err);
  r.code = RunReportCommand(args, outStream, errStream);
  errStream.flush();
  return r;
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The demo console's register published to a fresh server database, so that the same report can
// be written from the folder and from the server.
class ReportCommandServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::EnsureCoreApplication();
    if (test::TestServerAddress().isEmpty())
      GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
    ASSERT_FALSE(scratch_.Location().isEmpty());
    test::RecordingSink sink;
    ASSERT_TRUE(CreateDemoProfile(profile_.filePath(QStringLiteral("demo")), sink).ok);
    // A meeting for the fee report to show.
    ASSERT_TRUE(test::LogMeeting(LocalDatabase(), QStringLiteral("09:00:00"),
                                 QStringLiteral("11:30:00"), 3000.0));
    ASSERT_EQ(DatabaseCopy().Run(LocalDatabase(), scratch_.Location()), CopyOutcome::Copied);
  }

  QString LocalDatabase() const {
    return profile_.filePath(QStringLiteral("demo/Murmex/MXDB/DB_Standard"));
  }
  QString Output(const QString& name) const { return out_.filePath(name); }

  test::ScratchServerDatabase scratch_;
  QTemporaryDir profile_;
  QTemporaryDir out_;
};

TEST_F(ReportCommandServerTest, AServerDatabaseByAddressOrServiceGivesTheSameReportAsTheFolder) {
  const QString serviceFile = out_.filePath(QStringLiteral("pg_service.conf"));
  {
    const ServerAddress server = *ServerAddress::Parse(scratch_.Location());
    QFile file(serviceFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[hall2]\nhost=%1\nport=%2\nuser=%3\ndbname=%4\n")
                   .arg(server.host)
                   .arg(server.port)
                   .arg(server.user, server.database)
                   .toUtf8());
  }
  qputenv("PGSERVICEFILE", serviceFile.toUtf8());
  for (const char* layout : {"seating", "delegates", "fees"}) {
    SCOPED_TRACE(layout);
    const QString name = QString::fromLatin1(layout);
    const QString local = Output(name + QStringLiteral("-local.csv"));
    const QString byAddress = Output(name + QStringLiteral("-server.csv"));
    const QString byService = Output(name + QStringLiteral("-service.csv"));
    ASSERT_EQ(RunCommand({name, local, QStringLiteral("--database"), LocalDatabase()}).code, 0);
    const CommandResult server =
        RunCommand({name, byAddress, QStringLiteral("--database"), scratch_.Location()});
    ASSERT_EQ(server.code, 0) << server.err.toStdString();
    const CommandResult service =
        RunCommand({name, byService, QStringLiteral("--database=service=hall2")});
    ASSERT_EQ(service.code, 0) << service.err.toStdString();
    EXPECT_GT(FileBytes(local).size(), 100);
    EXPECT_EQ(FileBytes(byAddress), FileBytes(local));
    EXPECT_EQ(FileBytes(byService), FileBytes(local));
  }
  qunsetenv("PGSERVICEFILE");
}

TEST_F(ReportCommandServerTest, TheConsolesSelectedServerDatabaseIsReadWithoutAnOption) {
  const QString profile = profile_.filePath(QStringLiteral("demo"));
  const QString list = QDir(DataRootFromBase(profile)).filePath(DatabaseCatalog::ListFileName());
  ASSERT_TRUE(DatabaseCatalog::SaveListFile(
      list, DatabaseCatalog::LoadListFile(list) +
                QStringList{QStringLiteral("Секретариат"), scratch_.Location()}));
  SettingsStore::OpenFile(ProfileSettingsFile(profile))
      ->WriteIntSetting(QStringLiteral("SelectedDatabase"), 1);
  // The server's register differs from the local one, so that the report shows which was read.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(scratch_.Location(), false));
    ASSERT_TRUE(db.Exec(QStringLiteral("UPDATE \"Delegate\" SET \"LastName\" = ? WHERE "
                                       "\"DelegateID\" = (SELECT MIN(\"DelegateID\") FROM "
                                       "\"Delegate\")"),
                        {QStringLiteral("Сервернова")}));
  }
  const QString byAddress = Output(QStringLiteral("server.csv"));
  const QString selected = Output(QStringLiteral("selected.csv"));
  ASSERT_EQ(RunCommand({QStringLiteral("delegates"), byAddress, QStringLiteral("--database"),
                        scratch_.Location()})
                .code,
            0);
  qputenv("MURMEX_PROFILE", profile.toUtf8());
  const CommandResult r = RunCommand({QStringLiteral("delegates"), selected});
  qunsetenv("MURMEX_PROFILE");
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(FileBytes(selected).contains(QStringLiteral("Сервернова").toUtf8()));
  EXPECT_EQ(FileBytes(selected), FileBytes(byAddress));
}

TEST_F(ReportCommandServerTest, AHeldUnreachableOrMalformedServerDatabaseGivesOneClearLine) {
  ServerAddress nowhere = *ServerAddress::Parse(scratch_.Location());
  nowhere.port = 1;
  ServerAddress unknown = *ServerAddress::Parse(scratch_.Location());
  unknown.database = QStringLiteral("no_such_register");
  DbConnection console;
  ASSERT_TRUE(console.Open(scratch_.Location(), false));
  struct Case {
    QString database;
    int says;
  };
  const Case cases[] = {
      {scratch_.Location(), 23613},
      {nowhere.ToString(), 23614},
      {unknown.ToString(), 23615},
      {QStringLiteral("postgresql://clerk:secret@db.hall/register"), 23609},
      {QStringLiteral("service=a b"), 23609},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database.toStdString());
    const QString pdf = Output(QStringLiteral("r.pdf"));
    const CommandResult r =
        RunCommand({QStringLiteral("agenda"), pdf, QStringLiteral("--database"), c.database});
    EXPECT_EQ(r.code, kReportCommandFailed);
    // The message in the console's language, which the command has just put in force.
    EXPECT_TRUE(r.err.contains(Str(c.says).section(u'%', 0, 0))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("secret")));
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

}  // namespace
}  // namespace murmex
