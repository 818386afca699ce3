/*
 * Turns a MeetingRecord into an indented JSON document. Speeches, votes and roll calls are grouped
 * by their step id into per-matter objects held in a map. The nullopt key becomes beforeAgenda,
 * and each step in meeting.steps becomes one agenda entry with its events. Attendance is a flat
 * list of stays. An event whose step id matches no step appears in neither beforeAgenda nor
 * agenda.
 */
#include "reports/meeting_open_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>
#include <optional>

namespace murmex {
namespace {

// Empty text becomes JSON null, so an unfinished speech or stay shows null instead of "".
QJsonValue TextOrNull(const QString& text) {
  return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

QJsonObject SpeechObject(const MeetingRecord::Speech& s) {
  // A reply and a speech differ only in the "kind" value.
  return {{QStringLiteral("kind"), s.reply ? QStringLiteral("reply") : QStringLiteral("speech")},
          {QStringLiteral("delegateId"), s.delegateId},
          {QStringLiteral("name"), s.name},
          {QStringLiteral("seat"), s.seatNumber},
          {QStringLiteral("channel"), s.channel},
          {QStringLiteral("start"), s.startedAt},
          {QStringLiteral("end"), TextOrNull(s.endedAt)},
          {QStringLiteral("interrupted"), s.interrupted}};
}

QJsonObject VoteObject(const MeetingRecord::Vote& v) {
  QJsonObject vote{
      {QStringLiteral("serialNumber"), v.serialNumber},
      {QStringLiteral("matter"), v.matter},
      {QStringLiteral("yesText"), v.yesText},
      {QStringLiteral("noText"), v.noText},
      {QStringLiteral("open"), v.open},
      {QStringLiteral("time"), v.takenAt},
      {QStringLiteral("yes"),
       QJsonObject{{QStringLiteral("count"), v.yesCount}, {QStringLiteral("weight"), v.yesWeight}}},
      {QStringLiteral("no"),
       QJsonObject{{QStringLiteral("count"), v.noCount}, {QStringLiteral("weight"), v.noWeight}}},
      {QStringLiteral("abstain"), QJsonObject{{QStringLiteral("count"), v.abstainCount},
                                              {QStringLiteral("weight"), v.abstainWeight}}},
      {QStringLiteral("notVoted"), v.notVotedCount},
      {QStringLiteral("result"), v.result}};
  // Only an open vote says who pressed what; a closed vote's record holds nothing more anyway.
  if (v.open) {
    // Keys are written only for an open vote.
    QJsonArray keys;
    for (const MeetingRecord::VoteKey& k : v.keys)
      keys.append(QJsonObject{{QStringLiteral("delegateId"), k.delegateId},
                              {QStringLiteral("name"), k.name},
                              {QStringLiteral("seat"), k.seatNumber},
                              {QStringLiteral("key"), k.key}});
    vote.insert(QStringLiteral("keys"), keys);
  }
  return vote;
}

QJsonObject RollCallObject(const MeetingRecord::RollCall& r) {
  QJsonArray seats;
  // Seats are written as JSON numbers in the record's order.
  for (const int seat : r.presentSeats)
    seats.append(seat);
  return {{QStringLiteral("method"), r.method},
          {QStringLiteral("time"), r.takenAt},
          {QStringLiteral("presentSeats"), seats}};
}

}  // namespace

QByteArray MeetingOpenData(const MeetingRecord& meeting) {
  std::map<std::optional<qint64>, QJsonObject> matters;
  // The first access creates the matter with all three lists empty, so every emitted matter has
  // speeches, votes and rollCalls even when it has no events.
  const auto matterOf = [&matters](const std::optional<qint64>& step) -> QJsonObject& {
    QJsonObject& m = matters[step];
    for (const char* list : {"speeches", "votes", "rollCalls"})
      if (!m.contains(QLatin1String(list)))
        m.insert(QLatin1String(list), QJsonArray());
    return m;
  };
  // value() returns a copy, so the array is extended and then written back under the same key.
  const auto append = [](QJsonObject& object, const char* list, const QJsonObject& item) {
    QJsonArray array = object.value(QLatin1String(list)).toArray();
    array.append(item);
    object.insert(QLatin1String(list), array);
  };
  for (const MeetingRecord::Speech& s : meeting.speeches)
    append(matterOf(s.stepId), "speeches", SpeechObject(s));
  for (const MeetingRecord::Vote& v : meeting.votes)
    append(matterOf(v.stepId), "votes", VoteObject(v));
  for (const MeetingRecord::RollCall& r : meeting.rollCalls)
    append(matterOf(r.stepId), "rollCalls", RollCallObject(r));

  QJsonArray agenda;
  for (const MeetingRecord::Step& step : meeting.steps) {
    // The map entry is copied and not changed. A step with no events still gets its three empty
    // lists, and two steps with the same id would both carry the same events.
    QJsonObject m = matterOf(step.id);
    m.insert(QStringLiteral("order"), step.order);
    m.insert(QStringLiteral("matter"), step.matter);
    m.insert(QStringLiteral("start"), step.startedAt);
    agenda.append(m);
  }
  QJsonArray attendance;
  for (const MeetingRecord::Stay& s : meeting.stays)
    attendance.append(QJsonObject{{QStringLiteral("delegateId"), s.delegateId},
                                  {QStringLiteral("name"), s.name},
                                  {QStringLiteral("seat"), s.seatNumber},
                                  {QStringLiteral("arrived"), TextOrNull(s.arrivedAt)},
                                  {QStringLiteral("departed"), TextOrNull(s.departedAt)},
                                  {QStringLiteral("minutes"), s.minutes}});
  // Calling matterOf(std::nullopt) here gives an empty beforeAgenda object when no event lacked a
  // step.
  QJsonObject root{
      {QStringLiteral("format"), QStringLiteral("murmex-meeting")},
      {QStringLiteral("version"), kMeetingOpenDataVersion},
      {QStringLiteral("meeting"), static_cast<qint64>(meeting.id)},
      {QStringLiteral("start"), meeting.startedAt},
      {QStringLiteral("stop"), TextOrNull(meeting.stoppedAt)},
      {QStringLiteral("hall"), meeting.hallName},
      {QStringLiteral("digest"), TextOrNull(meeting.digest)},
      {QStringLiteral("beforeAgenda"), matterOf(std::nullopt)},
      {QStringLiteral("agenda"), agenda},
      {QStringLiteral("attendance"), attendance},
  };
  // The output is indented JSON in UTF-8.
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace murmex
