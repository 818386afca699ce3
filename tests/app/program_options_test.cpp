// The command line of every program: --help and --version are answered, anything unknown is
// refused with one line and exit code 2, and none of it creates a file or a folder anywhere (the
// programs run in an empty folder that is also their home, settings, data and runtime folder).
// What they say is in the console's language.
#include "common/command_line.h"
#include "common/languages.h"
#include "common/string_table.h"
#include "settings/console_profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// code stays -1 after a timeout or a crash, so any check on an exit code fails in those cases.
struct Outcome {
  int code = -1;
  QString out;
  QString err;
};

// name is the prefix the program puts on its refusal lines and the first word of its version line;
// path comes from a build definition.
struct Program {
  const char* name;
  const char* path;
  // Arguments that are not options but still wrong for the program.
  QStringList strayArguments;
};

// The demo-profile program must stay at index 2, since a test takes it by that index and asserts
// its name.
const Program kPrograms[] = {
    {"murmex-control", MURMEX_CONTROL_PROGRAM, {QStringLiteral("start")}},
    {"murmex-cusim", MURMEX_CUSIM_PROGRAM, {QStringLiteral("profile")}},
    {"murmex-demo-profile",
     MURMEX_DEMO_PROFILE_PROGRAM,
     {QStringLiteral("a"), QStringLiteral("b")}},
    {"murmex-report", MURMEX_REPORT_PROGRAM, {QStringLiteral("attendance")}},
    {"murmex-camsim", MURMEX_CAMSIM_PROGRAM, {QStringLiteral("camera")}},
};

// The words of a text before its first place.
QString Lead(const QString& language, int id) {
  // Everything before the first '%' is kept, so a table text "A %1 B" gives "A ". A text without
  // '%' is returned whole.
  return StrIn(language, id).section(u'%', 0, 0);
}

