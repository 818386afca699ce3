// murmex-cusim: a simulated central unit with its delegate units on a pseudo-terminal.

#include "common/command_line.h"
#include "cusim/simulator_host.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

namespace {

std::atomic<bool> g_quit{false};

extern "C" void OnSignal(int) {
  g_quit.store(true);
}

int Fail(const QString& message) {
  std::fprintf(stderr, "murmex-cusim: %s\n", qPrintable(message));
  return murmex::kCommandLineRefused;
}

bool ParseRate(const QCommandLineParser& p, const QString& name, double* rate) {
  if (!p.isSet(name))
    return true;
  bool ok = false;
  *rate = p.value(name).toDouble(&ok);
  return ok && *rate >= 0.0 && *rate <= 1.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("murmex-cusim"));
  QCoreApplication::setApplicationVersion(murmex::BuildVersion());

  QCommandLineParser p;
  p.setApplicationDescription(QStringLiteral(
      "Simulated central unit: serves the console on a pseudo-terminal whose path is printed "
      "on standard output."));
  const QCommandLineOption help = p.addHelpOption();
  const QCommandLineOption version = p.addVersionOption();
  p.addOptions({
      {QStringLiteral("units"), QStringLiteral("Delegate unit addresses, e.g. 101-140,200."),
       QStringLiteral("list"), QStringLiteral("101-140")},
      {QStringLiteral("firmware"), QStringLiteral("Firmware versions central/delegate unit."),
       QStringLiteral("cu/du"), QStringLiteral("2.06/1.30")},
      {QStringLiteral("serial"), QStringLiteral("Serial number of the central unit."),
       QStringLiteral("number")},
      {QStringLiteral("script"), QStringLiteral("Script file to run from the start."),
       QStringLiteral("file")},
      {QStringLiteral("stdin"), QStringLiteral("Read further script lines from standard input.")},
      {QStringLiteral("demo"), QStringLiteral("Demo activity: delegates request, speak, vote.")},
      {QStringLiteral("seed"), QStringLiteral("Seed of the demo activity and of the faults."),
       QStringLiteral("number"), QStringLiteral("1")},
      {QStringLiteral("trace"), QStringLiteral("Trace every frame to standard error.")},
      {QStringLiteral("trace-file"), QStringLiteral("Trace every frame to this file."),
       QStringLiteral("file")},
      {QStringLiteral("link"), QStringLiteral("Also make a symbolic link to the device here."),
       QStringLiteral("path")},
      {QStringLiteral("turnaround"), QStringLiteral("Milliseconds before a reply starts."),
       QStringLiteral("ms"), QStringLiteral("4")},
      {QStringLiteral("mic-delay"),
       QStringLiteral("Milliseconds a unit takes to switch its microphone."), QStringLiteral("ms"),
       QStringLiteral("300")},
      {QStringLiteral("no-pacing"), QStringLiteral("Send bytes at once instead of at 9600 baud.")},
      {QStringLiteral("silent"), QStringLiteral("Fault: the central unit answers nothing.")},
      {QStringLiteral("drop"), QStringLiteral("Fault: share of replies dropped (0-1)."),
       QStringLiteral("rate")},
      {QStringLiteral("corrupt"), QStringLiteral("Fault: share of replies with a bad checksum."),
       QStringLiteral("rate")},
      {QStringLiteral("length"),
       QStringLiteral("Fault: share of replies with a length no frame can have."),
       QStringLiteral("rate")},
      {QStringLiteral("wrong-type"), QStringLiteral("Fault: share of replies of the wrong type."),
       QStringLiteral("rate")},
      {QStringLiteral("garbage"), QStringLiteral("Fault: share of replies led by stray bytes."),
       QStringLiteral("rate")},
      {QStringLiteral("duration"), QStringLiteral("Exit after this many seconds."),
       QStringLiteral("seconds")},
  });
  // A refused command line starts nothing: one line and exit code 2, as every program here.
  if (!p.parse(QCoreApplication::arguments()))
    return Fail(p.errorText());
  if (p.isSet(help) || p.isSet(QStringLiteral("help-all"))) {
    std::fputs(qPrintable(p.helpText()), stdout);
    return 0;
  }
  if (p.isSet(version)) {
    std::fputs(qPrintable(murmex::VersionLine(QCoreApplication::applicationName())), stdout);
    return 0;
  }
  if (!p.positionalArguments().isEmpty())
    return Fail(QStringLiteral("takes no arguments, got %1 (see --help)")
                    .arg(p.positionalArguments().constFirst()));

