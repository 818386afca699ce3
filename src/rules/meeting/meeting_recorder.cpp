#include "rules/meeting/meeting_recorder.h"

#include "rules/meeting/conference_figures.h"
#include "rules/meeting/meeting_log.h"
#include "storage/delegate_database.h"
#include "storage/message_sink.h"
#include "storage/table.h"

#include <QSet>

#include <utility>

namespace murmex {
namespace {

// What the operator hears when an event could not be journaled.
constexpr int kStartNotJournaled = 22700;
constexpr int kSpeechNotJournaled = 22701;
constexpr int kVoteNotJournaled = 22702;
constexpr int kRollCallNotJournaled = 22703;
constexpr int kStopNotJournaled = 22704;
constexpr int kSealFailed = 22705;
constexpr int kStepNotJournaled = 22706;

}  // namespace

MeetingRecorder::MeetingRecorder(DelegateDatabase& dm, MessageSink& messages, Clock clock)
    : dm_(dm), messages_(messages), clock_(std::move(clock)), writer_(dm.Connection()) {
  if (!clock_)
    clock_ = [] { return QDateTime::currentDateTime(); };
  writer_.SetFailureListener(
      [this](int stringId, const JournalResult& result) { Report(result, stringId); });
}

QDateTime MeetingRecorder::At(QTime time) const {
  const QDateTime now = clock_();
  // A start confirmed just before midnight and recorded after it belongs to the day before.
  QDateTime at(now.date(), time);
  if (at > now.addSecs(60))
    at = at.addDays(-1);
  return at;
}

bool MeetingRecorder::Report(const JournalResult& result, int stringId) {
  if (result.ok)
    return true;
  qCWarning(lcMeeting) << "not journaled:" << result.failure;
  // Once per kind and meeting: a database that fails keeps failing, and one word is enough.
  if (told_.insert(stringId).second)
    messages_.ShowMessage(stringId, {}, MessageIcon::Warning);
  return false;
}

bool MeetingRecorder::WriteNow(int stringId, JournalWriter::Event event) {
  // What waits goes first, in its own transaction; failures reach Report through the writer's
  // listener, this event's as well.
  static_cast<void>(writer_.Flush());
  writer_.Post(stringId, std::move(event));
  return writer_.Flush().ok;
}

JournalResult MeetingRecorder::Flush() {
  return writer_.Flush();
}

void MeetingRecorder::MeetingStarted(QTime startTime, const QString& matterOrder,
                                     const QString& matter) {
  if (watcher_.started)
    watcher_.started(matterOrder, matter);
  told_.clear();
  interrupted_.clear();
  speaking_.clear();
  replyExpected_ = false;
  running_ = true;
  open_ = true;
  const Context context = context_ ? context_() : Context{};
  // A meeting the journal did not take has no place for its events: the operator heard that
  // they stay out of the archive, and each of them failing again would only repeat it.
  const JournalMeetingStart start{At(startTime), context.databaseName, context.hallName};
  journaled_ = WriteNow(kStartNotJournaled,
                        [start](MeetingJournal& journal) { return journal.BeginMeeting(start); });
  lastOrder_.clear();
  lastMatter_.clear();
  MatterShown(matterOrder, matter);
}

void MeetingRecorder::MatterShown(const QString& matterOrder, const QString& matter) {
  if (watcher_.matter)
    watcher_.matter(matterOrder, matter);
  if (!running_ || !journaled_ || (matterOrder == lastOrder_ && matter == lastMatter_) ||
      (matterOrder.isEmpty() && matter.isEmpty()))
    return;
  lastOrder_ = matterOrder;
  lastMatter_ = matter;
  writer_.Post(kStepNotJournaled, [matterOrder, matter, at = clock_()](MeetingJournal& journal) {
    return journal.StepMatter(matterOrder, matter, at);
  });
}

void MeetingRecorder::SpeakerChanged(int channel, std::uint32_t unit,
                                     const SpeakerIdentity& speaker) {
  if (!running_ || !journaled_)
    return;
  const QDateTime now = clock_();
  const bool interrupted = interrupted_.erase(channel) > 0;
  const auto ended = [channel, now](bool interrupted) {
    return [channel, now, interrupted](MeetingJournal& journal) {
      return journal.SpeechEnded(channel, now, interrupted);
    };
  };
  if (unit == 0) {
    speaking_.erase(channel);
    writer_.Post(kSpeechNotJournaled, ended(interrupted));
    return;
  }
  if (interrupted)
    writer_.Post(kSpeechNotJournaled, ended(true));
  JournalSpeech speech;
  speech.channel = channel;
  speech.reply = std::exchange(replyExpected_, false);
  speech.delegateId = speaker.delegateId;
  speech.delegateName = speaker.name;
  speech.seatNumber = speaker.seatNumber;
  speech.unitId = static_cast<int>(unit);
  speech.startedAt = now;
  speaking_.insert(channel);
  writer_.Post(kSpeechNotJournaled,
               [speech](MeetingJournal& journal) { return journal.SpeechStarted(speech); });
}

void MeetingRecorder::SpeakerInterrupted(int channel) {
  if (running_ && speaking_.count(channel) != 0)
    interrupted_.insert(channel);
}

void MeetingRecorder::VoteCompleted(const JournalVote& vote) {
  // The vote dashboard stays open after the stop until the conference dashboard closes: such a
  // vote still belongs to the meeting, which is sealed only then.
  if (!open_ || !journaled_)
    return;
  WriteNow(kVoteNotJournaled, [vote](MeetingJournal& journal) { return journal.RecordVote(vote); });
}

void MeetingRecorder::RollCallTaken(const QString& method, const QList<JournalPresence>& present) {
  // Taken in a meeting the journal lacks, it would wait there for the next meeting instead.
  if (open_ && !journaled_)
    return;
  WriteNow(kRollCallNotJournaled,
           [rollCall = JournalRollCall{method, clock_(), present}](MeetingJournal& journal) {
             return journal.RecordRollCall(rollCall);
           });
}

void MeetingRecorder::MeetingStopped(QTime stopTime, int conferenceMinutes) {
  if (!running_)
    return;
  if (watcher_.stopped)
    watcher_.stopped();
  running_ = false;
  speaking_.clear();
  if (!journaled_)
    return;
  QList<JournalStay> stays;
  QList<JournalFeeLine> fees;
  const QList<AttendeeFigures> figures = ConferenceReportFigures(
      dm_, RebuildFeeCache(dm_), context_ ? context_().feeMethod : 0, conferenceMinutes);
  for (const AttendeeFigures& a : figures) {
    for (const AttendancePair& visit : a.visits)
      stays.append({a.delegateId, a.fullName, visit.seatNumber, visit.arrivedText,
                    visit.departedText, visit.stayMinutes});
    for (const FeeLine& line : a.feeLines)
      fees.append({a.delegateId, line.seatNumber, line.minutes, line.fee});
  }
  // The seated delegates who never came stay in the record as absent: a stay without times.
  QSet<int> attended;
  for (const AttendeeFigures& a : figures)
    attended.insert(a.delegateId);
  Table& seating = dm_.SeatingTable();
  const Table::Bookmark position = seating.GetBookmark();
  seating.DisableControls();
  for (seating.First(); !seating.Eof(); seating.Next()) {
    const int delegateId = seating.IntValue(QStringLiteral("DelegateID"));
    if (delegateId == 0 || attended.contains(delegateId))
      continue;
    attended.insert(delegateId);
    stays.append({delegateId, seating.DisplayText(QStringLiteral("DelegateNameLookup")),
                  seating.IntValue(QStringLiteral("SeatNumber")), QString(), QString(), 0});
  }
  seating.GotoBookmark(position);
  seating.EnableControls();
  WriteNow(kStopNotJournaled, [at = At(stopTime), stays, fees](MeetingJournal& journal) {
    return journal.StopMeeting(at, stays, fees);
  });
}

void MeetingRecorder::MeetingClosed() {
  running_ = false;
  open_ = false;
  WriteNow(kSealFailed, [](MeetingJournal& journal) { return journal.SealOpenMeeting(); });
}

}  // namespace murmex
