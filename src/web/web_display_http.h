#pragma once

#include "web/host_check.h"
#include "web/key_guard.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QString>

#include <functional>
#include <map>

namespace murmex {

// The page's HTTP side: the page itself and its pictures (only with the access key when one is
// set) and its style sheet and script, each with headers that forbid framing by other sites,
// sniffing and referrers; 421 for a Host the console does not answer to, 404 for every other
// request. Wrong keys from one address are refused for growing times (KeyGuard). The WebSocket
// upgrade is handled by the server's owner (newWebSocketConnection).
class WebDisplayHttp : public QAbstractHttpServer {
  Q_OBJECT
 public:
  WebDisplayHttp(QString key, HostCheck hosts, std::function<qint64()> nowMs,
                 QObject* parent = nullptr);

  // A picture of the hall display at path (e.g. "/greeting.png") as PNG, asked for on each
  // request; like the page it needs the key, and an empty answer means 404 (none now).
  void SetPicture(const QString& path, std::function<QByteArray()> png) {
    pictures_[path] = std::move(png);
  }

  // The path of the live state's WebSocket.
  static QString SocketPath() { return QStringLiteral("/ws"); }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  enum class KeyVerdict { Open, Missing, Wrong, Slowed };
  KeyVerdict CheckKey(const QTcpSocket& socket, const QString& given);
  void Respond(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& body,
               const QByteArray& type, QHttpServerResponder::StatusCode status,
               const QByteArray& retryAfter = {});
  void RespondSlowed(const QHttpServerRequest& request, QTcpSocket* socket);

  QString key_;
  HostCheck hosts_;
  KeyGuard guard_;
  std::map<QString, std::function<QByteArray()>> pictures_;
};

}  // namespace murmex
