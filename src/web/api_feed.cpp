/*
 * Turns the console's meeting callbacks into numbered JSON events and keeps the state those events
 * describe. Each notifier first drops repeats or out-of-phase calls, then updates the held state
 * and goes through Emit. Emit numbers the event, stores its compact text in a bounded history and
 * hands it to the sink. State, StateEvent and EventsSince read that same state and history, so a
 * reconnecting client either replays what it missed or gets the whole state stamped with the
 * current number.
 */
#include "web/api_feed.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace murmex {

namespace {

// Channels run 1 to kChannels and the last one is the platform, so ChannelJson marks only channel
// 4 as platform, and channels_ holds one entry per channel.
constexpr int kChannels = 4;

// A free channel (unit 0) carries only channel, platform and a null unit. A busy one adds seat and
// delegate, each null when its id is 0, and the chairman flag.
QJsonObject ChannelJson(const ApiChannel& c) {
  QJsonObject channel{{QStringLiteral("channel"), c.channel},
                      {QStringLiteral("platform"), c.channel == kChannels}};
  if (c.unit == 0) {
    channel[QStringLiteral("unit")] = QJsonValue::Null;
    return channel;
  }
  channel[QStringLiteral("unit")] = static_cast<qint64>(c.unit);
  channel[QStringLiteral("seat")] = c.seat != 0 ? QJsonValue(c.seat) : QJsonValue();
  channel[QStringLiteral("delegate")] =
      c.delegateId != 0 ? QJsonValue(QJsonObject{{QStringLiteral("id"), c.delegateId},
                                                 {QStringLiteral("name"), c.delegate}})
                        : QJsonValue();
  channel[QStringLiteral("chairman")] = c.chairman;
  return channel;
}

QJsonArray ListJson(const std::vector<ApiListEntry>& rows) {
  QJsonArray list;
  for (const ApiListEntry& row : rows)
    list.append(QJsonObject{{QStringLiteral("name"), row.name},
                            {QStringLiteral("organisation"), row.organisation},
                            {QStringLiteral("function"), row.function}});
  return list;
}

QString ListName(ApiList list) {
  return list == ApiList::Speakers ? QStringLiteral("speakers") : QStringLiteral("replies");
}

QJsonObject TotalsJson(const ApiVoteFigures& f) {
  return QJsonObject{{QStringLiteral("yes"), f.yes},
                     {QStringLiteral("no"), f.no},
                     {QStringLiteral("abstain"), f.abstain},
                     {QStringLiteral("notVoted"), f.notVoted},
                     {QStringLiteral("yesWeight"), f.yesWeight},
                     {QStringLiteral("noWeight"), f.noWeight},
                     {QStringLiteral("abstainWeight"), f.abstainWeight},
                     {QStringLiteral("totalWeight"), f.totalWeight}};
}

// The part of a vote any client may see at any time; totals and the decision are added separately,
// so a closed vote can go out without them.
QJsonObject VoteHead(const ApiVoteFigures& f) {
  return QJsonObject{{QStringLiteral("matter"), f.matter},
                     {QStringLiteral("closed"), f.closed},
                     {QStringLiteral("voters"), f.voters},
                     {QStringLiteral("voted"), f.voted}};
}

// The finished vote: the head, the totals and, when a decision text exists, the decision with its
// carried flag; otherwise decision is null.
QJsonObject ResultJson(const ApiVoteFigures& f) {
  QJsonObject result = VoteHead(f);
  result[QStringLiteral("totals")] = TotalsJson(f);
  result[QStringLiteral("decision")] =
      f.decision.isEmpty() ? QJsonValue()
                           : QJsonValue(QJsonObject{{QStringLiteral("text"), f.decision},
                                                    {QStringLiteral("carried"), f.carried}});
  return result;
}

}  // namespace

// Without a clock the current UTC time is used. All four channels start free, so State lists every
// channel from the start.
ApiFeed::ApiFeed(Clock clock) : clock_(std::move(clock)) {
  if (!clock_)
    clock_ = [] { return QDateTime::currentDateTimeUtc(); };
  for (int channel = 1; channel <= kChannels; ++channel)
    channels_.push_back(ApiChannel::Free(channel));
}

void ApiFeed::Emit(const char* type, const QJsonObject& data) {
  // Numbered before anything else, so the first event is 1 and Sequence() equals the number of the
  // last event emitted.
  ++sequence_;
  const QJsonObject event{{QStringLiteral("seq"), sequence_},
                          {QStringLiteral("type"), QString::fromLatin1(type)},
                          {QStringLiteral("time"), clock_().toUTC().toString(Qt::ISODateWithMs)},
                          {QStringLiteral("data"), data}};
  QByteArray json = QJsonDocument(event).toJson(QJsonDocument::Compact);
  // The history keeps at most kHistory entries, dropping the oldest: after 1000 events it holds
  // 489 to 1000.
  history_.emplace_back(sequence_, json);
  if (history_.size() > kHistory)
    history_.pop_front();
  if (sink_)
    sink_(json);
}

