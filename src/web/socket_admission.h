#pragma once

#include <QString>

class QObject;
class QWebSocket;

namespace murmex {

// The one admission rule of the server's WebSocket clients, display and API alike: at most
// maxClients at once, a client gone before it was taken is dropped (its disconnection was told
// to nobody), and what a client may send is bounded. The socket is given to owner; a socket
// refused is closed and deleted later. `who` names the kind of client in the log.
bool AdmitSocket(QWebSocket* socket, QObject* owner, int connected, int maxClients,
                 qint64 maxIncomingBytes, const QString& who);

}  // namespace murmex