// True as soon as one character is in the Cyrillic script; an empty text gives false.
bool HasCyrillic(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

class ProgramOptionsTest : public ::testing::Test {
 protected:
  // argc and argv are static because QCoreApplication keeps references to them. The application is
  // made only once for the whole process and never deleted.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "program_options_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
      new QCoreApplication(argc, argv);
  }

  // The programs start without settings of their own, on a system whose language has no table
  // (so they speak Russian), unless the environment given says otherwise.
  Outcome Start(const Program& program, const QStringList& arguments,
                const QHash<QString, QString>& setting = {}) {
    // Every home, config, data, cache, state, runtime and temp variable points at the scratch
    // folder, so anything a program writes lands where Created() looks.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
      environment.insert(QString::fromLatin1(variable), scratch_.path());
    // A profile named by the calling shell would otherwise decide the language.
    environment.remove(QStringLiteral("MURMEX_PROFILE"));
    // keys() returns a copy, so removing entries while looping over it is fine. Dropping LC_* and
    // LANGUAGE leaves LANG as the only locale input.
    for (const QString& variable : environment.keys()) {
      if (variable.startsWith(QLatin1String("LC_")) || variable == QLatin1String("LANGUAGE"))
        environment.remove(variable);
    }
    // C.UTF-8 is a system language without a table, which is what makes the programs speak Russian
    // by default.
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // Entries passed by a test are inserted last, so they override LANG and the removals above.
    for (auto it = setting.cbegin(); it != setting.cend(); ++it)
      environment.insert(it.key(), it.value());
    // The offscreen platform lets GUI programs start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(scratch_.path());
    process.start(QString::fromUtf8(program.path), arguments);
    Outcome run;
    // After 60 s the process is killed and the default Outcome is returned: code -1 and empty
    // output.
    if (!process.waitForFinished(60000)) {
      process.kill();
      process.waitForFinished();
      return run;
    }
    // A crash reports -1 rather than whatever exit code Qt holds for it.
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

// The scratch folder is shared by every program in the loop, so the final Created() check covers
// all runs so far.
TEST_F(ProgramOptionsTest, EveryProgramAnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
  ASSERT_TRUE(scratch_.isValid());
  // %1 becomes the escaped program name, so the whole output must be, for example, "murmex-report
  // 1.2.3" followed by one newline.
  const QRegularExpression version(QStringLiteral("^%1 \\d+\\.\\d+\\.\\d+\\n$"));
  for (const Program& program : kPrograms) {
    const QString name = QString::fromLatin1(program.name);
    SCOPED_TRACE(program.name);
    for (const char* help : {"--help", "-h"}) {
      const Outcome run = Start(program, {QString::fromLatin1(help)});
      EXPECT_EQ(run.code, 0) << help << run.err.toStdString();
      // The help must open with the part of string 23500 before its first placeholder, in
      // kSourceLanguage, and must name the program.
      EXPECT_TRUE(run.out.startsWith(Lead(QString(kSourceLanguage), 23500)) &&
                  run.out.contains(name))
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
    // The refused cases are an unknown long option, an unknown short option, a value given to a
    // flag, and the program's own stray arguments.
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
      // Exactly one newline means the refusal is a single line.
      EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    EXPECT_EQ(Created(), QStringList()) << "nothing is made when the command line is not run";
  }
}

// Each program's help, a refused option and a refusal of its own, in the language of the
// console's settings (those of the profile in MURMEX_PROFILE) or, without one there, the
// system's when a table exists for it, else Russian.
TEST_F(ProgramOptionsTest, EveryProgramSpeaksTheConsolesLanguage) {
  QTemporaryDir profiles;
  ASSERT_TRUE(profiles.isValid());
  // The lambda makes a folder named after the language and writes that language as Language into
  // the folder's settings file. The folder is then given through MURMEX_PROFILE.
  const auto profile = [&profiles](const QString& language) {
    const QString dir = profiles.filePath(language);
    EXPECT_TRUE(QDir().mkpath(dir));
    QSettings(ProfileSettingsFile(dir), QSettings::IniFormat)
        .setValue(QStringLiteral("Language"), language);
    return dir;
  };
  const QString en = QStringLiteral("en");
  const QString ru = QStringLiteral("ru");
  const QString profileVariable = QStringLiteral("MURMEX_PROFILE");
  const QString lang = QStringLiteral("LANG");
  struct Case {
    const char* what;
    QHash<QString, QString> environment;
    QString speaks;
  };
  // Settings beat LANG. Without settings, LANG decides only when a table exists for it, so de
  // falls back to Russian.
  const Case cases[] = {
      {"English in the settings", {{profileVariable, profile(en)}}, en},
      {"Russian in the settings on an English system",
       {{profileVariable, profile(ru)}, {lang, QStringLiteral("en_GB.UTF-8")}},
       ru},
      {"no settings on an English system", {{lang, QStringLiteral("en_US.UTF-8")}}, en},
      {"no settings on a system in a language without a table",
       {{lang, QStringLiteral("de_DE.UTF-8")}},
       ru},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Program& program : kPrograms) {
      SCOPED_TRACE(program.name);
      const Outcome help = Start(program, {QStringLiteral("--help")}, c.environment);
      const Outcome unknown = Start(program, {QStringLiteral("--bogus")}, c.environment);
      const Outcome stray = Start(program, program.strayArguments, c.environment);
      EXPECT_EQ(help.code, 0);
      EXPECT_EQ(unknown.code, kCommandLineRefused);
      EXPECT_EQ(stray.code, kCommandLineRefused);
      EXPECT_TRUE(help.out.startsWith(Lead(c.speaks, 23500))) << help.out.toStdString();
      EXPECT_TRUE(help.out.contains(StrIn(c.speaks, 23501))) << help.out.toStdString();
      EXPECT_TRUE(unknown.err.contains(Lead(c.speaks, 23505))) << unknown.err.toStdString();
      const QString said = help.out + unknown.err + stray.err;
      // English output must contain no Cyrillic at all. Russian output must carry string 23502 in
      // its help and Cyrillic in the stray refusal.
      if (c.speaks == en) {
        EXPECT_FALSE(HasCyrillic(said)) << said.toStdString();
      } else {
        EXPECT_TRUE(help.out.contains(StrIn(ru, 23502))) << help.out.toStdString();
        EXPECT_TRUE(HasCyrillic(stray.err)) << stray.err.toStdString();
      }
    }
  }
}

// The demo council may speak another language than the console: what the program says about
// its work stays in the console's.
TEST_F(ProgramOptionsTest, TheDemoProfileFailureIsToldInTheConsolesLanguage) {
  // A regular file named "file" makes "file/profile" impossible to create, so the demo profile
  // fails with exit code 1.
  QFile blocker(scratch_.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const QString folder = scratch_.filePath(QStringLiteral("file/profile"));
  const Program& maker = kPrograms[2];
  ASSERT_STREQ(maker.name, "murmex-demo-profile");
  struct Case {
    const char* system;
    const char* council;
    QString speaks;
  };
  // In each case the council language differs from the system language; with no profile set, the
  // system language picks the message.
  const Case cases[] = {{"C.UTF-8", "en", QStringLiteral("ru")},
                        {"en_US.UTF-8", "ru", QStringLiteral("en")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.council);
    const Outcome run =
        Start(maker, {QStringLiteral("--language"), QString::fromLatin1(c.council), folder},
              {{QStringLiteral("LANG"), QString::fromLatin1(c.system)}});
    EXPECT_EQ(run.code, 1);
    const QString expected =
        QStringLiteral("murmex-demo-profile: ") + StrIn(c.speaks, 23526).arg(folder) + u'\n';
    EXPECT_EQ(run.err.toStdString(), expected.toStdString());
  }
}

// The menu entry of the console in every language with a table: the plain keys in English, the
// others under their language code, the Russian in Russian.
TEST(DesktopEntryTest, NameAndCommentInEveryLanguage) {
  QFile file(QStringLiteral(MURMEX_DESKTOP_ENTRY));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QHash<QString, QString> keys;
  // Lines are split at the first '=', so a value may itself contain '='. A key that appears again
  // replaces the earlier value.
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    if (line.contains(u'='))
      keys.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
  }
  for (const char* key : {"Name", "GenericName", "Comment"}) {
    SCOPED_TRACE(key);
    const QString plain = QString::fromLatin1(key);
    EXPECT_FALSE(keys.value(plain).isEmpty());
    EXPECT_FALSE(HasCyrillic(keys.value(plain))) << keys.value(plain).toStdString();
    // English is the plain key, so only the other table languages need a bracketed variant.
    for (const QString& language : TableLanguages()) {
      if (language == QLatin1String("en"))
        continue;
      EXPECT_FALSE(keys.value(plain + u'[' + language + u']').isEmpty()) << language.toStdString();
    }
  }
  EXPECT_TRUE(HasCyrillic(keys.value(QStringLiteral("Comment[ru]"))));
}

TEST(CommandLineTest, OptionsValuesAndRefusals) {
  // database takes a DIR value; quiet is a flag that must not take one.
  const QList<CommandLineOption> options = {
      {QStringLiteral("database"), QStringLiteral("DIR"), QString()},
      {QStringLiteral("quiet"), QString(), QString()}};
  using R = CommandLine::Request;
  struct Case {
    QStringList arguments;
    R request;
    QStringList positional;
    QString database;  // "-" when not given
    QString error;
  };
  // The cases show the rules. "--opt=v" splits at the first '='. A lone "-" is positional, and
  // everything after "--" is positional. --version after positionals still asks for the version,
  // but --help wins over --version. A missing value, a value given to a flag and any unknown
  // option are refused, even after --help. "--bogus=1" is reported as "--bogus".
  const Case cases[] = {
      {{"a", "b"}, R::Run, {"a", "b"}, "-", ""},
      {{"--database", "d", "a"}, R::Run, {"a"}, "d", ""},
      {{"--database=d=e", "--quiet"}, R::Run, {}, "d=e", ""},
      {{"-", "--", "--quiet", "-x"}, R::Run, {"-", "--quiet", "-x"}, "-", ""},
      {{"a", "--version"}, R::Version, {"a"}, "-", ""},
      {{"--version", "--help"}, R::Help, {}, "-", ""},
      {{"--database"}, R::Refused, {}, "-", Str(23506).arg("database", "DIR")},
      {{"--quiet=1"}, R::Refused, {}, "-", Str(23504).arg("quiet")},
      {{"--help=yes"}, R::Refused, {}, "-", Str(23504).arg("help")},
      {{"--help", "--data"}, R::Refused, {}, "-", Str(23505).arg("--data")},
      {{"-q"}, R::Refused, {}, "-", Str(23505).arg("-q")},
      {{"--bogus=1"}, R::Refused, {}, "-", Str(23505).arg("--bogus")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const CommandLine line = ParseCommandLine(c.arguments, options);
    EXPECT_EQ(line.request, c.request);
    EXPECT_EQ(line.error, c.error);
    // Refused lines are checked only for request and error.
    if (c.request == R::Refused)
      continue;
    EXPECT_EQ(line.positional, c.positional);
    // "-" is the fallback when no database value was stored.
    EXPECT_EQ(line.values.value(QStringLiteral("database"), QStringLiteral("-")), c.database);
  }
  const QString help =
      CommandLineHelp(QStringLiteral("prog DIR"), QStringLiteral("Does it."), options);
  // The help layout is the usage line, the description, a blank line, then the header from string
  // 23501.
  EXPECT_TRUE(help.startsWith(Str(23500).arg("prog DIR") + QStringLiteral("\nDoes it.\n\n") +
                              Str(23501) + u'\n'));
  // Option names are padded into a column before their descriptions.
  EXPECT_TRUE(help.contains(QStringLiteral("  --database DIR  ")));
  EXPECT_TRUE(help.contains(QStringLiteral("  -v, --version   ") + Str(23503) + u'\n'));
}

}  // namespace
}  // namespace murmex
