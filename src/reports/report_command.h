#pragma once

#include <QStringList>

class QTextStream;

namespace murmex {

// murmex-report LAYOUT OUTPUT [--database DIR|ADDRESS|service=NAME]: renders one of the layouts
// that read only the database into OUTPUT, the format chosen by its extension. The database is a
// folder, a server address (postgresql://...) or a service of the user's libpq service file;
// without --database it is the selected database of the user's settings (of the profile in
// MURMEX_PROFILE when that is set).
// It opens the database for reading and changes nothing. Bad input gives one line on err, exit
// code 2 and no output file; --help lists the layouts and formats on out.
inline constexpr int kReportCommandFailed = 2;
int RunReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace murmex
