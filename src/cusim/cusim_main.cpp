// murmex-cusim: a simulated central unit with its delegate units on a pseudo-terminal.

#include "common/command_line.h"
#include "common/string_table.h"
#include "cusim/simulator_host.h"
#include "settings/language_settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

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

// Written by the signal handler and read by the main loop every 20 ms; atomic because the two run
// in separate contexts.
std::atomic<bool> g_quit{false};

// Installed for SIGINT and SIGTERM; it only sets the flag, so the loop in main stops the host and
// main still returns 0.
extern "C" void OnSignal(int) {
  g_quit.store(true);
}

// Prints one line on stderr, prefixed with the program name, and yields the refused exit code for
// main to return.
int Fail(const QString& message) {
  std::fprintf(stderr, "murmex-cusim: %s\n", qPrintable(message));
  return murmex::kCommandLineRefused;
}

// The values of the options that have one when none is given.
constexpr char kDefaultUnits[] = "101-140";
// Given as CU/DU, as the option's value name says; each default is put into its help text and also
// used by Value when the option is absent.
constexpr char kDefaultFirmware[] = "2.06/1.30";
constexpr char kDefaultSeed[] = "1";
// The turnaround and mic-delay defaults are milliseconds.
constexpr char kDefaultTurnaround[] = "4";
constexpr char kDefaultMicDelay[] = "300";

// Each entry holds a name, a value name (empty for flags that take no value) and a help text; main
// builds the list once and uses it both for parsing and for the help.
QList<murmex::CommandLineOption> Options() {
  using murmex::Str;
  return {
      {QStringLiteral("units"), QStringLiteral("LIST"),
       Str(23551).arg(QLatin1String(kDefaultUnits))},
      {QStringLiteral("firmware"), QStringLiteral("CU/DU"),
       Str(23552).arg(QLatin1String(kDefaultFirmware))},
      {QStringLiteral("serial"), QStringLiteral("NUMBER"), Str(23553)},
      {QStringLiteral("script"), QStringLiteral("FILE"), Str(23554)},
      {QStringLiteral("stdin"), {}, Str(23555)},
      {QStringLiteral("demo"), {}, Str(23556)},
      {QStringLiteral("seed"), QStringLiteral("NUMBER"),
       Str(23557).arg(QLatin1String(kDefaultSeed))},
      {QStringLiteral("trace"), {}, Str(23558)},
      {QStringLiteral("trace-file"), QStringLiteral("FILE"), Str(23559)},
      {QStringLiteral("link"), QStringLiteral("PATH"), Str(23560)},
      {QStringLiteral("turnaround"), QStringLiteral("MS"),
       Str(23561).arg(QLatin1String(kDefaultTurnaround))},
      {QStringLiteral("mic-delay"), QStringLiteral("MS"),
       Str(23562).arg(QLatin1String(kDefaultMicDelay))},
      {QStringLiteral("no-pacing"), {}, Str(23563)},
      {QStringLiteral("silent"), {}, Str(23564)},
      {QStringLiteral("drop"), QStringLiteral("RATE"), Str(23565)},
      {QStringLiteral("corrupt"), QStringLiteral("RATE"), Str(23566)},
      {QStringLiteral("length"), QStringLiteral("RATE"), Str(23567)},
      {QStringLiteral("wrong-type"), QStringLiteral("RATE"), Str(23568)},
      {QStringLiteral("garbage"), QStringLiteral("RATE"), Str(23569)},
      {QStringLiteral("duration"), QStringLiteral("SECONDS"), Str(23570)},
      // Kept from earlier versions, whose help had a longer form.
      {QStringLiteral("help-all"), {}, Str(23502)},
  };
}

// Returns the given value, or byDefault when the option is absent, so an unset option with no
// default reads as an empty string.
QString Value(const murmex::CommandLine& line, const char* name, const char* byDefault = "") {
  return line.values.value(QString::fromLatin1(name), QString::fromLatin1(byDefault));
}

