#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace murmex {

// A row of the attendance log as stored, in the order written.
struct DelegateLogRow {
  qint32 delegateId = 0;
  qint32 seatNumber = 0;
  QString eventType;  // "Arrived" or "Departed"
  QString eventTime;  // clock text
};

// One visit: a row taken as arrival and the next as departure. A last row without partner is
// paired with itself and so stays 0 minutes.
struct AttendancePair {
  qint32 seatNumber = 0;  // seat of the arrival row
  QString arrivedText;
  QString departedText;
  int stayMinutes = 0;
};

// The rows of one delegate, in log order.
QList<DelegateLogRow> LogRowsOfDelegate(const QList<DelegateLogRow>& log, qint32 delegateId);

// The distinct delegates of the log in order of their first row.
QList<qint32> LoggedDelegates(const QList<DelegateLogRow>& log);

// Pairs one delegate's rows by position. The stay runs from the minute of the arrival text to the
// minute of the departure text, over midnight when needed; a pair with a time that cannot be read
// stays 0 minutes.
QList<AttendancePair> PairLogRows(const QList<DelegateLogRow>& delegateRows);

// The seat, arrived and departed columns of the attendance report: one line per visit,
// separated by "\r\n".
struct AttendanceColumns {
  QString seats;
  QString arrived;
  QString departed;
};
AttendanceColumns AttendanceReportColumns(const QList<AttendancePair>& pairs);

}  // namespace murmex
