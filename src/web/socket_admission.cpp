/*
 * Applies the one admission rule to a new WebSocket: the owner takes it at once, a full server or
 * an already closed socket is refused, and a kept socket gets its incoming size limits.
 */
#include "web/socket_admission.h"

#include "web/web_display_log.h"

#include <QWebSocket>

namespace murmex {

bool AdmitSocket(QWebSocket* socket, QObject* owner, int connected, int maxClients,
                 qint64 maxIncomingBytes, const QString& who) {
  // Set before any refusal, so even a refused socket belongs to owner until its deferred deletion.
  socket->setParent(owner);
  if (connected >= maxClients) {
    qCInfo(lcWebDisplay).noquote() << who << "refused:" << maxClients << "clients connected";
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("busy"));
    socket->deleteLater();
    return false;
  }
  if (socket->state() != QAbstractSocket::ConnectedState) {
    socket->deleteLater();
    return false;
  }
  socket->setMaxAllowedIncomingMessageSize(maxIncomingBytes);
  socket->setMaxAllowedIncomingFrameSize(maxIncomingBytes);
  return true;
}

}  // namespace murmex
