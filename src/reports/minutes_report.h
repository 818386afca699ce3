#pragma once

#include "reports/report_document.h"
#include "reports/report_layouts.h"
#include "storage/meeting_archive.h"

#include <QDateTime>
#include <QString>

namespace murmex {

struct MinutesOptions {
  QString reportHeader;  // ReportHeader
  QDateTime printedAt;
};

// How the attendance of a meeting reads in its minutes: names in the order of the stays.
struct MinutesAttendance {
  QStringList present;    // every delegate who came
  QStringList late;       // came after the start: "name (hh:mm:ss)"
  QStringList leftEarly;  // left before the stop and did not come back: "name (hh:mm:ss)"
  QStringList absent;     // seated but never came
};
MinutesAttendance AttendanceOfMeeting(const MeetingRecord& meeting);

// The attendance and fee rows of an archived meeting, as the conference reports print them: one
// row per delegate who came, in the order of their first visit.
struct ArchivedConference {
  ConferenceTimesText times;
  QList<AttendanceRow> rows;
};
ArchivedConference ArchivedAttendance(const MeetingRecord& meeting);

// The minutes of a meeting: heading and times, attendance, then per matter in the order taken
// its speeches, replies, votes (an open vote with how each delegate voted, a closed one with its
// totals alone) and roll calls, and a closing summary with the meeting's seal.
ReportDocument MinutesReport(const MeetingRecord& meeting, const MinutesOptions& options);

}  // namespace murmex
