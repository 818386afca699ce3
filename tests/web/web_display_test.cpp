// The web publisher of the hall display over real sockets on the loopback address.
#include "common/string_table.h"
#include "link/list_mirror.h"
#include "rules/display/display_state.h"
#include "rules/display/seat_look.h"
#include "rules/display/seating_view_demo_hall.h"
#include "rules/display/seating_view_renderer.h"
#include "wait_until.h"
#include "web/access_key.h"
#include "web/display_snapshot.h"
#include "web/web_display_clients.h"
#include "web/web_display_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace murmex {
namespace {

using testing::WaitUntil;

// The table pins down AccessKeyMatches: the rows with no expected key expect every given key to
// open, and with a key set only an exact match opens, so a prefix, a trailing space, other letter
// case or a longer Cyrillic key all fail.
TEST(AccessKeyTest, OnlyTheSameKeyOpensAndNoKeyOpensAll) {
  const struct {
    const char* expected;
    const char* given;
    bool opens;
  } cases[] = {
      {"", "", true},
      {"", "anything", true},
      {"s3cret", "s3cret", true},
      {"s3cret", "", false},
      {"s3cret", "s3cre", false},
      {"s3cret", "s3cret ", false},
      {"s3cret", "S3CRET", false},
      {"ключ", "ключ", true},
      {"ключ", "ключи", false},
  };
  // Both strings go through fromUtf8 so the Cyrillic rows compare as the same Unicode text, and
  // the streamed pair names the failing row.
  for (const auto& c : cases)
    EXPECT_EQ(AccessKeyMatches(QString::fromUtf8(c.expected), QString::fromUtf8(c.given)), c.opens)
        << c.expected << " / " << c.given;
}

// Every row shares the same second and third cells, which the snapshot test later expects as the
// second and third elements of a row array.
showdelegateintable Row(const char* name) {
  return showdelegateintable::Make(name, "Орг", "Член");
}

TEST(DisplaySnapshotTest, HoldsWhatTheHallDisplayShowsAndAClosedVoteAsClosed) {
  ListMirror speakers;
  ListMirror votes;
  DisplayState state;
  // The state reads its speaker and vote rows from these two mirrors, so the snapshot's row arrays
  // come from what the mirrors hold.
  state.SetRowSource(DisplayList::Speaker, &speakers);
  state.SetRowSource(DisplayList::Vote, &votes);
  // Three rows are filled but the count set below is 2, and the snapshot is expected to carry only
  // two rows.
  speakers.Fill({Row("Иванов"), Row("Петров"), Row("Сидоров")});
  speakers.ShowFilled();
  state.SetListCount(DisplayList::Speaker, 2);  // the display shows what the count says
  std::vector<showdelegateintable> voters = {Row("Иванов"), Row("Петров")};
  // WriteVoteText on row 0 puts a vote text in the first vote row, which the snapshot returns as
  // that row's first cell, ahead of the name.
  votes.FillBoth(voters);
  votes.WriteVoteText(0, Str(3361).toStdString());
  state.SetListCount(DisplayList::Vote, 2);
  state.SetCurrentSpeakers(QStringLiteral("Иванов, <b>Петров</b>"));
  // With result page 1 selected the snapshot is expected to report page "vote" and voteView
  // "bars".
  state.SelectVoteResultPage(1);
  // The expected meters 66, 0 and 33 are what 2, 0 and 1 of 3 give as whole percents rounded down;
  // 2 of 3 would be 67 if rounded.
  state.SetVoteFigures({2.0f, 1.0f, 0.0f, 3.0f, 4, true});

  // DisplaySnapshot builds the JSON from the state alone; the checks read it by key, and counts
  // such as "2" and "4" travel as strings while meters are numbers.
  const QJsonObject snapshot = DisplaySnapshot(state);
  EXPECT_EQ(snapshot[QStringLiteral("page")].toString(), QStringLiteral("vote"));
  EXPECT_EQ(snapshot[QStringLiteral("voteView")].toString(), QStringLiteral("bars"));
  const QJsonObject queue = snapshot[QStringLiteral("queue")].toObject();
  EXPECT_EQ(queue[QStringLiteral("speakerCount")].toString(), QStringLiteral("2"));
  const QJsonArray rows = queue[QStringLiteral("speakers")].toArray();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].toArray(),
            (QJsonArray{QStringLiteral("Петров"), QStringLiteral("Орг"), QStringLiteral("Член")}));
  // Texts travel as texts; the page never treats them as markup.
  EXPECT_EQ(queue[QStringLiteral("currentSpeakers")].toString(),
            QStringLiteral("Иванов, <b>Петров</b>"));
  const QJsonObject vote = snapshot[QStringLiteral("vote")].toObject();
  const QJsonArray voteRows = vote[QStringLiteral("rows")].toArray();
  ASSERT_EQ(voteRows.size(), 2);
  EXPECT_EQ(voteRows[0].toArray()[0].toString(), Str(3361));
  EXPECT_EQ(voteRows[0].toArray()[1].toString(), QStringLiteral("Иванов"));
  EXPECT_EQ(vote[QStringLiteral("yes")].toString(), QStringLiteral("2"));
  EXPECT_EQ(vote[QStringLiteral("absent")].toString(), QStringLiteral("4"));
  EXPECT_EQ(vote[QStringLiteral("meters")].toArray(), (QJsonArray{66, 0, 33}));
  EXPECT_EQ(snapshot[QStringLiteral("texts")].toObject()[QStringLiteral("nowSpeaks")].toString(),
            Str(3424));
}

