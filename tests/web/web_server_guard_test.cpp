// What the web server answers to requests that should not reach the console: foreign Host names,
// guessed keys, plain HTTP where TLS is on.
#include "common/string_table.h"
#include "rules/display/display_state.h"
#include "test_certificate.h"
#include "wait_until.h"
#include "web/host_check.h"
#include "web/key_guard.h"
#include "web/web_display_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace murmex {
namespace {

using testing::WaitUntil;

// The cases show how Allows judges a raw Host header value. Letter case and a trailing port are
// ignored. The names localhost, the IPv4 loopback and a bracketed IPv6 loopback count as local. A
// name that only begins with an allowed name is refused. An IPv6 address passes only inside
// complete brackets with nothing after them but a port.
TEST(HostCheckTest, AnswersOnlyTheListenAddressLocalhostAndTheOperatorsNames) {
  const HostCheck check(QHostAddress(QStringLiteral("192.0.2.10")),
                        {QStringLiteral("Hall.Example"), QStringLiteral("display")});
  const struct {
    const char* host;
    bool allowed;
  } cases[] = {
      {"192.0.2.10:8080", true},
      {"192.0.2.10", true},
      {"localhost:8080", true},
      {"LOCALHOST", true},
      {"127.0.0.1:8080", true},
      {"[::1]:8080", true},
      {"hall.example:8080", true},
      {"HALL.EXAMPLE", true},
      {"display", true},
      {"evil.example", false},
      {"hall.example.evil.example", false},
      {"192.0.2.11:8080", false},  // another machine's address
      {"", false},
      {"[::1", false},
      {"::1", false},  // an IPv6 address only in brackets
      {"[::1]x", false},
  };
  // Each host string is streamed into the failure message, so a failing row names itself.
  for (const auto& c : cases)
    EXPECT_EQ(check.Allows(QByteArray(c.host)), c.allowed) << c.host;
}

TEST(KeyGuardTest, WrongKeysInARowShutAnAddressOutForDoublingTimesAndARightKeyClearsThem) {
  // KeyGuard reads the time only through this lambda. Moving now forward stands in for waiting,
  // and the test never sleeps.
  qint64 now = 0;
  KeyGuard guard([&] { return now; });
  const QString guesser = QStringLiteral("192.0.2.7");
  const QString other = QStringLiteral("192.0.2.8");
  // The first kFreeFailures wrong keys are free: Failed returns false and the address may still
  // try.
  for (int i = 0; i < KeyGuard::kFreeFailures; ++i) {
    EXPECT_FALSE(guard.Failed(guesser));
    EXPECT_TRUE(guard.MayTry(guesser));
  }
  // Failed returns true only on the failure that first puts the address under a penalty.
  EXPECT_TRUE(guard.Failed(guesser));  // slowed from now on: said once
  EXPECT_EQ(guard.WaitMs(guesser), KeyGuard::kFirstPenaltyMs);
  // Penalties are counted per address, so a second address is not held back by the first one's
  // failures.
  EXPECT_TRUE(guard.MayTry(other));
  // Once exactly the first penalty has passed, the address may try again.
  now += KeyGuard::kFirstPenaltyMs;
  EXPECT_TRUE(guard.MayTry(guesser));
  EXPECT_FALSE(guard.Failed(guesser));  // not said again
  // A wrong key after the penalty doubles the wait: kFirstPenaltyMs becomes 2 * kFirstPenaltyMs.
  EXPECT_EQ(guard.WaitMs(guesser), 2 * KeyGuard::kFirstPenaltyMs);
  // Forty more failures, each made just as the current wait ends, double the wait far enough to
  // reach the cap. From then on the wait must stay at kLongestPenaltyMs instead of growing.
  for (int i = 0; i < 40; ++i) {
    now += guard.WaitMs(guesser);
    guard.Failed(guesser);
  }
  EXPECT_EQ(guard.WaitMs(guesser), KeyGuard::kLongestPenaltyMs);
  now += KeyGuard::kLongestPenaltyMs;
  // A right key clears the count, so the next wrong key is free again and is not reported as a new
  // penalty.
  guard.Succeeded(guesser);
  EXPECT_FALSE(guard.Failed(guesser));
  EXPECT_TRUE(guard.MayTry(guesser));
}

// The status line's code of a request written by hand, so that any Host can be sent.
int RawStatus(quint16 port, const QByteArray& request) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  if (!WaitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }))
    return -1;
  socket.write(request);
  if (!WaitUntil([&] { return socket.canReadLine(); }))
    return -1;
  // A status line such as "HTTP/1.1 421 Misdirected Request", split on spaces, puts the code at
  // index 1. A line with no second field gives -1, the same value as a connect or read timeout.
  const QList<QByteArray> status = socket.readLine().split(' ');
  return status.size() > 1 ? status[1].toInt() : -1;
}

