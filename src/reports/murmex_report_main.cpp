#include "reports/report_command.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

// The report program renders without a screen: the offscreen platform unless one is chosen.
int main(int argc, char** argv) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  // Help, version and a refused command line are answered before the painting system starts
  // (and with it caches of its own).
  QStringList args;
  for (int i = 1; i < argc; ++i)
    args << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> answered = murmex::AnswerReportCommandLine(args, out, err))
    return *answered;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("murmex-report"));
  args = QGuiApplication::arguments();
  args.removeFirst();
  return murmex::RunReportCommand(args, out, err);
}
