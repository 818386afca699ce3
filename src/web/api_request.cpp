#include "web/api_request.h"

#include "web/access_key.h"

#include <QUrlQuery>

namespace murmex {

namespace {

constexpr int kMaxKeyLength = 256;

QString BearerKey(const QByteArray& authorization) {
  const QByteArray value = authorization.trimmed();
  static const QByteArray kScheme = "bearer ";
  if (value.size() <= kScheme.size() || value.left(kScheme.size()).toLower() != kScheme)
    return {};
  return QString::fromUtf8(value.mid(kScheme.size()).trimmed());
}

}  // namespace

ApiRequest ReadApiRequest(const QUrl& url, const QByteArray& authorization) {
  ApiRequest request;
  const QString path = url.path();
  if (path != QLatin1String("/api") && !path.startsWith(QLatin1String("/api/")))
    return request;
  if (path == ApiRequest::StatePath())
    request.kind = ApiRequest::Kind::State;
  else if (path == ApiRequest::EventsPath())
    request.kind = ApiRequest::Kind::Events;
  else
    request.kind = ApiRequest::Kind::Unknown;
  const QUrlQuery query(url);
  request.key = BearerKey(authorization);
  if (request.key.isEmpty())
    request.key = query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
  // A key longer than any the console hands out is a wrong key, not one to hash at length.
  if (request.key.size() > kMaxKeyLength)
    request.key = request.key.left(kMaxKeyLength);
  if (query.hasQueryItem(QStringLiteral("since"))) {
    bool ok = false;
    const qint64 since = query.queryItemValue(QStringLiteral("since")).toLongLong(&ok);
    if (ok && since >= 0)
      request.since = since;
  }
  return request;
}

std::optional<QString> ApiClientOfKey(const std::vector<ApiClientKey>& clients,
                                      const QString& key) {
  if (key.isEmpty())
    return std::nullopt;
  std::optional<QString> found;
  // Every key is compared, so the time taken does not tell which client's key came close.
  for (const ApiClientKey& client : clients) {
    if (AccessKeyMatches(client.key, key) && !client.key.isEmpty() && !found)
      found = client.name;
  }
  return found;
}

}  // namespace murmex
