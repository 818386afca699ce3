/*
 * Runs the built simulator program as a child process and talks to it as a console would. It is
 * started with a unit range, a script, a trace file, a link path and a firmware pair, and prints
 * the pseudo-terminal's device path as its first output line. It serves frames on the link until
 * it is terminated; it must then exit normally with code 0 and remove the link. The trace file is
 * afterwards searched for the script lines, the frames in each direction and the unanswered
 * command.
 */
#include "pty_link_support.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

TEST(CusimProgramTest, RunsFromTheBuildTreeDrivenByAScriptAndTracesEveryFrame) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString script = dir.filePath(QStringLiteral("hall.txt"));
  const QString trace = dir.filePath(QStringLiteral("trace.txt"));
  const QString link = dir.filePath(QStringLiteral("cu"));
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# a request, then the battery runs low\nbattery 102 150\nspeak 102\n");
  }
  QProcess sim;
  sim.start(QStringLiteral(MURMEX_CUSIM_PROGRAM),
            {QStringLiteral("--units"), QStringLiteral("101-102"), QStringLiteral("--script"),
             script, QStringLiteral("--trace-file"), trace, QStringLiteral("--link"), link,
             QStringLiteral("--firmware"), QStringLiteral("2.05/1.24")});
  ASSERT_TRUE(sim.waitForStarted(5000));
  // The first line on standard output is the slave device path, so the test waits for it before
  // opening the link.
  ASSERT_TRUE(sim.waitForReadyRead(5000));
  const QString slave = QString::fromUtf8(sim.readLine()).trimmed();
  EXPECT_TRUE(slave.startsWith(QStringLiteral("/dev/")));

  ConsolePort port;
  ASSERT_TRUE(port.Open(link));
  // The script has already queued the request of 102 with battery 150, and the request poll
  // returns it.
  const auto request = port.Exchange(0, {0x29});
  ASSERT_TRUE(request);
  EXPECT_EQ(request->address, 102u);
  EXPECT_EQ(request->data[1], 150);
  const auto identity = port.Exchange(0, {0x05});
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->data[1], 205);
  // 0x4C belongs to firmware 2.06 and later, so under 2.05 the exchange times out after 2 s.
  EXPECT_FALSE(port.Exchange(0, {0x4C}));  // firmware 2.05: no answer
  port.Close();

  // terminate asks the program to stop. The checks below require a normal exit with code 0 and the
  // link path removed.
  sim.terminate();
  ASSERT_TRUE(sim.waitForFinished(5000));
  EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(link));

  QFile f(trace);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  // The 96 in the request line and the CD and 7C in the identity line are 150, 205 and 124 in hex,
  // matching the script and the firmware option.
  for (const char* expected :
       {"script: battery 102 150", "script: speak 102", "<-        0  29 request-poll",
        "->      102  29 request                00 96", "<-        0  05 identity",
        "->        0  05 identity               00 CD 00 00 00 7C", "4C read-mic-comp",
        "no answer"})
    EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
}

TEST(CusimProgramTest, RefusesBadOptions) {
  // A descending unit range, "--drop 2" and a firmware that is not numeric must each make the
  // program exit with code 2.
  for (const QStringList& args : {QStringList{"--units", "9-1"}, QStringList{"--drop", "2"},
                                  QStringList{"--firmware", "new"}}) {
    QProcess sim;
    sim.start(QStringLiteral(MURMEX_CUSIM_PROGRAM), args);
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitCode(), 2) << args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace murmex
