#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace murmex::test {

// A server of a suite's own that its tests may stop and start again with the data kept, so that
// the shared test server stays up for the other suites. Its folder and port come from the suite's
// environment (MURMEX_TEST_PG_OUTAGE_DIR, MURMEX_TEST_PG_OUTAGE_PORT).
class OutageServer {
 public:
  static QString Folder() { return qEnvironmentVariable("MURMEX_TEST_PG_OUTAGE_DIR"); }
  static QString Port() { return qEnvironmentVariable("MURMEX_TEST_PG_OUTAGE_PORT"); }
  static QString Address() {
    return QStringLiteral("postgresql://murmex@127.0.0.1:%1/postgres").arg(Port());
  }
  static bool Start() { return Run("start"); }
  static bool Halt() { return Run("halt"); }
  static bool Remove() { return Run("stop"); }

 private:
  static bool Run(const char* action) {
    QProcess script;
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(MURMEX_SOURCE_DIR "/scripts/pg-test-cluster.sh"),
                  QString::fromLatin1(action), Folder(), Port()});
    return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
           script.exitCode() == 0;
  }
};

}  // namespace murmex::test
