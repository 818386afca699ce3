#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace murmex {

class DbConnection;

// One meeting of the journal as it was stored, for the minutes and the archive window. Times
// are the journal's texts ("yyyy-MM-ddTHH:mm:ss"); clock texts of the attendance log as they
// were ("hh:mm:ss").
struct MeetingRecord {
  struct Step {
    qint64 id = 0;
    QString order;
    QString matter;
    QString startedAt;
  };
  struct Speech {
    std::optional<qint64> stepId;
    bool reply = false;
    int delegateId = 0;
    QString name;
    int seatNumber = 0;
    int unitId = 0;
    int channel = 0;
    QString startedAt;
    QString endedAt;  // empty while the speech runs
    bool interrupted = false;
  };
  struct VoteKey {
    int delegateId = 0;
    QString name;
    int seatNumber = 0;
    QString key;  // "yes", "no", "abstain" or "none"
  };
  struct Vote {
    qint64 id = 0;
    std::optional<qint64> stepId;
    int serialNumber = 0;
    QString matter;
    QString yesText;
    QString noText;
    bool open = true;
    QString takenAt;
    int yesCount = 0;
    int noCount = 0;
    int abstainCount = 0;
    int notVotedCount = 0;
    QString yesWeight;
    QString noWeight;
    QString abstainWeight;
    QString result;
    QString verdict;  // "ПРИНЯТО" / "НЕ ПРИНЯТО"; empty when the vote was journaled without one
    QString decisionRule;
    QList<VoteKey> keys;  // open votes only
  };
  struct RollCall {
    std::optional<qint64> stepId;
    QString method;
    QString takenAt;
    QList<int> presentSeats;
  };
  struct Stay {
    int delegateId = 0;
    QString name;
    int seatNumber = 0;
    QString arrivedAt;  // empty: a seated delegate who never came
    QString departedAt;
    int minutes = 0;
  };
  struct Fee {
    int delegateId = 0;
    int seatNumber = 0;
    int minutes = 0;
    QString fee;  // empty: the delegate has no fee type
  };

  qint64 id = 0;
  QString startedAt;
  QString stoppedAt;
  QString databaseName;
  QString hallName;
  QString digest;  // empty while the meeting is open
  QList<Step> steps;
  QList<Speech> speeches;
  QList<Vote> votes;
  QList<RollCall> rollCalls;
  QList<Stay> stays;
  QList<Fee> fees;
};

struct ArchivedMeeting;

// What the archive window lists: meetings that started from from to to (both days included; an
// invalid date leaves that end open) and whose matters or hall name hold text (any case).
struct ArchiveFilter {
  QDate from;
  QDate to;
  QString text;
};
bool ArchiveMatches(const ArchivedMeeting& meeting, const ArchiveFilter& filter);
// The meeting's length as "h:mm"; empty while it has not stopped.
QString ArchiveDurationText(const ArchivedMeeting& meeting);

// The meeting with its rows; none when there is no such meeting or it cannot be read.
std::optional<MeetingRecord> ReadMeetingRecord(DbConnection& db, qint64 meetingId);
// The newest meeting's id; none when the archive is empty.
std::optional<qint64> LastMeetingId(DbConnection& db);

}  // namespace murmex
