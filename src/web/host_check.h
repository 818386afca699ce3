#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace murmex {

// Which Host headers the web server answers. A page fetched under a name the operator did not
// allow may come from a DNS-rebinding site that made its own name point at the console; such a
// request gets 421 and nothing else. Allowed: localhost, the listen address, the operator's
// names, and, when the server listens on every address, this machine's own addresses.
class HostCheck {
 public:
  HostCheck(const QHostAddress& listenAddress, const QStringList& allowedNames);

  // headerValue: the request's Host header as sent ("name", "name:port", "[v6]:port").
  bool Allows(const QByteArray& headerValue) const;

  // The host part of a Host header in lower case, without port and IPv6 brackets; empty when the
  // header is malformed.
  static QString HostPart(const QByteArray& headerValue);

 private:
  bool IsOwnAddress(const QHostAddress& address) const;

  QHostAddress listen_;
  QStringList names_;
};

}  // namespace murmex
