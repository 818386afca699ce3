/*
 * Provides the test server helpers. TestServerAddress reads the server address from the
 * environment. AdminExec opens a named QPSQL connection to the database in the given address, runs
 * one statement, prints any error to stderr, and removes the connection again.
 * ScratchServerDatabase uses it to create a database named after the process and a counter, sets
 * Location to the same address pointing at that database, and drops it with FORCE when destroyed.
 */
#include "scratch_server_database.h"

#include "storage/server_address.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace murmex::test {

QString TestServerAddress() {
  return qEnvironmentVariable("MURMEX_TEST_PG");
}

bool AdminExec(const QString& sql, const QString& serverAddress) {
  const std::optional<ServerAddress> address = ServerAddress::Parse(serverAddress);
  if (!address)
    return false;
  const QString name = QStringLiteral("murmex.test.admin");
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address->host);
    db.setPort(address->port);
    db.setUserName(address->user);
    db.setDatabaseName(address->database);
    if (db.open()) {
      QSqlQuery query(db);
      ok = query.exec(sql);
      if (!ok)
        std::fprintf(stderr, "test server: %s\n", qPrintable(query.lastError().text()));
    } else {
      std::fprintf(stderr, "test server: %s\n", qPrintable(db.lastError().text()));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

ScratchServerDatabase::ScratchServerDatabase(QString serverAddress)
    : server_(std::move(serverAddress)) {
  std::optional<ServerAddress> address = ServerAddress::Parse(server_);
  if (!address)
    return;
  // The shared atomic counter gives each instance in the process its own name. With pid 4242, the
  // first two are murmex_test_4242_0 and murmex_test_4242_1.
  static QAtomicInteger<int> counter;
  name_ = QStringLiteral("murmex_test_%1_%2")
              .arg(QCoreApplication::applicationPid())
              .arg(counter.fetchAndAddRelaxed(1));
  // If creation fails, location_ stays empty, which is how callers and the destructor tell that no
  // database exists.
  if (!AdminExec(QStringLiteral("CREATE DATABASE \"%1\"").arg(name_), server_))
    return;
  address->database = name_;
  location_ = address->ToString();
}

ScratchServerDatabase::~ScratchServerDatabase() {
  // The drop runs only when the create succeeded. FORCE closes connections that tests left open.
  if (!location_.isEmpty())
    AdminExec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_), server_);
}

}  // namespace murmex::test
