#pragma once

#include <QStringList>

#include <optional>

class QTextStream;

namespace murmex {

// murmex-report LAYOUT OUTPUT [--database DIR|ADDRESS|service=NAME]: renders one of the layouts
// that read only the database into OUTPUT, the format chosen by its extension. The database is a
// folder, a server address (postgresql://...) or a service of the user's libpq service file;
// without --database it is the selected database of the user's settings (of the profile in
// MURMEX_PROFILE when that is set).
// It opens the database for reading and changes nothing. Bad input gives one line on err, exit
// code 2 and no output file; so does an unknown option. The attendance and fee layouts of a
// database whose attendance log holds no meeting give one line on err, exit code 3 and no file.
// --help lists the layouts and formats on out, --version prints the version.
inline constexpr int kReportCommandFailed = 2;
inline constexpr int kReportNoMeeting = 3;
int RunReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The part of RunReportCommand that needs no application object: answers --help and --version
// and refuses a bad command line, with the exit code; nothing when a report is to be made.
std::optional<int> AnswerReportCommandLine(const QStringList& arguments, QTextStream& out,
                                           QTextStream& err);

}  // namespace murmex
