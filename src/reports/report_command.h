#pragma once

#include <QStringList>

class QTextStream;

namespace murmex {

// murmex-report LAYOUT OUTPUT [--database DIR]: renders one of the layouts that read only the
// database into OUTPUT, the format chosen by its extension. Without --database it reads the
// selected database of the user's settings (of the profile in MURMEX_PROFILE when that is set).
// It opens the database for reading and changes nothing. Bad input gives one line on err, exit
// code 2 and no output file; --help lists the layouts and formats on out.
inline constexpr int kReportCommandFailed = 2;
int RunReportCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

}  // namespace murmex
