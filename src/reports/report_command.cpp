#include "reports/report_command.h"

#include "common/command_line.h"
#include "reports/database_reports.h"
#include "reports/report_export.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/pg_store.h"
#include "storage/schema.h"
#include "storage/server_address.h"
#include "storage/store.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <memory>

namespace murmex {
namespace {

// The data layer's messages have no window here; the one-line error says what went wrong.
class SilentSink : public MessageSink {
 public:
  void ShowMessage(int, const QList<int>&, MessageIcon) override {}
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultNo; }
};

struct Request {
  QString layout;
  QString output;
  QString database;
  CommandLine::Request asked = CommandLine::Request::Run;
};

const QList<CommandLineOption>& Options() {
  static const QList<CommandLineOption> options = {
      {QStringLiteral("database"), QStringLiteral("DIR|ADDRESS|service=NAME"),
       QStringLiteral("The database to read (see below).")}};
  return options;
}

QString Usage() {
  const QString description =
      QStringLiteral(
          "Renders a report of the delegate database into OUTPUT.\n\n"
          "Layouts: %1\n"
          "Formats (by the extension of OUTPUT): .pdf .rtf .csv .xlsx\n"
          "DIR: a database folder; default: the selected database of the user's settings\n"
          "(of the profile named in MURMEX_PROFILE when it is set).\n"
          "ADDRESS: a database on a PostgreSQL server, "
          "postgresql://user@host:port/database?sslmode=MODE;\n"
          "service=NAME: the server database of a service of the user's libpq service file.\n"
          "The password comes from the user's password file (~/.pgpass), never from here.\n"
          "attendance and fees report the meeting in the attendance log; with none there the\n"
          "exit code is %2 and no file is written.")
          .arg(DatabaseReportNames().join(QStringLiteral(", ")))
          .arg(kReportNoMeeting);
  return CommandLineHelp(
      QStringLiteral("murmex-report LAYOUT OUTPUT [--database DIR|ADDRESS|service=NAME]"),
      description, Options());
}

// Parses the arguments; an empty answer with error set on a mistake.
std::optional<Request> Parse(const QStringList& args, QString* error) {
  const CommandLine line = ParseCommandLine(args, Options());
  if (line.request == CommandLine::Request::Refused) {
    *error = line.error;
    return std::nullopt;
  }
  Request r;
  r.asked = line.request;
  if (r.asked != CommandLine::Request::Run)
    return r;
  if (line.positional.size() != 2) {
    *error = QStringLiteral("expected LAYOUT and OUTPUT (see --help)");
    return std::nullopt;
  }
  r.layout = line.positional[0];
  r.output = line.positional[1];
  r.database = line.values.value(QStringLiteral("database"));
  if (line.IsSet(QStringLiteral("database")) && r.database.isEmpty()) {
    *error = QStringLiteral("--database needs a folder or a server address");
    return std::nullopt;
  }
  return r;
}

// The settings of the console this program reports for, opened for reading.
std::unique_ptr<SettingsStore> OpenSettings(const QString& profile) {
  if (profile.isEmpty())
    return SettingsStore::OpenDefault();
  return SettingsStore::OpenFile(ProfileSettingsFile(profile));
}

QString StringIfPresent(SettingsStore& settings, const QString& name) {
  return settings.Contains(name) ? settings.ReadStringSetting(name, {}) : QString();
}

// The selected database of the settings, or empty when there is none.
QString SelectedDatabaseDir(SettingsStore& settings, const QString& profile) {
  const QString root = profile.isEmpty() ? LookUpDataRoot() : DataRootFromBase(profile);
  const QString list = QDir(root).filePath(DatabaseCatalog::ListFileName());
  if (!QFileInfo(list).isFile())
    return {};
  DatabaseCatalog catalog(root);
  catalog.UseList(DatabaseCatalog::LoadListFile(list),
                  settings.ReadIntIfPresent(QStringLiteral("SelectedDatabase")).value_or(0));
  return catalog.CurrentDatabaseDir();
}

// The catalog form of a server database named on the command line ("service=NAME" for a service
// of the libpq service file); the text itself when it names a folder; empty with error set when
// it is neither.
QString DatabaseLocation(const QString& text, QString* error) {
  static const QString kService = QStringLiteral("service=");
  QString location = text;
  if (text.startsWith(kService)) {
    ServerAddress address;
    address.service = text.mid(kService.size());
    location = address.ToString();
  }
  if (!store::IsServerLocation(location))
    return location;
  QString why;
  if (!ServerAddress::Parse(location, &why)) {
    // The text itself is not repeated: it may carry a password by mistake.
    *error = QStringLiteral("not a server database address (%1)").arg(why);
    return {};
  }
  return location;
}

// Why a database that exists cannot be read, in the words of the one-line error.
QString Unreadable(const QString& location) {
  const std::optional<ServerAddress> address = ServerAddress::Parse(location);
  if (!address)
    return QStringLiteral("not a database of this version, or held open by a running console");
  switch (pg_store::DiagnoseOpen(*address)) {
    case pg_store::OpenProblem::InUse:
      return QStringLiteral("held open by a running console");
    case pg_store::OpenProblem::Unreachable:
      return QStringLiteral("the server does not answer");
    case pg_store::OpenProblem::Refused:
      return QStringLiteral(
          "the server refused the connection: check the user, the database "
          "name and the password file");
    case pg_store::OpenProblem::CannotConnect:
      return QStringLiteral("cannot connect to the server");
    case pg_store::OpenProblem::None:
      break;
  }
  return QStringLiteral("not a database of this version");
}

// Whether the database at location is one of the current version that nobody holds open; the
// version is checked first so that an old database is never converted by a program that only
// reads.
bool DatabaseReadable(const QString& location) {
  if (!store::DatabaseExists(location))
    return false;
  DbConnection probe;
  if (!probe.Open(location, false))
    return false;
  return ReadSchemaVersion(probe) == kSchemaVersion;
}

}  // namespace

