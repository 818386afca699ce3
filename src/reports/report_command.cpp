/*
 * Runs the murmex-report command line: it parses the layout, output and options, finds a database
 * it can read, then builds and writes one report. Parse turns the arguments into a Request.
 * RequestedDatabase resolves --database, or the database selected in the settings, into an
 * absolute folder or a server location, and rejects one whose schema version differs. The layout
 * then picks the path. The archive commands (meetings, verify) print to out. Speaking reads
 * statistics between two dates. Open-data writes one archived meeting as JSON. Minutes and
 * archived attendance or fees read the meeting archive. Any other layout goes through a
 * DelegateDatabase opened on a catalog with one entry. Each failure writes one "murmex-report:"
 * line on err and returns an exit code.
 */
#include "reports/report_command.h"

#include "common/command_line.h"
#include "common/string_table.h"
#include "reports/database_reports.h"
#include "reports/meeting_open_data.h"
#include "reports/minutes_report.h"
#include "reports/report_export.h"
#include "reports/speaking_statistics.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/language_settings.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/db_connection.h"
#include "storage/delegate_database.h"
#include "storage/meeting_archive.h"
#include "storage/meeting_journal.h"
#include "storage/message_sink.h"
#include "storage/pg_store.h"
#include "storage/schema.h"
#include "storage/server_address.h"
#include "storage/store.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <memory>