  murmex::SimulatorConfig config;
  const auto units = murmex::ParseUnitList(p.value(QStringLiteral("units")).toStdString());
  if (!units)
    return Fail(QStringLiteral("bad unit list"));
  config.model.units = *units;
  const auto firmware = murmex::ParseFirmware(p.value(QStringLiteral("firmware")).toStdString());
  if (!firmware)
    return Fail(QStringLiteral("bad firmware, expected e.g. 2.06/1.30"));
  config.model.cuVersion = firmware->cu;
  config.model.duVersion = firmware->du;
  if (p.isSet(QStringLiteral("serial"))) {
    bool ok = false;
    const uint serial = p.value(QStringLiteral("serial")).toUInt(&ok);
    if (!ok || serial > 0xFFFFFF)
      return Fail(QStringLiteral("bad serial number"));
    config.model.serialNumber = serial;
  }
  bool ok = false;
  const uint seed = p.value(QStringLiteral("seed")).toUInt(&ok);
  if (!ok)
    return Fail(QStringLiteral("bad seed"));
  config.activitySeed = seed;
  config.wire.seed = seed;
  config.model.seed = seed;
  const int turnaround = p.value(QStringLiteral("turnaround")).toInt(&ok);
  if (!ok || turnaround < 0)
    return Fail(QStringLiteral("bad turnaround"));
  config.wire.turnaround = std::chrono::milliseconds(turnaround);
  const int micDelay = p.value(QStringLiteral("mic-delay")).toInt(&ok);
  if (!ok || micDelay < 0)
    return Fail(QStringLiteral("bad microphone delay"));
  config.model.micDelay = std::chrono::milliseconds(micDelay);
  config.wire.pacing = !p.isSet(QStringLiteral("no-pacing"));
  config.demoActivity = p.isSet(QStringLiteral("demo"));
  auto& faults = config.wire.faults;
  faults.silent = p.isSet(QStringLiteral("silent"));
  if (!ParseRate(p, QStringLiteral("drop"), &faults.dropReplies) ||
      !ParseRate(p, QStringLiteral("corrupt"), &faults.corruptChecksum) ||
      !ParseRate(p, QStringLiteral("length"), &faults.badLength) ||
      !ParseRate(p, QStringLiteral("wrong-type"), &faults.wrongType) ||
      !ParseRate(p, QStringLiteral("garbage"), &faults.garbage))
    return Fail(QStringLiteral("a fault rate lies between 0 and 1"));
  double duration = 0;
  if (p.isSet(QStringLiteral("duration"))) {
    duration = p.value(QStringLiteral("duration")).toDouble(&ok);
    if (!ok || duration <= 0)
      return Fail(QStringLiteral("bad duration"));
  }

  if (p.isSet(QStringLiteral("script"))) {
    QFile file(p.value(QStringLiteral("script")));
    if (!file.open(QIODevice::ReadOnly))
      return Fail(QStringLiteral("cannot read the script"));
    config.script = file.readAll().toStdString();
  }

  std::ofstream traceFile;
  if (p.isSet(QStringLiteral("trace-file"))) {
    traceFile.open(p.value(QStringLiteral("trace-file")).toStdString());
    if (!traceFile)
      return Fail(QStringLiteral("cannot write the trace file"));
  }
  const bool traceToStderr = p.isSet(QStringLiteral("trace"));
  if (traceToStderr || traceFile.is_open()) {
    config.trace = [&traceFile, traceToStderr](const std::string& line) {
      if (traceToStderr)
        std::fprintf(stderr, "%s\n", line.c_str());
      if (traceFile.is_open())
        traceFile << line << std::endl;
    };
  }

  // Every device after the first (the script unplugged and replugged it) goes on its own line.
  config.deviceChanged = [](const std::string& path) {
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
  };

  // Shared with the standard-input reader, which may still hold it when main returns.
  const auto host = std::make_shared<murmex::SimulatorHost>(config);
  std::string error;
  if (!host->Start(&error))
    return Fail(QString::fromStdString(error));
  if (p.isSet(QStringLiteral("link")) &&
      !host->LinkSlave(p.value(QStringLiteral("link")).toStdString(), &error))
    return Fail(QString::fromStdString(error));
  std::printf("%s\n", host->SlavePath().c_str());
  std::fflush(stdout);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (p.isSet(QStringLiteral("stdin"))) {
    // Blocks in reading; left to end with the process.
    std::thread([host] {
      for (std::string line; std::getline(std::cin, line);)
        host->PostScriptLine(line);
    }).detach();
  }

  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(duration);
  while (!g_quit.load()) {
    if (duration > 0 && std::chrono::steady_clock::now() - start >= limit)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  host->Stop();
  return 0;
}
