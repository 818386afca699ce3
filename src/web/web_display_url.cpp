/*
 * Builds the address a browser opens for the web display, with https as the scheme when the
 * settings use TLS and http otherwise.
 */
#include "web/web_display_url.h"

#include <QHostAddress>
#include <QUrl>
#include <QUrlQuery>

namespace murmex {

QString WebDisplayUrl(const WebDisplaySettings& values, int port) {
  // A wildcard listen address is swapped for the matching loopback address so the link opens on
  // this machine; any other address is kept as it is.
  QHostAddress host(values.address);
  if (host == QHostAddress::AnyIPv4 || host == QHostAddress::Any)
    host = QHostAddress::LocalHost;
  else if (host == QHostAddress::AnyIPv6)
    host = QHostAddress::LocalHostIPv6;
  QUrl url;
  url.setScheme(values.UsesTls() ? QStringLiteral("https") : QStringLiteral("http"));
  url.setHost(host.toString());
  url.setPort(port);
  url.setPath(QStringLiteral("/"));
  if (!values.key.isEmpty()) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), values.key);
    url.setQuery(query);
  }
  return url.toString(QUrl::FullyEncoded);
}

}  // namespace murmex
