#pragma once

#include "rules/meeting/attendance.h"
#include "rules/meeting/fee_cache.h"
#include "rules/meeting/fee_lines.h"

#include <QList>
#include <QString>

namespace murmex {

class DelegateDatabase;

// The fee cache from the open database: one entry per fee type in FeeType's own order
// ("byFeeName"), each with the Fee rows of that type in stored order. The fee steps are detached
// from the fee type table for the walk; the link, the fee type position and the fee steps' first
// row are restored afterwards.
QList<feecache> RebuildFeeCache(DelegateDatabase& dm);

// Every row of the attendance log in the order written, whatever delegate the log shows now.
QList<DelegateLogRow> ReadDelegateLog(DelegateDatabase& dm);

// What the attendance and fee reports print for one delegate.
struct AttendeeFigures {
  int delegateId = 0;
  QString fullName;
  QList<AttendancePair> visits;
  AttendanceColumns attendance;
  QList<FeeLine> feeLines;
  FeeColumns fees;
};

// The figures of every delegate the register shows, in its order (after a stop: the delegates
// who attended, by last name). feeMethod is the FeeMethod setting; conferenceMinutes the
// conference's duration. The register's position is kept.
QList<AttendeeFigures> ConferenceReportFigures(DelegateDatabase& dm, const QList<feecache>& cache,
                                               int feeMethod, int conferenceMinutes);

// The heading of a report: ReportHeader + " - " + the title, or the title alone.
QString ReportHeading(const QString& reportHeader, const QString& title);

}  // namespace murmex
