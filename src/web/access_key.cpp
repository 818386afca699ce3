#include "web/access_key.h"

#include <QCryptographicHash>

#include <sodium.h>

namespace murmex {

bool AccessKeyMatches(const QString& expected, const QString& given) {
  if (expected.isEmpty())
    return true;
  // Equal-length digests, so that neither the length nor the first differing byte shows.
  const QByteArray want = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
  const QByteArray got = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
  return sodium_memcmp(want.constData(), got.constData(), static_cast<std::size_t>(want.size())) ==
         0;
}

}  // namespace murmex
