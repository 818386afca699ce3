/*
 * Keeps the connected API websockets and sends each published event to every client that keeps up.
 * A client whose unsent bytes exceed kMaxBacklogBytes is marked behind and skipped. When its
 * bytesWritten signal finds its queue empty, it gets one full state event from stateEvent_ in
 * place of the events it missed. From Add on, the sockets belong to this object and are freed with
 * deleteLater on disconnect or in CloseAll.
 */
#include "web/api_clients.h"

#include "web/socket_admission.h"
#include "web/web_display_log.h"

#include <QWebSocket>

namespace murmex {

ApiClients::ApiClients(std::function<QByteArray()> stateEvent, QObject* parent)
    : QObject(parent), stateEvent_(std::move(stateEvent)) {}

ApiClients::~ApiClients() {
  CloseAll();
}

bool ApiClients::Add(std::unique_ptr<QWebSocket> owned, const QString& name,
                     const std::vector<QByteArray>& first) {
  QWebSocket* socket = owned.release();
  if (!AdmitSocket(socket, this, Count(), kMaxClients, kMaxIncomingBytes,
                   QStringLiteral("API client")))
    return false;
  clients_.emplace(socket, Client{name, false});
  connect(socket, &QWebSocket::disconnected, this, [this, socket] { Remove(socket); });
  connect(socket, &QWebSocket::bytesWritten, this, [this, socket] { Drained(socket); });
  qCInfo(lcWebDisplay) << "API client connected:" << name;
  // The first messages go out at once, ahead of any published event.
  for (const QByteArray& message : first)
    socket->sendTextMessage(QString::fromUtf8(message));
  return true;
}

void ApiClients::Publish(const QByteArray& event) {
  if (clients_.empty())
    return;
  const QString text = QString::fromUtf8(event);
  for (auto& [socket, client] : clients_) {
    if (client.behind)
      continue;
    if (socket->bytesToWrite() > kMaxBacklogBytes) {
      client.behind = true;
      qCInfo(lcWebDisplay) << "API client" << client.name << "fell behind: events skipped";
      continue;
    }
    socket->sendTextMessage(text);
  }
}

void ApiClients::Drained(QWebSocket* socket) {
  const auto it = clients_.find(socket);
  // Only a client marked behind whose queue has emptied completely is resynced; a partial drain
  // waits for the next bytesWritten.
  if (it == clients_.end() || !it->second.behind || socket->bytesToWrite() > 0)
    return;
  it->second.behind = false;
  socket->sendTextMessage(QString::fromUtf8(stateEvent_()));
}

void ApiClients::Remove(QWebSocket* socket) {
  const auto it = clients_.find(socket);
  if (it == clients_.end())
    return;
  qCInfo(lcWebDisplay) << "API client disconnected:" << it->second.name;
  clients_.erase(it);
  // Signals are cut, so no later Drained or Remove call reaches this object for a socket it no
  // longer tracks.
  socket->disconnect(this);
  socket->deleteLater();
}

void ApiClients::CloseAll() {
  for (auto& [socket, client] : clients_) {
    // Disconnecting before abort keeps the disconnected signal from calling Remove, which would
    // erase from clients_ while this loop walks it.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  clients_.clear();
}

}  // namespace murmex