std::optional<int> AnswerReportCommandLine(const QStringList& arguments, QTextStream& out,
                                           QTextStream& err) {
  QString error;
  const std::optional<Request> request = Parse(arguments, &error);
  if (!request) {
    err << "murmex-report: " << error << Qt::endl;
    return kReportCommandFailed;
  }
  if (request->asked == CommandLine::Request::Help) {
    out << Usage();
    out.flush();
    return 0;
  }
  if (request->asked == CommandLine::Request::Version) {
    out << VersionLine(QStringLiteral("murmex-report"));
    out.flush();
    return 0;
  }
  return std::nullopt;
}

int RunReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (const std::optional<int> answered = AnswerReportCommandLine(arguments, out, err))
    return *answered;
  QString error;
  const std::optional<Request> request = Parse(arguments, &error);
  if (!DatabaseReportNames().contains(request->layout)) {
    err << "murmex-report: unknown layout " << request->layout << " (see --help)" << Qt::endl;
    return kReportCommandFailed;
  }
  const std::optional<ReportFormat> format = ReportFormatFromFileName(request->output);
  if (!format) {
    err << "murmex-report: unknown output format of " << request->output
        << " (use .pdf, .rtf, .csv or .xlsx)" << Qt::endl;
    return kReportCommandFailed;
  }
  if (!QFileInfo(QFileInfo(request->output).absolutePath()).isDir()) {
    err << "murmex-report: the folder of " << request->output << " does not exist" << Qt::endl;
    return kReportCommandFailed;
  }

  const QString profile = ConsoleProfileFromEnvironment();
  std::unique_ptr<SettingsStore> settings = OpenSettings(profile);
  QString dir = request->database;
  if (dir.isEmpty()) {
    dir = SelectedDatabaseDir(*settings, profile);
    if (dir.isEmpty()) {
      err << "murmex-report: no database is selected in the settings; use --database DIR"
          << Qt::endl;
      return kReportCommandFailed;
    }
  }
  dir = DatabaseLocation(dir, &error);
  if (dir.isEmpty()) {
    err << "murmex-report: " << error << Qt::endl;
    return kReportCommandFailed;
  }
  const bool server = store::IsServerLocation(dir);
  if (!server) {
    dir = QDir(dir).absolutePath();
    if (!QFileInfo(dir).isDir()) {
      err << "murmex-report: no database folder " << dir << Qt::endl;
      return kReportCommandFailed;
    }
  }
  const QString shown = server ? ServerAddress::Parse(dir)->DisplayText() : dir;
  if (!DatabaseReadable(dir)) {
    err << "murmex-report: cannot read the database in " << shown << " (" << Unreadable(dir) << ")"
        << Qt::endl;
    return kReportCommandFailed;
  }

  // A server database is named by its address alone; a folder by its place under its data root.
  DatabaseCatalog catalog(server ? QString() : QFileInfo(dir).absolutePath());
  const QString name = server ? shown : QFileInfo(dir).fileName();
  catalog.UseList({name, server ? dir : u'\\' + name}, 0);
  SilentSink sink;
  DelegateDatabase dm(catalog, sink);
  if (!dm.TablesOpen()) {
    err << "murmex-report: cannot open the tables in " << shown << Qt::endl;
    return kReportCommandFailed;
  }
  if (ReportsMeeting(request->layout) && !HasMeetingToReport(dm)) {
    err << "murmex-report: no meeting to report in " << shown
        << ": its attendance log is empty (the console empties it when it starts and when a "
           "stopped conference is closed)"
        << Qt::endl;
    return kReportNoMeeting;
  }
  DatabaseReportOptions options;
  options.reportHeader = StringIfPresent(*settings, QStringLiteral("ReportHeader"));
  options.feeMethod = settings->ReadIntIfPresent(QStringLiteral("FeeMethod")).value_or(0);
  options.printedAt = QDateTime::currentDateTime();
  const std::optional<ReportDocument> doc = DatabaseReport(request->layout, dm, options);
  if (!doc || !ExportReport(*doc, request->output, *format, &error)) {
    err << "murmex-report: cannot write " << request->output << ": " << error << Qt::endl;
    return kReportCommandFailed;
  }
  return 0;
}

}  // namespace murmex
