// A stalled browser among healthy ones: it holds at most one state and gets the latest later.
#include "web/web_display_clients.h"
#include "wait_until.h"

#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

#include <memory>

namespace murmex {
namespace {

using testing::WaitUntil;

TEST(WebDisplayClientsTest, AStalledClientSkipsStatesAndCatchesUpWithTheLatest) {
  QWebSocketServer listener(QStringLiteral("test"), QWebSocketServer::NonSecureMode);
  ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
  WebDisplayClients clients;
  QObject::connect(&listener, &QWebSocketServer::newConnection, [&] {
    while (listener.hasPendingConnections())
      clients.Add(std::unique_ptr<QWebSocket>(listener.nextPendingConnection()), "0");
  });
  const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(listener.serverPort()));

  QWebSocket healthy;
  QByteArray healthyLast;
  int healthyCount = 0;
  QObject::connect(&healthy, &QWebSocket::binaryMessageReceived, [&](const QByteArray& data) {
    healthyLast = data;
    ++healthyCount;
  });
  QWebSocket stalled;
  QByteArray stalledLast;
  int stalledCount = 0;
  QObject::connect(&stalled, &QWebSocket::binaryMessageReceived, [&](const QByteArray& data) {
    stalledLast = data;
    ++stalledCount;
  });
  healthy.open(url);
  stalled.open(url);
  ASSERT_TRUE(WaitUntil([&] { return clients.Count() == 2; }));
  // Both have the state they got on connecting.
  ASSERT_TRUE(WaitUntil([&] { return healthyCount == 1 && stalledCount == 1; }));
  healthyCount = stalledCount = 0;
  ASSERT_TRUE(WaitUntil([&] {
    return healthy.state() == QAbstractSocket::ConnectedState &&
           stalled.state() == QAbstractSocket::ConnectedState;
  }));
  // The stalled browser stops reading: its buffers fill and the server's socket backs up.
  stalled.setReadBufferSize(1);

  constexpr int kStates = 40;
  const QByteArray filler(1 << 20, 'x');
  for (int i = 1; i <= kStates; ++i) {
    const QByteArray state = QByteArray::number(i) + filler;
    clients.Publish(state);
    // The healthy client keeps up with every state.
    ASSERT_TRUE(WaitUntil([&] { return healthyCount == i; })) << i;
    EXPECT_EQ(healthyLast, state);
  }

  stalled.setReadBufferSize(0);
  const QByteArray latest = QByteArray::number(kStates) + filler;
  ASSERT_TRUE(WaitUntil([&] { return stalledLast == latest; }));
  // States that met a full socket were dropped, not queued.
  EXPECT_LT(stalledCount, kStates);
  std::printf("stalled client received %d of %d states, the last one the latest\n", stalledCount,
              kStates);
}

}  // namespace
}  // namespace murmex
