/*
 * Supplies the PostgreSQL database that BenchServer hands to benchmarks. The first call to
 * DatabaseAddress takes the maintenance address from MURMEX_BENCH_PG or, when that is empty,
 * starts a cluster through the test script. It then creates a database named after the process
 * through a short-lived admin connection and keeps the resulting address, or an empty one on
 * failure. Release drops that database and stops the cluster if this process started one.
 */
#include "bench_server.h"

#include "storage/server_address.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace murmex::bench {
namespace {

// The script runs under bash with its output passed through to this process. It succeeds only if
// it finishes within 120 s, exits normally and returns code 0.
bool RunClusterScript(const QStringList& arguments) {
  QProcess script;
  script.setProcessChannelMode(QProcess::ForwardedChannels);
  script.start(
      QStringLiteral("bash"),
      QStringList{QStringLiteral(MURMEX_SOURCE_DIR "/scripts/pg-test-cluster.sh")} + arguments);
  return script.waitForFinished(120000) && script.exitStatus() == QProcess::NormalExit &&
         script.exitCode() == 0;
}

// Runs one statement on the server's maintenance database.
bool AdminExec(const QString& maintenanceAddress, const QString& sql) {
  const std::optional<ServerAddress> address = ServerAddress::Parse(maintenanceAddress);
  if (!address)
    return false;
  // The connection name is fixed. The QSqlDatabase handle lives only inside the block below, so it
  // is destroyed before removeDatabase, as Qt requires for a connection to be removed without
  // still being in use.
  const QString name = QStringLiteral("murmex.bench.admin");
  bool ok = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(address->host);
    if (address->port > 0)
      db.setPort(address->port);
    db.setUserName(address->user);
    db.setDatabaseName(address->database);
    if (db.open()) {
      QSqlQuery query(db);
      ok = query.exec(sql);
      if (!ok)
        std::fprintf(stderr, "bench server: %s\n", qPrintable(query.lastError().text()));
    } else {
      std::fprintf(stderr, "bench server: %s\n", qPrintable(db.lastError().text()));
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return ok;
}

}  // namespace

BenchServer& BenchServer::Get() {
  static BenchServer server;
  return server;
}

bool BenchServer::StartCluster() {
  // A positive MURMEX_BENCH_PG_PORT wins; zero, negative or unset falls back to 55441.
  const int port = qEnvironmentVariableIntValue("MURMEX_BENCH_PG_PORT") > 0
                       ? qEnvironmentVariableIntValue("MURMEX_BENCH_PG_PORT")
                       : 55441;
  // Not under a private temporary folder: the cluster may belong to another system account.
  clusterDir_ = QDir::temp().filePath(
      QStringLiteral("murmex-bench-pg-%1").arg(QCoreApplication::applicationPid()));
  // A failed start still runs stop, to take down a half-started cluster. Clearing the folder
  // afterwards keeps Release from stopping it again.
  if (!RunClusterScript({QStringLiteral("start"), clusterDir_, QString::number(port)})) {
    RunClusterScript({QStringLiteral("stop"), clusterDir_});
    clusterDir_.clear();
    return false;
  }
  maintenanceAddress_ = QStringLiteral("postgresql://murmex@127.0.0.1:%1/postgres").arg(port);
  return true;
}

QString BenchServer::DatabaseAddress() {
  // Only the first call does any work. Later calls return the cached address, which stays empty if
  // that first attempt failed, so a failed setup is never retried.
  if (tried_)
    return databaseAddress_;
  tried_ = true;
  maintenanceAddress_ = qEnvironmentVariable("MURMEX_BENCH_PG");
  if (maintenanceAddress_.isEmpty() && !StartCluster())
    return {};
  std::optional<ServerAddress> address = ServerAddress::Parse(maintenanceAddress_);
  // The process id keeps concurrent runs on one server from colliding. The name is double-quoted
  // in the SQL.
  databaseName_ = QStringLiteral("murmex_bench_%1").arg(QCoreApplication::applicationPid());
  if (!address ||
      !AdminExec(maintenanceAddress_, QStringLiteral("CREATE DATABASE \"%1\"").arg(databaseName_)))
    return {};
  address->database = databaseName_;
  databaseAddress_ = address->ToString();
  return databaseAddress_;
}

// The database is dropped only when it was created. WITH (FORCE) ends any sessions still connected
// so the drop does not fail on them.
void BenchServer::Release() {
  if (!databaseAddress_.isEmpty())
    AdminExec(maintenanceAddress_,
              QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(databaseName_));
  databaseAddress_.clear();
  if (!clusterDir_.isEmpty())
    RunClusterScript({QStringLiteral("stop"), clusterDir_});
  clusterDir_.clear();
}

}  // namespace murmex::bench
