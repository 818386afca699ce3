/*
 * Checks that a second process is refused the data root while the fixture's data module holds its
 * tables open, and can open it once they are closed. RunProbe starts the probe program on the
 * fixture's root and settings file and returns its exit code and trimmed output.
 */
#include "data_test_support.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace murmex {
namespace {

using test::DataFixture;

struct ProbeResult {
  int exitCode = -1;
  QString output;
};

ProbeResult RunProbe(DataFixture& f) {
  QProcess probe;
  probe.start(QStringLiteral(MURMEX_DATA_PROBE),
              {f.Root(), f.Base() + QStringLiteral("/settings.ini")});
  // A timeout or crash returns the default exit code of -1, so every expectation on the result
  // fails.
  if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
    return {};
  return {probe.exitCode(), QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed()};
}

TEST(ExclusiveOpenTest, ASecondConsoleIsRefusedAndTheFirstKeepsItsData) {
  DataFixture f;
  f.Start();
  f.AddDelegate("Anna", "Berg");
  f.AddDelegate("Boris", "Adler");
  // Writes the settings file so the separate probe process can read it.
  f.Settings().Sync();

  EXPECT_EQ(RunProbe(f).exitCode, 3);

  // The refused second open must leave the first console's data readable and writable.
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

}  // namespace
}  // namespace murmex
