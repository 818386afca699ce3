// The event and state API on its own: what it tells, how it reads a request, and how the server
// lets its clients in.
#include "rules/display/display_state.h"
#include "test_certificate.h"
#include "wait_until.h"
#include "web/api_clients.h"
#include "web/api_feed.h"
#include "web/api_request.h"
#include "web/key_guard.h"
#include "web/web_display_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace murmex {
namespace {

using testing::WaitUntil;

// Text that is not a JSON object gives an empty object.
QJsonObject Json(const QByteArray& text) {
  return QJsonDocument::fromJson(text).object();
}

// The feed with every event it sent, parsed.
struct RecordedFeed {
  RecordedFeed() {
    feed.SetSink([this](const QByteArray& event) {
      raw << event;
      events << Json(event);
    });
  }
  // Types in sending order, so whole sequences can be compared at once.
  QStringList Types() const {
    QStringList types;
    for (const QJsonObject& e : events)
      types << e[QStringLiteral("type")].toString();
    return types;
  }
  // A clock that always returns one UTC instant, so the time field is predictable to the
  // millisecond.
  ApiFeed feed{[] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC); }};
  QList<QByteArray> raw;
  QList<QJsonObject> events;
};

// The first grant gives on and changed (seq 1 and 2); the repeat gives nothing; handing channel 1
// to 102 gives off for 101, on for 102 and changed (3 to 5); channel 4 to 140 gives on and changed
// (6 and 7).
TEST(ApiFeedTest, AMicrophoneComesOnAndGoesOffWithItsUnitSeatAndDelegateAndTheStateFollows) {
  RecordedFeed r;
  r.feed.ChannelChanged(ApiChannel::Of(1, 101, 1, 7, QStringLiteral("Иванов Иван"), false));
  // The same unit again is no news; the channel handed on switches the old unit off first.
  r.feed.ChannelChanged(ApiChannel::Of(1, 101, 1, 7, QStringLiteral("Иванов Иван"), false));
  r.feed.ChannelChanged(ApiChannel::Of(1, 102, 2, 8, QStringLiteral("Петров Пётр"), true));
  r.feed.ChannelChanged(
      ApiChannel::Of(4, 140, 0, 0, QString(), false));  // the platform, a unit without a seat
  EXPECT_EQ(r.Types(),
            (QStringList{"microphone.on", "channel.changed", "microphone.off", "microphone.on",
                         "channel.changed", "microphone.on", "channel.changed"}));
  // Numbers run 1 to 7 without a gap, the skipped repeat taking none.
  for (int i = 0; i < r.events.size(); ++i) {
    EXPECT_EQ(r.events[i][QStringLiteral("seq")].toInteger(), i + 1);
    EXPECT_EQ(r.events[i][QStringLiteral("time")].toString(),
              QStringLiteral("2026-12-13T10:00:00.000Z"));
  }
  const QJsonObject on = r.events[0][QStringLiteral("data")].toObject();
  EXPECT_EQ(on[QStringLiteral("unit")].toInt(), 101);
  EXPECT_EQ(on[QStringLiteral("channel")].toInt(), 1);
  EXPECT_EQ(on[QStringLiteral("seat")].toInt(), 1);
  EXPECT_EQ(on[QStringLiteral("delegate")][QStringLiteral("name")].toString(),
            QStringLiteral("Иванов Иван"));
  // events[2] is the off for 101 when 102 took its channel.
  EXPECT_EQ(r.events[2][QStringLiteral("data")][QStringLiteral("unit")].toInt(), 101);
  // 102 was passed with the last argument of Of true, and comes out as chairman.
  EXPECT_TRUE(r.events[3][QStringLiteral("data")][QStringLiteral("chairman")].toBool());
  // events[5] is 140's on: no seat and no name give null for seat and delegate, not 0 or an empty
  // string.
  const QJsonObject platform = r.events[5][QStringLiteral("data")].toObject();
  EXPECT_TRUE(platform[QStringLiteral("platform")].toBool());
  EXPECT_TRUE(platform[QStringLiteral("seat")].isNull());
  EXPECT_TRUE(platform[QStringLiteral("delegate")].isNull());

  // After seven events the state's seq is 7 and the units with a microphone on are 102 and 140.
  QJsonObject state = r.feed.State();
  EXPECT_EQ(state[QStringLiteral("seq")].toInteger(), 7);
  EXPECT_EQ(state[QStringLiteral("microphones")].toArray(), (QJsonArray{102, 140}));
  // Clearing channel 1 gives off for 102 and changed (seq 8 and 9); its entry then has a null
  // unit.
  r.feed.ChannelChanged(ApiChannel::Of(1, 0));
  EXPECT_EQ(r.Types().mid(7), (QStringList{"microphone.off", "channel.changed"}));
  state = r.feed.State();
  EXPECT_EQ(state[QStringLiteral("microphones")].toArray(), QJsonArray{140});
  EXPECT_TRUE(state[QStringLiteral("channels")][0][QStringLiteral("unit")].isNull());
}

