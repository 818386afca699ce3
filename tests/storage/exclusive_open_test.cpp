#include "data_test_support.h"
#include "storage/db_connection.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace murmex {
namespace {

using test::DataFixture;

struct ProbeResult {
  int exitCode = -1;
  QString output;
};

QStringList ProbeArguments(DataFixture& f) {
  return {f.Root(), f.Base() + QStringLiteral("/settings.ini")};
}

ProbeResult RunProbe(DataFixture& f) {
  QProcess probe;
  probe.start(QStringLiteral(MURMEX_DATA_PROBE), ProbeArguments(f));
  if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
    return {};
  return {probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed()};
}

// The first line a running probe prints, empty when it ends or stays silent.
QString FirstLine(QProcess& probe) {
  if (!probe.waitForStarted(30000))
    return {};
  QElapsedTimer clock;
  clock.start();
  while (!probe.canReadLine() && probe.state() == QProcess::Running && clock.elapsed() < 30000)
    probe.waitForReadyRead(1000);
  return QString::fromLocal8Bit(probe.readLine()).trimmed();
}

class ExclusiveOpenTest : public test::EngineTest {};

TEST_P(ExclusiveOpenTest, ASecondConsoleIsRefusedAndTheFirstKeepsItsData) {
  f.AddDelegate("Anna", "Berg");
  f.AddDelegate("Boris", "Adler");
  f.Settings().Sync();

  EXPECT_EQ(RunProbe(f).exitCode, 3);

  EXPECT_EQ(f.Dm().DelegateCount(), 2);
  f.AddDelegate("Clara", "Cohen");
  f.Dm().CloseTables();
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(f.Dm().DelegateCount(), 3);

  // Once the first console lets go, the database opens elsewhere with everything in it.
  f.Dm().CloseTables();
  const ProbeResult after = RunProbe(f);
  EXPECT_EQ(after.exitCode, 0);
  EXPECT_EQ(after.output, QStringLiteral("3"));
}

TEST_P(ExclusiveOpenTest, AKilledConsoleFreesTheDatabaseWithWhatItHadWritten) {
  f.AddDelegate("Anna", "Berg");
  f.Settings().Sync();
  f.Dm().CloseTables();

  QProcess first;
  first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  first.start(QStringLiteral(MURMEX_DATA_PROBE), ProbeArguments(f) << QStringLiteral("hold"));
  ASSERT_EQ(FirstLine(first), QStringLiteral("2"));

  EXPECT_EQ(RunProbe(f).exitCode, 3);
  EXPECT_FALSE(f.Dm().OpenTables());

  first.kill();
  ASSERT_TRUE(first.waitForFinished(30000));

  // The lock goes with the dead process: the operating system drops a file lock at once, the
  // server when it reads the end of the killed client's connection.
  QElapsedTimer clock;
  clock.start();
  int attempts = 0;
  bool opened = false;
  while (!opened && clock.elapsed() < 30000) {
    DbConnection db;
    opened = db.Open(f.Catalog().CurrentDatabaseDir(), false);
    ++attempts;
    if (!opened)
      QThread::msleep(10);
  }
  ASSERT_TRUE(opened);
  std::printf("database free %lld ms after the kill (%d attempts)\n",
              static_cast<long long>(clock.elapsed()), attempts);

  const ProbeResult after = RunProbe(f);
  EXPECT_EQ(after.exitCode, 0);
  EXPECT_EQ(after.output, QStringLiteral("2"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExclusiveOpenTest, test::BothEngines(), test::EngineName);

}  // namespace
}  // namespace murmex
