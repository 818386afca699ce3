#pragma once

#include "settings/api_settings.h"
#include "web/api_request.h"
#include "web/host_check.h"
#include "web/key_guard.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace murmex {

// The page's HTTP side: the page itself and its pictures (only with the access key when one is
// set) and its style sheet and script, each with headers that forbid framing by other sites,
// sniffing and referrers; 421 for a Host the console does not answer to, 404 for every other
// request. Wrong keys from one address are refused for growing times (KeyGuard). The WebSocket
// upgrade is handled by the server's owner (newWebSocketConnection). The event and state API
// under /api/v1/ follows the same rules with its own keys (SetApi).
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

  // Serves the event and state API beside the page for these clients' keys: its state from
  // state(), its event stream as WebSocket upgrades (newWebSocketConnection, then
  // ApiStreamOf names the client). Without a call, or with no client, /api/ answers 404.
  void SetApi(std::vector<ApiClientKey> clients, std::function<QByteArray()> state) {
    apiClients_ = std::move(clients);
    apiState_ = std::move(state);
  }
  // For a WebSocket just accepted: the event stream's client and the sequence number it asked
  // to resume after, read again from its handshake; nothing for a socket of the hall display.
  struct ApiStream {
    QString client;
    std::optional<qint64> since;
  };
  std::optional<ApiStream> ApiStreamOf(const QUrl& url, const QByteArray& authorization) const;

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
  bool HandleApi(const QHttpServerRequest& request, QTcpSocket* socket, const ApiRequest& api);

  QString key_;
  HostCheck hosts_;
  KeyGuard guard_;
  std::map<QString, std::function<QByteArray()>> pictures_;
  std::vector<ApiClientKey> apiClients_;
  std::function<QByteArray()> apiState_;
};

}  // namespace murmex