// Runs once closed and once open; the two must differ only in whether progress shows totals.
TEST(ApiFeedTest, AClosedVoteTellsOnlyHowManyVotedUntilItsTotalsAndNeverAKey) {
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    RecordedFeed r;
    ApiVoteFigures figures;
    figures.matter = QStringLiteral("Бюджет");
    figures.closed = closed;
    figures.voters = 40;
    r.feed.VoteStarted(figures);
    figures.voted = 1;
    figures.yes = 1;
    figures.yesWeight = 1;
    r.feed.VoteProgress(figures);
    // Identical figures make no event, so only one progress is sent.
    r.feed.VoteProgress(figures);  // nobody else voted: no event
    figures.voted = 3;
    figures.no = 1;
    figures.abstain = 1;
    figures.noWeight = 1;
    figures.abstainWeight = 1;
    // 40 voters minus the 3 who voted leaves 37.
    figures.notVoted = 37;
    figures.totalWeight = 40;
    figures.decision = QStringLiteral("Не принято");
    r.feed.VoteFinished(figures);
    ASSERT_EQ(r.Types(), (QStringList{"vote.started", "vote.progress", "vote.finished"}));
    const QJsonObject progress = r.events[1][QStringLiteral("data")].toObject();
    EXPECT_EQ(progress[QStringLiteral("voted")].toInt(), 1);
    // A closed vote's progress carries only how many voted; an open one carries the totals as
    // well.
    EXPECT_EQ(progress.contains(QStringLiteral("totals")), !closed);
    const QJsonObject result = r.events[2][QStringLiteral("data")].toObject();
    EXPECT_EQ(result[QStringLiteral("closed")].toBool(), closed);
    const QJsonObject totals = result[QStringLiteral("totals")].toObject();
    EXPECT_EQ(totals[QStringLiteral("yes")].toInt(), 1);
    EXPECT_EQ(totals[QStringLiteral("no")].toInt(), 1);
    EXPECT_EQ(totals[QStringLiteral("abstain")].toInt(), 1);
    EXPECT_EQ(totals[QStringLiteral("notVoted")].toInt(), 37);
    EXPECT_EQ(result[QStringLiteral("decision")][QStringLiteral("text")].toString(),
              QStringLiteral("Не принято"));
    const QJsonObject vote = r.feed.State()[QStringLiteral("vote")].toObject();
    EXPECT_EQ(vote[QStringLiteral("state")].toString(), QStringLiteral("finished"));
    EXPECT_EQ(vote[QStringLiteral("totals")].toObject(), totals);
    // No word of a seat's or a delegate's choice anywhere.
    for (const QByteArray& event : r.raw + QList<QByteArray>{r.feed.StateJson()}) {
      // Neither a field name starting with key nor the word delegate may appear in any event or in
      // the state, closed or open.
      EXPECT_FALSE(event.contains("\"key")) << event.constData();
      EXPECT_FALSE(event.contains("delegate")) << event.constData();
    }
  }
}

