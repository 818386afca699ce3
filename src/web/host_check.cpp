/*
 * Decides from the Host header whether a request may be answered. HostPart reduces the header to a
 * lower-case host. Allows accepts that host by name, or as an address literal that is loopback,
 * the listen address or, when listening on every address, one of this machine's addresses.
 */
#include "web/host_check.h"

#include <QNetworkInterface>

namespace murmex {

HostCheck::HostCheck(const QHostAddress& listenAddress, const QStringList& allowedNames)
    : listen_(listenAddress) {
  // localhost is always allowed. Operator names are trimmed and lower-cased like HostPart's
  // result, so the lookup in Allows compares like with like.
  names_ << QStringLiteral("localhost");
  for (const QString& name : allowedNames)
    names_ << name.trimmed().toLower();
}

QString HostCheck::HostPart(const QByteArray& headerValue) {
  const QString value = QString::fromLatin1(headerValue.trimmed()).toLower();
  if (value.isEmpty())
    return {};
  // "[::1]:8080" gives "::1". A missing closing bracket, or anything other than a port after it,
  // is malformed.
  if (value.startsWith(QLatin1Char('['))) {
    const qsizetype close = value.indexOf(QLatin1Char(']'));
    if (close < 0)
      return {};
    const QString rest = value.mid(close + 1);
    if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':')))
      return {};
    return value.mid(1, close - 1);
  }
  // "Name:80" gives "name"; a second colon means unbracketed IPv6 and is refused.
  const qsizetype colon = value.indexOf(QLatin1Char(':'));
  if (colon >= 0 && value.indexOf(QLatin1Char(':'), colon + 1) >= 0)
    return {};  // an IPv6 address must come in brackets
  return colon < 0 ? value : value.left(colon);
}

bool HostCheck::Allows(const QByteArray& headerValue) const {
  const QString host = HostPart(headerValue);
  if (host.isEmpty())
    return false;
  if (names_.contains(host))
    return true;
  // A name not on the list is never resolved; only an address literal goes on to the address
  // checks.
  const QHostAddress address(host);
  if (address.isNull())
    return false;
  if (address.isLoopback() || address.isEqual(listen_, QHostAddress::TolerantConversion))
    return true;
  return IsOwnAddress(address);
}

bool HostCheck::IsOwnAddress(const QHostAddress& address) const {
  // Listening on every address, the console is reached by any address of this machine; an
  // address literal cannot be rebound to another site, unlike a name.
  if (listen_ != QHostAddress::Any && listen_ != QHostAddress::AnyIPv4 &&
      listen_ != QHostAddress::AnyIPv6)
    return false;
  const QList<QHostAddress> own = QNetworkInterface::allAddresses();
  return std::any_of(own.begin(), own.end(), [&](const QHostAddress& mine) {
    return mine.isEqual(address, QHostAddress::TolerantConversion);
  });
}

}  // namespace murmex
