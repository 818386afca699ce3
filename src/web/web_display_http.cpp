#include "web/web_display_http.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "web/access_key.h"
#include "web/web_display_log.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

namespace murmex {

namespace {

struct PageFile {
  const char* path;
  const char* resource;
  const char* type;
  bool needsKey;  // the page itself; its style sheet and script hold no state of the console
};

constexpr PageFile kFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8", true},
    {"/display.css", ":/web/display.css", "text/css; charset=utf-8", false},
    {"/display.js", ":/web/display.js", "text/javascript; charset=utf-8", false},
};

const QByteArray kPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

QByteArray Resource(const char* name) {
  QFile file(QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void WebDisplayHttp::Respond(const QHttpServerRequest& request, QTcpSocket* socket,
                             const QByteArray& body, const QByteArray& type,
                             QHttpServerResponder::StatusCode status) {
  QHttpServerResponder responder = makeResponder(request, socket);
  responder.write(body,
                  {{"Content-Type", type},
                   {"Cache-Control", "no-store"},
                   {"X-Frame-Options", "DENY"},
                   {"X-Content-Type-Options", "nosniff"},
                   {"Referrer-Policy", "no-referrer"},
                   {"Content-Security-Policy", kPolicy}},
                  status);
}

WebDisplayHttp::WebDisplayHttp(QString key, QObject* parent)
    : QAbstractHttpServer(parent), key_(std::move(key)) {}

bool WebDisplayHttp::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  if (request.method() != QHttpServerRequest::Method::Get)
    return false;
  const QString path = request.url().path();
  const QString given = request.query().queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
  // A WebSocket upgrade is taken (true, nothing written) only on the socket path with the key;
  // otherwise it gets the 404 of every unknown request.
  if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
    const bool accepted = path == SocketPath() && AccessKeyMatches(key_, given);
    if (!accepted)
      qCInfo(lcWebDisplay) << "socket refused:" << path;
    return accepted;
  }
  if (const auto picture = pictures_.find(path); picture != pictures_.end()) {
    if (!AccessKeyMatches(key_, given))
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
    if (file.needsKey && !AccessKeyMatches(key_, given)) {
      qCInfo(lcWebDisplay) << "page refused: no valid key";
      Respond(request, socket, HallStr(20821).toUtf8(), "text/plain; charset=utf-8",
              QHttpServerResponder::StatusCode::Forbidden);
      return true;
    }
    Respond(request, socket, Resource(file.resource), file.type,
            QHttpServerResponder::StatusCode::Ok);
    return true;
  }
  return false;
}

void WebDisplayHttp::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  Respond(request, socket, QByteArray("Not Found"), "text/plain; charset=utf-8",
          QHttpServerResponder::StatusCode::NotFound);
}

}  // namespace murmex
