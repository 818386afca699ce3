#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace murmex {

// One open delegate database: the SQL connection with its transactions, and a change counter per
// table so that cursors on the same table notice each other's writes.
class DbConnection {
 public:
  DbConnection();
  ~DbConnection();
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;

  // Opens the database at dir exclusively: a local folder, or the address of a server database
  // (see store.h); create allows a missing local file to be made.
  bool Open(const QString& dir, bool create);
  // Opens the database file at path exclusively (a file that is not a delegate database).
  bool OpenFile(const QString& path, bool create);
  void Close();
  bool IsOpen() const;
  bool IsServer() const;
  QString Directory() const { return dir_; }
  QSqlDatabase& Database() { return db_; }

  // Runs one statement with bound values; false (and a logged error) on failure.
  bool Exec(const QString& sql, const QVariantList& values = {});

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
  bool Begin();
  bool End(bool commit);

  QString name_;
  QString dir_;
  QSqlDatabase db_;
  int depth_ = 0;
  bool failed_ = false;
  QHash<QString, quint64> generations_;
};

}  // namespace murmex
