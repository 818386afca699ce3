#include "web/web_display_server.h"

#include "rules/display/display_state.h"
#include "web/api_clients.h"
#include "web/display_snapshot.h"
#include "web/web_display_clients.h"
#include "web/web_display_http.h"
#include "web/web_display_log.h"

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QWebSocket>

#include <algorithm>

namespace murmex {

namespace {

// The server's certificate and key from PEM files, as the operator named them; false with the
// reason when either cannot be read.
bool ReadTlsFiles(const WebDisplaySettings& settings, QSslConfiguration& tls, QString* error) {
  QFile certificateFile(settings.certificateFile);
  QFile keyFile(settings.privateKeyFile);
  if (!certificateFile.open(QIODevice::ReadOnly)) {
    *error = settings.certificateFile + QStringLiteral(": ") + certificateFile.errorString();
    return false;
  }
  if (!keyFile.open(QIODevice::ReadOnly)) {
    *error = settings.privateKeyFile + QStringLiteral(": ") + keyFile.errorString();
    return false;
  }
  const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateFile.readAll());
  if (chain.isEmpty()) {
    *error = settings.certificateFile + QStringLiteral(": no PEM certificate");
    return false;
  }
  const QByteArray keyPem = keyFile.readAll();
  QSslKey key;
  for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
    key = QSslKey(keyPem, algorithm);
    if (!key.isNull())
      break;
  }
  if (key.isNull()) {
    *error = settings.privateKeyFile + QStringLiteral(": no PEM private key");
    return false;
  }
  tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificateChain(chain);
  tls.setPrivateKey(key);
  tls.setPeerVerifyMode(QSslSocket::VerifyNone);
  return true;
}

}  // namespace

WebDisplayServer::WebDisplayServer(const DisplayState& state, QObject* parent)
    : QObject(parent),
      state_(state),
      clients_(new WebDisplayClients(this)),
      apiClients_(new ApiClients([this] { return api_.StateEvent(); }, this)) {
  api_.SetSink([this](const QByteArray& event) { apiClients_->Publish(event); });
  throttle_.setSingleShot(true);
  connect(&throttle_, &QTimer::timeout, this, &WebDisplayServer::Publish);
  seatingLater_.setSingleShot(true);
  connect(&seatingLater_, &QTimer::timeout, this, &WebDisplayServer::StateChanged);
  connect(&state_, &DisplayState::Changed, this, &WebDisplayServer::StateChanged);
  // A new seating picture goes out with the next state once its PNG is ready.
  connect(&seating_, &SeatingPicture::Encoded, this, &WebDisplayServer::StateChanged);
}

WebDisplayServer::~WebDisplayServer() {
  Stop();
}

bool WebDisplayServer::Start(const WebDisplaySettings& settings, QString* error,
                             const ApiSettings& api) {
  Stop();
  QString reason;
  if (!Listen(settings, &reason)) {
    if (error != nullptr)
      *error = reason;
    qCWarning(lcWebDisplay) << "cannot listen on" << settings.address << settings.port << ":"
                            << reason;
    return false;
  }
  if (api.enabled)
    http_->SetApi(api.clients, [this] { return api_.StateJson(); });
  seating_.Update();
  sinceSeating_.start();
  published_ = Snapshot();
  sincePublish_.start();
  qCInfo(lcWebDisplay) << "listening on" << settings.address << port_
                       << (settings.UsesTls() ? "with TLS" : "");
  return true;
}

bool WebDisplayServer::Listen(const WebDisplaySettings& settings, QString* error) {
  const QHostAddress address(settings.address);
  if (address.isNull()) {
    *error = QStringLiteral("invalid address");
    return false;
  }
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto http =
      std::make_unique<WebDisplayHttp>(settings.key, HostCheck(address, settings.allowedHosts),
                                       [clock] { return clock->elapsed(); });
  http->SetPicture(QStringLiteral("/greeting.png"),
                   [this] { return greeting_ ? greeting_() : QByteArray(); });
  http->SetPicture(QStringLiteral("/seating.png"), [this] { return seating_.Png(); });
  QTcpServer* main = nullptr;
  if (settings.UsesTls()) {
    QSslConfiguration tls;
    if (!ReadTlsFiles(settings, tls, error))
      return false;
    auto* secure = new QSslServer(http.get());
    secure->setSslConfiguration(tls);
    main = secure;
  } else {
    main = new QTcpServer(http.get());
  }
  if (!main->listen(address, static_cast<quint16>(settings.port))) {
    *error = main->errorString();
    return false;
  }
  http->bind(main);
  // With TLS, plain HTTP is refused unless the operator asked for both; then on a port of its own.
  if (settings.UsesTls() && settings.allowPlainHttp) {
    auto* plain = new QTcpServer(http.get());
    if (!plain->listen(address, static_cast<quint16>(settings.httpPort))) {
      *error = plain->errorString();
      return false;
    }
    http->bind(plain);
    plainPort_ = plain->serverPort();
  }
  connect(http.get(), &WebDisplayHttp::newWebSocketConnection, this, &WebDisplayServer::Accept);
  port_ = main->serverPort();
  http_ = std::move(http);
  return true;
}

void WebDisplayServer::Stop() {
  throttle_.stop();
  seatingLater_.stop();
  clients_->CloseAll();
  apiClients_->CloseAll();
  http_.reset();
  port_ = 0;
  plainPort_ = 0;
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

int WebDisplayServer::ApiClientCount() const {
  return apiClients_->Count();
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
  // The HTTP side let only upgrades on the socket path with the key through, and upgrades to
  // the event stream with a client's key, read again here for the client's name. A newcomer to
  // the display gets the state as it is now, also while a change waits for the next
  // publication (with the seating picture served now; a newer one comes with that publication).
  while (http_ != nullptr && http_->hasPendingWebSocketConnections()) {
    std::unique_ptr<QWebSocket> socket = http_->nextPendingWebSocketConnection();
    const bool api = socket->requestUrl().path() != WebDisplayHttp::SocketPath();
    const auto stream =
        api ? http_->ApiStreamOf(socket->requestUrl(), socket->request().rawHeader("Authorization"))
            : std::nullopt;
    if (api && !stream) {
      socket->abort();
      continue;
    }
    if (stream) {
      // What the client missed when it can be told event by event, else the whole state.
      std::vector<QByteArray> first{api_.StateEvent()};
      if (stream->since) {
        if (auto missed = api_.EventsSince(*stream->since))
          first = std::move(*missed);
      }
      apiClients_->Add(std::move(socket), stream->client, first);
      continue;
    }
    const QByteArray current = throttle_.isActive() ? Snapshot() : published_;
    clients_->Add(std::move(socket), current);
  }
}

}  // namespace murmex
