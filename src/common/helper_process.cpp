/*
 * Runs a helper program synchronously under a time limit, records how it ended in a HelperRun and
 * turns that into one line of text. RunHelper blocks the calling thread, and FindHelperProgram
 * chooses which executable to run.
 */
#include "common/helper_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace murmex {

HelperRun RunHelper(const QString& program, const QStringList& arguments, int timeoutMs) {
  HelperRun run;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.start();
  // The limit applies to starting and to finishing separately, so a run can take up to about twice
  // timeoutMs. On a start failure the status stays NotStarted and errorOutput holds Qt's reason.
  if (!process.waitForStarted(timeoutMs)) {
    run.errorOutput = process.errorString();
    return run;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    // After the kill the process is waited for briefly so that it is reaped. Its output is
    // discarded.
    process.waitForFinished(2000);
    run.status = HelperRun::Status::TimedOut;
    return run;
  }
  run.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  // A crashed run keeps its standard error, but exitCode stays -1.
  if (process.exitStatus() == QProcess::CrashExit) {
    run.status = HelperRun::Status::Crashed;
    return run;
  }
  run.exitCode = process.exitCode();
  run.output = process.readAllStandardOutput();
  run.status = run.exitCode == 0 ? HelperRun::Status::Done : HelperRun::Status::Failed;
  return run;
}

QString FindHelperProgram(const QString& name, const QString& buildPath) {
  // applicationDirPath needs a QCoreApplication, so without one the build path is returned
  // directly.
  if (QCoreApplication::instance() != nullptr) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo(beside).isExecutable())
      return beside;
  }
  return buildPath;
}

QString DescribeHelperRun(const HelperRun& run) {
  switch (run.status) {
    case HelperRun::Status::Done:
      return QStringLiteral("read");
    case HelperRun::Status::Failed:
      return run.errorOutput.isEmpty() ? QStringLiteral("refused (exit code %1)").arg(run.exitCode)
                                       : run.errorOutput;
    case HelperRun::Status::Crashed:
      return QStringLiteral("the reading process crashed");
    case HelperRun::Status::TimedOut:
      return QStringLiteral("the reading process did not finish in time");
    case HelperRun::Status::NotStarted:
      return QStringLiteral("the reading program cannot be started (%1)").arg(run.errorOutput);
  }
  return {};
}

}  // namespace murmex
