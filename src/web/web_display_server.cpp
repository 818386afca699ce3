#include "web/web_display_server.h"

#include "display/display_state.h"
#include "web/display_snapshot.h"
#include "web/web_display_clients.h"
#include "web/web_display_http.h"
#include "web/web_display_log.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QWebSocket>

#include <algorithm>

namespace murmex {

WebDisplayServer::WebDisplayServer(const DisplayState& state, QObject* parent)
    : QObject(parent), state_(state), clients_(new WebDisplayClients(this)) {
  throttle_.setSingleShot(true);
  connect(&throttle_, &QTimer::timeout, this, &WebDisplayServer::Publish);
  connect(&state_, &DisplayState::Changed, this, &WebDisplayServer::StateChanged);
}

WebDisplayServer::~WebDisplayServer() {
  Stop();
}

bool WebDisplayServer::Start(const WebDisplaySettings& settings, QString* error) {
  Stop();
  const QHostAddress address(settings.address);
  if (address.isNull()) {
    if (error != nullptr)
      *error = QStringLiteral("invalid address");
    return false;
  }
  auto http = std::make_unique<WebDisplayHttp>(settings.key);
  http->SetGreeting(greeting_);
  auto* tcp = new QTcpServer(http.get());
  if (!tcp->listen(address, static_cast<quint16>(settings.port))) {
    if (error != nullptr)
      *error = tcp->errorString();
    qCWarning(lcWebDisplay) << "cannot listen on" << settings.address << settings.port << ":"
                            << tcp->errorString();
    return false;
  }
  http->bind(tcp);
  connect(http.get(), &WebDisplayHttp::newWebSocketConnection, this, &WebDisplayServer::Accept);
  port_ = tcp->serverPort();
  http_ = std::move(http);
  published_ = DisplaySnapshotJson(state_);
  sincePublish_.start();
  qCInfo(lcWebDisplay) << "listening on" << settings.address << port_;
  return true;
}

void WebDisplayServer::Stop() {
  throttle_.stop();
  clients_->CloseAll();
  http_.reset();
  port_ = 0;
}

void WebDisplayServer::SetGreetingSource(std::function<QByteArray()> png) {
  greeting_ = std::move(png);
  if (http_ != nullptr)
    http_->SetGreeting(greeting_);
}

int WebDisplayServer::ClientCount() const {
  return clients_->Count();
}

void WebDisplayServer::StateChanged() {
  if (!IsListening() || throttle_.isActive())
    return;
  const qint64 wait = kIntervalMs - sincePublish_.elapsed();
  throttle_.start(static_cast<int>(std::max<qint64>(0, wait)));
}

void WebDisplayServer::Publish() {
  QByteArray snapshot = DisplaySnapshotJson(state_);
  sincePublish_.restart();
  // Several writes that end where they began show nothing new.
  if (snapshot == published_)
    return;
  published_ = std::move(snapshot);
  clients_->Publish(published_);
  emit Published();
}

void WebDisplayServer::Accept() {
  // The HTTP side let only upgrades on the socket path with the key through. A newcomer gets
  // the state as it is now, also while a change waits for the next publication.
  while (http_ != nullptr && http_->hasPendingWebSocketConnections()) {
    const QByteArray current = throttle_.isActive() ? DisplaySnapshotJson(state_) : published_;
    clients_->Add(http_->nextPendingWebSocketConnection(), current);
  }
}

}  // namespace murmex