TEST(DisplaySnapshotTest, CarriesTheDecisionInTheDisplaysColoursAndNullWithoutOne) {
  DisplayState state;
  // A fresh state has no decision, so the key holds JSON null rather than an empty object.
  EXPECT_TRUE(DisplaySnapshot(state)[QStringLiteral("vote")]
                  .toObject()[QStringLiteral("decision")]
                  .isNull());
  // The third argument false marks the decision as not carried, and the colours checked below are
  // the ones expected for that case.
  state.SetVoteDecision(Str(22501), QStringLiteral("нужно 21, за 20"), false);
  const QJsonObject decision = DisplaySnapshot(state)[QStringLiteral("vote")]
                                   .toObject()[QStringLiteral("decision")]
                                   .toObject();
  EXPECT_EQ(decision[QStringLiteral("verdict")].toString(), Str(22501));
  EXPECT_EQ(decision[QStringLiteral("reason")].toString(), QStringLiteral("нужно 21, за 20"));
  EXPECT_FALSE(decision[QStringLiteral("carried")].toBool());
  EXPECT_EQ(decision[QStringLiteral("color")].toString(), QStringLiteral("#FFFFFF"));
  EXPECT_EQ(decision[QStringLiteral("background")].toString(), QStringLiteral("#B71C1C"));
  // ResetVotePage clears the decision, so the key is null again.
  state.ResetVotePage();
  EXPECT_TRUE(DisplaySnapshot(state)[QStringLiteral("vote")]
                  .toObject()[QStringLiteral("decision")]
                  .isNull());
}

