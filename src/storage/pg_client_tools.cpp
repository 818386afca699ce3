/*
 * Finds PostgreSQL client programs, builds the connection string they are given, and runs pg_dump,
 * pg_restore and pg_isready through RunProgram, which waits with a timeout and logs what the
 * program writes to standard error. A dump or restore counts as done only on exit code 0; the ping
 * turns pg_isready's exit code into a Reachability.
 */
#include "storage/pg_client_tools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>
#include <filesystem>

namespace murmex::pg_client {
namespace {

Q_LOGGING_CATEGORY(lcClient, "murmex.data")

// A dump or restore of a large register over a slow line may take minutes; a program that hangs
// longer than this is given up.
constexpr int kProgramTimeoutMs = 30 * 60 * 1000;
constexpr int kPingTimeoutSeconds = 5;

QString QuotedValue(QString value) {
  // Backslashes are escaped before quotes, else the backslash added for a quote would itself be
  // doubled; O'Brien becomes 'O\'Brien'.
  value.replace(u'\\', QStringLiteral("\\\\"));
  value.replace(u'\'', QStringLiteral("\\'"));
  return u'\'' + value + u'\'';
}

// Runs program with arguments; the exit code, or -1 when it could not run or did not finish.
int RunProgram(const QString& name, const QStringList& arguments, int timeoutMs) {
  const QString program = FindProgram(name);
  if (program.isEmpty()) {
    qCWarning(lcClient) << name << "is not installed (PostgreSQL client programs)";
    return -1;
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.start();
  if (!process.waitForFinished(timeoutMs)) {
    // After the kill the process is waited for again so that it has ended before QProcess goes out
    // of scope.
    process.kill();
    process.waitForFinished();
    qCWarning(lcClient) << name << "did not finish";
    return -1;
  }
  const QByteArray messages = process.readAllStandardError().trimmed();
  if (!messages.isEmpty())
    qCWarning(lcClient).noquote() << name << QString::fromLocal8Bit(messages);
  // A program that crashed gives -1 even though it has an exit code.
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}  // namespace

QString FindProgram(const QString& name) {
  QStringList versions =
      QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Compared as version numbers, newest first: 16 comes before 9.6, which a text sort would put
  // the other way round.
  std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
    return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
  });
  for (const QString& version : versions) {
    const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, name);
    if (QFileInfo(path).isExecutable())
      return path;
  }
  // When no versioned directory holds the program, it is looked for on the PATH; empty when absent
  // there too.
  return QStandardPaths::findExecutable(name);
}

QString ConnectionString(const ServerAddress& address) {
  QStringList pairs;
  const auto add = [&](const char* key, const QString& value) {
    if (!value.isEmpty())
      pairs << QString::fromLatin1(key) + u'=' + QuotedValue(value);
  };
  add("service", address.service);
  add("host", address.host);
  // A port of zero or less, like any empty value, is left out of the string.
  add("port", address.port > 0 ? QString::number(address.port) : QString());
  add("dbname", address.database);
  add("user", address.user);
  add("sslmode", address.sslMode);
  add("application_name", QStringLiteral("murmex"));
  return pairs.join(u' ');
}

bool DumpDatabase(const ServerAddress& address, const QString& file) {
  // The dump goes to a side file renamed only after pg_dump succeeds, so an earlier dump at file
  // is replaced only by a complete one; a leftover side file is removed first.
  const QString partial = file + QStringLiteral(".part");
  QFile::remove(partial);
  const int code = RunProgram(QStringLiteral("pg_dump"),
                              {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                               QStringLiteral("--file=") + partial,
                               QStringLiteral("--dbname=") + ConnectionString(address)},
                              kProgramTimeoutMs);
  if (code != 0) {
    QFile::remove(partial);
    return false;
  }
  std::error_code error;
  std::filesystem::rename(partial.toStdString(), file.toStdString(), error);
  if (error) {
    qCWarning(lcClient) << "cannot keep the dump as" << file;
    QFile::remove(partial);
  }
  return !error;
}

bool RestoreDatabase(const ServerAddress& address, const QString& file) {
  // A missing file fails without running pg_restore; otherwise --single-transaction with
  // --exit-on-error means a failing restore changes nothing, and --clean --if-exists drops each
  // object before it is made again.
  if (!QFileInfo(file).isFile())
    return false;
  // Objects keep the restoring user as owner, so that another role of the organisation can
  // restore what one role saved.
  return RunProgram(QStringLiteral("pg_restore"),
                    {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                     QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                     QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                     QStringLiteral("--no-password"),
                     QStringLiteral("--dbname=") + ConnectionString(address), file},
                    kProgramTimeoutMs) == 0;
}

Reachability Ping(const ServerAddress& address) {
  const int code = RunProgram(
      QStringLiteral("pg_isready"),
      {QStringLiteral("--quiet"), QStringLiteral("--timeout=%1").arg(kPingTimeoutSeconds),
       QStringLiteral("--dbname=") + ConnectionString(address)},
      (kPingTimeoutSeconds + 5) * 1000);
  // pg_isready stops trying after five seconds and the process gets five more before it is given
  // up; any other exit code, and -1 from RunProgram, is Unknown.
  switch (code) {
    case 0:
      return Reachability::Accepting;
    case 1:
      return Reachability::NotAccepting;
    case 2:
      return Reachability::NoResponse;
    default:
      return Reachability::Unknown;
  }
}

}  // namespace murmex::pg_client
