#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace murmex {

// How a run of a helper program ended. Files of an older installation and metafile pictures are
// read by old C libraries in a helper process of our own, so that a file that makes them crash
// or loop ends that process only, within a time limit, and the console reports the file.
struct HelperRun {
  enum class Status { Done, Failed, Crashed, TimedOut, NotStarted };
  Status status = Status::NotStarted;
  int exitCode = -1;
  QByteArray output;    // standard output of a run that ended normally
  QString errorOutput;  // standard error, for the log and the report
};

// Runs program with arguments and waits at most timeoutMs for it to end; a program still running
// then is killed. Done means exit code 0.
HelperRun RunHelper(const QString& program, const QStringList& arguments, int timeoutMs);

// The helper program: next to the running program when it is installed there, otherwise the
// one the build made (buildPath).
QString FindHelperProgram(const QString& name, const QString& buildPath);

// One line for the log and the operator: how the run ended.
QString DescribeHelperRun(const HelperRun& run);

}  // namespace murmex
