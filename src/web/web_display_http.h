#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QString>

#include <functional>
#include <map>

namespace murmex {

// The page's HTTP side: the page itself and its pictures (only with the access key when one is
// set) and its style sheet and script, each with headers that forbid framing by other sites,
// sniffing and referrers; 404 for every other request. The WebSocket upgrade is handled by the
// server's owner (newWebSocketConnection).
class WebDisplayHttp : public QAbstractHttpServer {
  Q_OBJECT
 public:
  explicit WebDisplayHttp(QString key, QObject* parent = nullptr);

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
  void Respond(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& body,
               const QByteArray& type, QHttpServerResponder::StatusCode status);

  QString key_;
  std::map<QString, std::function<QByteArray()>> pictures_;
};

}  // namespace murmex