// MeetingStarted does not set the matter, so the first MatterChanged with the same "1" is still an
// event; cancels with nothing running and a second stop add nothing, leaving seven events.
TEST(ApiFeedTest, TheMeetingMatterListsAndRollCallAreEventsAndStateOnlyWhenTheyChange) {
  RecordedFeed r;
  r.feed.MeetingStarted(QStringLiteral("1"), QStringLiteral("Открытие"));
  r.feed.MatterChanged(QStringLiteral("1"), QStringLiteral("Открытие"));
  r.feed.MatterChanged(QStringLiteral("2"), QStringLiteral("Бюджет"));
  r.feed.ListChanged(ApiList::Speakers, {{QStringLiteral("Иванов"), QStringLiteral("А"), {}}});
  r.feed.RollCallStarted(QStringLiteral("free-arrival"));
  r.feed.RollCallFinished(31, 40);
  r.feed.RollCallCancelled();  // none running: nothing
  r.feed.VoteCancelled();
  r.feed.MeetingStopped();
  r.feed.MeetingStopped();
  EXPECT_EQ(r.Types(),
            (QStringList{"meeting.started", "matter.changed", "matter.changed", "list.changed",
                         "rollcall.started", "rollcall.finished", "meeting.stopped"}));
  // The state keeps the last value of each part.
  const QJsonObject state = r.feed.State();
  EXPECT_FALSE(state[QStringLiteral("meeting")][QStringLiteral("running")].toBool());
  EXPECT_EQ(state[QStringLiteral("matter")][QStringLiteral("matter")].toString(),
            QStringLiteral("Бюджет"));
  EXPECT_EQ(state[QStringLiteral("speakers")][0][QStringLiteral("name")].toString(),
            QStringLiteral("Иванов"));
  EXPECT_EQ(state[QStringLiteral("rollCall")][QStringLiteral("present")].toInt(), 31);
  // A vote cancelled when none was started leaves the vote state at none.
  EXPECT_EQ(state[QStringLiteral("vote")][QStringLiteral("state")].toString(),
            QStringLiteral("none"));
}

// Fills the history past its size; calls alternate between a unit on channel 2 and none, so each
// call is a change and makes events.
TEST(ApiFeedTest, AReconnectingClientGetsTheEventsItMissedWhileTheyAreKept) {
  ApiFeed feed;
  for (std::uint32_t i = 0; i < ApiFeed::kHistory + 10; ++i)
    feed.ChannelChanged(ApiChannel::Of(2, i % 2 == 0 ? 101u + i : 0u));
  const qint64 last = feed.Sequence();
  // since is the last seq a client saw: last - 3 yields the three newest, the first with seq last
  // - 2.
  ASSERT_EQ(feed.EventsSince(last - 3)->size(), 3u);
  EXPECT_EQ(Json(feed.EventsSince(last - 3)->front())[QStringLiteral("seq")].toInteger(), last - 2);
  // Up to date gives an empty list rather than nothing, so such a client is sent no state.
  EXPECT_TRUE(feed.EventsSince(last)->empty());
  // The oldest point still kept yields exactly kHistory events; one step further back yields
  // nothing, meaning the client has to start from the state.
  EXPECT_EQ(feed.EventsSince(last - static_cast<qint64>(ApiFeed::kHistory))->size(),
            ApiFeed::kHistory);
  EXPECT_FALSE(feed.EventsSince(last - static_cast<qint64>(ApiFeed::kHistory) - 1));
  EXPECT_FALSE(feed.EventsSince(last + 1));  // from another run of the console
  // 0 is too old once the history has wrapped.
  EXPECT_FALSE(feed.EventsSince(0));
  // The state event carries the newest seq, so a client can resume from it.
  const QJsonObject state = Json(feed.StateEvent());
  EXPECT_EQ(state[QStringLiteral("type")].toString(), QStringLiteral("state"));
  EXPECT_EQ(state[QStringLiteral("seq")].toInteger(), last);
}

