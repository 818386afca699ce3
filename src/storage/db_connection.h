#pragma once

#include "storage/link_news.h"
#include "storage/pending_writes.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace murmex {

// One open delegate database: the SQL connection with its transactions, and a change counter per
// table so that cursors on the same table notice each other's writes.
//
// A server database may go away during a meeting. The writes then wait in order, each post whole
// (see PendingWrites), and the posts succeed in the console; RetryPending, called every few
// seconds, connects again and writes them. The listener hears once that the connection was lost
// and once how it came back.
class DbConnection {
 public:
  // How often the console tries to reach a lost server again.
  static constexpr int kRetryIntervalMs = 5000;

  enum class Link { Online, Offline, TakenByAnother };

  DbConnection();
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  // Opens the database at dir exclusively: a local folder, or the address of a server database
  // (see store.h); create allows a missing local file to be made.
  bool Open(const QString& dir, bool create);
  // Opens the database file at path exclusively (a file that is not a delegate database).
  bool OpenFile(const QString& path, bool create);
  // Closes the database; posts still waiting for the server are given up (and named to the
  // listener).
  void Close();
  bool IsOpen() const;
  bool IsServer() const;
  QString Directory() const { return dir_; }
  QSqlDatabase& Database() { return db_; }

  // Runs one statement with bound values; false (and a logged error) on failure.
  bool Exec(const QString& sql, const QVariantList& values = {});
  // Writes data of a post. On a server whose connection is gone it waits with its post instead
  // and answers true; false when the database refused it or another console has taken it.
  bool Write(const PendingStatement& statement);
  // The key the engine gave the row of the last insert written (local databases).
  QVariant LastInsertId() const;

  // The key of a new row of table: on a server the console hands keys out (see
  // pg_store::LastKeys); a local database numbers its rows itself (no key, no failure).
  bool HandsOutKeys() const { return server_; }
  std::optional<qint64> NewKey(const QString& table, const QString& keyField);
  // Keys for count new rows at once, ascending.
  std::optional<std::vector<qint64>> NewKeys(const QString& table, const QString& keyField,
                                             int count);

  Link LinkState() const { return link_; }
  // Whether the rows in memory are all there is: a cursor keeps them while the server is away.
  bool CanRead() const { return link_ == Link::Online; }
  int PendingPostCount() const { return pending_.PostCount(); }
  void SetLinkListener(std::function<void(const LinkNews&)> listener);
  // While the connection is lost: connects again and writes the waiting posts in order, in one
  // transaction; does nothing when the server is still away or nothing waits.
  void RetryPending();

  quint64 Generation(const QString& table) const { return generations_.value(table); }
  quint64 Touch(const QString& table);

  // Nested transactions: only the outermost one commits. A nested scope that ends without
  // committing makes the outer commit roll back.
  class Transaction {
   public:
    explicit Transaction(DbConnection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();

   private:
    DbConnection& connection_;
    bool done_ = false;
  };

 private:
  struct KeyCounter {
    QString keyField;
    qint64 last = 0;
    bool handedOutOffline = false;
  };

  bool Begin();
  bool End(bool commit);
  bool ExecStatement(const QString& sql, const QVariantList& values);
  QSqlQuery* Prepared(const QString& sql);
  void ClearPrepared();
  void GoOffline();
  bool Replay(int& written, QStringList& refused);
  void Announce(const LinkNews& news);
  void TouchAll();

  QString name_;
  QString dir_;
  QSqlDatabase db_;
  bool server_ = false;
  int depth_ = 0;
  bool failed_ = false;
  QHash<QString, quint64> generations_;
  // Prepared writes by their text; they belong to one connection to the server.
  std::unordered_map<QString, std::unique_ptr<QSqlQuery>> prepared_;
  QSqlQuery* lastWrite_ = nullptr;
  Link link_ = Link::Online;
  PendingWrites pending_;
  QHash<QString, KeyCounter> keys_;
  std::function<void(const LinkNews&)> listener_;
};

}  // namespace murmex