// A server on a free loopback port with a key, and what a client receives.
class WebDisplayServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, read back with Port(); the key holds '&', so URLs
  // send it as %26 and an unescaped "k" is just a shorter, wrong key.
  void SetUp() override {
    WebDisplaySettings settings;
    settings.enabled = true;
    settings.port = 0;
    settings.key = QStringLiteral("k&y");
    QString error;
    ASSERT_TRUE(server.Start(settings, &error)) << error.toStdString();
  }
  // No scheme is included, so the same host and port serve both http requests and ws connections.
  QString Base() const { return QStringLiteral("127.0.0.1:%1").arg(server.Port()); }

  // sendCustomRequest accepts any verb, so POST, PUT and DELETE go through the same path; the wait
  // polls isFinished and the returned pointer owns the reply.
  std::unique_ptr<QNetworkReply> Request(const QByteArray& verb, const QString& path) {
    QNetworkRequest request(QUrl(QStringLiteral("http://") + Base() + path));
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb));
    EXPECT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    return reply;
  }
  // Gives 0 when the reply carries no HTTP status, since toInt of an invalid variant is 0.
  static int Status(QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }

  // A client that keeps every message it receives.
  struct Client {
    // Each Client is held by unique_ptr so the raw pointer captured by the lambdas stays valid
    // while vectors of clients grow.
    QWebSocket socket;
    QList<QJsonObject> messages;
    bool closed = false;
  };
  // Returns as soon as the socket starts opening; callers wait on messages or closed to see how
  // the server answered.
  std::unique_ptr<Client> Connect(const QString& pathAndQuery) {
    auto client = std::make_unique<Client>();
    Client* c = client.get();
    QObject::connect(&c->socket, &QWebSocket::binaryMessageReceived, [c](const QByteArray& data) {
      c->messages << QJsonDocument::fromJson(data).object();
    });
    // closed is how the tests see the server ending a connection.
    QObject::connect(&c->socket, &QWebSocket::disconnected, [c] { c->closed = true; });
    c->socket.open(QUrl(QStringLiteral("ws://") + Base() + pathAndQuery));
    return client;
  }

  // Members initialize in declaration order, so state exists before server takes a reference to
  // it.
  DisplayState state;
  WebDisplayServer server{state};
  QNetworkAccessManager network;
};

// Only the page at "/" needs the key; the script and stylesheet are served without it, and other
// paths, verbs and traversal attempts get 404.
TEST_F(WebDisplayServerTest, ThePageNeedsTheKeyAndEveryAnswerForbidsFramingAndSniffing) {
  const struct {
    const char* verb;
    const char* path;
    int status;
  } cases[] = {
      {"GET", "/?key=k%26y", 200},
      {"GET", "/display.js", 200},
      {"GET", "/display.css", 200},
      {"GET", "/", 403},
      {"GET", "/?key=k", 403},
      {"GET", "/?key=k%26yy", 403},
      {"GET", "/index.html", 404},
      {"GET", "/ws", 404},
      {"GET", "/../etc/passwd", 404},
      {"POST", "/?key=k%26y", 404},
      {"PUT", "/display.js", 404},
      {"DELETE", "/", 404},
      {"GET", "/greeting.png", 404},           // without the key as without a picture
      {"GET", "/seating.png?key=k%26y", 404},  // no seating view
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.verb) + " " + c.path);
    const std::unique_ptr<QNetworkReply> reply = Request(c.verb, QString::fromLatin1(c.path));
    EXPECT_EQ(Status(*reply), c.status);
    // These headers are checked on every reply, the 403 and 404 answers included.
    EXPECT_EQ(reply->rawHeader("X-Frame-Options"), QByteArray("DENY"));
    EXPECT_EQ(reply->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
    EXPECT_TRUE(reply->rawHeader("Content-Security-Policy").contains("frame-ancestors 'none'"));
    // A refused page carries a string-table text as its body.
    if (c.status == 403) {
      EXPECT_EQ(QString::fromUtf8(reply->readAll()), Str(20821));
    }
  }
  // The page must be HTML and must reference display.js.
  const std::unique_ptr<QNetworkReply> page = Request("GET", QStringLiteral("/?key=k%26y"));
  EXPECT_TRUE(page->header(QNetworkRequest::ContentTypeHeader)
                  .toString()
                  .startsWith(QStringLiteral("text/html")));
  EXPECT_TRUE(page->readAll().contains("display.js"));
}

