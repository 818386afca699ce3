// murmex-camsim: a simulated camera speaking VISCA over IP on localhost; it logs every command
// it receives on standard output.

#include "cameras/simulated_camera.h"
#include "common/command_line.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QList<murmex::CommandLineOption> options = {
      {QStringLiteral("port"), QStringLiteral("PORT"),
       QStringLiteral("UDP port on 127.0.0.1, 0 for a free one (default 52381)")},
      {QStringLiteral("silent"), {}, QStringLiteral("answer nothing, as a camera that is off")}};
  const murmex::CommandLine line = murmex::ParseCommandLine(app.arguments().mid(1), options);
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      std::fputs(qPrintable(murmex::CommandLineHelp(
                     QStringLiteral("murmex-camsim [--port PORT] [--silent]"),
                     QStringLiteral("A simulated camera: answers VISCA over IP and prints each "
                                    "command it receives; the first line names the port."),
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
  if (!line.positional.isEmpty()) {
    std::fprintf(stderr, "murmex-camsim: unexpected argument %s\n",
                 qPrintable(line.positional.constFirst()));
    return murmex::kCommandLineRefused;
  }
  bool ok = true;
  const uint port = line.values.value(QStringLiteral("port"), QStringLiteral("52381")).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "murmex-camsim: bad port\n");
    return murmex::kCommandLineRefused;
  }

  murmex::SimulatedCamera camera;
  camera.SetSilent(line.IsSet(QStringLiteral("silent")));
  if (!camera.Listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port))) {
    std::fprintf(stderr, "murmex-camsim: port %u is not free\n", port);
    return 1;
  }
  QObject::connect(&camera, &murmex::SimulatedCamera::commandReceived,
                   [](const murmex::ViscaCommand& command, std::uint32_t sequence) {
                     std::printf("%s\n",
                                 qPrintable(murmex::SimulatedCameraLogLine(command, sequence)));
                     std::fflush(stdout);
                   });
  std::printf("listening on 127.0.0.1 port %u\n", camera.Port());
  std::fflush(stdout);
  return app.exec();
}
