/*
 * Reads and writes the PostgreSQL URI form in which a server database's location is kept, and
 * renders it for display. Parse accepts only the postgresql and postgres schemes and refuses any
 * password. It decodes host, port, user and database from the URL and allows only the sslmode and
 * service options with checked values. ToString builds the URI back under the long scheme.
 * DisplayText gives a short user@host:port/database form, or the service alone.
 */
#include "storage/server_address.h"

#include "common/string_table.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace murmex {
namespace {

const QString kScheme = QStringLiteral("postgresql");
const QString kShortScheme = QStringLiteral("postgres");

// error may be null, in which case the reason is dropped; the answer is false in both cases.
bool Fail(QString* error, const QString& why) {
  if (error != nullptr)
    *error = why;
  return false;
}

// Names handed to libpq inside its connection string: letters, digits and a few marks only, so
// that no value can add an option of its own.
bool IsPlainName(const QString& text) {
  // Anchored at both ends, so an empty name or one holding a space or '=' does not match.
  static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_.\\-]+$"));
  return pattern.match(text).hasMatch();
}

}  // namespace

const QStringList& SslModes() {
  static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                 QStringLiteral("prefer"),    QStringLiteral("require"),
                                 QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
  return modes;
}

bool IsServerAddress(const QString& text) {
  return text.startsWith(kScheme + QStringLiteral("://"), Qt::CaseInsensitive) ||
         text.startsWith(kShortScheme + QStringLiteral("://"), Qt::CaseInsensitive);
}

std::optional<ServerAddress> ServerAddress::Parse(const QString& text, QString* error) {
  if (!IsServerAddress(text)) {
    Fail(error, Str(23636));
    return std::nullopt;
  }
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) {
    Fail(error, url.errorString());
    return std::nullopt;
  }
  if (!url.password().isEmpty()) {
    Fail(error, Str(23637));
    return std::nullopt;
  }
  ServerAddress address;
  address.host = url.host(QUrl::FullyDecoded);
  // port(0) gives 0 when the URL names no port, which the struct reads as the server's default.
  address.port = url.port(0);
  address.user = url.userName(QUrl::FullyDecoded);
  // Drops the path's leading slash: /conf gives conf, and / gives an empty name.
  address.database = url.path(QUrl::FullyDecoded).mid(1);
  const QUrlQuery query(url);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    // A repeated key is accepted and its last value kept. A known key with a value outside the
    // allowed set is refused like an unknown key.
    if (key == QStringLiteral("sslmode") && SslModes().contains(value)) {
      address.sslMode = value;
    } else if (key == QStringLiteral("service") && IsPlainName(value)) {
      address.service = value;
    } else {
      Fail(error, Str(23638).arg(key));
      return std::nullopt;
    }
  }
  // A database such as a/b is refused, so the name is one path segment.
  if (address.database.contains(u'/')) {
    Fail(error, Str(23639));
    return std::nullopt;
  }
  // At least one of database and service must be given.
  if (address.database.isEmpty() && address.service.isEmpty()) {
    Fail(error, Str(23640));
    return std::nullopt;
  }
  return address;
}

QString ServerAddress::ToString() const {
  QUrl url;
  url.setScheme(kScheme);
  url.setHost(host.isEmpty() ? QString() : host);
  if (!user.isEmpty())
    url.setUserName(user);
  if (port > 0)
    url.setPort(port);
  url.setPath(u'/' + database);
  QUrlQuery query;
  if (!sslMode.isEmpty())
    query.addQueryItem(QStringLiteral("sslmode"), sslMode);
  if (!service.isEmpty())
    query.addQueryItem(QStringLiteral("service"), service);
  url.setQuery(query);
  QString text = url.toString(QUrl::FullyEncoded);
  // QUrl leaves out the empty authority of an address that only names a service.
  if (!text.startsWith(kScheme + QStringLiteral("://")))
    text.replace(0, kScheme.size() + 1, kScheme + QStringLiteral("://"));
  return text;
}

QString ServerAddress::DisplayText() const {
  // Only a pure service address shows as service=name; a service alongside a host or database is
  // not shown.
  if (!service.isEmpty() && host.isEmpty() && database.isEmpty())
    return QStringLiteral("service=%1").arg(service);
  // Example: user u, no host, port 5433 and database conf give u@localhost:5433/conf.
  QString text = host.isEmpty() ? QStringLiteral("localhost") : host;
  if (port > 0)
    text += u':' + QString::number(port);
  text += u'/' + database;
  if (!user.isEmpty())
    text = user + u'@' + text;
  return text;
}

}  // namespace murmex