TEST_F(WebDisplayServerTest, AClientGetsTheWholeStateAndThenOnlyTheLatestOfABurst) {
  state.SetMatter(QStringLiteral("Повестка"));
  const std::unique_ptr<Client> client = Connect(QStringLiteral("/ws?key=k%26y"));
  // The first message arrives on connecting and carries the whole state, including the matter set
  // before the connection.
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() == 1; }));
  EXPECT_EQ(client->messages[0][QStringLiteral("queue")].toObject()[QStringLiteral("matter")],
            QStringLiteral("Повестка"));
  // One pass of writes, as a controller event makes them, arrives as one state.
  state.SetMatter(QStringLiteral("A"));
  // These writes run in one pass without returning to the event loop, so the second message is
  // expected to hold only their final values.
  state.SetMatter(QStringLiteral("B"));
  state.ShowPage(DisplayPage::SpeakerQueue);
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() >= 2; }));
  const QJsonObject second = client->messages[1];
  EXPECT_EQ(second[QStringLiteral("queue")].toObject()[QStringLiteral("matter")],
            QStringLiteral("B"));
  EXPECT_EQ(second[QStringLiteral("page")], QStringLiteral("speakers"));
  // Writes that change nothing shown send nothing: the next message is the next real change.
  state.SetMatter(QStringLiteral("B"));
  // Setting "B" again changes nothing, so only "C" sends; checking for exactly 3 after waiting for
  // 3 shows the repeat sent nothing.
  state.SetMatter(QStringLiteral("C"));
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() >= 3; }));
  EXPECT_EQ(client->messages.size(), 3);
  EXPECT_EQ(server.ClientCount(), 1);
}

