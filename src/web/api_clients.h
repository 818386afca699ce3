#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QWebSocket;

namespace murmex {

// The clients of the event stream. Each event goes to every client as one text message. A client
// that stops reading is not waited for: once more than kMaxBacklogBytes wait in its socket it
// skips the events that follow and, as soon as its socket has drained, gets the whole state once
// (a "state" message with the sequence number it stands for), so it holds a bounded amount of
// memory and never delays the console or the other clients. Nothing a client sends is read.
// User-interface thread only.
class ApiClients : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxClients = 200;
  static constexpr qint64 kMaxBacklogBytes = 256 * 1024;
  static constexpr qint64 kMaxIncomingBytes = 1024;

  // stateEvent: the whole state as a "state" message, asked for when a client needs it.
  explicit ApiClients(std::function<QByteArray()> stateEvent, QObject* parent = nullptr);
  ~ApiClients() override;

  // Takes a connected client (name: the key's owner, for the log) and sends it first what it
  // should see: the events it missed, or the whole state. False when kMaxClients are connected
  // already (the client is closed) or the client is gone already.
  bool Add(std::unique_ptr<QWebSocket> socket, const QString& name,
           const std::vector<QByteArray>& first);
  void Publish(const QByteArray& event);
  void CloseAll();
  int Count() const { return static_cast<int>(clients_.size()); }

 private:
  struct Client {
    QString name;
    bool behind = false;  // events were skipped: the state goes out when the socket drains
  };
  void Drained(QWebSocket* socket);
  void Remove(QWebSocket* socket);

  std::function<QByteArray()> stateEvent_;
  std::unordered_map<QWebSocket*, Client> clients_;
};

}  // namespace murmex
