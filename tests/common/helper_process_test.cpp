/*
 * Runs small shell scripts through RunHelper and checks that each way a run can end gets its own
 * status: normal output, a nonzero exit with a stderr message, death by a signal, a hang past the
 * time limit, and a program that cannot be started.
 */
#include "common/helper_process.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// How a helper run ends is told apart, and a hanging helper is stopped at the time limit.
TEST(HelperProcessTest, TellsHowTheRunEnded) {
  struct Case {
    const char* script;
    HelperRun::Status status;
    const char* output;
  };
  // exec makes sleep take the shell's place, so stopping the helper at the limit stops the sleep
  // itself.
  const Case cases[] = {
      {"printf 'table'", HelperRun::Status::Done, "table"},
      {"echo damaged >&2; exit 3", HelperRun::Status::Failed, ""},
      {"kill -SEGV $$", HelperRun::Status::Crashed, ""},
      {"exec sleep 30", HelperRun::Status::TimedOut, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const HelperRun run =
        RunHelper(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QLatin1String(c.script)}, 1500);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output, QByteArray(c.output));
    EXPECT_FALSE(DescribeHelperRun(run).isEmpty());
  }
  const HelperRun failed =
      RunHelper(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("echo damaged >&2; exit 3")}, 1500);
  EXPECT_EQ(failed.exitCode, 3);
  // The description of a failed run is the script's stderr text without the newline that echo
  // wrote after it.
  EXPECT_EQ(DescribeHelperRun(failed), QStringLiteral("damaged"));
  EXPECT_EQ(RunHelper(QStringLiteral("/nonexistent/helper"), {}, 1500).status,
            HelperRun::Status::NotStarted);
}

}  // namespace
}  // namespace murmex