TEST_F(WebDisplayServerTest, TheSeatingPictureIsTheDrawnViewAndMovesOnlyWithItsLook) {
  VrsSeatMap seats;
  BuildVrsDemoHall(seats, 40, false);
  bool viewOpen = false;
  int drawn = 0;
  // Draws the view the same way the source does, so the served PNG can be compared pixel for
  // pixel.
  const auto draw = [&] {
    QImage image(kVrsDemoHallSize, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawVrsView(painter, image.size(), VrsBackground(), seats, false);
    return image;
  };
  // The source counts each draw and returns a null image while viewOpen is false, which the test
  // expects to give version 0 and a 404 for the picture.
  server.SetSeatingSource([&] {
    ++drawn;
    return viewOpen ? draw() : QImage();
  });
  const std::unique_ptr<Client> client = Connect(QStringLiteral("/ws?key=k%26y"));
  ASSERT_TRUE(WaitUntil([&] { return !client->messages.isEmpty(); }));
  // Reads seatingVersion from the latest message, or -1 if the key is missing.
  const auto version = [&] {
    return client->messages.back()[QStringLiteral("seatingVersion")].toInt(-1);
  };
  EXPECT_EQ(version(), 0);
  const auto fetch = [&](const char* query) {
    return Request("GET", QStringLiteral("/seating.png") + QLatin1String(query));
  };
  EXPECT_EQ(Status(*fetch("?key=k%26y")), 404);

  // A view opens: a new state names the picture, which is exactly what was drawn.
  viewOpen = true;
  // SeatingChanged makes the server draw and, for a new picture, send a state with a positive
  // version.
  server.SeatingChanged();
  ASSERT_TRUE(WaitUntil([&] { return version() > 0; }));
  const int opened = version();
  // Without the key, or with a wrong one, the picture is refused even when a v parameter is
  // present.
  for (const char* query : {"", "?v=1", "?key=k"})
    EXPECT_EQ(Status(*fetch(query)), 404) << query;
  const std::unique_ptr<QNetworkReply> first = fetch("?v=1&key=k%26y");
  ASSERT_EQ(Status(*first), 200);
  EXPECT_EQ(first->header(QNetworkRequest::ContentTypeHeader).toString(),
            QStringLiteral("image/png"));
  EXPECT_EQ(first->rawHeader("X-Content-Type-Options"), QByteArray("nosniff"));
  // Converting to RGB32 compares in the same format draw() produces.
  const QImage served = QImage::fromData(first->readAll()).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(served, draw());

  // A repaint that draws the same seats is no new picture: nothing goes out for it.
  const int drawnBefore = drawn;
  const qsizetype messages = client->messages.size();
  server.SeatingChanged();
  ASSERT_TRUE(WaitUntil([&] { return drawn == drawnBefore + 1; }));
  state.SetMatter(QStringLiteral("Повестка"));
  ASSERT_TRUE(WaitUntil([&] { return client->messages.size() > messages; }));
  EXPECT_EQ(client->messages.size(), messages + 1);
  EXPECT_EQ(version(), opened);
  // Requests never draw.
  fetch("?key=k%26y");
  EXPECT_EQ(drawn, drawnBefore + 1);

  // A burst of seat changes is drawn once, and the picture shows the vote.
  ApplyVrsVoteState(*seats.at(1), kVrsVoteYes, false, false);
  server.SeatingChanged();
  ApplyVrsVoteState(*seats.at(2), kVrsVoteNo, false, false);
  server.SeatingChanged();
  ASSERT_TRUE(WaitUntil([&] { return version() != opened; }));
  EXPECT_EQ(drawn, drawnBefore + 2);
  const QImage voted =
      QImage::fromData(fetch("?key=k%26y")->readAll()).convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(voted, draw());
  // Seats 1 and 2 now show vote states, so the picture differs from the first one.
  EXPECT_NE(voted, served);

  // The view closes: no picture.
  viewOpen = false;
  // Closing the view returns the version to 0 and the picture to 404.
  server.SeatingChanged();
  ASSERT_TRUE(WaitUntil([&] { return version() == 0; }));
  EXPECT_EQ(Status(*fetch("?key=k%26y")), 404);
}

TEST_F(WebDisplayServerTest, SocketsWithoutTheKeyOrOnAnotherPathAreClosedUnanswered) {
  std::vector<std::unique_ptr<Client>> clients;
  // A missing key, a wrong key, another path and the page path with the right key are each
  // expected to close with no message and leave no client counted.
  for (const char* address : {"/ws", "/ws?key=k", "/other?key=k%26y", "/?key=k%26y"})
    clients.push_back(Connect(QString::fromLatin1(address)));
  for (const auto& client : clients) {
    EXPECT_TRUE(WaitUntil([&] { return client->closed; }));
    EXPECT_TRUE(client->messages.isEmpty());
  }
  EXPECT_EQ(server.ClientCount(), 0);
}

TEST_F(WebDisplayServerTest, APortInUseIsRefusedWithItsReason) {
  DisplayState other;
  WebDisplayServer second(other);
  WebDisplaySettings settings;
  // The fixture's server already holds this port, so the second Start fails with a non-empty
  // reason and leaves nothing listening; an unparsable address fails too.
  settings.port = server.Port();
  QString error;
  EXPECT_FALSE(second.Start(settings, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(second.IsListening());
  settings.address = QStringLiteral("not an address");
  EXPECT_FALSE(second.Start(settings, &error));
}

TEST_F(WebDisplayServerTest, NoMoreThanTheLimitOfClients) {
  std::vector<std::unique_ptr<Client>> clients;
  // One connection more than kMaxClients; the wait ends when each has either closed or got its
  // first state, and exactly one is then expected to be closed, without assuming which.
  for (int i = 0; i <= WebDisplayClients::kMaxClients; ++i)
    clients.push_back(Connect(QStringLiteral("/ws?key=k%26y")));
  ASSERT_TRUE(WaitUntil([&] {
    int settled = 0;
    for (const auto& client : clients)
      settled += client->closed || !client->messages.isEmpty() ? 1 : 0;
    return settled == static_cast<int>(clients.size());
  }));
  int closed = 0;
  for (const auto& client : clients)
    closed += client->closed ? 1 : 0;
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(server.ClientCount(), WebDisplayClients::kMaxClients);
}

}  // namespace
}  // namespace murmex
