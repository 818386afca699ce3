/*
 * Turns a program's argument list into a CommandLine and writes the matching help and version
 * texts. ParseCommandLine walks the arguments once and sorts each into the positional arguments,
 * the help or version flags, or a named option looked up in the caller's list with FindOption. The
 * first argument it cannot accept ends the walk with a Refused result carrying the error text.
 * CommandLineHelp lays out the same option list as a two-column table, and VersionLine is built on
 * BuildVersion.
 */
#include "common/command_line.h"

#include "common/string_table.h"

#include <algorithm>

namespace murmex {
namespace {

// Linear search by exact name. The pointer refers into options, so it stays valid only while that
// list lives unchanged.
const CommandLineOption* FindOption(const QList<CommandLineOption>& options, const QString& name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&name](const CommandLineOption& o) { return o.name == name; });
  return found == options.end() ? nullptr : &*found;
}

CommandLine Refused(const QString& error) {
  CommandLine line;
  line.request = CommandLine::Request::Refused;
  line.error = error;
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments,
                             const QList<CommandLineOption>& options) {
  CommandLine line;
  bool optionsEnded = false;
  bool help = false;
  bool version = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (optionsEnded || argument == QLatin1String("-") || !argument.startsWith(u'-')) {
      line.positional << argument;
      continue;
    }
    if (argument == QLatin1String("--")) {
      optionsEnded = true;
      continue;
    }
    // Help and version are only noted here. The loop goes on reading the rest, and the request is
    // chosen after it.
    if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
      help = true;
      continue;
    }
    if (argument == QLatin1String("-v") || argument == QLatin1String("--version")) {
      version = true;
      continue;
    }
    // For "--name=value", name is the text between "--" and "=": in "--out=a.txt" equals is 5, so
    // mid(2, 3) gives "out". A short option other than -h or -v leaves name empty and is refused
    // below as unknown.
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = argument.startsWith(QLatin1String("--"))
                             ? argument.mid(2, equals < 0 ? -1 : equals - 2)
                             : QString();
    // Reached by "--help=x" or "--version=x", which are refused with the same text as a switch
    // given a value.
    if (name == QLatin1String("help") || name == QLatin1String("version"))
      return Refused(Str(23504).arg(name));
    const CommandLineOption* option = name.isEmpty() ? nullptr : FindOption(options, name);
    if (option == nullptr)
      return Refused(Str(23505).arg(equals < 0 ? argument : argument.left(equals)));
    if (option->valueName.isEmpty()) {
      if (equals >= 0)
        return Refused(Str(23504).arg(name));
      line.values.insert(name, QString());
    } else if (equals >= 0) {
      line.values.insert(name, argument.mid(equals + 1));
    } else if (i + 1 < arguments.size()) {
      line.values.insert(name, arguments[++i]);
    } else {
      return Refused(Str(23506).arg(name, option->valueName));
    }
  }
  // Asked for help or the version, a program answers that and does nothing else.
  if (help)
    line.request = CommandLine::Request::Help;
  else if (version)
    line.request = CommandLine::Request::Version;
  return line;
}

QString CommandLineHelp(const QString& usage, const QString& description,
                        const QList<CommandLineOption>& options) {
  QList<std::pair<QString, QString>> rows;
  for (const CommandLineOption& o : options)
    rows.append({QStringLiteral("--%1%2").arg(
                     o.name, o.valueName.isEmpty() ? QString() : u' ' + o.valueName),
                 o.description});
  rows.append({QStringLiteral("-h, --help"), Str(23502)});
  rows.append({QStringLiteral("-v, --version"), Str(23503)});
  qsizetype width = 0;
  for (const auto& row : rows)
    width = std::max(width, row.first.size());
  QString text =
      Str(23500).arg(usage) + u'\n' + description + QStringLiteral("\n\n") + Str(23501) + u'\n';
  for (const auto& row : rows)
    text += QStringLiteral("  %1  %2\n").arg(row.first.leftJustified(width), row.second);
  return text;
}

QString BuildVersion() {
  return QStringLiteral(MURMEX_VERSION);
}

QString VersionLine(const QString& program) {
  return program + u' ' + BuildVersion() + u'\n';
}

}  // namespace murmex
