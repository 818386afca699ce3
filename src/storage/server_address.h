#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace murmex {

// Where a delegate database on a PostgreSQL server lives, as the catalog keeps it:
//   postgresql://user@host:port/database?sslmode=require
//   postgresql:///?service=name        (everything from the user's libpq service file)
// No password is ever part of it: libpq takes it from the user's password file, the service file
// or the environment, the standard PostgreSQL way.
struct ServerAddress {
  QString host;
  int port = 0;  // 0: the server's default
  QString database;
  QString user;
  QString sslMode;  // empty: libpq's default
  QString service;

  // Reads an address; nothing for text that is not one, carries a password or names an option
  // other than sslmode and service (the options are handed to libpq as they stand).
  static std::optional<ServerAddress> Parse(const QString& text, QString* error = nullptr);
  QString ToString() const;
  // The address as the operator reads it in lists and messages.
  QString DisplayText() const;

  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// Whether text names a server database rather than a local folder.
bool IsServerAddress(const QString& text);

// The SSL modes libpq knows, weakest first.
const QStringList& SslModes();

}  // namespace murmex
