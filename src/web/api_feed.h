#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace murmex {

// A channel of the hall: 1 to 3, or 4 for the platform, with the unit speaking on it (0: free)
// and whom the seat information places there.
struct ApiChannel {
  static ApiChannel Free(int channel) {
    ApiChannel c;
    c.channel = channel;
    return c;
  }
  static ApiChannel Of(int channel, std::uint32_t unit, int seat = 0, int delegateId = 0,
                       const QString& delegate = {}, bool chairman = false) {
    ApiChannel c;
    c.channel = channel;
    c.unit = unit;
    c.seat = seat;
    c.delegateId = delegateId;
    c.delegate = delegate;
    c.chairman = chairman;
    return c;
  }

  int channel = 0;
  std::uint32_t unit = 0;
  int seat = 0;  // 0: a unit without a seat
  int delegateId = 0;
  QString delegate;
  bool chairman = false;
};

enum class ApiList { Speakers, Replies };

// A row of the speaker or reply list, as the lists show it.
struct ApiListEntry {
  QString name;
  QString organisation;
  QString function;
};

// A vote's figures as the vote window counts them. Totals only: a vote's API holds no seat's key,
// open or closed, so that nothing here can give away a closed vote.
struct ApiVoteFigures {
  QString matter;
  bool closed = false;
  int voters = 0;
  int voted = 0;
  int yes = 0;
  int no = 0;
  int abstain = 0;
  int notVoted = 0;
  double yesWeight = 0;
  double noWeight = 0;
  double abstainWeight = 0;
  double totalWeight = 0;
  // The decision with the rule that decided it; empty when the vote has none.
  QString decision;
  bool carried = false;
};

// The event and state API's view of the meeting: what a hall system may know (the meeting, the
// matter, who speaks on which channel, the lists, the vote and roll call) and the events that
// change it. Every event gets the next sequence number, so a client that reconnects asks for what
// it missed; the last kHistory events are kept for that, older ones are answered with the whole
// state. Read-only towards the console: nothing here reaches the meeting. Plain data, no sockets.
class ApiFeed {
 public:
  static constexpr std::size_t kHistory = 512;
  using Clock = std::function<QDateTime()>;
  // Each event as compact UTF-8 JSON: {"seq":N,"type":"...","time":"...","data":{...}}.
  using Sink = std::function<void(const QByteArray& event)>;

  explicit ApiFeed(Clock clock = {});

  void SetSink(Sink sink) { sink_ = std::move(sink); }

  void MeetingStarted(const QString& matterOrder, const QString& matter);
  void MeetingStopped();
  // The matter on view; the same matter again is no event.
  void MatterChanged(const QString& matterOrder, const QString& matter);
  // A channel got a speaker or became free: microphone.on / microphone.off for the unit that
  // came or went, then channel.changed.
  void ChannelChanged(const ApiChannel& channel);
  void ListChanged(ApiList list, std::vector<ApiListEntry> rows);
  void VoteStarted(const ApiVoteFigures& figures);
  // Only when the count of votes made changed.
  void VoteProgress(const ApiVoteFigures& figures);
  void VoteFinished(const ApiVoteFigures& figures);
  void VoteCancelled();
  void RollCallStarted(const QString& method);
  void RollCallFinished(int present, int seats);
  void RollCallCancelled();

  // The sequence number of the last event (0: none yet).
  qint64 Sequence() const { return sequence_; }
  // The whole state as of Sequence().
  QJsonObject State() const;
  QByteArray StateJson() const;
  // The state as the message a client gets when it connects or fell behind: type "state".
  QByteArray StateEvent() const;
  // The events after seq, oldest first; nothing when some of them are no longer kept (or seq
  // lies ahead), so the caller sends the state instead.
  std::optional<std::vector<QByteArray>> EventsSince(qint64 seq) const;

 private:
  enum class VotePhase { None, Running, Finished, Cancelled };
  enum class RollCallPhase { None, Running, Finished, Cancelled };

  void Emit(const char* type, const QJsonObject& data);
  QJsonObject VoteJson() const;

  Clock clock_;
  Sink sink_;
  qint64 sequence_ = 0;
  std::deque<std::pair<qint64, QByteArray>> history_;

  bool meetingRunning_ = false;
  QString matterOrder_;
  QString matter_;
  std::vector<ApiChannel> channels_;  // index channel - 1, four of them
  std::vector<ApiListEntry> speakers_;
  std::vector<ApiListEntry> replies_;
  VotePhase votePhase_ = VotePhase::None;
  ApiVoteFigures vote_;
  RollCallPhase rollCallPhase_ = RollCallPhase::None;
  QString rollCallMethod_;
  int rollCallPresent_ = 0;
  int rollCallSeats_ = 0;
};

}  // namespace murmex