// Each test passes only the settings it varies. Start always turns the server on, asks for port 0
// and sets a fixed key that Page and the raw requests send. The operating system then picks a free
// port, which Port() reports.
class WebServerGuardTest : public ::testing::Test {
 protected:
  // Settings are taken by value, so the forced fields do not change the caller's copy. The TLS
  // test edits that copy and calls Start a second time.
  void Start(WebDisplaySettings settings) {
    settings.enabled = true;
    settings.port = 0;
    settings.key = QStringLiteral("s3cret");
    QString error;
    // An ASSERT inside a void helper ends only the helper. The calling test goes on unless it
    // checks for a fatal failure itself.
    ASSERT_TRUE(server.Start(settings, &error)) << error.toStdString();
  }
  int Get(const QString& url) {
    QNetworkRequest request{QUrl(url)};
    // The unique_ptr deletes the reply when Get returns, so replies do not pile up in the manager.
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    // Without this, certificate verification errors on the test certificate would end the TLS
    // request before any status arrived.
    reply->ignoreSslErrors();
    EXPECT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    // Retry-After is kept so a test can check it after Get has returned.
    lastRetryAfter = reply->rawHeader("Retry-After");
    // When no HTTP answer arrives, for example plain HTTP sent to the TLS port, the attribute is
    // empty and toInt gives 0.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  }
  QString Page(const char* key) const {
    return QStringLiteral("http://127.0.0.1:%1/?key=%2").arg(server.Port()).arg(key);
  }

  // The server keeps a reference to state. Members are built in declaration order, so state must
  // stay above server.
  DisplayState state;
  WebDisplayServer server{state};
  QNetworkAccessManager network;
  QByteArray lastRetryAfter;
};

// The Host check comes before anything else. Pages, the script, a WebSocket upgrade and a POST all
// get 421 for a foreign name, even when they carry the right key. The allowed name and localhost
// get 200.
TEST_F(WebServerGuardTest, AForeignHostIsMisdirectedForPagesAndSockets) {
  WebDisplaySettings settings;
  settings.allowedHosts = {QStringLiteral("hall.example")};
  Start(settings);
  const struct {
    const char* request;
    int status;
  } cases[] = {
      {"GET /?key=s3cret HTTP/1.1\r\nHost: evil.example\r\n\r\n", 421},
      {"GET /display.js HTTP/1.1\r\nHost: evil.example:8080\r\n\r\n", 421},
      {"GET /ws?key=s3cret HTTP/1.1\r\nHost: evil.example\r\nUpgrade: websocket\r\n"
       "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
       "Sec-WebSocket-Version: 13\r\n\r\n",
       421},
      {"POST / HTTP/1.1\r\nHost: evil.example\r\nContent-Length: 0\r\n\r\n", 421},
      {"GET /?key=s3cret HTTP/1.1\r\nHost: hall.example\r\n\r\n", 200},
      {"GET /?key=s3cret HTTP/1.1\r\nHost: localhost\r\n\r\n", 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RawStatus(server.Port(), QByteArray(c.request)), c.status) << c.request;
}

TEST_F(WebServerGuardTest, GuessedKeysAreRefusedForAWhileAndTheRightKeyWorksAfterwards) {
  Start({});
  // The loop runs kFreeFailures + 1 times. The last wrong key starts the shut-out, yet it is still
  // answered 403 rather than 429.
  for (int i = 0; i <= KeyGuard::kFreeFailures; ++i)
    EXPECT_EQ(Get(Page("guess")), 403);
  // Shut out: not even the right key is compared now.
  EXPECT_EQ(Get(Page("s3cret")), 429);
  EXPECT_EQ(lastRetryAfter, QByteArray("1"));
  // This polls with the right key until the penalty has run out on the server's real clock.
  EXPECT_TRUE(WaitUntil([&] { return Get(Page("s3cret")) == 200; }));
  // The right key cleared the count: one wrong key later is no shut-out.
  EXPECT_EQ(Get(Page("guess")), 403);
  EXPECT_EQ(Get(Page("s3cret")), 200);
}

TEST_F(WebServerGuardTest, WithACertificateThePageComesOverTlsAndPlainHttpOnlyWhereAllowed) {
  // Without a TLS backend no certificate can be loaded, so the test is skipped rather than failed.
  if (!QSslSocket::supportsSsl())
    GTEST_SKIP() << "no TLS backend";
  QTemporaryDir dir;
  ASSERT_TRUE(testing::MakeTestCertificate(dir.path()));
  WebDisplaySettings settings;
  settings.certificateFile = dir.filePath(QStringLiteral("cert.pem"));
  settings.privateKeyFile = dir.filePath(QStringLiteral("key.pem"));
  Start(settings);
  EXPECT_EQ(Get(QStringLiteral("https://localhost:%1/?key=s3cret").arg(server.Port())), 200);
  EXPECT_EQ(Get(Page("s3cret")), 0);  // plain HTTP on the TLS port gets no HTTP answer
  // With a certificate and no permission for plain HTTP, no second listener is opened, so
  // PlainPort reports 0.
  EXPECT_EQ(server.PlainPort(), 0);

  settings.allowPlainHttp = true;
  // Port 0 lets the system choose the plain HTTP port too. The TLS port stays in use alongside it,
  // and both must answer.
  settings.httpPort = 0;
  Start(settings);
  ASSERT_NE(server.PlainPort(), 0);
  EXPECT_EQ(Get(QStringLiteral("http://127.0.0.1:%1/?key=s3cret").arg(server.PlainPort())), 200);
  EXPECT_EQ(Get(QStringLiteral("https://localhost:%1/?key=s3cret").arg(server.Port())), 200);
}

TEST_F(WebServerGuardTest, AnUnreadableCertificateIsRefusedWithItsName) {
  WebDisplaySettings settings;
  settings.port = 0;
  settings.certificateFile = QStringLiteral("/nonexistent/cert.pem");
  settings.privateKeyFile = QStringLiteral("/nonexistent/key.pem");
  QString error;
  // Start fails when the files cannot be read. The error names the certificate path, and the
  // server does not listen.
  EXPECT_FALSE(server.Start(settings, &error));
  EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/cert.pem"))) << error.toStdString();
  EXPECT_FALSE(server.IsListening());
}

}  // namespace
}  // namespace murmex
