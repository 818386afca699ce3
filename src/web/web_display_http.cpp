/*
 * Answers the page's HTTP requests in a fixed order: the Host check, GET only, the /api/v1/ API,
 * WebSocket upgrades, keyed pictures, then the three page files. Returning false hands a request
 * to missingHandler. CheckKey and HandleApi both ask guard_ before comparing any key, so an
 * address that is being slowed has nothing tested, and both report real successes and failures to
 * it. Every answer goes through Respond, which adds the same security headers and, for a slowed
 * client, Retry-After.
 */
#include "web/web_display_http.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "web/access_key.h"
#include "web/web_display_log.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QUrlQuery>

namespace murmex {

namespace {

struct PageFile {
  const char* path;
  const char* resource;
  const char* type;
  bool needsKey;  // the page itself; its style sheet and script hold no state of the console
};

// Looked up by exact path; a path not listed, such as "/index.html", is no page file and ends in
// 404.
constexpr PageFile kFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8", true},
    {"/display.css", ":/web/display.css", "text/css; charset=utf-8", false},
    {"/display.js", ":/web/display.js", "text/javascript; charset=utf-8", false},
};

// Lets the page load scripts, styles and images and open connections only from its own origin,
// with nothing inline and no framing by other sites.
const QByteArray kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

// An unreadable resource yields an empty body, which handleRequest still serves with 200.
QByteArray Resource(const char* name) {
  QFile file(QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void WebDisplayHttp::Respond(const QHttpServerRequest& request, QTcpSocket* socket,
                             const QByteArray& body, const QByteArray& type,
                             QHttpServerResponder::StatusCode status,
                             const QByteArray& retryAfter) {
  QHttpServerResponder responder = makeResponder(request, socket);
  // Retry-After is sent only when one is given, and only RespondSlowed gives one.
  if (retryAfter.isEmpty()) {
    responder.write(body,
                    {{"Content-Type", type},
                     {"Cache-Control", "no-store"},
                     {"X-Frame-Options", "DENY"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"},
                     {"Content-Security-Policy", kPolicy}},
                    status);
    return;
  }
  responder.write(body,
                  {{"Content-Type", type},
                   {"Cache-Control", "no-store"},
                   {"X-Frame-Options", "DENY"},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Content-Security-Policy", kPolicy},
                   {"Retry-After", retryAfter}},
                  status);
}

WebDisplayHttp::WebDisplayHttp(QString key, HostCheck hosts, std::function<qint64()> nowMs,
                               QObject* parent)
    : QAbstractHttpServer(parent),
      key_(std::move(key)),
      hosts_(std::move(hosts)),
      guard_(std::move(nowMs)) {}

WebDisplayHttp::KeyVerdict WebDisplayHttp::CheckKey(const QTcpSocket& socket,
                                                    const QString& given) {
  // With no key set, everything is open and guard_ is never consulted.
  if (key_.isEmpty())
    return KeyVerdict::Open;
  const QString client = socket.peerAddress().toString();
  // Checked before the comparison, so a refused address gets Slowed even when it sends the right
  // key.
  if (!guard_.MayTry(client))
    return KeyVerdict::Slowed;
  // Succeeded clears the failure count, so an address that guessed wrong twice and then got the
  // key right starts over.
  if (AccessKeyMatches(key_, given)) {
    guard_.Succeeded(client);
    return KeyVerdict::Open;
  }
  // A browser opened without the key is no guess; only keys given and wrong count.
  if (given.isEmpty())
    return KeyVerdict::Missing;
  if (guard_.Failed(client))
    qCWarning(lcWebDisplay) << "wrong access keys from" << client
                            << "- its keys are refused for growing times";
  return KeyVerdict::Wrong;
}

void WebDisplayHttp::RespondSlowed(const QHttpServerRequest& request, QTcpSocket* socket) {
  const qint64 waitMs = guard_.WaitMs(socket->peerAddress().toString());
  // Rounds up to whole seconds and is at least 1: 250 ms gives 1, 1500 ms gives 2, and a wait
  // already over (0) also gives 1.
  const QByteArray seconds = QByteArray::number(std::max<qint64>(1, (waitMs + 999) / 1000));
  Respond(request, socket, Str(22800).toUtf8(), "text/plain; charset=utf-8",
          QHttpServerResponder::StatusCode::TooManyRequests, seconds);
}

bool WebDisplayHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  // Unknown Host names and other methods fall through to missingHandler (421 and 404).
  if (!hosts_.Allows(request.value("host")))
    return false;
  if (request.method() != QHttpServerRequest::Method::Get)
    return false;
  const QString path = request.url().path();
  // API requests are sorted out before the page's key query item is read, so they never reach
  // CheckKey.
  if (const ApiRequest api = ReadApiRequest(request.url(), request.value("authorization"));
      api.kind != ApiRequest::Kind::NotApi)
    return HandleApi(request, socket, api);
  const QString given = request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
  // A WebSocket upgrade is taken (true, nothing written) only on the socket path with the key;
  // otherwise it gets the 404 of every unknown request.
  if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
    // On /ws, a missing, wrong or slowed key also returns false, so a slowed upgrade gets 404
    // rather than 429.
    const bool accepted = path == SocketPath() && CheckKey(*socket, given) == KeyVerdict::Open;
    if (!accepted)
      qCInfo(lcWebDisplay) << "socket refused:" << path;
    return accepted;
  }
  if (const auto picture = pictures_.find(path); picture != pictures_.end()) {
    const KeyVerdict verdict = CheckKey(*socket, given);
    if (verdict == KeyVerdict::Slowed) {
      RespondSlowed(request, socket);
      return true;
    }
    // A missing or wrong key on a picture gives the same 404 as an unknown path, unlike the page's
    // 403.
    if (verdict != KeyVerdict::Open)
      return false;
    const QByteArray png = picture->second ? picture->second() : QByteArray();
    if (png.isEmpty())
      return false;
    Respond(request, socket, png, "image/png", QHttpServerResponder::StatusCode::Ok);
    return true;
  }
  for (const PageFile& file : kFiles) {
    if (path != QLatin1String(file.path))
      continue;
    if (file.needsKey) {
      const KeyVerdict verdict = CheckKey(*socket, given);
      if (verdict == KeyVerdict::Slowed) {
        RespondSlowed(request, socket);
        return true;
      }
      // The page answers a missing or wrong key with 403 and a hall text, so a browser opened
      // without the key shows a message instead of a bare 404.
      if (verdict != KeyVerdict::Open) {
        qCInfo(lcWebDisplay) << "page refused: no valid key";
        Respond(request, socket, HallStr(20821).toUtf8(), "text/plain; charset=utf-8",
                QHttpServerResponder::StatusCode::Forbidden);
        return true;
      }
    }
    Respond(request, socket, Resource(file.resource), file.type,
            QHttpServerResponder::StatusCode::Ok);
    return true;
  }
  return false;
}

bool WebDisplayHttp::HandleApi(const QHttpServerRequest& request, QTcpSocket* socket,
                               const ApiRequest& api) {
  // Without SetApi, with no client keys, or for an /api/ path that is not recognised, false leads
  // to 404.
  if (apiClients_.empty() || !apiState_ || api.kind == ApiRequest::Kind::Unknown)
    return false;
  const bool upgrade = request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
  // The stream only as a WebSocket, the state only as a plain request.
  if (upgrade != (api.kind == ApiRequest::Kind::Events))
    return false;
  const QString peer = socket->peerAddress().toString();
  if (!guard_.MayTry(peer)) {
    // A slowed upgrade gets only a 404; a plain request gets 429 with Retry-After.
    if (upgrade)
      return false;
    RespondSlowed(request, socket);
    return true;
  }
  const std::optional<QString> client = ApiClientOfKey(apiClients_, api.key);
  if (!client) {
    // An empty key is not counted as a guess, as in CheckKey.
    if (!api.key.isEmpty() && guard_.Failed(peer))
      qCWarning(lcWebDisplay) << "wrong API keys from" << peer
                              << "- its keys are refused for growing times";
    if (upgrade) {
      qCInfo(lcWebDisplay) << "API stream refused: no valid key";
      return false;
    }
    Respond(request, socket, QByteArray("Unauthorized"), "text/plain; charset=utf-8",
            QHttpServerResponder::StatusCode::Unauthorized);
    return true;
  }
  // Reached only with a valid key; an accepted upgrade is completed elsewhere through
  // newWebSocketConnection, which then calls ApiStreamOf.
  guard_.Succeeded(peer);
  if (upgrade)
    return true;
  Respond(request, socket, apiState_(), "application/json", QHttpServerResponder::StatusCode::Ok);
  return true;
}

std::optional<WebDisplayHttp::ApiStream> WebDisplayHttp::ApiStreamOf(
    const QUrl& url, const QByteArray& authorization) const {
  // Reads the handshake again without guard_, because handleRequest accepted this upgrade only
  // with a valid key, so nothing is counted here.
  const ApiRequest api = ReadApiRequest(url, authorization);
  if (api.kind != ApiRequest::Kind::Events)
    return std::nullopt;
  const std::optional<QString> client = ApiClientOfKey(apiClients_, api.key);
  if (!client)
    return std::nullopt;
  return ApiStream{*client, api.since};
}

void WebDisplayHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  // Repeats the Host check because handleRequest returns false both for unknown hosts and for
  // every other miss.
  if (!hosts_.Allows(request.value("host"))) {
    Respond(request, socket, QByteArray("Misdirected Request"), "text/plain; charset=utf-8",
            QHttpServerResponder::StatusCode::MisdirectedRequest);
    return;
  }
  Respond(request, socket, QByteArray("Not Found"), "text/plain; charset=utf-8",
          QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace murmex
