#pragma once

#include "settings/api_settings.h"
#include "settings/web_display_settings.h"
#include "web/api_feed.h"
#include "web/seating_picture.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace murmex {

class ApiClients;
class DisplayState;
class WebDisplayClients;
class WebDisplayHttp;

// Serves the hall display to browsers: the page over HTTP and the display state over a
// WebSocket, the whole state when a browser connects and then a new state at most every
// kIntervalMs, only when something the display shows has changed. It only reads the display
// state; nothing a browser sends reaches the console. The event and state API shares the server:
// its events go out as they happen, not throttled. User-interface thread only.
class WebDisplayServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kIntervalMs = 100;
  // The seating picture is drawn and encoded on this thread (tens of milliseconds for a large
  // hall on a full-HD display) and every browser showing it fetches each new one: at most one
  // every kSeatingIntervalMs, which still shows each blink (one second on, one second off).
  static constexpr int kSeatingIntervalMs = 500;

  explicit WebDisplayServer(const DisplayState& state, QObject* parent = nullptr);
  ~WebDisplayServer() override;

  // Listens on the settings' address and port (port 0: any free one), with TLS when the settings
  // name a certificate and key, and serves the event and state API beside the page when api is
  // enabled; false with the reason when they cannot be used. A running server is stopped first.
  bool Start(const WebDisplaySettings& settings, QString* error, const ApiSettings& api = {});
  void Stop();
  bool IsListening() const { return http_ != nullptr; }
  // The port listened on, 0 when stopped.
  quint16 Port() const { return port_; }
  // With TLS and plain HTTP allowed beside it: the plain port, else 0.
  quint16 PlainPort() const { return plainPort_; }
  int ClientCount() const;
  // The event and state API's clients connected to its event stream.
  int ApiClientCount() const;
  // What the API tells: the console feeds it whether the server listens or not, so a client
  // that connects later finds the state as it is.
  ApiFeed& Api() { return api_; }
  // Where the welcome page's picture comes from: PNG bytes, empty when there is none.
  void SetGreetingSource(std::function<QByteArray()> png);
  // Where the seating page comes from (see SeatingPicture::Source). It is served as
  // /seating.png and taken again only after SeatingChanged, when a state is published, at most
  // every kSeatingIntervalMs.
  void SetSeatingSource(SeatingPicture::Source source);
  // The seating page's look may have changed.
  void SeatingChanged();
  // The hall's language changed: the texts go out again.
  void HallLanguageChanged() { StateChanged(); }
  // The version of the seating picture served now (0: none); the state carries it.
  int SeatingVersion() const { return seating_.Version(); }

 signals:
  // A new state went out to the clients.
  void Published();

 private:
  bool Listen(const WebDisplaySettings& settings, QString* error);
  void StateChanged();
  void Publish();
  QByteArray Snapshot() const;
  void TakeSeatingPicture();
  void Accept();

  const DisplayState& state_;
  std::unique_ptr<WebDisplayHttp> http_;
  WebDisplayClients* clients_ = nullptr;
  ApiFeed api_;
  ApiClients* apiClients_ = nullptr;
  quint16 port_ = 0;
  quint16 plainPort_ = 0;
  std::function<QByteArray()> greeting_;
  SeatingPicture seating_;
  QTimer seatingLater_;
  QElapsedTimer sinceSeating_;
  QTimer throttle_;
  QElapsedTimer sincePublish_;
  QByteArray published_;
};

}  // namespace murmex
