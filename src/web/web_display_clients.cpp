/*
 * Keeps the connected display browsers, keyed in stale_ with a flag saying a newer state waits for
 * that socket. Publish queues every client in due_, and SendDue serves kClientsPerPass of them per
 * pass, restarting the single-shot timer for the rest. Each socket's bytesWritten calls Drained,
 * which sends latest_ once the socket is empty.
 */
#include "web/web_display_clients.h"

#include "web/socket_admission.h"

#include <QTimer>
#include <QWebSocket>

#include <algorithm>

namespace murmex {

WebDisplayClients::WebDisplayClients(QObject* parent)
    : QObject(parent), nextPass_(new QTimer(this)) {
  // With interval 0, the next group goes out on the next pass of the event loop, after the events
  // already queued.
  nextPass_->setSingleShot(true);
  nextPass_->setInterval(0);
  connect(nextPass_, &QTimer::timeout, this, &WebDisplayClients::SendDue);
}

WebDisplayClients::~WebDisplayClients() {
  CloseAll();
}

bool WebDisplayClients::Add(std::unique_ptr<QWebSocket> owned, const QByteArray& current) {
  QWebSocket* socket = owned.release();
  if (!AdmitSocket(socket, this, Count(), kMaxClients, kMaxIncomingBytes, QStringLiteral("client")))
    return false;
  stale_.emplace(socket, false);
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { Remove(socket); });
  connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { Drained(socket); });
  socket->sendBinaryMessage(current);
  return true;
}

void WebDisplayClients::Publish(const QByteArray& state) {
  latest_ = state;
  // Clients not yet reached from an earlier state are queued again with everyone else, since each
  // is handed only latest_.
  due_.clear();
  for (auto& [socket, stale] : stale_)
    due_.push_back(socket);
  SendDue();
}

void WebDisplayClients::SendDue() {
  const std::size_t count = std::min<std::size_t>(due_.size(), kClientsPerPass);
  for (std::size_t i = 0; i < count; ++i)
    SendOrMarkStale(due_[due_.size() - 1 - i]);
  due_.resize(due_.size() - count);
  if (!due_.empty())
    nextPass_->start();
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
  // A socket already removed is left alone.
  if (stale_.erase(socket) == 0)
    return;
  due_.erase(std::remove(due_.begin(), due_.end(), socket), due_.end());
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
  due_.clear();
  nextPass_->stop();
}

}  // namespace murmex
