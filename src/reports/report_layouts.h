#pragma once

#include "reports/report_document.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace murmex {

// The eleven report layouts. Each builder takes what the calling window holds (texts, counts,
// the rows it read from the tables) and answers the finished content; none of them reads or
// changes a table. The readers in report_sources.h fill the inputs from the open database.

// Print date, and date and time.
QString ReportDateText(const QDateTime& at);
QString ReportDateTimeText(const QDateTime& at);

// ---- Vote results ----

// A vote total for the reports: fixed-point with 7 significant digits, 3 decimals when the total
// vote weight of the present voters is not whole, else none.
QString VoteCountText(double value, bool wholeWeights);
// The absent number: voters (vote weight above 0) not present and voting, plus those who did not
// vote when NonVotingVotersAreAbsent is set.
int AbsentVoterCount(int absentVoters, int notVoted, bool nonVotingVotersAreAbsent);

struct VoteDelegateRow {
  int seatNumber = 0;
  QString lastName;
  QString firstName;
  QString function;
  QString result;
};

struct VoteReportInput {
  QString reportHeader;
  QDateTime printedAt;
  bool closed = false;  // the vote type of the finished vote
  bool full = false;    // full result instead of the short one
  QString matter;       // the conference dashboard's current matter
  QString yesDescription;
  QString noDescription;
  int serialNumber = 0;
  double yes = 0;
  double no = 0;
  double abstain = 0;
  bool wholeWeights = true;  // the total weight of the present voters is whole
  int absent = 0;            // AbsentVoterCount(...)
  QString decision;          // "ПРИНЯТО — ..." with the rule that decided it; empty: none
  QStringList yesVoters;     // short open report: names in table order
  QStringList noVoters;
  QList<VoteDelegateRow> delegates;  // full open report: the rows the vote-result filter passes
};

// TShortVoteQuickReport, TShortVoteClosedQuickReport, TFullVoteQuickReport or
// TFullVoteClosedQuickReport, as closed and full say.
ReportDocument VoteReport(const VoteReportInput& in);

// ---- Conference: attendance and fees ----

struct ConferenceTimesText {
  QString start;  // as shown in the dashboard's start field
  QString stop;
  int durationMinutes = 0;  // printed "%02d:%02d"
};

struct AttendanceRow {
  QString name;
  QString function;
  QString socSecNumber;
  // Lines separated by "\r\n": the attendance columns one per visit, the fee columns one per
  // fee line.
  QString seats;
  QString arrived;
  QString departed;
  QString feeSeats;
  QString times;
  QString fees;
};

// TAttendingQuickReport: one row per delegate, one line per visit.
ReportDocument AttendanceReport(const QString& reportHeader, const QDateTime& printedAt,
                                const ConferenceTimesText& times, const QList<AttendanceRow>& rows);
// TFeeQuickReport: one row per delegate with the fee lines; rows only for a FeeMethod of 0 or 1.
ReportDocument FeeReport(const QString& reportHeader, const QDateTime& printedAt,
                         const ConferenceTimesText& times, const QList<AttendanceRow>& rows,
                         int feeMethod);

// ---- Seating ----

struct SeatingRow {
  int seatNumber = 0;
  QString ordinaryName;
  QString presentName;  // empty when the ordinary delegate sits in the seat
  bool replaced = false;
};

// TSeatingQuickReport: one row per seat with an ordinary or a present delegate; a replaced seat
// is underlined.
ReportDocument SeatingBySeatReport(const QString& reportHeader, const QDateTime& printedAt,
                                   const QList<SeatingRow>& rows);
// TSeatingByNameQuickReport: one loop band per ordinary delegate by name, with the delegate
// who replaces them underlined beside the name.
ReportDocument SeatingByNameReport(const QString& reportHeader, const QDateTime& printedAt,
                                   const QList<SeatingRow>& rows);

// ---- Register and agenda ----

struct DelegateListRow {
  QString lastName;
  QString firstName;
  QString organisation;
  QString function;
  QString socSecNumber;
};
ReportDocument DelegateListReport(const QString& reportHeader, const QDateTime& printedAt,
                                  const QList<DelegateListRow>& rows);

struct AgendaRow {
  QString orderNumber;
  QString matter;
};
ReportDocument AgendaReport(const QString& reportHeader, const QDateTime& printedAt,
                            const QList<AgendaRow>& rows);

// ---- Delegate unit test ----

struct UnitTestRow {
  QString seatNumber;
  QString unitId;
  QString status;
  QString runningTime;
  QString batteryLevel;
  QString goodCount;
  QString failedCount;
};

struct UnitTestReportInput {
  QString reportHeader;
  QDateTime printedAt;
  QString testWhat;     // the chosen "what" item
  QString testHow;      // the chosen "how" item
  QString testTime;     // hh:mm:ss
  QString runningTime;  // hh:mm:ss
  int retryCount = 0;
  int timeoutSeconds = 0;
  int unitCount = 0;
  int deadCount = 0;
  QString summary;
  QList<UnitTestRow> rows;
};
ReportDocument UnitTestReport(const UnitTestReportInput& in);

}  // namespace murmex
