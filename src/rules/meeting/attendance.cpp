/*
 * Turns the stored attendance log into report text. LogRowsOfDelegate picks one delegate's rows,
 * PairLogRows pairs them by position into visits with a stay in minutes, and
 * AttendanceReportColumns joins the visits into three columns with one line per visit.
 * LoggedDelegates gives the distinct delegates in the order of their first row.
 */
#include "rules/meeting/attendance.h"

#include "rules/meeting/meeting_clock.h"

#include <QStringList>

namespace murmex {

namespace {

// A clock text that cannot be parsed on either side gives a stay of 0 instead of failing.
// Otherwise DurationMinutes measures from the parsed arrival time to the parsed departure time.
int StayOf(const QString& arrived, const QString& departed) {
  const std::optional<QTime> from = ParseClockText(arrived);
  const std::optional<QTime> to = ParseClockText(departed);
  if (!from || !to) {
    return 0;
  }
  return DurationMinutes(*from, *to);
}

}  // namespace

QList<DelegateLogRow> LogRowsOfDelegate(const QList<DelegateLogRow>& log, qint32 delegateId) {
  QList<DelegateLogRow> rows;
  for (const DelegateLogRow& row : log) {
    if (row.delegateId == delegateId) {
      rows.append(row);
    }
  }
  return rows;
}

QList<qint32> LoggedDelegates(const QList<DelegateLogRow>& log) {
  QList<qint32> delegates;
  for (const DelegateLogRow& row : log) {
    // A delegate already listed is skipped, so the first appearance fixes the order.
    if (!delegates.contains(row.delegateId)) {
      delegates.append(row.delegateId);
    }
  }
  return delegates;
}

QList<AttendancePair> PairLogRows(const QList<DelegateLogRow>& delegateRows) {
  QList<AttendancePair> pairs;
  // Steps two rows at a time and never reads eventType. With five rows, rows 0/1 and 2/3 form
  // visits, and row 4 pairs with itself, so its arrived and departed texts are the same and its
  // stay is 0.
  for (qsizetype i = 0; i < delegateRows.size(); i += 2) {
    const DelegateLogRow& arrival = delegateRows[i];
    const DelegateLogRow& departure =
        i + 1 < delegateRows.size() ? delegateRows[i + 1] : delegateRows[i];
    pairs.append(AttendancePair{arrival.seatNumber, arrival.eventTime, departure.eventTime,
                                StayOf(arrival.eventTime, departure.eventTime)});
  }
  return pairs;
}

AttendanceColumns AttendanceReportColumns(const QList<AttendancePair>& pairs) {
  QStringList seats;
  QStringList arrived;
  QStringList departed;
  for (const AttendancePair& pair : pairs) {
    seats.append(QString::number(pair.seatNumber));
    arrived.append(pair.arrivedText);
    departed.append(pair.departedText);
  }
  // All three columns use the same separator and one entry per visit, so line n of each column
  // belongs to the same visit.
  const QString separator = QStringLiteral("\r\n");
  return AttendanceColumns{seats.join(separator), arrived.join(separator),
                           departed.join(separator)};
}

}  // namespace murmex
