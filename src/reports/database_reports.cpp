/*
 * Builds the command-line reports by name from the delegate database. Attendance and fees share
 * one path: conference times come from the delegate log, and attendance rows drop delegates with
 * no seats. Every other name maps to one reader and one layout. An unknown name gives no report.
 */
#include "reports/database_reports.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "reports/report_sources.h"
#include "rules/meeting/conference_figures.h"
#include "rules/meeting/meeting_clock.h"
#include "settings/time_text.h"

namespace murmex {

// The same names that DatabaseReport dispatches on; a name outside this list yields nullopt there.
QStringList DatabaseReportNames() {
  return {QStringLiteral("attendance"),      QStringLiteral("fees"),      QStringLiteral("seating"),
          QStringLiteral("seating-by-name"), QStringLiteral("delegates"), QStringLiteral("agenda"),
          QStringLiteral("unit-test")};
}

// An empty log returns default times. Otherwise start and stop are the first and last rows as
// stored, and the duration is set only when both texts parse as clock times.
ConferenceTimesText ConferenceTimesFromLog(DelegateDatabase& dm) {
  const QList<DelegateLogRow> log = ReadDelegateLog(dm);
  ConferenceTimesText times;
  if (log.isEmpty())
    return times;
  times.start = log.constFirst().eventTime;
  times.stop = log.constLast().eventTime;
  // The stays are counted in the minutes of the clock's rounding; so is the meeting, or a
  // delegate present from first to last would miss the full-meeting fee.
  const std::optional<QTime> start = ParseClockText(times.start);
  const std::optional<QTime> stop = ParseClockText(times.stop);
  if (start && stop)
    times.durationMinutes = DurationMinutes(*start, *stop);
  return times;
}

bool ReportsMeeting(const QString& name) {
  return name == QLatin1String("attendance") || name == QLatin1String("fees");
}

bool HasMeetingToReport(DelegateDatabase& dm) {
  return !ReadDelegateLog(dm).isEmpty();
}

std::optional<ReportDocument> DatabaseReport(const QString& name, DelegateDatabase& dm,
                                             const DatabaseReportOptions& options) {
  const QString& header = options.reportHeader;
  const QDateTime& at = options.printedAt;
  // Both meeting layouts get the same filtered rows; the fee report also receives the fee method.
  if (ReportsMeeting(name)) {
    const ConferenceTimesText times = ConferenceTimesFromLog(dm);
    // Those who attended: the delegates with at least one visit in the log.
    QList<AttendanceRow> rows = ReadAttendanceRows(dm, options.feeMethod, times.durationMinutes);
    rows.removeIf([](const AttendanceRow& r) { return r.seats.isEmpty(); });
    if (name == QLatin1String("attendance"))
      return AttendanceReport(header, at, times, rows);
    return FeeReport(header, at, times, rows, options.feeMethod);
  }
  if (name == QLatin1String("seating"))
    return SeatingBySeatReport(header, at, ReadSeatingBySeat(dm));
  if (name == QLatin1String("seating-by-name"))
    return SeatingByNameReport(header, at, ReadSeatingByName(dm));
  if (name == QLatin1String("delegates"))
    return DelegateListReport(header, at, ReadDelegateList(dm));
  if (name == QLatin1String("agenda"))
    return AgendaReport(header, at, ReadAgenda(dm));
  if (name == QLatin1String("unit-test")) {
    UnitTestReportInput in;
    in.reportHeader = header;
    in.printedAt = at;
    in.rows = ReadUntestedUnits(dm);
    in.testWhat = HallStr(17015);
    in.testHow = HallStr(17025);
    // A worked example for 5 units: (3 + 1) * 5 * 2 = 40 seconds of test time.
    in.retryCount = 3;
    in.timeoutSeconds = 4;
    in.unitCount = static_cast<int>(in.rows.size());
    // A contact test calls every unit (retries + 1) times, two seconds a call.
    in.testTime = FormatTimeText((in.retryCount + 1) * in.unitCount * 2);
    // Running time is zero because the report shows the test before it starts.
    in.runningTime = FormatTimeText(0);
    return UnitTestReport(in);
  }
  // Reached only by a name that matches no layout above.
  return std::nullopt;
}

}  // namespace murmex
