#include "reports/report_command.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// The report program renders without a screen: the offscreen platform unless one is chosen.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("murmex-report"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = QGuiApplication::arguments();
  args.removeFirst();
  return murmex::RunReportCommand(args, out, err);
}
