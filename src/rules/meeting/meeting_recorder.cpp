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
    : dm_(dm), messages_(messages), clock_(std::move(clock)), journal_(dm.Connection()) {
  if (!clock_)
    clock_ = [] { return QDateTime::currentDateTime(); };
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

void MeetingRecorder::MeetingStarted(QTime startTime, const QString& matterOrder,
                                     const QString& matter) {
  if (watcher_.started)
    watcher_.started(matterOrder, matter);
  told_.clear();
  interrupted_.clear();
  replyExpected_ = false;
  running_ = true;
  open_ = true;
  const Context context = context_ ? context_() : Context{};
  // A meeting the journal did not take has no place for its events: the operator heard that
  // they stay out of the archive, and each of them failing again would only repeat it.
  journaled_ =
      Report(journal_.BeginMeeting({At(startTime), context.databaseName, context.hallName}),
             kStartNotJournaled);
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
  Report(journal_.StepMatter(matterOrder, matter, clock_()), kStepNotJournaled);
}

void MeetingRecorder::SpeakerChanged(int channel, std::uint32_t unit,
                                     const SpeakerIdentity& speaker) {
  if (!running_ || !journaled_)
    return;
  const QDateTime now = clock_();
  const bool interrupted = interrupted_.erase(channel) > 0;
  if (unit == 0) {
    Report(journal_.SpeechEnded(channel, now, interrupted), kSpeechNotJournaled);
    return;
  }
  if (interrupted)
    Report(journal_.SpeechEnded(channel, now, true), kSpeechNotJournaled);
  JournalSpeech speech;
  speech.channel = channel;
  speech.reply = std::exchange(replyExpected_, false);
  speech.delegateId = speaker.delegateId;
  speech.delegateName = speaker.name;
  speech.seatNumber = speaker.seatNumber;
  speech.unitId = static_cast<int>(unit);
  speech.startedAt = now;
  Report(journal_.SpeechStarted(speech), kSpeechNotJournaled);
}

void MeetingRecorder::SpeakerInterrupted(int channel) {
  if (running_ && journal_.HasSpeechOn(channel))
    interrupted_.insert(channel);
}

void MeetingRecorder::VoteCompleted(const JournalVote& vote) {
  // The vote dashboard stays open after the stop until the conference dashboard closes: such a
  // vote still belongs to the meeting, which is sealed only then.
  if (!open_ || !journaled_)
    return;
  Report(journal_.RecordVote(vote), kVoteNotJournaled);
}

void MeetingRecorder::RollCallTaken(const QString& method, const QList<JournalPresence>& present) {
  // Taken in a meeting the journal lacks, it would wait there for the next meeting instead.
  if (open_ && !journaled_)
    return;
  Report(journal_.RecordRollCall({method, clock_(), present}), kRollCallNotJournaled);
}

void MeetingRecorder::MeetingStopped(QTime stopTime, int conferenceMinutes) {
  if (!running_)
    return;
  if (watcher_.stopped)
    watcher_.stopped();
  running_ = false;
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
  Report(journal_.StopMeeting(At(stopTime), stays, fees), kStopNotJournaled);
}

void MeetingRecorder::MeetingClosed() {
  running_ = false;
  open_ = false;
  Report(journal_.SealOpenMeeting(), kSealFailed);
}

}  // namespace murmex
