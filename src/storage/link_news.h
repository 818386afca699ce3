#pragma once

#include <QString>
#include <QStringList>

namespace murmex {

// What the operator learns about the connection to a server database: that it was lost (once),
// that it is back with the waiting posts written, or that the waiting posts could not be written
// because another console took the database meanwhile or the database was closed before the
// server came back.
struct LinkNews {
  enum class Kind { Lost, Restored, TakenByAnother, GivenUp };
  Kind kind = Kind::Lost;
  int written = 0;         // Restored: posts written
  QStringList notWritten;  // the posts not written, one line each
};

// The message for the operator, the posts not written listed one a line.
QString LinkNewsText(const LinkNews& news);

}  // namespace murmex
