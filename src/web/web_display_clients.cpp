#include "web/web_display_clients.h"

#include "web/web_display_log.h"

#include <QWebSocket>

namespace murmex {

WebDisplayClients::WebDisplayClients(QObject* parent) : QObject(parent) {}

WebDisplayClients::~WebDisplayClients() {
  CloseAll();
}

bool WebDisplayClients::Add(std::unique_ptr<QWebSocket> owned, const QByteArray& current) {
  QWebSocket* socket = owned.release();
  socket->setParent(this);
  if (Count() >= kMaxClients) {
    qCInfo(lcWebDisplay) << "client refused:" << kMaxClients << "clients connected";
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("busy"));
    socket->deleteLater();
    return false;
  }
  socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
  socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
  stale_.emplace(socket, false);
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { Remove(socket); });
  connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { Drained(socket); });
  socket->sendBinaryMessage(current);
  return true;
}

void WebDisplayClients::Publish(const QByteArray& state) {
  latest_ = state;
  for (auto& [socket, stale] : stale_)
    SendOrMarkStale(socket);
}

void WebDisplayClients::SendOrMarkStale(QWebSocket* socket) {
  bool& stale = stale_[socket];
  // Whatever the socket still holds is an older state: the newest one waits for it to drain.
  if (socket->bytesToWrite() > 0) {
    stale = true;
    return;
  }
  stale = false;
  socket->sendBinaryMessage(latest_);
}

void WebDisplayClients::Drained(QWebSocket* socket) {
  const auto it = stale_.find(socket);
  if (it != stale_.end() && it->second && socket->bytesToWrite() == 0)
    SendOrMarkStale(socket);
}

void WebDisplayClients::Remove(QWebSocket* socket) {
  if (stale_.erase(socket) == 0)
    return;
  socket->disconnect(this);
  socket->deleteLater();
}

void WebDisplayClients::CloseAll() {
  for (auto& [socket, stale] : stale_) {
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  stale_.clear();
}

}  // namespace murmex