TEST(ApiRequestTest, ReadsThePathTheKeyFromTheHeaderOrTheQueryAndWhereToResume) {
  using Kind = ApiRequest::Kind;
  const struct {
    const char* url;
    const char* authorization;
    Kind kind;
    const char* key;
    qint64 since;  // -1: none
  } cases[] = {
      {"/api/v1/state", "Bearer abc", Kind::State, "abc", -1},
      {"/api/v1/state", "bearer   abc  ", Kind::State, "abc", -1},
      {"/api/v1/state?key=q%26r", "", Kind::State, "q&r", -1},
      {"/api/v1/state?key=q", "Bearer h", Kind::State, "h", -1},  // the header wins
      {"/api/v1/state", "Basic YTpi", Kind::State, "", -1},
      {"/api/v1/state", "Bearer", Kind::State, "", -1},
      {"/api/v1/events?key=k&since=42", "", Kind::Events, "k", 42},
      {"/api/v1/events?since=-1", "", Kind::Events, "", -1},
      {"/api/v1/events?since=x", "", Kind::Events, "", -1},
      {"/api/v2/state", "Bearer abc", Kind::Unknown, "abc", -1},
      {"/api", "", Kind::Unknown, "", -1},
      {"/apix/v1/state", "", Kind::NotApi, "", -1},
      {"/ws?key=k", "", Kind::NotApi, "", -1},
  };
  // For NotApi only the kind is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const ApiRequest request =
        ReadApiRequest(QUrl(QString::fromLatin1(c.url)), QByteArray(c.authorization));
    EXPECT_EQ(request.kind, c.kind);
    if (c.kind == Kind::NotApi)
      continue;
    EXPECT_EQ(request.key, QString::fromLatin1(c.key));
    // -1 in the table stands for none, so value_or(-1) compares both cases at once.
    EXPECT_EQ(request.since.value_or(-1), c.since);
  }
  // ApiClientOfKey names the client whose key matches in full: a prefix, an empty key and an empty
  // list each give nothing.
  const std::vector<ApiClientKey> clients{{QStringLiteral("stream"), QStringLiteral("one")},
                                          {QStringLiteral("minutes"), QStringLiteral("two")}};
  EXPECT_EQ(ApiClientOfKey(clients, QStringLiteral("two")), QStringLiteral("minutes"));
  EXPECT_FALSE(ApiClientOfKey(clients, QStringLiteral("tw")));
  EXPECT_FALSE(ApiClientOfKey(clients, QString()));
  EXPECT_FALSE(ApiClientOfKey({}, QStringLiteral("one")));
}

// Each test starts the server itself, so Start can turn the API off; the display key and the two
// client keys all differ so the tests can tell which one was accepted.
class ApiServerTest : public ::testing::Test {
 protected:
  void Start(bool apiEnabled = true) {
    WebDisplaySettings settings;
    settings.enabled = true;
    // Port 0 lets the system choose; Url and Connect read it back with Port.
    settings.port = 0;
    settings.key = QStringLiteral("display");
    ApiSettings api;
    api.enabled = apiEnabled;
    api.clients = {{QStringLiteral("stream"), QStringLiteral("s3cret")},
                   {QStringLiteral("minutes"), QStringLiteral("other")}};
    QString error;
    ASSERT_TRUE(server.Start(settings, &error, api)) << error.toStdString();
  }
  QString Url(const QString& pathAndQuery) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server.Port()) + pathAndQuery;
  }
  // Any verb goes through sendCustomRequest, and the Authorization header is set only when given
  // so its absence can be tested; the reply is returned after the wait even if it timed out.
  std::unique_ptr<QNetworkReply> Get(const QString& pathAndQuery,
                                     const QByteArray& authorization = {},
                                     const QByteArray& verb = "GET") {
    QNetworkRequest request{QUrl(Url(pathAndQuery))};
    if (!authorization.isEmpty())
      request.setRawHeader("Authorization", authorization);
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb));
    EXPECT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    return reply;
  }
  // 0 when the reply carries no HTTP status, as when no connection was made.
  static int Status(QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }

  struct Client {
    QWebSocket socket;
    QList<QJsonObject> messages;
    bool closed = false;
  };
  // Returns at once without waiting for the handshake; callers wait on messages, or on closed,
  // which the disconnected signal sets.
  std::unique_ptr<Client> Connect(const QString& pathAndQuery,
                                  const QByteArray& authorization = {}) {
    auto client = std::make_unique<Client>();
    Client* c = client.get();
    QObject::connect(&c->socket, &QWebSocket::textMessageReceived, [c](const QString& text) {
      c->messages << QJsonDocument::fromJson(text.toUtf8()).object();
    });
    QObject::connect(&c->socket, &QWebSocket::disconnected, [c] { c->closed = true; });
    QNetworkRequest request{
        QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server.Port()) + pathAndQuery)};
    if (!authorization.isEmpty())
      request.setRawHeader("Authorization", authorization);
    c->socket.open(request);
    return client;
  }

  // state is declared before server, so it exists when the server is built from it and is
  // destroyed after it.
  DisplayState state;
  WebDisplayServer server{state};
  QNetworkAccessManager network;
};

