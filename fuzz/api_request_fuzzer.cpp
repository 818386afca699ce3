// What the web server reads of a request before it answers: the Host header (421 for a name the
// console does not answer to) and, under /api/, the path, the client's key from the
// Authorization header or the query, and where a reconnecting client wants to resume.
//
// Input: three parts separated by newline bytes: the request target as it stands on the request
// line, the Authorization header's value and the Host header's value.
//
// Checked: a Host header is allowed only when its host part is localhost, the listen address or
// an operator's name, and a malformed one never is; the request kind follows the path alone
// (only paths under /api/ are the API's, exactly /api/v1/state and /api/v1/events known); a key
// is never longer than 256 characters and names a client only when it equals that client's key;
// the resume point is never negative.

#include "web/api_request.h"
#include "web/host_check.h"

#include <QByteArray>
#include <QHostAddress>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "api request fuzzer: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using murmex::ApiRequest;
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QList<QByteArray> parts = input.split('\n');
  const QByteArray target = parts.value(0);
  const QByteArray authorization = parts.value(1);
  const QByteArray host = parts.value(2);

  static const murmex::HostCheck hosts(QHostAddress(QStringLiteral("192.0.2.10")),
                                       {QStringLiteral("hall.example")});
  const QString hostPart = murmex::HostCheck::HostPart(host);
  if (hosts.Allows(host)) {
    Require(hostPart == QLatin1String("localhost") || hostPart == QLatin1String("hall.example") ||
                QHostAddress(hostPart).isLoopback() ||
                QHostAddress(hostPart) == QHostAddress(QStringLiteral("192.0.2.10")),
            "a foreign host allowed");
  }
  if (hostPart.isEmpty())
    Require(!hosts.Allows(host), "a malformed host allowed");

  // As the server takes the target: a URL read from the request line.
  const QUrl url = QUrl::fromEncoded(target);
  const ApiRequest request = murmex::ReadApiRequest(url, authorization);
  const QString path = url.path();
  const bool api = path == QLatin1String("/api") || path.startsWith(QLatin1String("/api/"));
  Require(api == (request.kind != ApiRequest::Kind::NotApi), "kind not from the path");
  Require((request.kind == ApiRequest::Kind::State) == (path == ApiRequest::StatePath()),
          "state path");
  Require((request.kind == ApiRequest::Kind::Events) == (path == ApiRequest::EventsPath()),
          "events path");
  Require(request.key.size() <= 256, "key too long");
  Require(!request.since || *request.since >= 0, "negative resume point");

  static const std::vector<murmex::ApiClientKey> clients{
      {QStringLiteral("stream"), QStringLiteral("s3cret")},
      {QStringLiteral("minutes"), QStringLiteral("другой")}};
  const auto client = murmex::ApiClientOfKey(clients, request.key);
  if (client) {
    Require((*client == QLatin1String("stream") && request.key == QLatin1String("s3cret")) ||
                (*client == QLatin1String("minutes") && request.key == QStringLiteral("другой")),
            "a key named the wrong client");
  } else {
    Require(request.key != QLatin1String("s3cret") && request.key != QStringLiteral("другой"),
            "a client's key refused");
  }
  return 0;
}
