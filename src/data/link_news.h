#pragma once

#include <QString>
#include <QStringList>

namespace murmex {

// What the operator learns about the connection to a server database: that it was lost (once),
// that it is back with the waiting posts written, or that another console took the database
// meanwhile so that the waiting posts could not be written.
struct LinkNews {
  enum class Kind { Lost, Restored, TakenByAnother };
  Kind kind = Kind::Lost;
  int written = 0;         // Restored: posts written
  QStringList notWritten;  // the posts not written, one line each
};

// The message for the operator, the posts not written listed one a line.
QString LinkNewsText(const LinkNews& news);

}  // namespace murmex
