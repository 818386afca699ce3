#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace murmex {

// An option a program takes besides --help and --version, written "--name" (a switch) or
// "--name VALUE" / "--name=VALUE".
struct CommandLineOption {
  QString name;       // without the leading "--"
  QString valueName;  // empty for a switch
  QString description;
};

// What the command line of one of the console's programs asks for.
struct CommandLine {
  enum class Request { Run, Help, Version, Refused };

  Request request = Request::Run;
  // The arguments that are not options, in order.
  QStringList positional;
  // The options given, by name; a switch has an empty value.
  QHash<QString, QString> values;
  // Why the command line was refused: one line for standard error, without the program's name.
  QString error;

  bool IsSet(const QString& name) const { return values.contains(name); }
};

// Exit code of a program whose command line was refused.
inline constexpr int kCommandLineRefused = 2;

// Reads the arguments after the program's name. Every argument that begins with "-" (and is not
// "-" itself) must be -h or --help (the help is asked for, whatever else is given), -v or
// --version (the version, unless the help is asked for) or one of options; anything else refuses
// the whole command line. After "--" every argument is positional. The caller checks the number
// of positional arguments.
CommandLine ParseCommandLine(const QStringList& arguments, const QList<CommandLineOption>& options);

// The text --help prints: the usage line, what the program does, its options and the two that
// every program takes.
QString CommandLineHelp(const QString& usage, const QString& description,
                        const QList<CommandLineOption>& options);

// The version the build declares (major.minor.patch).
QString BuildVersion();
// What --version prints: "program version".
QString VersionLine(const QString& program);

}  // namespace murmex
