// murmex-legacy-helper: reads one file of an older installation with the old C libraries and
// hands the result to the console on standard output. It runs as a process of its own so that a
// damaged file that crashes or hangs a library ends this process only (see helper_process.h).
//   murmex-legacy-helper table FILE.DB   the table, as legacy_tables.h reads it
//   murmex-legacy-helper svg FILE.EMF    the metafile as SVG
#include "common/command_line.h"
#include "common/string_table.h"
#include "legacy/legacy_tables.h"
#include "rules/display/metafile_svg.h"
#include "settings/language_settings.h"
#include "storage/paradox_table.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int kUnreadable = 3;

int Fail(const QString& why) {
  QTextStream(stderr) << why << Qt::endl;
  return kUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  murmex::ApplyProgramLanguage(QLocale::system());
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const murmex::CommandLine line = murmex::ParseCommandLine(args, {});
  QTextStream out(stdout);
  switch (line.request) {
    case murmex::CommandLine::Request::Help:
      out << murmex::CommandLineHelp(QStringLiteral("murmex-legacy-helper table FILE | svg FILE"),
                                     murmex::Str(23270), {});
      return 0;
    case murmex::CommandLine::Request::Version:
      out << murmex::VersionLine(QStringLiteral("murmex-legacy-helper")) << Qt::endl;
      return 0;
    case murmex::CommandLine::Request::Refused:
      QTextStream(stderr) << "murmex-legacy-helper: " << line.error << Qt::endl;
      return murmex::kCommandLineRefused;
    case murmex::CommandLine::Request::Run:
      break;
  }
  const QStringList& p = line.positional;
  if (p.size() != 2 || (p[0] != QLatin1String("table") && p[0] != QLatin1String("svg"))) {
    QTextStream(stderr) << "murmex-legacy-helper: " << murmex::Str(23271) << Qt::endl;
    return murmex::kCommandLineRefused;
  }
  QFile output;
  if (!output.open(stdout, QIODevice::WriteOnly))
    return Fail(murmex::Str(23272));
  if (p[0] == QLatin1String("svg")) {
    const murmex::MetafileSvg svg = murmex::MetafileFileToSvg(p[1]);
    if (svg.svg.isEmpty())
      return Fail(svg.error);
    output.write(svg.svg);
    return 0;
  }
  const murmex::ParadoxReadResult read = murmex::ReadParadoxTable(p[1]);
  if (!read.ok)
    return Fail(read.error);
  QDataStream stream(&output);
  murmex::WriteLegacyTableStream(stream, read.table);
  return 0;
}
