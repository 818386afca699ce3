/*
 * Reads stored meetings back from the journal tables for the minutes and the archive window, and
 * filters and formats archive entries. ReadMeetingRecord runs one query per table through
 * ForEachRow, each bound to the meeting id and ordered by that table's key, so rows come back in
 * the order they were inserted. Votes and roll calls are indexed by id so that vote keys,
 * decisions and presence rows, read afterwards, attach to their parent, and rows with an unknown
 * parent are dropped. Any failed query gives no record at all rather than a partial one.
 */
#include "storage/meeting_archive.h"

#include "storage/db_connection.h"
#include "storage/meeting_journal.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

namespace murmex {
namespace {

// A NULL column, such as a speech or vote taken with no step or MAX over an empty table, becomes
// none instead of 0.
std::optional<qint64> OptionalId(const QVariant& value) {
  return value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
}

// Runs sql for the meeting and hands every row to take; false when it cannot be read.
bool ForEachRow(DbConnection& db, const QString& sql, qint64 meetingId,
                const std::function<void(const QSqlQuery&)>& take) {
  QSqlQuery query(db.Database());
  // Rows are walked only once, so the query need not keep them for scrolling back.
  query.setForwardOnly(true);
  if (!query.prepare(sql))
    return false;
  // Every statement passed here has exactly one placeholder, and it takes the meeting id.
  query.addBindValue(meetingId);
  if (!query.exec())
    return false;
  while (query.next())
    take(query);
  return true;
}

}  // namespace

bool ArchiveMatches(const ArchivedMeeting& meeting, const ArchiveFilter& filter) {
  // The leading yyyy-MM-dd part of the journal's time text is the meeting's day; both ends of the
  // filter compare whole days, so both are included.
  const QDate day = QDate::fromString(meeting.startedAt.left(10), Qt::ISODate);
  if (filter.from.isValid() && day < filter.from)
    return false;
  if (filter.to.isValid() && day > filter.to)
    return false;
  const QString text = filter.text.trimmed();
  // A blank filter text matches every meeting inside the date range; otherwise the hall name is
  // tried first, then each matter.
  if (text.isEmpty() || meeting.hallName.contains(text, Qt::CaseInsensitive))
    return true;
  for (const QString& matter : meeting.matters)
    if (matter.contains(text, Qt::CaseInsensitive))
      return true;
  return false;
}

QString ArchiveDurationText(const ArchivedMeeting& meeting) {
  const auto parse = [](const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
  };
  const QDateTime start = parse(meeting.startedAt);
  const QDateTime stop = parse(meeting.stoppedAt);
  if (!start.isValid() || !stop.isValid())
    return {};
  // Integer division drops the seconds: a start at 09:00:00 and a stop at 10:05:59 give 65
  // minutes, shown as "1:05". Hours do not wrap at 24, so 1500 minutes show as "25:00".
  const qint64 minutes = start.secsTo(stop) / 60;
  return QString::asprintf("%lld:%02lld", minutes / 60, minutes % 60);
}

std::optional<qint64> LastMeetingId(DbConnection& db) {
  QSqlQuery query(db.Database());
  // MAX over an empty table still yields one row, holding NULL, which OptionalId turns into none.
  if (!query.exec(QStringLiteral("SELECT MAX(\"MeetingID\") FROM \"Meeting\"")) || !query.next())
    return std::nullopt;
  return OptionalId(query.value(0));
}

std::optional<MeetingRecord> ReadMeetingRecord(DbConnection& db, qint64 meetingId) {
  MeetingRecord r;
  // found stays false when no row has this id; that is reported as none, the same as a read
  // failure.
  bool found = false;
  bool ok = ForEachRow(
      db,
      QStringLiteral("SELECT \"MeetingID\", \"StartedAt\", \"StoppedAt\", \"DatabaseName\", "
                     "\"HallName\", \"Digest\" FROM \"Meeting\" WHERE \"MeetingID\" = ?"),
      meetingId, [&](const QSqlQuery& q) {
        found = true;
        r.id = q.value(0).toLongLong();
        r.startedAt = q.value(1).toString();
        r.stoppedAt = q.value(2).toString();
        r.databaseName = q.value(3).toString();
        r.hallName = q.value(4).toString();
        r.digest = q.value(5).toString();
      });
  if (!ok || !found)
    return std::nullopt;
  // The && chain stops at the first table that cannot be read, and the tables after it are not
  // queried.
  ok =
      ForEachRow(db,
                 QStringLiteral("SELECT \"StepID\", \"MatterOrderNumber\", \"Matter\", "
                                "\"StartedAt\" FROM \"MeetingStep\" WHERE \"MeetingID\" = ? "
                                "ORDER BY \"StepID\""),
                 meetingId,
                 [&](const QSqlQuery& q) {
                   // The brace order must follow Step's members (id, order, matter, startedAt),
                   // which is also the column order of the SELECT.
                   r.steps.append({q.value(0).toLongLong(), q.value(1).toString(),
                                   q.value(2).toString(), q.value(3).toString()});
                 }) &&
      ForEachRow(
          db,
          QStringLiteral("SELECT \"StepID\", \"Kind\", \"DelegateID\", \"DelegateName\", "
                         "\"SeatNumber\", \"UnitID\", \"Channel\", \"StartedAt\", \"EndedAt\", "
                         "\"Interrupted\" FROM \"MeetingSpeech\" WHERE \"MeetingID\" = ? "
                         "ORDER BY \"SpeechID\""),
          meetingId,
          [&](const QSqlQuery& q) {
            // Kind is compared with "reply", so any other text counts as a speech; Interrupted is
            // an integer flag, true for any nonzero value.
            r.speeches.append({OptionalId(q.value(0)), q.value(1).toString() == u"reply",
                               q.value(2).toInt(), q.value(3).toString(), q.value(4).toInt(),
                               q.value(5).toInt(), q.value(6).toInt(), q.value(7).toString(),
                               q.value(8).toString(), q.value(9).toInt() != 0});
          }) &&
      ForEachRow(db,
                 QStringLiteral("SELECT \"VoteID\", \"StepID\", \"SerialNumber\", \"Matter\", "
                                "\"YesText\", \"NoText\", \"OpenVote\", \"TakenAt\", \"YesCount\", "
                                "\"NoCount\", \"AbstainCount\", \"NotVotedCount\", \"YesWeight\", "
                                "\"NoWeight\", \"AbstainWeight\", \"Result\" FROM \"MeetingVote\" "
                                "WHERE \"MeetingID\" = ? ORDER BY \"VoteID\""),
                 meetingId, [&](const QSqlQuery& q) {
                   MeetingRecord::Vote v;
                   v.id = q.value(0).toLongLong();
                   v.stepId = OptionalId(q.value(1));
                   v.serialNumber = q.value(2).toInt();
                   v.matter = q.value(3).toString();
                   v.yesText = q.value(4).toString();
                   v.noText = q.value(5).toString();
                   v.open = q.value(6).toInt() != 0;
                   v.takenAt = q.value(7).toString();
                   v.yesCount = q.value(8).toInt();
                   v.noCount = q.value(9).toInt();
                   v.abstainCount = q.value(10).toInt();
                   v.notVotedCount = q.value(11).toInt();
                   v.yesWeight = q.value(12).toString();
                   v.noWeight = q.value(13).toString();
                   v.abstainWeight = q.value(14).toString();
                   v.result = q.value(15).toString();
                   r.votes.append(v);
                 });
  if (!ok)
    return std::nullopt;
  // Maps each vote id to its position in r.votes, so key and decision rows, which carry only the
  // vote id, find their vote without a search.
  QHash<qint64, qsizetype> voteIndex;
  for (qsizetype i = 0; i < r.votes.size(); ++i)
    voteIndex.insert(r.votes[i].id, i);
  QHash<qint64, qsizetype> rollCallIndex;
  ok = ForEachRow(db,
                  QStringLiteral("SELECT \"VoteID\", \"DelegateID\", \"DelegateName\", "
                                 "\"SeatNumber\", \"VoteKey\" FROM \"MeetingVoteKey\" WHERE "
                                 "\"MeetingID\" = ? ORDER BY \"VoteKeyID\""),
                  meetingId,
                  [&](const QSqlQuery& q) {
                    // A key row whose vote id is not among this meeting's votes is skipped.
                    const auto it = voteIndex.constFind(q.value(0).toLongLong());
                    if (it != voteIndex.cend())
                      r.votes[*it].keys.append({q.value(1).toInt(), q.value(2).toString(),
                                                q.value(3).toInt(), q.value(4).toString()});
                  }) &&
       ForEachRow(db,
                  QStringLiteral("SELECT \"VoteID\", \"Verdict\", \"DecisionRule\" FROM "
                                 "\"MeetingVoteDecision\" WHERE \"MeetingID\" = ? ORDER BY "
                                 "\"DecisionID\""),
                  meetingId,
                  [&](const QSqlQuery& q) {
                    const auto it = voteIndex.constFind(q.value(0).toLongLong());
                    if (it != voteIndex.cend()) {
                      // When a vote has several decision rows, the last one in DecisionID order is
                      // the one kept.
                      r.votes[*it].verdict = q.value(1).toString();
                      r.votes[*it].decisionRule = q.value(2).toString();
                    }
                  }) &&
       ForEachRow(db,
                  QStringLiteral("SELECT \"RollCallID\", \"StepID\", \"Method\", \"TakenAt\" "
                                 "FROM \"MeetingRollCall\" WHERE \"MeetingID\" = ? ORDER BY "
                                 "\"RollCallID\""),
                  meetingId,
                  [&](const QSqlQuery& q) {
                    // The position is taken before the append, so it is the new roll call's index.
                    rollCallIndex.insert(q.value(0).toLongLong(), r.rollCalls.size());
                    r.rollCalls.append(
                        {OptionalId(q.value(1)), q.value(2).toString(), q.value(3).toString(), {}});
                  }) &&
       ForEachRow(db,
                  QStringLiteral("SELECT \"RollCallID\", \"SeatNumber\" FROM "
                                 "\"MeetingPresence\" WHERE \"MeetingID\" = ? ORDER BY "
                                 "\"PresenceID\""),
                  meetingId,
                  [&](const QSqlQuery& q) {
                    // A presence row whose roll call is not among this meeting's roll calls is
                    // dropped.
                    const auto it = rollCallIndex.constFind(q.value(0).toLongLong());
                    if (it != rollCallIndex.cend())
                      r.rollCalls[*it].presentSeats.append(q.value(1).toInt());
                  }) &&
       ForEachRow(
           db,
           QStringLiteral("SELECT \"DelegateID\", \"DelegateName\", \"SeatNumber\", "
                          "\"ArrivedAt\", \"DepartedAt\", \"Minutes\" FROM "
                          "\"MeetingStay\" WHERE \"MeetingID\" = ? ORDER BY \"StayID\""),
           meetingId,
           [&](const QSqlQuery& q) {
             // The brace order follows Stay's members, which matches the column order of the
             // SELECT.
             r.stays.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toInt()});
           }) &&
       ForEachRow(db,
                  QStringLiteral("SELECT \"DelegateID\", \"SeatNumber\", \"Minutes\", \"Fee\" "
                                 "FROM \"MeetingFee\" WHERE \"MeetingID\" = ? ORDER BY "
                                 "\"FeeLineID\""),
                  meetingId, [&](const QSqlQuery& q) {
                    // The brace order follows Fee's members: delegate, seat, minutes, fee text.
                    r.fees.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                   q.value(3).toString()});
                  });
  // A read failure in any of these tables, after the meeting row was found, yields none and never
  // a partly filled record.
  if (!ok)
    return std::nullopt;
  return r;
}

}  // namespace murmex