namespace murmex {
namespace {

// The data layer's messages have no window here; the one-line error says what went wrong.
class SilentSink : public MessageSink {
 public:
  // Messages are dropped; the caller prints its own one-line error instead.
  void ShowMessage(int, const QList<int>&, MessageIcon) override {}
  // Each question is answered with kResultNo, so the data layer never waits for a user that is not
  // there.
  int Ask(int, const QList<int>&, MessageIcon, MessageButtons) override { return kResultNo; }
};

// These layouts are commands on the archive: they print to out and take no OUTPUT argument.
const QStringList& ArchiveCommands() {
  static const QStringList commands{QStringLiteral("meetings"), QStringLiteral("verify")};
  return commands;
}

// For an archive command, layout holds the command name and output stays empty.
struct Request {
  QString layout;
  QString output;
  QString database;
  QString meeting;  // --meeting: an archived meeting's id, or "last"
  QString from;     // --from and --to: the days of the speaking statistics
  QString to;
  CommandLine::Request asked = CommandLine::Request::Run;
};

// Each option takes a value; the texts in the third place are its help lines.
QList<CommandLineOption> Options() {
  return {{QStringLiteral("database"), QStringLiteral("DIR|ADDRESS|service=NAME"), Str(23600)},
          {QStringLiteral("meeting"), QStringLiteral("ID|last"), Str(23601)},
          {QStringLiteral("from"), QStringLiteral("DATE"), Str(23602)},
          {QStringLiteral("to"), QStringLiteral("DATE"), Str(23603)}};
}

QString Usage() {
  // The help text is filled with the list of database layouts and the exit code for a database
  // without a meeting.
  const QString description =
      Str(23604).arg(DatabaseReportNames().join(QStringLiteral(", "))).arg(kReportNoMeeting);
  return CommandLineHelp(
      QStringLiteral("murmex-report LAYOUT OUTPUT [--database DIR|ADDRESS|service=NAME]"),
      description, Options());
}

// Parses the arguments; an empty answer with error set on a mistake.
std::optional<Request> Parse(const QStringList& args, QString* error) {
  // A Refused request carries its reason in line.error; Help and Version return before any value
  // is checked.
  const CommandLine line = ParseCommandLine(args, Options());
  if (line.request == CommandLine::Request::Refused) {
    *error = line.error;
    return std::nullopt;
  }
  Request r;
  r.asked = line.request;
  if (r.asked != CommandLine::Request::Run)
    return r;
  for (const QString& name : {QStringLiteral("database"), QStringLiteral("meeting"),
                              QStringLiteral("from"), QStringLiteral("to")}) {
    // A flag given with an empty value is refused here, so later code can treat an empty field as
    // "not given".
    if (line.IsSet(name) && line.values.value(name).isEmpty()) {
      *error = Str(23605).arg(name);
      return std::nullopt;
    }
  }
  r.database = line.values.value(QStringLiteral("database"));
  r.meeting = line.values.value(QStringLiteral("meeting"));
  r.from = line.values.value(QStringLiteral("from"));
  r.to = line.values.value(QStringLiteral("to"));
  const QStringList& positional = line.positional;
  // The archive's commands name no output file.
  if (!positional.isEmpty() && ArchiveCommands().contains(positional[0])) {
    // "verify" alone is accepted, but "verify out.pdf" is refused.
    if (positional.size() != 1) {
      *error = Str(23606).arg(positional[0]);
      return std::nullopt;
    }
    r.layout = positional[0];
    return r;
  }
  // A report needs exactly LAYOUT and OUTPUT, as in "minutes out.pdf"; one or three words are
  // refused.
  if (positional.size() != 2) {
    *error = Str(23607);
    return std::nullopt;
  }
  r.layout = positional[0];
  r.output = positional[1];
  return r;
}

// The settings of the console this program reports for, opened for reading.
std::unique_ptr<SettingsStore> OpenSettings(const QString& profile) {
  // Without a profile the default settings are used; otherwise the profile's own settings file is
  // opened.
  if (profile.isEmpty())
    return SettingsStore::OpenDefault();
  return SettingsStore::OpenFile(ProfileSettingsFile(profile));
}

QString StringIfPresent(SettingsStore& settings, const QString& name) {
  // An absent setting gives an empty string instead of the store's default.
  return settings.Contains(name) ? settings.ReadStringSetting(name, {}) : QString();
}

// The selected database of the settings, or empty when there is none.
QString SelectedDatabaseDir(SettingsStore& settings, const QString& profile) {
  // Without a list file in the data root there is no selected database, and the caller reports
  // that.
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
  // "service=hall" becomes a ServerAddress holding only the service "hall", turned into its
  // catalog text.
  if (text.startsWith(kService)) {
    ServerAddress address;
    address.service = text.mid(kService.size());
    location = address.ToString();
  }
  // Text that is not a server location is taken as a folder; the caller checks that it exists.
  if (!store::IsServerLocation(location))
    return location;
  QString why;
  if (!ServerAddress::Parse(location, &why)) {
    // The text itself is not repeated: it may carry a password by mistake.
    *error = Str(23609).arg(why);
    return {};
  }
  return location;
}

// Why a database that exists cannot be read, in the words of the one-line error.
QString Unreadable(const QString& location) {
  const std::optional<ServerAddress> address = ServerAddress::Parse(location);
  // A location that does not parse as a server address, such as a folder, gets the general
  // message.
  if (!address)
    return Str(23612);
  // The diagnosis picks a specific message; None falls through to the general text below.
  switch (pg_store::DiagnoseOpen(*address)) {
    case pg_store::OpenProblem::InUse:
      return Str(23613);
    case pg_store::OpenProblem::Unreachable:
      return Str(23614);
    case pg_store::OpenProblem::Refused:
      return Str(23615);
    case pg_store::OpenProblem::CannotConnect:
      return Str(23616);
    case pg_store::OpenProblem::None:
      break;
  }
  return Str(23617);
}

// Whether the database at location is one of the current version that nobody holds open; the
// version is checked first so that an old database is never converted by a program that only
// reads.
bool DatabaseReadable(const QString& location) {
  // A missing database is never opened, so nothing is created at that location.
  if (!store::DatabaseExists(location))
    return false;
  DbConnection probe;
  if (!probe.Open(location, false))
    return false;
  // An open that succeeds but finds an older or newer schema is still refused.
  return ReadSchemaVersion(probe) == kSchemaVersion;
}

// The database the request names, or the selected one of the settings; empty after a line on
// err when there is none that can be read.
QString RequestedDatabase(const Request& request, QTextStream& err, QString* shownName) {
  QString error;
  const QString profile = ConsoleProfileFromEnvironment();
  std::unique_ptr<SettingsStore> settings = OpenSettings(profile);
  QString dir = request.database;
  // Precedence: --database first, then the database selected in the settings.
  if (dir.isEmpty()) {
    dir = SelectedDatabaseDir(*settings, profile);
    if (dir.isEmpty()) {
      err << "murmex-report: " << Str(23608) << Qt::endl;
      return {};
    }
  }
  dir = DatabaseLocation(dir, &error);
  if (dir.isEmpty()) {
    err << "murmex-report: " << error << Qt::endl;
    return {};
  }
  const bool server = store::IsServerLocation(dir);
  if (!server) {
    // A relative folder is made absolute against the working directory, so the message and the
    // report name the full path.
    dir = QDir(dir).absolutePath();
    if (!QFileInfo(dir).isDir()) {
      err << "murmex-report: " << Str(23610).arg(dir) << Qt::endl;
      return {};
    }
  }
  *shownName = server ? ServerAddress::Parse(dir)->DisplayText() : dir;
  if (!DatabaseReadable(dir)) {
    err << "murmex-report: " << Str(23611).arg(*shownName, Unreadable(dir)) << Qt::endl;
    return {};
  }
  return dir;
}

// The layouts that read a meeting of the archive instead of the live tables.
bool ReadsArchive(const Request& request) {
  // Attendance and fees read the archive only when --meeting is given; otherwise they read the
  // live tables.
  return request.layout == QLatin1String("minutes") ||
         request.layout == QLatin1String("open-data") || !request.meeting.isEmpty();
}

// The meeting --meeting names (the last one without it); none after a line on err.
std::optional<MeetingRecord> RequestedMeeting(const Request& request, const QString& dir,
                                              QTextStream& err) {
  DbConnection db;
  if (!db.Open(dir, false)) {
    err << "murmex-report: " << Str(23618) << Qt::endl;
    return std::nullopt;
  }
  std::optional<qint64> id;
  // Without --meeting, or with "last", the newest archived meeting is used; an archive with no
  // meeting gives an error.
  if (request.meeting.isEmpty() || request.meeting == QLatin1String("last")) {
    id = LastMeetingId(db);
    if (!id) {
      err << "murmex-report: " << Str(23619) << Qt::endl;
      return std::nullopt;
    }
  } else {
    bool ok = false;
    // An id must be a whole number: "12" is accepted, "twelve" is refused.
    id = request.meeting.toLongLong(&ok);
    if (!ok) {
      err << "murmex-report: " << Str(23620) << Qt::endl;
      return std::nullopt;
    }
  }
  std::optional<MeetingRecord> meeting = ReadMeetingRecord(db, *id);
  if (!meeting)
    err << "murmex-report: " << Str(23621).arg(*id) << Qt::endl;
  return meeting;
}

// The minutes, attendance or fees of an archived meeting; none after a line on err.
std::optional<ReportDocument> ArchivedReport(const Request& request, const QString& dir,
                                             SettingsStore& settings, QTextStream& err) {
  const std::optional<MeetingRecord> meeting = RequestedMeeting(request, dir, err);
  if (!meeting)
    return std::nullopt;
  const QString header = StringIfPresent(settings, QStringLiteral("ReportHeader"));
  const QDateTime now = QDateTime::currentDateTime();
  // The minutes need the whole record; attendance and fees need only the rows derived from it.
  if (request.layout == QLatin1String("minutes"))
    return MinutesReport(*meeting, {header, now});
  const ArchivedConference archived = ArchivedAttendance(*meeting);
  if (request.layout == QLatin1String("attendance"))
    return AttendanceReport(header, now, archived.times, archived.rows);
  // Any layout other than minutes and attendance that reaches here prints fees, using FeeMethod
  // from the settings (0 when absent).
  return FeeReport(header, now, archived.times, archived.rows,
                   settings.ReadIntIfPresent(QStringLiteral("FeeMethod")).value_or(0));
}

int RunArchiveCommand(const Request& request, QTextStream& out, QTextStream& err) {
  QString shown;
  const QString dir = RequestedDatabase(request, err, &shown);
  if (dir.isEmpty())
    return kReportCommandFailed;
  DbConnection db;
  if (!db.Open(dir, false)) {
    err << "murmex-report: " << Str(23622).arg(shown) << Qt::endl;
    return kReportCommandFailed;
  }
  if (request.layout == QLatin1String("meetings")) {
    const std::optional<QList<ArchivedMeeting>> meetings = ListArchivedMeetings(db);
    if (!meetings) {
      err << "murmex-report: " << Str(23623).arg(shown) << Qt::endl;
      return kReportCommandFailed;
    }
    // Each line is tab-separated: the id, the start time with its ISO 'T' replaced by a space, and
    // the matters joined by "; ".
    for (const ArchivedMeeting& m : *meetings)
      out << m.id << '\t' << QString(m.startedAt).replace(u'T', u' ') << '\t'
          << m.matters.join(QStringLiteral("; ")) << '\n';
    out.flush();
    return 0;
  }
  // For verify, an unreadable journal gives 2, a broken chain gives 1 with the first broken link,
  // and an intact chain gives 0.
  const ChainCheck check = VerifyJournalChain(db);
  if (!check.readable) {
    err << "murmex-report: " << Str(23623).arg(shown) << Qt::endl;
    return kReportCommandFailed;
  }
  if (check.firstBroken) {
    out << Str(23624).arg(*check.firstBroken).arg(check.sealedMeetings) << Qt::endl;
    return 1;
  }
  out << Str(23625).arg(check.sealedMeetings);
  // A meeting still open is added to the success line.
  if (check.openMeeting)
    out << Str(23626).arg(*check.openMeeting);
  out << Qt::endl;
  return 0;
}

}  // namespace

// Called twice: from main before the application object exists, and again by RunReportCommand.
std::optional<int> AnswerReportCommandLine(const QStringList& arguments, QTextStream& out,
                                           QTextStream& err) {
  // The program speaks the console's language, the reports the hall's.
  ApplyProgramLanguage(QLocale::system());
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

// Checks that need no database come first, so a bad layout, dates, format or output folder fails
// before anything is opened.
int RunReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  if (const std::optional<int> answered = AnswerReportCommandLine(arguments, out, err))
    return *answered;
  QString error;
  // This parse succeeds: AnswerReportCommandLine returned nothing, which happens only when the
  // same arguments parsed as a run request.
  const std::optional<Request> request = Parse(arguments, &error);
  if (ArchiveCommands().contains(request->layout))
    return RunArchiveCommand(*request, out, err);
  const bool openData = request->layout == QLatin1String("open-data");
  const bool speaking = request->layout == QLatin1String("speaking");
  // Minutes, open-data and speaking are accepted without being database layouts, and they may take
  // --meeting.
  const bool minutes = request->layout == QLatin1String("minutes") || openData || speaking;
  const QDate from = QDate::fromString(request->from, Qt::ISODate);
  const QDate to = QDate::fromString(request->to, Qt::ISODate);
  // An empty or non-ISO date is invalid; the same day for --from and --to is allowed and covers
  // that one day.
  if (speaking && (!from.isValid() || !to.isValid() || to < from)) {
    err << "murmex-report: " << Str(23627) << Qt::endl;
    return kReportCommandFailed;
  }
  if (!minutes && !DatabaseReportNames().contains(request->layout)) {
    err << "murmex-report: " << Str(23628).arg(request->layout) << Qt::endl;
    return kReportCommandFailed;
  }
  // --meeting is accepted only by the archive-reading layouts, plus attendance and fees.
  if (!request->meeting.isEmpty() && !minutes && request->layout != QLatin1String("attendance") &&
      request->layout != QLatin1String("fees")) {
    err << "murmex-report: " << Str(23629) << Qt::endl;
    return kReportCommandFailed;
  }
  const std::optional<ReportFormat> format =
      openData ? std::optional(ReportFormat::Pdf) : ReportFormatFromFileName(request->output);
  if (openData && !request->output.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
    err << "murmex-report: " << Str(23630) << Qt::endl;
    return kReportCommandFailed;
  }
  if (!format) {
    err << "murmex-report: " << Str(23631).arg(request->output) << Qt::endl;
    return kReportCommandFailed;
  }
  // The output's parent folder must exist; the file itself is created only after the report is
  // built.
  if (!QFileInfo(QFileInfo(request->output).absolutePath()).isDir()) {
    err << "murmex-report: " << Str(23632).arg(request->output) << Qt::endl;
    return kReportCommandFailed;
  }

  QString shown;
  const QString dir = RequestedDatabase(*request, err, &shown);
  if (dir.isEmpty())
    return kReportCommandFailed;
  const bool server = store::IsServerLocation(dir);
  const QString profile = ConsoleProfileFromEnvironment();
  std::unique_ptr<SettingsStore> settings = OpenSettings(profile);
  if (speaking) {
    DbConnection db;
    std::optional<SpeakingStatistics> statistics;
    if (db.Open(dir, false))
      statistics = ReadSpeakingStatistics(db, from, to);
    // A failed open and a failed read give the same message.
    if (!statistics) {
      err << "murmex-report: " << Str(23623).arg(shown) << Qt::endl;
      return kReportCommandFailed;
    }
    if (!ExportReport(
            SpeakingReport(*statistics, StringIfPresent(*settings, QStringLiteral("ReportHeader")),
                           QDateTime::currentDateTime()),
            request->output, *format, &error)) {
      err << "murmex-report: " << Str(23633).arg(request->output, error) << Qt::endl;
      return kReportCommandFailed;
    }
    return 0;
  }
  if (openData) {
    const std::optional<MeetingRecord> meeting = RequestedMeeting(*request, dir, err);
    if (!meeting)
      return kReportCommandFailed;
    // QSaveFile replaces the output only on commit, so a failed write leaves no partial JSON.
    QSaveFile file(request->output);
    if (!file.open(QIODevice::WriteOnly) || file.write(MeetingOpenData(*meeting)) < 0 ||
        !file.commit()) {
      err << "murmex-report: " << Str(23633).arg(request->output, file.errorString()) << Qt::endl;
      return kReportCommandFailed;
    }
    return 0;
  }
  if (ReadsArchive(*request)) {
    const std::optional<ReportDocument> doc = ArchivedReport(*request, dir, *settings, err);
    if (!doc)
      return kReportCommandFailed;
    if (!ExportReport(*doc, request->output, *format, &error)) {
      err << "murmex-report: " << Str(23633).arg(request->output, error) << Qt::endl;
      return kReportCommandFailed;
    }
    return 0;
  }

  // A server database is named by its address alone; a folder by its place under its data root.
  DatabaseCatalog catalog(server ? QString() : QFileInfo(dir).absolutePath());
  const QString name = server ? shown : QFileInfo(dir).fileName();
  // Index 0 selects the only entry of the list.
  catalog.UseList({name, server ? dir : u'\\' + name}, 0);
  SilentSink sink;
  DelegateDatabase dm(catalog, sink);
  if (!dm.TablesOpen()) {
    err << "murmex-report: " << Str(23634).arg(shown) << Qt::endl;
    return kReportCommandFailed;
  }
  // An attendance or fee layout on a database with no meeting returns 3 instead of 2, so scripts
  // can tell this case apart.
  if (ReportsMeeting(request->layout) && !HasMeetingToReport(dm)) {
    err << "murmex-report: " << Str(23635).arg(shown) << Qt::endl;
    return kReportNoMeeting;
  }
  DatabaseReportOptions options;
  options.reportHeader = StringIfPresent(*settings, QStringLiteral("ReportHeader"));
  options.feeMethod = settings->ReadIntIfPresent(QStringLiteral("FeeMethod")).value_or(0);
  options.printedAt = QDateTime::currentDateTime();
  const std::optional<ReportDocument> doc = DatabaseReport(request->layout, dm, options);
  if (!doc || !ExportReport(*doc, request->output, *format, &error)) {
    err << "murmex-report: " << Str(23633).arg(request->output, error) << Qt::endl;
    return kReportCommandFailed;
  }
  return 0;
}

}  // namespace murmex
