#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QString>

#include <functional>

namespace murmex {

// The page's HTTP side: the page itself (only with the access key when one is set) and its
// style sheet and script, each with headers that forbid framing by other sites, sniffing and
// referrers; 404 for every other request. The WebSocket upgrade is handled by the server's
// owner (newWebSocketConnection).
class WebDisplayHttp : public QAbstractHttpServer {
  Q_OBJECT
 public:
  explicit WebDisplayHttp(QString key, QObject* parent = nullptr);

  // The greeting picture of the welcome page as PNG (empty: none), asked for on each request.
  void SetGreeting(std::function<QByteArray()> png) { greeting_ = std::move(png); }

  // The path of the live state's WebSocket.
  static QString SocketPath() { return QStringLiteral("/ws"); }

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  void Respond(const QHttpServerRequest& request, QTcpSocket* socket, const QByteArray& body,
               const QByteArray& type, QHttpServerResponder::StatusCode status);

  QString key_;
  std::function<QByteArray()> greeting_;
};

}  // namespace murmex