TEST_F(ApiServerTest, TheStateNeedsAClientsOwnKeyAndAnswersJson) {
  Start();
  // This one grant puts 101 in microphones for every 200 answer under /api below.
  server.Api().ChannelChanged(ApiChannel::Of(1, 101, 1, 7, QStringLiteral("Иванов"), false));
  const struct {
    const char* verb;
    const char* path;
    const char* authorization;
    int status;
  } cases[] = {
      {"GET", "/api/v1/state", "Bearer s3cret", 200},
      {"GET", "/api/v1/state", "Bearer other", 200},
      {"GET", "/api/v1/state?key=s3cret", "", 200},
      {"GET", "/api/v1/state", "", 401},
      {"GET", "/api/v1/state?key=display", "", 401},  // the display's key is not the API's
      {"POST", "/api/v1/state", "Bearer s3cret", 404},
      {"GET", "/api/v1/events", "Bearer s3cret", 404},  // the stream only as a WebSocket
      {"GET", "/api/v1/nothing", "Bearer s3cret", 404},
      {"GET", "/?key=display", "", 200},  // the display beside it as before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.path + " " + c.authorization);
    const auto reply = Get(QString::fromLatin1(c.path), c.authorization, c.verb);
    EXPECT_EQ(Status(*reply), c.status);
    // nosniff comes on every answer, errors and the display page included.
    EXPECT_EQ(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    // Only API answers are checked as JSON; the display page at / is not.
    if (c.status == 200 && QByteArray(c.path).startsWith("/api")) {
      EXPECT_EQ(reply->header(QNetworkRequest::ContentTypeHeader).toString(),
                QStringLiteral("application/json"));
      const QJsonObject answer = Json(reply->readAll());
      EXPECT_EQ(answer[QStringLiteral("microphones")].toArray(), QJsonArray{101});
    }
  }
}

TEST_F(ApiServerTest, WithTheApiOffNothingUnderApiIsServed) {
  Start(false);
  // With the API off, the state is 404 and the stream is closed without ever being counted.
  EXPECT_EQ(Status(*Get(QStringLiteral("/api/v1/state"), "Bearer s3cret")), 404);
  const auto client = Connect(QStringLiteral("/api/v1/events"), "Bearer s3cret");
  EXPECT_TRUE(WaitUntil([&] { return client->closed; }));
  EXPECT_EQ(server.ApiClientCount(), 0);
}

// The status line's code of a request written by hand, so that any Host can be sent.
int RawStatus(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  // Each wait has the default 10 s; -1 reports a time-out on connecting or on the first line.
  if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
    return -1;
  socket.write(request);
  if (!WaitUntil([&] { return socket.canReadLine(); }))
    return -1;
  const QList<QByteArray> status = socket.readLine().split(' ');
  // A status line such as "HTTP/1.1 421 ..." splits into version, code and text; a line without a
  // space gives -1.
  return status.size() > 1 ? status[1].toInt() : -1;
}

TEST_F(ApiServerTest, AForeignHostGets421AndWrongKeysAreSlowed) {
  Start();
  // A Host that is not the server's own gets 421 for a plain request and for a WebSocket upgrade
  // alike, even with a valid key.
  EXPECT_EQ(RawStatus(server.Port(),
                      "GET /api/v1/state HTTP/1.1\r\nHost: evil.example\r\n"
                      "Authorization: Bearer s3cret\r\n\r\n"),
            421);
  EXPECT_EQ(RawStatus(server.Port(),
                      "GET /api/v1/events HTTP/1.1\r\nHost: evil.example\r\nUpgrade: websocket\r\n"
                      "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                      "Authorization: Bearer s3cret\r\n\r\n"),
            421);
  // The first kFreeFailures wrong keys are answered 401 at once.
  for (int i = 0; i < KeyGuard::kFreeFailures; ++i)
    EXPECT_EQ(Status(*Get(QStringLiteral("/api/v1/state"), "Bearer guess")), 401);
  // One failure more is still 401, and after it the guard refuses every attempt for a while.
  EXPECT_EQ(Status(*Get(QStringLiteral("/api/v1/state"), "Bearer guess")), 401);
  // Shut out now: even the right key is not compared until the wait is over.
  const auto slowed = Get(QStringLiteral("/api/v1/state"), "Bearer s3cret");
  // 429 with a Retry-After header, and the stream with the right key is closed as well.
  EXPECT_EQ(Status(*slowed), 429);
  EXPECT_FALSE(slowed->rawHeader("Retry-After").isEmpty());
  const auto stream = Connect(QStringLiteral("/api/v1/events"), "Bearer s3cret");
  EXPECT_TRUE(WaitUntil([&] { return stream->closed; }));
}

TEST_F(ApiServerTest, TheStreamStartsWithTheStateOrWhatWasMissedAndCarriesEachEvent) {
  Start();
  // On and changed take seq 1 and 2, so a new client's state has seq 2.
  server.Api().ChannelChanged(ApiChannel::Of(1, 101));
  const auto client = Connect(QStringLiteral("/api/v1/events"), "Bearer s3cret");
  // A client may give its key in the query instead of the header.
  const auto byQuery = Connect(QStringLiteral("/api/v1/events?key=other"));
  ASSERT_TRUE(
      WaitUntil([&] { return !client->messages.isEmpty() && !byQuery->messages.isEmpty(); }));
  EXPECT_EQ(server.ApiClientCount(), 2);
  EXPECT_EQ(client->messages[0][QStringLiteral("type")].toString(), QStringLiteral("state"));
  EXPECT_EQ(client->messages[0][QStringLiteral("seq")].toInteger(), 2);
  // API clients are counted apart from display clients, whose count stays 0.
  EXPECT_EQ(server.ClientCount(), 0);  // no display client among them

  // The off and changed for 101 (seq 3 and 4) follow the state, making three messages.
  server.Api().ChannelChanged(ApiChannel::Of(1, 0));
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() == 3; }));
  EXPECT_EQ(client->messages[1][QStringLiteral("type")].toString(),
            QStringLiteral("microphone.off"));
  EXPECT_EQ(client->messages[1][QStringLiteral("data")][QStringLiteral("unit")].toInt(), 101);

  // Back after a break: the events after the last one it saw, in order, and no state.
  server.Api().ChannelChanged(ApiChannel::Of(2, 105));
  // 105's grant took seq 5 and 6, so since=3 yields 4, 5 and 6, with no state before them.
  const auto back = Connect(QStringLiteral("/api/v1/events?since=3"), "Bearer s3cret");
  ASSERT_TRUE(WaitUntil([&] { return back->messages.size() == 3; }));
  QList<qint64> numbers;
  for (const QJsonObject& m : back->messages)
    numbers << m[QStringLiteral("seq")].toInteger();
  EXPECT_EQ(numbers, (QList<qint64>{4, 5, 6}));
  // A sequence number from before the console started again: the whole state.
  const auto stranger = Connect(QStringLiteral("/api/v1/events?since=900"), "Bearer s3cret");
  ASSERT_TRUE(WaitUntil([&] { return !stranger->messages.isEmpty(); }));
  // 900 is past the newest seq, so the client is sent the state.
  EXPECT_EQ(stranger->messages[0][QStringLiteral("type")].toString(), QStringLiteral("state"));
}

