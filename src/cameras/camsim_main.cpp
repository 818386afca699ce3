// murmex-camsim: a simulated camera speaking VISCA over IP on localhost; it logs every command
// it receives on standard output.

#include "cameras/simulated_camera.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("murmex-camsim"));
  QCoreApplication::setApplicationVersion(QStringLiteral(MURMEX_VERSION));

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Simulated camera: answers VISCA over IP on 127.0.0.1 and prints each command it receives. "
      "The first line names the port."));
  p.addHelpOption();
  p.addVersionOption();
  p.addOptions({
      {QStringLiteral("port"), QStringLiteral("UDP port, 0 for a free one."),
       QStringLiteral("port"), QStringLiteral("52381")},
      {QStringLiteral("silent"), QStringLiteral("Answer nothing (a camera that is off).")},
  });
  if (!p.parse(app.arguments())) {
    std::fprintf(stderr, "murmex-camsim: %s\n", qPrintable(p.errorText()));
    return 2;
  }
  if (p.isSet(QStringLiteral("help")))
    p.showHelp(0);
  if (p.isSet(QStringLiteral("version")))
    p.showVersion();
  if (!p.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "murmex-camsim: unexpected argument %s\n",
                 qPrintable(p.positionalArguments().constFirst()));
    return 2;
  }
  bool ok = false;
  const uint port = p.value(QStringLiteral("port")).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "murmex-camsim: bad port\n");
    return 2;
  }

  murmex::SimulatedCamera camera;
  camera.SetSilent(p.isSet(QStringLiteral("silent")));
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
