#pragma once

#include "settings/api_settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace murmex {

// What a request to the event and state API asks for, read from its URL and its Authorization
// header alone, before any key is compared.
struct ApiRequest {
  enum class Kind {
    NotApi,   // outside /api/: the hall display's
    State,    // GET /api/v1/state
    Events,   // the WebSocket /api/v1/events
    Unknown,  // another path under /api/
  };
  Kind kind = Kind::NotApi;
  // From "Authorization: Bearer KEY", else from ?key=; empty when neither is given.
  QString key;
  // ?since=N on the event stream: the sequence number of the last event the client saw.
  std::optional<qint64> since;

  static QString StatePath() { return QStringLiteral("/api/v1/state"); }
  static QString EventsPath() { return QStringLiteral("/api/v1/events"); }
};

ApiRequest ReadApiRequest(const QUrl& url, const QByteArray& authorization);

// The client whose key this is, compared against every client's key in the same time whatever
// they hold; nothing for an empty or unknown key.
std::optional<QString> ApiClientOfKey(const std::vector<ApiClientKey>& clients, const QString& key);

}  // namespace murmex