TEST_F(ApiServerTest, AClientThatStopsReadingFallsBehindAndCatchesUpWithTheState) {
  Start();
  // A client that completes the handshake and then reads nothing.
  QTcpSocket stalled;
  // A one-byte read buffer keeps Qt from taking the server's data off the connection, so the
  // server's sends back up.
  stalled.setReadBufferSize(1);
  stalled.connectToHost(QHostAddress::LocalHost, server.Port());
  ASSERT_TRUE(WaitUntil([&] { return stalled.state() == QAbstractSocket::ConnectedState; }));
  stalled.write(QByteArrayLiteral(
      "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nAuthorization: Bearer s3cret\r\n\r\n"));
  // The handshake answer is never read, but the server counts the client all the same.
  ASSERT_TRUE(WaitUntil([&] { return server.ApiClientCount() == 1; }));
  const auto reader = Connect(QStringLiteral("/api/v1/events"), "Bearer other");
  ASSERT_TRUE(WaitUntil([&] { return server.ApiClientCount() == 2; }));
  // Far more than the sockets' buffers hold: long list rows, many times over.
  std::vector<ApiListEntry> rows(40, ApiListEntry{QString(200, QChar(0x436)), {}, {}});
  constexpr int kEvents = 1000;
  qint64 sent = 0;
  for (int i = 0; i < kEvents; ++i) {
    // Changing the first row each time makes every call a change, so each one produces an event.
    rows[0].function = QString::number(i);
    server.Api().ListChanged(ApiList::Speakers, rows);
    // The event just sent is the only one after Sequence() - 1; sent adds up its bytes.
    sent += server.Api().EventsSince(server.Api().Sequence() - 1)->front().size();
    // Lets the server write to both clients between events.
    QCoreApplication::processEvents();
  }
  // The reader gets the state plus each of the 1000 events.
  ASSERT_TRUE(
      WaitUntil([&] { return reader->messages.size() == kEvents + 1; }, std::chrono::seconds(60)));
  // The stalled client skipped events; once it reads, it gets the whole state as of the last.
  stalled.setReadBufferSize(0);
  QByteArray received;
  // No event came before the loop, so the last ListChanged has seq 1000, found here in the state
  // the stalled client is sent.
  const QByteArray last = "\"seq\":" + QByteArray::number(kEvents) + ",\"time\"";
  ASSERT_TRUE(WaitUntil(
      [&] {
        received += stalled.readAll();
        return received.contains(last);
      },
      std::chrono::seconds(60)));
  EXPECT_TRUE(received.contains("\"type\":\"state\""));
  // Fewer than half the bytes sent arrive, as skipped events were replaced by one state; sent
  // exceeding eight backlog limits shows that limit was passed.
  EXPECT_LT(received.size(), sent / 2);
  EXPECT_GT(sent, 8 * ApiClients::kMaxBacklogBytes);
}

