#pragma once

#include "storage/link_news.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace murmex {

class DbConnection;
class UserPrompts;

// Keeps the operator informed about the connection to a server database: a message once when it
// is lost, once when it is back (or when the waiting posts could not be written), and a note in
// the status bar meanwhile. Tries to reach a lost server again every few seconds: first a
// connection to the server's port that does not wait, and only when that answers the connection
// of the database, which holds the console until it succeeds or times out.
class DatabaseLinkWatch : public QObject {
 public:
  // showLinkLost: true while the server is away or taken by another console, false otherwise.
  DatabaseLinkWatch(DbConnection& connection, UserPrompts& prompts,
                    std::function<void(bool)> showLinkLost, QObject* parent = nullptr);
  ~DatabaseLinkWatch() override;

 private:
  // The news comes in the middle of a post; the message waits until the post is done.
  void Report(const LinkNews& news);
  void Retry();

  DbConnection& connection_;
  UserPrompts& prompts_;
  std::function<void(bool)> showLinkLost_;
  QTimer retry_;
  QTcpSocket probe_;
};

}  // namespace murmex
