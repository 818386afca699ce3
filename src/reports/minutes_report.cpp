/*
 * Builds the meeting minutes as a ReportDocument from a MeetingRecord. It adds header fields, an
 * attendance block, the events grouped under their matters, and summary counts with the seal.
 * Events are collected per step id and then sorted by time; the before-agenda block holds events
 * with no step or an unknown one. AttendanceOfMeeting and ArchivedAttendance derive attendance
 * from the stays: name lists for the minutes, and per-delegate rows for the archived attendance
 * report. Journal times use the form "yyyy-MM-ddTHH:mm:ss", and ClockOf cuts out the clock part.
 */
#include "reports/minutes_report.h"

#include "common/string_table.h"
#include "reports/report_layouts.h"
#include "rules/meeting/fee_rules.h"
#include "rules/meeting/vote_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace murmex {
namespace {

// String table ids of the captions and texts used by the minutes.
constexpr int kTitle = 22707;
constexpr int kMeetingNumber = 22708;
constexpr int kStart = 22709;
constexpr int kStop = 22710;
constexpr int kDuration = 22711;
constexpr int kHall = 22712;
constexpr int kDatabase = 22713;
constexpr int kTimeColumn = 22714;
constexpr int kContentColumn = 22715;
constexpr int kLengthColumn = 22716;
constexpr int kAttendance = 22717;
constexpr int kPresent = 22718;
constexpr int kLate = 22719;
constexpr int kLeftEarly = 22720;
constexpr int kAbsent = 22721;
constexpr int kSpeech = 22723;
constexpr int kReply = 22724;
constexpr int kInterrupted = 22725;
constexpr int kSeat = 22726;
constexpr int kChannel = 22727;
constexpr int kVote = 22728;
constexpr int kOpenVote = 22729;
constexpr int kClosedVote = 22730;
constexpr int kYes = 22731;
constexpr int kNo = 22732;
constexpr int kAbstain = 22733;
constexpr int kNotVoted = 22734;
constexpr int kRollCall = 22735;
constexpr int kPresentCount = 22736;
constexpr int kSpeeches = 22737;
constexpr int kReplies = 22738;
constexpr int kSpeakingTime = 22739;
constexpr int kVotes = 22740;
constexpr int kDecision = 23013;
constexpr int kSeal = 22741;
constexpr int kNotSealed = 22742;
constexpr int kBeforeAgenda = 22743;
constexpr int kPage = 22744;
constexpr int kConnectMethod = 22778;
constexpr int kVerifyMethod = 22779;
constexpr int kFreeArrivalMethod = 22780;

// The journal keeps a roll call's method in fixed words; the minutes say it in the table's.
QString MethodText(const QString& method) {
  // Any other method text is printed unchanged.
  if (method == u"connect unit identity")
    return Str(kConnectMethod);
  if (method == u"verify unit identity")
    return Str(kVerifyMethod);
  if (method == u"free arrival")
    return Str(kFreeArrivalMethod);
  return method;
}

// Text in any other form, including an empty stop time, gives an invalid QDateTime, which the
// header shows as empty fields.
QDateTime Parse(const QString& text) {
  return QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Takes the 8 characters from position 11, that is "HH:mm:ss". Empty text gives an empty clock.
QString ClockOf(const QString& journalTime) {
  return journalTime.mid(11, 8);
}

// Negative values are shown as zero. 3725 gives "1:02:05", with the hour unpadded, and 125 gives
// "02:05".
QString Seconds(qint64 seconds) {
  if (seconds < 0)
    seconds = 0;
  if (seconds >= 3600)
    return QString::asprintf("%lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                             seconds % 60);
  return QString::asprintf("%02lld:%02lld", seconds / 60, seconds % 60);
}

// A speech without an end time counts as zero seconds, both in its row and in the total.
qint64 SpeechSeconds(const MeetingRecord::Speech& s) {
  if (s.endedAt.isEmpty())
    return 0;
  return Parse(s.startedAt).secsTo(Parse(s.endedAt));
}

// Codes passed to VoteCodeText; an unrecognised key gives 0.
int VoteCode(const QString& key) {
  if (key == u"no")
    return 1;
  if (key == u"abstain")
    return 2;
  if (key == u"yes")
    return 3;
  return 0;
}

ReportField Field(int captionId, const QString& value) {
  return {Str(captionId), value, 8, false, true};
}

// One line of the minutes, kept with the time it sorts by.
struct Entry {
  // The journal time text. Its fixed-width form makes string comparison chronological.
  QString at;
  int order = 0;  // keeps rows of one event together and in their written order
  ReportRow row;
};

}  // namespace

// A stay without an arrival adds its name to absent, once for each such stay. The other stays are
// grouped by delegate, keeping the first and last stay and the order in which each delegate first
// appears. For example, with a start of "09:00:00", a first arrival at "09:05:12" puts "Name
// (09:05:12)" in late. A last departure before a known stop time counts as left early.
MinutesAttendance AttendanceOfMeeting(const MeetingRecord& meeting) {
  MinutesAttendance a;
  const QString start = ClockOf(meeting.startedAt);
  const QString stop = ClockOf(meeting.stoppedAt);
  // Stays in their written order: a delegate's first and last visit decide.
  std::map<int, std::pair<const MeetingRecord::Stay*, const MeetingRecord::Stay*>> visits;
  QList<int> order;
  for (const MeetingRecord::Stay& s : meeting.stays) {
    if (s.arrivedAt.isEmpty()) {
      a.absent << s.name;
      continue;
    }
    // The first stay sets both pointers; every later stay moves only the last.
    auto [it, inserted] = visits.try_emplace(s.delegateId, &s, &s);
    if (inserted)
      order << s.delegateId;
    else
      it->second.second = &s;
  }
  for (const int id : order) {
    const auto& [first, last] = visits[id];
    a.present << first->name;
    if (first->arrivedAt > start)
      a.late << QStringLiteral("%1 (%2)").arg(first->name, first->arrivedAt);
    if (!stop.isEmpty() && !last->departedAt.isEmpty() && last->departedAt < stop)
      a.leftEarly << QStringLiteral("%1 (%2)").arg(last->name, last->departedAt);
  }
  return a;
}

// One row per delegate who arrived, in order of first appearance. Each stay adds one line to
// seats, arrived and departed, with CRLF between lines. Fees are matched by delegate id, and fees
// of delegates with no row are skipped. Duration is truncated to whole minutes, for example 5399
// seconds gives 89.
ArchivedConference ArchivedAttendance(const MeetingRecord& meeting) {
  ArchivedConference a;
  const QDateTime start = Parse(meeting.startedAt);
  const QDateTime stop = Parse(meeting.stoppedAt);
  a.times.start = ClockOf(meeting.startedAt);
  a.times.stop = ClockOf(meeting.stoppedAt);
  if (start.isValid() && stop.isValid())
    a.times.durationMinutes = static_cast<int>(start.secsTo(stop) / 60);
  QHash<int, qsizetype> rowOf;
  const QString lineBreak = QStringLiteral("\r\n");
  const auto addLine = [&lineBreak](QString& cell, const QString& line) {
    cell += (cell.isEmpty() ? QString() : lineBreak) + line;
  };
  for (const MeetingRecord::Stay& s : meeting.stays) {
    if (s.arrivedAt.isEmpty())
      continue;
    auto it = rowOf.constFind(s.delegateId);
    if (it == rowOf.cend()) {
      it = rowOf.insert(s.delegateId, a.rows.size());
      AttendanceRow row;
      row.name = s.name;
      a.rows.append(row);
    }
    AttendanceRow& row = a.rows[*it];
    addLine(row.seats, QString::number(s.seatNumber));
    addLine(row.arrived, s.arrivedAt);
    addLine(row.departed, s.departedAt);
  }
  for (const MeetingRecord::Fee& f : meeting.fees) {
    const auto it = rowOf.constFind(f.delegateId);
    if (it == rowOf.cend())
      continue;
    AttendanceRow& row = a.rows[*it];
    addLine(row.feeSeats, QString::number(f.seatNumber));
    // Minutes are shown as HH:MM, so 135 gives "02:15"; an empty fee shows as "----".
    addLine(row.times, QString::asprintf("%02d:%02d", f.minutes / 60, f.minutes % 60));
    addLine(row.fees, f.fee.isEmpty() ? QStringLiteral("----") : FeeText(f.fee.toDouble()));
  }
  return a;
}

ReportDocument MinutesReport(const MeetingRecord& meeting, const MinutesOptions& options) {
  ReportDocument doc;
  const QString title = Str(kTitle);
  // Without a report header, the heading is the title alone.
  doc.heading =
      options.reportHeader.isEmpty() ? title : options.reportHeader + QStringLiteral(" - ") + title;
  doc.printedAt = ReportDateTimeText(options.printedAt);
  doc.pageCaption = Str(kPage);
  const QDateTime start = Parse(meeting.startedAt);
  const QDateTime stop = Parse(meeting.stoppedAt);
  doc.headerFields = {
      Field(kMeetingNumber, QString::number(meeting.id)),
      Field(kStart, start.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))),
      Field(kStop,
            stop.isValid() ? stop.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString()),
      Field(kDuration, stop.isValid() ? Seconds(start.secsTo(stop)) : QString()),
      Field(kHall, meeting.hallName),
      Field(kDatabase, meeting.databaseName),
  };
  doc.columns = {{Str(kTimeColumn), 20, CellAlign::Left, false},
                 {Str(kContentColumn), 130, CellAlign::Left, true},
                 {Str(kLengthColumn), 30, CellAlign::Right, false}};