TEST_F(ApiServerTest, OverTlsTheStateAndTheStreamComeWithASelfSignedCertificate) {
  // Without a TLS backend the test is skipped rather than failed.
  if (!QSslSocket::supportsSsl())
    GTEST_SKIP() << "no TLS backend";
  QTemporaryDir dir;
  ASSERT_TRUE(testing::MakeTestCertificate(dir.path()));
  WebDisplaySettings settings;
  settings.enabled = true;
  settings.port = 0;
  settings.certificateFile = dir.filePath(QStringLiteral("cert.pem"));
  settings.privateKeyFile = dir.filePath(QStringLiteral("key.pem"));
  ApiSettings api;
  api.enabled = true;
  api.clients = {{QStringLiteral("stream"), QStringLiteral("s3cret")}};
  QString error;
  ASSERT_TRUE(server.Start(settings, &error, api)) << error.toStdString();
  server.Api().ChannelChanged(ApiChannel::Of(1, 101));

  QNetworkRequest request{
      QUrl(QStringLiteral("https://localhost:%1/api/v1/state").arg(server.Port()))};
  request.setRawHeader("Authorization", "Bearer s3cret");
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  // The certificate is self-signed, so its errors are ignored for this reply.
  reply->ignoreSslErrors();
  ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
  EXPECT_EQ(Status(*reply), 200);
  EXPECT_EQ(Json(reply->readAll())[QStringLiteral("microphones")].toArray(), QJsonArray{101});

  // The example client over wss, taking the console's own certificate as it is.
  QProcess example;
  // --insecure makes the script take the certificate as it is, and --until state makes it exit
  // after the first message.
  example.start(QStringLiteral("python3"),
                {QStringLiteral(MURMEX_SOURCE_DIR "/examples/murmex_events.py"),
                 QStringLiteral("--url"), QStringLiteral("wss://localhost:%1").arg(server.Port()),
                 QStringLiteral("--key"), QStringLiteral("s3cret"), QStringLiteral("--insecure"),
                 QStringLiteral("--until"), QStringLiteral("state")});
  ASSERT_TRUE(WaitUntil([&] { return example.state() == QProcess::NotRunning; }));
  const QByteArray output = example.readAllStandardOutput();
  EXPECT_EQ(example.exitCode(), 0) << example.readAllStandardError().constData();
  // The one grant gave seq 2 with 101 on.
  EXPECT_TRUE(output.contains("state seq 2 microphones 101")) << output.constData();
}

