#include "web/web_display_server.h"

#include "rules/display/display_state.h"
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
  seatingLater_.setSingleShot(true);
  connect(&seatingLater_, &QTimer::timeout, this, &WebDisplayServer::StateChanged);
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
  http->SetPicture(QStringLiteral("/greeting.png"),
                   [this] { return greeting_ ? greeting_() : QByteArray(); });
  http->SetPicture(QStringLiteral("/seating.png"), [this] { return seating_.Png(); });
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
  seating_.Update();
  sinceSeating_.start();
  published_ = Snapshot();
  sincePublish_.start();
  qCInfo(lcWebDisplay) << "listening on" << settings.address << port_;
  return true;
}

void WebDisplayServer::Stop() {
  throttle_.stop();
  seatingLater_.stop();
  clients_->CloseAll();
  http_.reset();
  port_ = 0;
}

void WebDisplayServer::SetGreetingSource(std::function<QByteArray()> png) {
  greeting_ = std::move(png);
}

void WebDisplayServer::SetSeatingSource(SeatingPicture::Source source) {
  seating_.SetSource(std::move(source));
  StateChanged();
}

void WebDisplayServer::SeatingChanged() {
  seating_.MarkChanged();
  StateChanged();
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

QByteArray WebDisplayServer::Snapshot() const {
  return DisplaySnapshotJson(state_, seating_.Version());
}

void WebDisplayServer::TakeSeatingPicture() {
  if (!seating_.Pending())
    return;
  const qint64 wait = kSeatingIntervalMs - sinceSeating_.elapsed();
  if (wait > 0) {
    if (!seatingLater_.isActive())
      seatingLater_.start(static_cast<int>(wait));
    return;
  }
  seating_.Update();
  sinceSeating_.restart();
}

void WebDisplayServer::Publish() {
  // The seating picture is taken here only, so it is drawn no more often than states go out.
  TakeSeatingPicture();
  QByteArray snapshot = Snapshot();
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
  // the state as it is now, also while a change waits for the next publication (with the
  // seating picture served now; a newer one comes with that publication).
  while (http_ != nullptr && http_->hasPendingWebSocketConnections()) {
    const QByteArray current = throttle_.isActive() ? Snapshot() : published_;
    clients_->Add(http_->nextPendingWebSocketConnection(), current);
  }
}

}  // namespace murmex
