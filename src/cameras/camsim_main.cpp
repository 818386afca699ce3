// murmex-camsim: a simulated camera speaking VISCA over IP on localhost; it logs every command
// it receives on standard output.

#include "cameras/simulated_camera.h"
#include "common/command_line.h"
#include "common/string_table.h"
#include "settings/language_settings.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

namespace {

// The port VISCA over IP cameras listen on.
constexpr uint kDefaultPort = 52381;

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // Applied before the option descriptions below are taken from the string table.
  murmex::ApplyProgramLanguage(QLocale::system());
  const QList<murmex::CommandLineOption> options = {
      {QStringLiteral("port"), QStringLiteral("PORT"), murmex::Str(23540).arg(kDefaultPort)},
      {QStringLiteral("silent"), {}, murmex::Str(23541)}};
  // mid(1) drops the program name.
  const murmex::CommandLine line = murmex::ParseCommandLine(app.arguments().mid(1), options);
  // Help and Version print to standard output and exit with 0, and a refused command line exits
  // with kCommandLineRefused. Only Run goes on.
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      std::fputs(qPrintable(murmex::CommandLineHelp(
                     QStringLiteral("murmex-camsim [--port PORT] [--silent]"), murmex::Str(23542),
                     options)),
                 stdout);
      return 0;
    case murmex::CommandLine::Request::Version:
      std::fputs(qPrintable(murmex::VersionLine(QStringLiteral("murmex-camsim"))), stdout);
      return 0;
    case murmex::CommandLine::Request::Refused:
      std::fprintf(stderr, "murmex-camsim: %s\n", qPrintable(line.error));
      return murmex::kCommandLineRefused;
    case murmex::CommandLine::Request::Run:
      break;
  }
  // The program takes no positional arguments, and the error names the first one given.
  if (!line.positional.isEmpty()) {
    std::fprintf(stderr, "murmex-camsim: %s\n",
                 qPrintable(murmex::Str(23507).arg(line.positional.constFirst())));
    return murmex::kCommandLineRefused;
  }
  bool ok = true;
  // Without --port the default is parsed. Text that is not a number, or a negative number, makes
  // toUInt fail, and values above 65535 are refused so the cast below keeps the value. Port 0 gets
  // through and binds a free port, which the line printed below reports.
  const uint port =
      line.values.value(QStringLiteral("port"), QString::number(kDefaultPort)).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "murmex-camsim: %s\n", qPrintable(murmex::Str(23543)));
    return murmex::kCommandLineRefused;
  }

  murmex::SimulatedCamera camera;
  camera.SetSilent(line.IsSet(QStringLiteral("silent")));
  // Only the loopback address is bound. A port already in use exits with 1, unlike the code used
  // for a refused command line.
  if (!camera.Listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port))) {
    std::fprintf(stderr, "murmex-camsim: %s\n", qPrintable(murmex::Str(23544).arg(port)));
    return 1;
  }
  // Datagrams are read only once app.exec runs the event loop, so connecting after Listen misses
  // no command.
  QObject::connect(&camera, &murmex::SimulatedCamera::commandReceived,
                   [](const murmex::ViscaCommand& command, std::uint32_t sequence) {
                     std::printf("%s\n",
                                 qPrintable(murmex::SimulatedCameraLogLine(command, sequence)));
                     // Flushed for each line, because standard output to a pipe is fully buffered
                     // and a script reading it would otherwise wait.
                     std::fflush(stdout);
                   });
  // Read by scripts and tests: the same words in every language.
  std::printf("listening on 127.0.0.1 port %u\n", camera.Port());
  std::fflush(stdout);
  // Runs until the application is told to quit.
  return app.exec();
}
