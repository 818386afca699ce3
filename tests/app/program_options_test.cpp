// The command line of every program: --help and --version are answered, anything unknown is
// refused with one line and exit code 2, and none of it creates a file or a folder anywhere (the
// programs run in an empty folder that is also their home, settings, data and runtime folder).
#include "common/command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

struct Outcome {
  int code = -1;
  QString out;
  QString err;
};

struct Program {
  const char* name;
  const char* path;
  // Arguments that are not options but still wrong for the program.
  QStringList strayArguments;
};

const Program kPrograms[] = {
    {"murmex-control", MURMEX_CONTROL_PROGRAM, {QStringLiteral("start")}},
    {"murmex-cusim", MURMEX_CUSIM_PROGRAM, {QStringLiteral("profile")}},
    {"murmex-demo-profile",
     MURMEX_DEMO_PROFILE_PROGRAM,
     {QStringLiteral("a"), QStringLiteral("b")}},
    {"murmex-report", MURMEX_REPORT_PROGRAM, {QStringLiteral("attendance")}},
    {"murmex-import-legacy",
     MURMEX_IMPORT_LEGACY_PROGRAM,
     {QStringLiteral("a"), QStringLiteral("b")}},
    {"murmex-legacy-helper", MURMEX_LEGACY_HELPER_PROGRAM, {QStringLiteral("table")}},
};

class ProgramOptionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "program_options_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
      new QCoreApplication(argc, argv);
  }

  Outcome Start(const Program& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
      environment.insert(QString::fromLatin1(variable), scratch_.path());
    environment.remove(QStringLiteral("MURMEX_PROFILE"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch_.path());
    process.start(QString::fromUtf8(program.path), arguments);
    Outcome run;
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return run;
    }
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
  }

  // Everything found in the scratch folder.
  QStringList Created() const {
    QStringList found;
    QDirIterator it(scratch_.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      found << it.next();
    return found;
  }

  QTemporaryDir scratch_;
};

TEST_F(ProgramOptionsTest, EveryProgramAnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
  ASSERT_TRUE(scratch_.isValid());
  const QRegularExpression version(QStringLiteral("^%1 \\d+\\.\\d+\\.\\d+\\n$"));
  for (const Program& program : kPrograms) {
    const QString name = QString::fromLatin1(program.name);
    SCOPED_TRACE(program.name);
    for (const char* help : {"--help", "-h"}) {
      const Outcome run = Start(program, {QString::fromLatin1(help)});
      EXPECT_EQ(run.code, 0) << help << run.err.toStdString();
      EXPECT_TRUE(run.out.contains(QStringLiteral("Usage: ")) && run.out.contains(name))
          << run.out.toStdString();
      EXPECT_TRUE(run.out.contains(QStringLiteral("--version"))) << run.out.toStdString();
      EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    for (const char* asked : {"--version", "-v"}) {
      const Outcome run = Start(program, {QString::fromLatin1(asked)});
      EXPECT_EQ(run.code, 0) << asked;
      EXPECT_TRUE(QRegularExpression(version.pattern().arg(QRegularExpression::escape(name)))
                      .match(run.out)
                      .hasMatch())
          << run.out.toStdString();
    }
    const QList<QStringList> refused = {{QStringLiteral("--bogus")},
                                        {QStringLiteral("-x")},
                                        {QStringLiteral("--help=yes")},
                                        program.strayArguments};
    for (const QStringList& arguments : refused) {
      SCOPED_TRACE(arguments.join(u' ').toStdString());
      const Outcome run = Start(program, arguments);
      EXPECT_EQ(run.code, kCommandLineRefused) << run.err.toStdString();
      EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
      EXPECT_TRUE(run.err.startsWith(name + QStringLiteral(": "))) << run.err.toStdString();
      EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    EXPECT_EQ(Created(), QStringList()) << "nothing is made when the command line is not run";
  }
}

TEST(CommandLineTest, OptionsValuesAndRefusals) {
  const QList<CommandLineOption> options = {
      {QStringLiteral("database"), QStringLiteral("DIR"), QString()},
      {QStringLiteral("quiet"), QString(), QString()}};
  using R = CommandLine::Request;
  struct Case {
    QStringList arguments;
    R request;
    QStringList positional;
    QString database;  // "-" when not given
    const char* error;
  };
  const Case cases[] = {
      {{"a", "b"}, R::Run, {"a", "b"}, "-", ""},
      {{"--database", "d", "a"}, R::Run, {"a"}, "d", ""},
      {{"--database=d=e", "--quiet"}, R::Run, {}, "d=e", ""},
      {{"-", "--", "--quiet", "-x"}, R::Run, {"-", "--quiet", "-x"}, "-", ""},
      {{"a", "--version"}, R::Version, {"a"}, "-", ""},
      {{"--version", "--help"}, R::Help, {}, "-", ""},
      {{"--database"}, R::Refused, {}, "-", "--database needs DIR"},
      {{"--quiet=1"}, R::Refused, {}, "-", "--quiet takes no value"},
      {{"--help=yes"}, R::Refused, {}, "-", "--help takes no value"},
      {{"--help", "--data"}, R::Refused, {}, "-", "unknown option --data (see --help)"},
      {{"-q"}, R::Refused, {}, "-", "unknown option -q (see --help)"},
      {{"--bogus=1"}, R::Refused, {}, "-", "unknown option --bogus (see --help)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const CommandLine line = ParseCommandLine(c.arguments, options);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.error, QString::fromLatin1(c.error));
    if (c.request == R::Refused)
      continue;
    EXPECT_EQ(line.positional, c.positional);
    EXPECT_EQ(line.values.value(QStringLiteral("database"), QStringLiteral("-")), c.database);
  }
  const QString help =
      CommandLineHelp(QStringLiteral("prog DIR"), QStringLiteral("Does it."), options);
  EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: prog DIR\nDoes it.\n\nOptions:\n")));
  EXPECT_TRUE(help.contains(QStringLiteral("  --database DIR  ")));
  EXPECT_TRUE(help.contains(QStringLiteral("  -v, --version   Show the version and exit.\n")));
}

}  // namespace
}  // namespace murmex
