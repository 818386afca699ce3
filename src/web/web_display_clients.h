#pragma once

#include <QByteArray>
#include <QObject>

#include <memory>
#include <unordered_map>
#include <vector>

class QTimer;
class QWebSocket;

namespace murmex {

// The browsers connected to the hall display. Each gets the latest state as one binary message
// (UTF-8 JSON). A client whose previous message still waits in its socket skips the states that
// follow and gets the latest one as soon as its socket has drained, so a slow or stalled client
// holds at most one message and never delays the console or the others. A new state goes out to
// kClientsPerPass clients at a time, one group per pass of the event loop, so that a hall's
// worth of browsers never holds the user-interface thread for long. Nothing a client sends is
// read. User-interface thread only.
class WebDisplayClients : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxClients = 200;
  // Larger messages from a browser end its connection; the page sends none.
  static constexpr qint64 kMaxIncomingBytes = 1024;
  // Clients handed the new state in one pass of the event loop: a large hall's state (500 voters,
  // some 45 KB) takes about 20 microseconds per client.
  static constexpr int kClientsPerPass = 20;

  explicit WebDisplayClients(QObject* parent = nullptr);
  ~WebDisplayClients() override;

  // Takes a connected client and sends it the current state; with kMaxClients connected
  // already the client is closed instead, and a client gone already is dropped (false).
  bool Add(std::unique_ptr<QWebSocket> socket, const QByteArray& current);
  // The new state for every client.
  void Publish(const QByteArray& state);
  void CloseAll();
  int Count() const { return static_cast<int>(stale_.size()); }

 private:
  void SendOrMarkStale(QWebSocket* socket);
  void SendDue();
  void Drained(QWebSocket* socket);
  void Remove(QWebSocket* socket);

  // Client socket (owned, a child of this) -> a newer state waits for it.
  std::unordered_map<QWebSocket*, bool> stale_;
  // The clients still to be handed the latest state, in the passes to come.
  std::vector<QWebSocket*> due_;
  QTimer* nextPass_ = nullptr;
  QByteArray latest_;
};

}  // namespace murmex