TEST_F(ApiServerTest, AThousandMalformedRequestsAndFramesLeaveTheServerServing) {
  Start();
  // A fixed seed yields the same requests on every run, so a failure can be repeated.
  std::mt19937 random(20261213);
  const auto bytes = [&](int count) {
    QByteArray junk;
    for (int i = 0; i < count; ++i)
      junk.append(static_cast<char>(random() % 256));
    return junk;
  };
  const QByteArray upgrade =
      "GET /api/v1/events HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
      "Connection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nAuthorization: Bearer s3cret\r\n\r\n";
  QByteArray displayUpgrade = upgrade;
  displayUpgrade.replace("/api/v1/events", "/ws?key=display");
  const QByteArray request =
      "GET /api/v1/state?since=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "Authorization: Bearer s3cret\r\n\r\n";
  constexpr int kAttempts = 1000;
  constexpr int kAtOnce = 25;
  // 40 rounds of 25 sockets each, all open at once within a round.
  for (int first = 0; first < kAttempts; first += kAtOnce) {
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < kAtOnce; ++i) {
      QByteArray sent;
      // Cases 3 and 4 share one branch, so two in five sockets send an upgrade.
      switch (random() % 5) {
        case 0:  // bytes only
          sent = bytes(1 + static_cast<int>(random() % 600));
          break;
        case 1: {  // a request with a byte changed, cut or doubled somewhere
          sent = request;
          // A position inside the request: the byte there is replaced, then the rest is either cut
          // off from there or repeated from there.
          const qsizetype at = static_cast<qsizetype>(random() % sent.size());
          sent[at] = static_cast<char>(random() % 256);
          if (random() % 2 == 0)
            sent.truncate(at);
          else
            sent.insert(at, sent.mid(at));
          break;
        }
        case 2:  // an endless header line
          // 64 KiB with no line end, so the header never ends.
          sent = "GET /api/v1/state HTTP/1.1\r\nHost: " + QByteArray(64 * 1024, 'x');
          break;
        case 3:  // a good upgrade to the stream or the display, then frames that are no frames
        case 4:
          sent = (random() % 2 == 0 ? upgrade : displayUpgrade) +
                 bytes(2 + static_cast<int>(random() % 300));
          break;
      }
      auto socket = std::make_unique<QTcpSocket>();
      socket->connectToHost(QHostAddress::LocalHost, server.Port());
      QTcpSocket* s = socket.get();
      // Each socket writes only once connected; the lambda holds its own copy of the bytes.
      QObject::connect(s, &QTcpSocket::connected, [s, sent] { s->write(sent); });
      sockets.push_back(std::move(socket));
    }
    // Each is written and then dropped, answered or not.
    WaitUntil(
        [&] {
          // A round is done when each socket has written everything and is no longer connecting;
          // the wait's result is ignored and busy sockets are aborted anyway.
          return std::all_of(sockets.begin(), sockets.end(), [](const auto& s) {
            return s->bytesToWrite() == 0 && s->state() != QAbstractSocket::ConnectingState;
          });
        },
        std::chrono::seconds(10));
    // abort drops each connection at once, without closing it in order.
    for (auto& socket : sockets)
      socket->abort();
  }
  // None of them stays counted as a client, whenever it went.
  ASSERT_TRUE(WaitUntil([&] { return server.ApiClientCount() == 0 && server.ClientCount() == 0; }));
  // Still serving: the state, and a new client's stream with a new event.
  EXPECT_EQ(Status(*Get(QStringLiteral("/api/v1/state"), "Bearer s3cret")), 200);
  // A fresh client gets the state, then on and changed for 120.
  const auto client = Connect(QStringLiteral("/api/v1/events"), "Bearer s3cret");
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() == 1; }));
  server.Api().ChannelChanged(ApiChannel::Of(3, 120));
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() == 3; }));
  // messages[1] is the on for 120.
  EXPECT_EQ(client->messages[1][QStringLiteral("type")].toString(),
            QStringLiteral("microphone.on"));
}

}  // namespace
}  // namespace murmex