  const MinutesAttendance attendance = AttendanceOfMeeting(meeting);
  const QString separator = QStringLiteral(", ");
  // Rows built with true serve as this document's section heads: attendance, before the agenda,
  // and each matter.
  doc.rows.append({{QString(), Str(kAttendance), QString()}, true});
  // References to the lists of attendance, which outlives the loop. The third cell holds each
  // list's count.
  const struct {
    int caption;
    const QStringList& names;
  } groups[] = {{kPresent, attendance.present},
                {kLate, attendance.late},
                {kLeftEarly, attendance.leftEarly},
                {kAbsent, attendance.absent}};
  for (const auto& g : groups)
    doc.rows.append({{QString(), Str(g.caption) + QStringLiteral(": ") + g.names.join(separator),
                      QString::number(g.names.size())},
                     false});

  // Every event under the matter it was taken in; the ones before the first matter first.
  std::map<std::optional<qint64>, QList<Entry>> byStep;
  // A single counter across every event kind, so events at the same second keep their order of
  // insertion: speeches, then votes, then roll calls.
  int order = 0;
  qint64 speakingSeconds = 0;
  int speeches = 0;
  int replies = 0;
  for (const MeetingRecord::Speech& s : meeting.speeches) {
    const qint64 seconds = SpeechSeconds(s);
    speakingSeconds += seconds;
    ++(s.reply ? replies : speeches);
    QString text = QStringLiteral("%1: %2, %3 %4, %5 %6")
                       .arg(Str(s.reply ? kReply : kSpeech), s.name, Str(kSeat))
                       .arg(s.seatNumber)
                       .arg(Str(kChannel))
                       .arg(s.channel);
    if (s.interrupted)
      text += u' ' + Str(kInterrupted);
    byStep[s.stepId].append(
        {s.startedAt, order++, {{ClockOf(s.startedAt), text, Seconds(seconds)}, false}});
  }
  for (const MeetingRecord::Vote& v : meeting.votes) {
    // A non-empty yes or no text is added in guillemets after its caption.
    const QString totals =
        QStringLiteral("%1 %2 (%3); %4 %5 (%6); %7 %8 (%9); %10 %11")
            .arg(Str(kYes) +
                 (v.yesText.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(v.yesText)))
            .arg(v.yesCount)
            .arg(v.yesWeight)
            .arg(Str(kNo) +
                 (v.noText.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(v.noText)))
            .arg(v.noCount)
            .arg(v.noWeight)
            .arg(Str(kAbstain))
            .arg(v.abstainCount)
            .arg(v.abstainWeight)
            .arg(Str(kNotVoted))
            .arg(v.notVotedCount);
    const QString text = QStringLiteral("%1 %2, %3: %4")
                             .arg(Str(kVote))
                             .arg(v.serialNumber)
                             .arg(Str(v.open ? kOpenVote : kClosedVote), totals);
    QList<Entry>& entries = byStep[v.stepId];
    entries.append({v.takenAt, order++, {{ClockOf(v.takenAt), text, QString()}, false}});
    // The verdict row shares the vote's time and takes the next order value, so it sorts right
    // after its vote line.
    if (!v.verdict.isEmpty())
      entries.append(
          {v.takenAt,
           order++,
           {{QString(),
             QStringLiteral("    %1 %2").arg(Str(kDecision), v.verdict) +
                 (v.decisionRule.isEmpty() ? QString()
                                           : QStringLiteral(" (%1)").arg(v.decisionRule)),
             QString()},
            false}});
    // A closed vote prints its totals alone; the journal holds nothing more of it anyway.
    if (v.open)
      for (const MeetingRecord::VoteKey& k : v.keys)
        entries.append({v.takenAt,
                        order++,
                        {{QString(),
                          QStringLiteral("    %1, %2 %3: %4")
                              .arg(k.name, Str(kSeat))
                              .arg(k.seatNumber)
                              .arg(VoteCodeText(VoteCode(k.key))),
                          QString()},
                         false}});
  }
  for (const MeetingRecord::RollCall& r : meeting.rollCalls) {
    QStringList seats;
    for (const int seat : r.presentSeats)
      seats << QString::number(seat);
    byStep[r.stepId].append({r.takenAt,
                             order++,
                             {{ClockOf(r.takenAt),
                               QStringLiteral("%1 (%2): %3 %4 — %5 %6")
                                   .arg(Str(kRollCall), MethodText(r.method), Str(kPresentCount))
                                   .arg(r.presentSeats.size())
                                   .arg(Str(kSeat), seats.join(separator)),
                               QString()},
                              false}});
  }
  // Entries are taken by value, so byStep stays unchanged. The stable sort orders by time text,
  // and ties fall back to insertion order.
  const auto appendEntries = [&doc](QList<Entry> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (const Entry& e : entries)
      doc.rows.append(e.row);
  };
  QSet<qint64> known;
  for (const MeetingRecord::Step& step : meeting.steps)
    known.insert(step.id);
  // Events of no matter, or of one the record does not hold, come before the agenda.
  QList<Entry> before = byStep[std::nullopt];
  // Unknown-step entries join the stepless ones and are then sorted together by time.
  for (const auto& [stepId, entries] : byStep)
    if (stepId && !known.contains(*stepId))
      before += entries;
  if (!before.isEmpty()) {
    doc.rows.append({{QString(), Str(kBeforeAgenda), QString()}, true});
    appendEntries(before);
  }
  // Each step gets a heading row showing "order. matter", or only the matter when it has no order.
  // A step with no events gets just its heading.
  for (const MeetingRecord::Step& step : meeting.steps) {
    const QString matter =
        step.order.isEmpty() ? step.matter : step.order + QStringLiteral(". ") + step.matter;
    doc.rows.append({{ClockOf(step.startedAt), matter, QString()}, true});
    appendEntries(byStep[step.id]);
  }

  // The vote count covers every vote in the record. Without a digest, the seal field shows the
  // not-sealed text.
  doc.summaryFields = {
      Field(kSpeeches, QString::number(speeches)),
      Field(kReplies, QString::number(replies)),
      Field(kSpeakingTime, Seconds(speakingSeconds)),
      Field(kVotes, QString::number(meeting.votes.size())),
      Field(kSeal, meeting.digest.isEmpty() ? Str(kNotSealed) : meeting.digest),
  };
  return doc;
}

}  // namespace murmex
