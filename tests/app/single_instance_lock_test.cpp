/*
 * Tests SingleInstanceLock across processes by starting this same test executable again, filtered
 * to SingleInstanceChild.Run, with a mode and the lock path in environment variables. In entry
 * mode the child runs the program-entry checks against that lock and prints MESSAGE, RESULT and
 * WINDOWS lines for the parent to compare. In hold mode it takes the lock, prints HELD and waits
 * on stdin until killed. Without the mode variable the child test skips itself, so an ordinary run
 * of the suite does nothing there.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <string>

#include "app/os_check.h"
#include "app/program_entry_checks.h"
#include "app/single_instance_lock.h"
#include "common/string_table.h"
#include "settings/settings_store.h"

namespace murmex {
namespace {

// The parent sets these names and the child reads them, so both sides must use the same strings.
const char* const kChildModeVariable = "MURMEX_SHELL_TEST_CHILD";
const char* const kChildLockVariable = "MURMEX_SHELL_TEST_LOCK";

// The second console: this executable started again with one of these modes.
//   entry: run the program-entry checks against the lock and report what happened;
//   hold:  take the lock and keep it until killed.
TEST(SingleInstanceChild, Run) {
  const QString mode = qEnvironmentVariable(kChildModeVariable);
  if (mode.isEmpty())
    GTEST_SKIP() << "runs only as the second console of another test";
  const QString lockPath = qEnvironmentVariable(kChildLockVariable);
  SingleInstanceLock lock(lockPath);

  if (mode == QLatin1String("hold")) {
    ASSERT_EQ(lock.TryAcquire(), SingleInstanceLock::Result::Acquired);
    std::cout << "HELD" << std::endl;
    std::string line;
    // The parent never writes to stdin, so this read keeps the lock held until the process is
    // killed.
    std::getline(std::cin, line);
    return;
  }

  // The child's settings live in its own temporary folder, apart from the parent's lock folder.
  QTemporaryDir settingsDir;
  ProgramEntryEnvironment environment;
  environment.osClass = CurrentOsClass();
  environment.openSettings = [&] {
    return SettingsStore::OpenFile(settingsDir.filePath(QStringLiteral("settings.ini")));
  };
  environment.userLocale = QLocale(QLocale::Russian);
  environment.instanceLock = &lock;
  // Messages are printed instead of shown, so the parent can read them from standard output.
  environment.showMessage = [](const QString& text) {
    std::cout << "MESSAGE " << text.toStdString() << std::endl;
  };
  const ProgramEntryResult result = RunProgramEntryChecks(environment);
  std::cout << "RESULT " << (result.proceed ? "proceed" : "end") << std::endl;
  std::cout << "WINDOWS " << QApplication::topLevelWidgets().size() << std::endl;
}

class SingleInstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  void StartChild(QProcess& child, const char* mode) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildModeVariable), QString::fromLatin1(mode));
    environment.insert(QString::fromLatin1(kChildLockVariable), lockPath_);
    child.setProcessEnvironment(environment);
    // Separate channels keep standard error out of the parsed report.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.Run")});
    ASSERT_TRUE(child.waitForStarted(10000));
  }

  // Runs a second console through the entry checks and returns its report lines.
  QStringList RunEntryChild() {
    QProcess child;
    StartChild(child, "entry");
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    QStringList report;
    // Only the three report prefixes are kept, which drops gtest's own output from the comparison.
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
      if (line.startsWith(QLatin1String("MESSAGE ")) || line.startsWith(QLatin1String("RESULT ")) ||
          line.startsWith(QLatin1String("WINDOWS ")))
        report << line.trimmed();
    }
    return report;
  }

  QTemporaryDir dir_;
  // The run subfolder does not exist beforehand, so taking the lock has to work when its parent
  // folder is missing.
  QString lockPath_ = dir_.filePath(QStringLiteral("run/murmex-control.lock"));
};

TEST_F(SingleInstanceLockTest, ASecondConsoleIsRefusedUntilTheFirstEnds) {
  {
    // The scope ends first's hold, so the second child runs after the lock is released.
    SingleInstanceLock first(lockPath_);
    ASSERT_EQ(first.TryAcquire(), SingleInstanceLock::Result::Acquired);
    EXPECT_EQ(RunEntryChild(),
              (QStringList{QStringLiteral("MESSAGE ") + Str(1), QStringLiteral("RESULT end"),
                           QStringLiteral("WINDOWS 0")}));
  }
  EXPECT_EQ(RunEntryChild(),
            (QStringList{QStringLiteral("RESULT proceed"), QStringLiteral("WINDOWS 0")}));
}

TEST_F(SingleInstanceLockTest, ALockLeftByAKilledConsoleIsTakenOver) {
  QProcess holder;
  StartChild(holder, "hold");
  const QDeadlineTimer deadline(60000);
  QByteArray output;
  // The loop polls every 100 ms until HELD arrives or 60 s pass, because the child needs time to
  // start and take the lock.
  while (!output.contains("HELD") && !deadline.hasExpired()) {
    holder.waitForReadyRead(100);
    output += holder.readAllStandardOutput();
  }
  ASSERT_TRUE(output.contains("HELD")) << holder.readAllStandardError().toStdString();

  SingleInstanceLock second(lockPath_);
  EXPECT_EQ(second.TryAcquire(), SingleInstanceLock::Result::AlreadyRunning);

  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(10000));
  // The lock file still exists after the kill, so taking it over must not depend on the file being
  // gone.
  ASSERT_TRUE(QFile::exists(lockPath_)) << "a crash leaves the lock file behind";

  // The same object that was refused earlier succeeds once the holder is dead.
  EXPECT_EQ(second.TryAcquire(), SingleInstanceLock::Result::Acquired);
  EXPECT_TRUE(second.IsHeld());
}

TEST_F(SingleInstanceLockTest, AnUnusableLockPlaceDoesNotStopTheConsole) {
  QFile blocker(dir_.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // With a regular file as the parent folder the result is Unavailable, which is distinct from
  // AlreadyRunning.
  SingleInstanceLock lock(blocker.fileName() + QStringLiteral("/murmex-control.lock"));
  EXPECT_EQ(lock.TryAcquire(), SingleInstanceLock::Result::Unavailable);
}

}  // namespace
}  // namespace murmex