void ApiFeed::MeetingStarted(const QString& matterOrder, const QString& matter) {
  // meeting.started goes out even when a meeting already runs; the matter event follows only if
  // the matter differs from the held one.
  meetingRunning_ = true;
  Emit("meeting.started", {});
  MatterChanged(matterOrder, matter);
}

void ApiFeed::MeetingStopped() {
  if (!meetingRunning_)
    return;
  meetingRunning_ = false;
  Emit("meeting.stopped", {});
}

void ApiFeed::MatterChanged(const QString& matterOrder, const QString& matter) {
  if (matterOrder == matterOrder_ && matter == matter_)
    return;
  matterOrder_ = matterOrder;
  matter_ = matter;
  Emit("matter.changed",
       {{QStringLiteral("order"), matterOrder_}, {QStringLiteral("matter"), matter_}});
}

void ApiFeed::ChannelChanged(const ApiChannel& channel) {
  // Channel numbers outside 1 to 4 are dropped without an event.
  if (channel.channel < 1 || channel.channel > kChannels)
    return;
  ApiChannel& held = channels_[static_cast<std::size_t>(channel.channel - 1)];
  // Only a change of unit is an event: a new seat, delegate or chairman flag for the same unit
  // changes nothing here.
  if (held.unit == channel.unit)
    return;
  // The microphone that went off first: a channel handed from one unit to the next switches the
  // old one off before the new one comes on, as the hall hears it.
  if (held.unit != 0)
    Emit("microphone.off", ChannelJson(held));
  // Handing unit 12 to unit 17 gives microphone.off for 12, microphone.on for 17 and
  // channel.changed, which takes three numbers. Freeing a channel gives only off and changed, and
  // taking a free one gives only on and changed.
  held = channel;
  if (held.unit != 0)
    Emit("microphone.on", ChannelJson(held));
  Emit("channel.changed", ChannelJson(held));
}

void ApiFeed::ListChanged(ApiList list, std::vector<ApiListEntry> rows) {
  (list == ApiList::Speakers ? speakers_ : replies_) = std::move(rows);
  Emit("list.changed",
       {{QStringLiteral("list"), ListName(list)},
        {QStringLiteral("rows"), ListJson(list == ApiList::Speakers ? speakers_ : replies_)}});
}

void ApiFeed::VoteStarted(const ApiVoteFigures& figures) {
  // A new vote overwrites the previous one in any phase. A decision passed in here is dropped, so
  // it cannot show before the vote finishes.
  votePhase_ = VotePhase::Running;
  vote_ = figures;
  vote_.decision.clear();
  Emit("vote.started", VoteHead(vote_));
}

void ApiFeed::VoteProgress(const ApiVoteFigures& figures) {
  // Ignored outside a running vote and when the voted count did not move, so repeated calls with
  // the same count give no event.
  if (votePhase_ != VotePhase::Running || figures.voted == vote_.voted)
    return;
  vote_.voters = figures.voters;
  vote_.voted = figures.voted;
  // A closed vote's running totals stay unknown until it is finished, as on the hall display.
  if (!vote_.closed) {
    // Matter and closed stay as VoteStarted set them; everything else, totals included, comes from
    // the new figures.
    const QString matter = vote_.matter;
    const bool closed = vote_.closed;
    vote_ = figures;
    vote_.matter = matter;
    vote_.closed = closed;
    vote_.decision.clear();
  }
  QJsonObject data = VoteHead(vote_);
  if (!vote_.closed)
    data[QStringLiteral("totals")] = TotalsJson(vote_);
  Emit("vote.progress", data);
}

void ApiFeed::VoteFinished(const ApiVoteFigures& figures) {
  if (votePhase_ != VotePhase::Running)
    return;
  votePhase_ = VotePhase::Finished;
  // The closed flag stays from the start, while everything else, decision included, comes from the
  // final figures.
  const bool closed = vote_.closed;
  vote_ = figures;
  vote_.closed = closed;
  Emit("vote.finished", ResultJson(vote_));
}

void ApiFeed::VoteCancelled() {
  if (votePhase_ != VotePhase::Running)
    return;
  // The figures last held stay, so State keeps showing the cancelled vote's head.
  votePhase_ = VotePhase::Cancelled;
  Emit("vote.cancelled", VoteHead(vote_));
}

void ApiFeed::RollCallStarted(const QString& method) {
  rollCallPhase_ = RollCallPhase::Running;
  rollCallMethod_ = method;
  rollCallPresent_ = 0;
  rollCallSeats_ = 0;
  Emit("rollcall.started", {{QStringLiteral("method"), method}});
}