// When the option is absent, *rate keeps the config's own value and the call succeeds; otherwise
// the text must be a double from 0 to 1 inclusive, e.g. "0.25" passes and "1.5" or "x" fails.
bool ParseRate(const murmex::CommandLine& line, const char* name, double* rate) {
  if (!line.IsSet(QString::fromLatin1(name)))
    return true;
  bool ok = false;
  *rate = Value(line, name).toDouble(&ok);
  return ok && *rate >= 0.0 && *rate <= 1.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  // Applied before Options() and any other Str text below is built.
  murmex::ApplyProgramLanguage(QLocale::system());
  using murmex::Str;

  const QList<murmex::CommandLineOption> options = Options();
  // mid(1) drops the program name, so only the real arguments are parsed.
  const murmex::CommandLine line =
      murmex::ParseCommandLine(QCoreApplication::arguments().mid(1), options);
  // A refused command line starts nothing: one line and exit code 2, as every program here.
  if (line.request == murmex::CommandLine::Request::Refused)
    return Fail(line.error);
  // help-all gives the same help as the ordinary help request.
  if (line.request == murmex::CommandLine::Request::Help ||
      line.IsSet(QStringLiteral("help-all"))) {
    std::fputs(qPrintable(murmex::CommandLineHelp(QStringLiteral("murmex-cusim [OPTIONS]"),
                                                  Str(23550), options)),
               stdout);
    return 0;
  }
  if (line.request == murmex::CommandLine::Request::Version) {
    std::fputs(qPrintable(murmex::VersionLine(QStringLiteral("murmex-cusim"))), stdout);
    return 0;
  }
  // No positional arguments are accepted; the first stray one is named in the message.
  if (!line.positional.isEmpty())
    return Fail(Str(23507).arg(line.positional.constFirst()));

  murmex::SimulatorConfig config;
  // Without --units the default range is parsed; text that does not parse refuses the command
  // line.
  const auto units = murmex::ParseUnitList(Value(line, "units", kDefaultUnits).toStdString());
  if (!units)
    return Fail(Str(23571));
  config.model.units = *units;
  const auto firmware =
      murmex::ParseFirmware(Value(line, "firmware", kDefaultFirmware).toStdString());
  if (!firmware)
    return Fail(Str(23572));
  config.model.cuVersion = firmware->cu;
  config.model.duVersion = firmware->du;
  if (line.IsSet(QStringLiteral("serial"))) {
    bool ok = false;
    const uint serial = Value(line, "serial").toUInt(&ok);
    // The serial must fit in 24 bits: 16777215 passes, 16777216 is refused.
    if (!ok || serial > 0xFFFFFF)
      return Fail(Str(23573));
    config.model.serialNumber = serial;
  }
  bool ok = false;
  const uint seed = Value(line, "seed", kDefaultSeed).toUInt(&ok);
  if (!ok)
    return Fail(Str(23574));
  // One seed feeds the activity, the wire and the model, so runs with the same seed repeat.
  config.activitySeed = seed;
  config.wire.seed = seed;
  config.model.seed = seed;
  // ok is reused from the seed check; zero is allowed and negative values are refused.
  const int turnaround = Value(line, "turnaround", kDefaultTurnaround).toInt(&ok);
  if (!ok || turnaround < 0)
    return Fail(Str(23575));
  config.wire.turnaround = std::chrono::milliseconds(turnaround);
  const int micDelay = Value(line, "mic-delay", kDefaultMicDelay).toInt(&ok);
  if (!ok || micDelay < 0)
    return Fail(Str(23576));
  config.model.micDelay = std::chrono::milliseconds(micDelay);
  // Pacing stays on unless --no-pacing is given.
  config.wire.pacing = !line.IsSet(QStringLiteral("no-pacing"));
  config.demoActivity = line.IsSet(QStringLiteral("demo"));
  auto& faults = config.wire.faults;
  faults.silent = line.IsSet(QStringLiteral("silent"));
  // The checks stop at the first bad rate, and every rate failure shares one message.
  if (!ParseRate(line, "drop", &faults.dropReplies) ||
      !ParseRate(line, "corrupt", &faults.corruptChecksum) ||
      !ParseRate(line, "length", &faults.badLength) ||
      !ParseRate(line, "wrong-type", &faults.wrongType) ||
      !ParseRate(line, "garbage", &faults.garbage))
    return Fail(Str(23577));
  // Zero means run until a signal; a given duration must be positive and may be fractional, e.g.
  // 0.5 seconds.
  double duration = 0;
  if (line.IsSet(QStringLiteral("duration"))) {
    duration = Value(line, "duration").toDouble(&ok);
    if (!ok || duration <= 0)
      return Fail(Str(23578));
  }

  // The whole script file is read into memory before the host starts.
  if (line.IsSet(QStringLiteral("script"))) {
    QFile file(Value(line, "script"));
    if (!file.open(QIODevice::ReadOnly))
      return Fail(Str(23579));
    config.script = file.readAll().toStdString();
  }

  // Declared before host and captured by reference in the trace callback.
  std::ofstream traceFile;
  if (line.IsSet(QStringLiteral("trace-file"))) {
    traceFile.open(Value(line, "trace-file").toStdString());
    if (!traceFile)
      return Fail(Str(23580));
  }
  const bool traceToStderr = line.IsSet(QStringLiteral("trace"));
  // config.trace is set only when at least one target is chosen; with both, each line goes to
  // both, and endl flushes the file per line.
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
    // Flushed so that a program reading this output through a pipe sees each path at once.
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
  };

  // Shared with the standard-input reader, which may still hold it when main returns.
  const auto host = std::make_shared<murmex::SimulatorHost>(config);
  std::string error;
  if (!host->Start(&error))
    return Fail(Str(23581).arg(QString::fromStdString(error)));
  // Linking is tried only after Start succeeded, and its failure refuses like the other errors.
  if (line.IsSet(QStringLiteral("link")) &&
      !host->LinkSlave(Value(line, "link").toStdString(), &error))
    return Fail(Str(23582).arg(Value(line, "link"), QString::fromStdString(error)));
  // The first output line is the slave path; later device changes follow through deviceChanged.
  std::printf("%s\n", host->SlavePath().c_str());
  std::fflush(stdout);

  // Until these are installed, a signal ends the process by default.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (line.IsSet(QStringLiteral("stdin"))) {
    // Blocks in reading; left to end with the process.
    std::thread([host] {
      for (std::string line; std::getline(std::cin, line);)
        host->PostScriptLine(line);
    }).detach();
  }

  const auto start = std::chrono::steady_clock::now();
  const auto limit = std::chrono::duration<double>(duration);
  // Polling every 20 ms means a signal or the time limit is noticed within about 20 ms.
  while (!g_quit.load()) {
    if (duration > 0 && std::chrono::steady_clock::now() - start >= limit)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  host->Stop();
  return 0;
}
