#pragma once

#include "reports/report_layouts.h"

#include <QStringList>

#include <optional>

namespace murmex {

class DelegateDatabase;

// The layouts that need nothing but the database: what the command line renders for archive
// scripts. Names: attendance, fees, seating, seating-by-name, delegates, agenda, unit-test.
QStringList DatabaseReportNames();

struct DatabaseReportOptions {
  QString reportHeader;  // ReportHeader
  int feeMethod = 0;     // FeeMethod
  QDateTime printedAt;
};

// The conference times as the attendance log tells them: its first and last clock texts and the
// minutes between them (over midnight when needed), each time counted as the minute of the day
// it rounds to, as the stays are.
ConferenceTimesText ConferenceTimesFromLog(DelegateDatabase& dm);

// Whether the named layout reports a meeting (attendance, fees): one that the attendance log
// must hold.
bool ReportsMeeting(const QString& name);
// Whether the attendance log holds a meeting. The console empties it when it starts and when a
// stopped conference is closed.
bool HasMeetingToReport(DelegateDatabase& dm);

// The report of the named layout over the whole register (attendance and fees: the delegates
// with visits in the log); nothing for an unknown name. The unit test report lists the units of
// the seating list as a test would start with them.
std::optional<ReportDocument> DatabaseReport(const QString& name, DelegateDatabase& dm,
                                             const DatabaseReportOptions& options);

}  // namespace murmex