void ApiFeed::RollCallFinished(int present, int seats) {
  if (rollCallPhase_ != RollCallPhase::Running)
    return;
  rollCallPhase_ = RollCallPhase::Finished;
  rollCallPresent_ = present;
  rollCallSeats_ = seats;
  Emit("rollcall.finished", {{QStringLiteral("method"), rollCallMethod_},
                             {QStringLiteral("present"), present},
                             {QStringLiteral("seats"), seats}});
}

void ApiFeed::RollCallCancelled() {
  if (rollCallPhase_ != RollCallPhase::Running)
    return;
  rollCallPhase_ = RollCallPhase::Cancelled;
  Emit("rollcall.cancelled", {{QStringLiteral("method"), rollCallMethod_}});
}

QJsonObject ApiFeed::VoteJson() const {
  // Indexed by the VotePhase value, so this order must match the enum: None, Running, Finished,
  // Cancelled.
  static const char* const kPhases[] = {"none", "running", "finished", "cancelled"};
  QJsonObject vote{
      {QStringLiteral("state"), QString::fromLatin1(kPhases[static_cast<int>(votePhase_)])}};
  if (votePhase_ == VotePhase::None)
    return vote;
  // Finished shows the full result, while Running and Cancelled show the head. Running adds totals
  // only for an open vote, as vote.progress does.
  const QJsonObject head = votePhase_ == VotePhase::Finished ? ResultJson(vote_) : VoteHead(vote_);
  for (auto it = head.begin(); it != head.end(); ++it)
    vote[it.key()] = it.value();
  if (votePhase_ == VotePhase::Running && !vote_.closed)
    vote[QStringLiteral("totals")] = TotalsJson(vote_);
  return vote;
}

QJsonObject ApiFeed::State() const {
  static const char* const kRollCall[] = {"none", "running", "finished", "cancelled"};
  QJsonArray channels;
  QJsonArray microphones;
  for (const ApiChannel& channel : channels_) {
    channels.append(ChannelJson(channel));
    if (channel.unit != 0)
      microphones.append(static_cast<qint64>(channel.unit));
  }
  QJsonObject rollCall{
      {QStringLiteral("state"), QString::fromLatin1(kRollCall[static_cast<int>(rollCallPhase_)])}};
  // method appears once a roll call has started; present and seats appear only after it finished.
  if (rollCallPhase_ != RollCallPhase::None)
    rollCall[QStringLiteral("method")] = rollCallMethod_;
  if (rollCallPhase_ == RollCallPhase::Finished) {
    rollCall[QStringLiteral("present")] = rollCallPresent_;
    rollCall[QStringLiteral("seats")] = rollCallSeats_;
  }
  return QJsonObject{
      {QStringLiteral("seq"), sequence_},
      {QStringLiteral("meeting"), QJsonObject{{QStringLiteral("running"), meetingRunning_}}},
      {QStringLiteral("matter"),
       QJsonObject{{QStringLiteral("order"), matterOrder_}, {QStringLiteral("matter"), matter_}}},
      {QStringLiteral("channels"), channels},
      {QStringLiteral("microphones"), microphones},
      {QStringLiteral("speakers"), ListJson(speakers_)},
      {QStringLiteral("replies"), ListJson(replies_)},
      {QStringLiteral("vote"), VoteJson()},
      {QStringLiteral("rollCall"), rollCall}};
}

QByteArray ApiFeed::StateJson() const {
  return QJsonDocument(State()).toJson(QJsonDocument::Compact);
}

QByteArray ApiFeed::StateEvent() const {
  // Carries the current number without taking a new one and is not kept in history, so the next
  // event the client gets is seq + 1.
  const QJsonObject event{{QStringLiteral("seq"), sequence_},
                          {QStringLiteral("type"), QStringLiteral("state")},
                          {QStringLiteral("time"), clock_().toUTC().toString(Qt::ISODateWithMs)},
                          {QStringLiteral("data"), State()}};
  return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<QByteArray>> ApiFeed::EventsSince(qint64 seq) const {
  // A negative number, or one beyond the last event, cannot be answered from history.
  if (seq > sequence_ || seq < 0)
    return std::nullopt;
  std::vector<QByteArray> events;
  // Already up to date: an empty list, not nothing, so no state needs to go out.
  if (seq == sequence_)
    return events;
  // Every event from seq + 1 on must still be held. With history 489 to 1000, seq 488 returns all
  // 512 events, while seq 487 returns nothing because event 488 is gone.
  if (history_.empty() || history_.front().first > seq + 1)
    return std::nullopt;
  for (const auto& [number, json] : history_) {
    if (number > seq)
      events.push_back(json);
  }
  return events;
}

}  // namespace murmex
