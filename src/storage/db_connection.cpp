/*
 * Runs one delegate database connection: opening and closing, single and cached prepared
 * statements, nested transactions, per-table change counters, and an offline mode for a server
 * database. On a server, Write records each statement of an open transaction in pending_ as well
 * as trying it. When a write, begin or commit shows that the connection is lost, GoOffline
 * switches to Offline, and from then on writes and commits only collect posts. While online, keys
 * for new rows come from the server; while offline, they come from the counters in keys_.
 * RetryPending reconnects, and Replay writes the waiting posts and moves the server's key counters
 * past the keys handed out offline.
 */
#include "storage/db_connection.h"

#include "storage/pg_store.h"
#include "storage/sqlite_store.h"
#include "storage/store.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlError>

#include <algorithm>

namespace murmex {
namespace {

Q_LOGGING_CATEGORY(lcDb, "murmex.data")

QString NextConnectionName() {
  static QAtomicInteger<int> counter;
  return QStringLiteral("murmex.data.%1").arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

DbConnection::DbConnection() : name_(NextConnectionName()) {}

DbConnection::~DbConnection() {
  Close();
}

bool DbConnection::Open(const QString& dir, bool create) {
  // Opening again first closes what was open, which gives up any waiting posts.
  Close();
  db_ = store::Open(name_, dir, create);
  if (!db_.isValid())
    return false;
  dir_ = dir;
  server_ = store::IsServer(db_);
  // On a server, each table's key counter starts from what pg_store::LastKeys reports, so keys
  // handed out offline continue from there.
  if (server_) {
    const QHash<QString, qint64> lastKeys = pg_store::LastKeys(db_);
    for (auto it = lastKeys.begin(); it != lastKeys.end(); ++it)
      keys_[it.key()].last = it.value();
  }
  return true;
}

bool DbConnection::OpenFile(const QString& path, bool create) {
  Close();
  // A plain file gets no server handling: server_ stays false as Close left it, so every Write
  // runs directly.
  db_ = sqlite_store::OpenFile(name_, path, create);
  if (!db_.isValid())
    return false;
  dir_ = QFileInfo(path).absolutePath();
  return true;
}

void DbConnection::Close() {
  if (!db_.isValid())
    return;
  // Posts that never reached the server are named to the listener as given up before the state is
  // reset.
  if (!pending_.IsEmpty()) {
    qCWarning(lcDb) << "closing with" << pending_.PostCount() << "posts not written";
    Announce({LinkNews::Kind::GivenUp, 0, DescribePosts(pending_.Posts())});
  }
  ClearPrepared();
  // A transaction still open is rolled back. removeDatabase comes only after db_ has been reset,
  // because Qt warns when a connection is removed while a handle to it is still held.
  if (depth_ > 0 && db_.isOpen())
    db_.rollback();
  depth_ = 0;
  failed_ = false;
  pending_.Clear();
  keys_.clear();
  link_ = Link::Online;
  server_ = false;
  store::Close(db_);
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(name_);
  dir_.clear();
  // Whatever was read before belongs to a closed file.
  TouchAll();
}

bool DbConnection::IsServer() const {
  return store::IsServer(db_);
}

bool DbConnection::IsOpen() const {
  // A server database stays open for the console while its connection is lost.
  return db_.isValid() && (db_.isOpen() || link_ != Link::Online);
}

bool DbConnection::Exec(const QString& sql, const QVariantList& values) {
  QSqlQuery query(db_);
  // A statement without values runs as it is: a server cannot prepare statements that define
  // the schema.
  if (values.isEmpty()) {
    if (query.exec(sql))
      return true;
    qCWarning(lcDb) << "statement failed:" << query.lastError().text();
    return false;
  }
  if (!query.prepare(sql)) {
    qCWarning(lcDb) << "prepare failed:" << query.lastError().text();
    return false;
  }
  for (const QVariant& value : values)
    query.addBindValue(value);
  if (!query.exec()) {
    qCWarning(lcDb) << "statement failed:" << query.lastError().text();
    return false;
  }
  return true;
}

void DbConnection::ClearPrepared() {
  lastWrite_ = nullptr;
  prepared_.clear();
}

// Statements are cached by their text for as long as the connection lives. A statement that fails
// to prepare is removed again, so the next call retries instead of getting a dead entry.
QSqlQuery* DbConnection::Prepared(const QString& sql) {
  std::unique_ptr<QSqlQuery>& query = prepared_[sql];
  if (!query) {
    query = std::make_unique<QSqlQuery>(db_);
    if (!query->prepare(sql)) {
      qCWarning(lcDb) << "cannot prepare" << sql << query->lastError().text();
      prepared_.erase(sql);
      return nullptr;
    }
  }
  return query.get();
}

bool DbConnection::ExecStatement(const QString& sql, const QVariantList& values) {
  QSqlQuery* query = Prepared(sql);
  if (query == nullptr)
    return false;
  for (int i = 0; i < values.size(); ++i)
    query->bindValue(i, values[i]);
  // LastInsertId reads its id through this pointer. ClearPrepared resets it whenever the cache is
  // emptied.
  lastWrite_ = query;
  if (query->exec())
    return true;
  qCWarning(lcDb) << "write failed:" << query->lastError().text();
  return false;
}

// Inside a transaction, every statement is recorded before it is tried, so a post that loses the
// connection halfway can be replayed whole. A refusal while online that is not a lost connection
// returns false, and End then finishes the post without keeping it.
bool DbConnection::Write(const PendingStatement& statement) {
  if (!server_)
    return ExecStatement(statement.sql, statement.values);
  if (link_ == Link::TakenByAnother)
    return false;
  if (depth_ > 0)
    pending_.Record(statement);
  if (link_ == Link::Online) {
    if (ExecStatement(statement.sql, statement.values))
      return true;
    if (!pg_store::IsConnectionLost(db_))
      return false;
    GoOffline();
  }
  // Offline and outside any transaction, the statement becomes a post of its own and waits to be
  // replayed.
  if (depth_ == 0) {
    pending_.Record(statement);
    pending_.FinishPost(true);
  }
  return true;
}

QVariant DbConnection::LastInsertId() const {
  return lastWrite_ != nullptr ? lastWrite_->lastInsertId() : QVariant();
}

std::optional<qint64> DbConnection::NewKey(const QString& table, const QString& keyField) {
  const std::optional<std::vector<qint64>> keys = NewKeys(table, keyField, 1);
  return keys ? std::optional<qint64>(keys->front()) : std::nullopt;
}

// Online, one cached query asks the server for count keys, and counter.last follows the largest.
// For example, count 3 answered with 41, 42 and 43 sets last to 43. If the connection is lost, the
// keys are numbered locally from counter.last instead: last 43 and count 2 give 44 and 45. The
// counter is then marked, so that Replay moves the server's counter past those keys.
std::optional<std::vector<qint64>> DbConnection::NewKeys(const QString& table,
                                                         const QString& keyField, int count) {
  KeyCounter& counter = keys_[table];
  counter.keyField = keyField;
  std::vector<qint64> keys;
  keys.reserve(static_cast<size_t>(std::max(count, 0)));
  if (link_ == Link::Online) {
    QSqlQuery* query = Prepared(pg_store::NextKeysQuery(table, keyField));
    if (query != nullptr) {
      query->bindValue(0, count);
      if (query->exec()) {
        while (query->next())
          keys.push_back(query->value(0).toLongLong());
        // Releases the result so the cached query can run again.
        query->finish();
        if (static_cast<int>(keys.size()) == count) {
          if (!keys.empty())
            counter.last = keys.back();
          return keys;
        }
      }
    }
    // Any other failure, including a wrong number of keys, gives no keys and leaves the link
    // online.
    if (!pg_store::IsConnectionLost(db_)) {
      qCWarning(lcDb) << "no keys for new rows of" << table;
      return std::nullopt;
    }
    GoOffline();
    keys.clear();
  }
  if (link_ == Link::TakenByAnother)
    return std::nullopt;
  counter.handedOutOffline = true;
  for (int i = 0; i < count; ++i)
    keys.push_back(++counter.last);
  return keys;
}

void DbConnection::SetLinkListener(std::function<void(const LinkNews&)> listener) {
  listener_ = std::move(listener);
}

void DbConnection::Announce(const LinkNews& news) {
  if (listener_)
    listener_(news);
}

void DbConnection::GoOffline() {
  qCWarning(lcDb) << "the connection to the server is lost; posts wait for it";
  // Prepared statements died with the connection.
  ClearPrepared();
  // From here on, Write records instead of running, and Begin and End no longer reach the server.
  // Every caller reaches this only from an Online link, so the listener hears of the loss once.
  link_ = Link::Offline;
  Announce({LinkNews::Kind::Lost, 0, {}});
}

void DbConnection::RetryPending() {
  // Nothing is retried inside a transaction, because the current post is still being recorded.
  if (link_ != Link::Offline || depth_ > 0)
    return;
  switch (pg_store::Reconnect(db_)) {
    case pg_store::Reconnection::Unreachable:
      return;
    // Once another console holds the database, the waiting posts can never be written. They are
    // dropped and named to the listener, and Write, Begin and NewKeys refuse from then on.
    case pg_store::Reconnection::TakenByAnother: {
      qCWarning(lcDb) << "another console took the database;" << pending_.PostCount()
                      << "posts not written";
      link_ = Link::TakenByAnother;
      const QStringList lost = DescribePosts(pending_.Posts());
      pending_.Clear();
      Announce({LinkNews::Kind::TakenByAnother, 0, lost});
      return;
    }
    case pg_store::Reconnection::Done:
      break;
  }
  int written = 0;
  QStringList refused;
  if (!Replay(written, refused)) {
    // Lost again while writing, or the key counters could not be moved: nothing of the replay
    // stays, every post still waits for the next try.
    ClearPrepared();
    db_.rollback();
    db_.close();
    return;
  }
  qCInfo(lcDb) << "the connection to the server is back;" << written << "posts written";
  pending_.Clear();
  link_ = Link::Online;
  // Cursors kept their rows while the server was away; they read what the server has now.
  TouchAll();
  Announce({LinkNews::Kind::Restored, written, refused});
}

// Each post runs inside a savepoint of one transaction. A post the server refuses is rolled back
// alone and described in refused, while a lost connection ends the whole replay. After the posts,
// every counter that handed out keys offline is moved on the server through KeyCounterStatement.
bool DbConnection::Replay(int& written, QStringList& refused) {
  if (!db_.transaction())
    return false;
  // Transaction control cannot be prepared; it runs as it is.
  const auto control = [this](const QString& sql) { return QSqlQuery(db_).exec(sql); };
  for (const std::vector<PendingStatement>& post : pending_.Posts()) {
    if (!control(QStringLiteral("SAVEPOINT post")))
      return false;
    bool ok = true;
    for (const PendingStatement& statement : post) {
      ok = ExecStatement(statement.sql, statement.values);
      if (!ok)
        break;
    }
    if (!ok && pg_store::IsConnectionLost(db_))
      return false;
    // A post the server refuses (a rule of the database it breaks) is left out whole.
    if (!control(ok ? QStringLiteral("RELEASE SAVEPOINT post")
                    : QStringLiteral("ROLLBACK TO SAVEPOINT post")))
      return false;
    if (ok)
      ++written;
    else
      refused << DescribePost(post);
  }
  for (auto it = keys_.begin(); it != keys_.end(); ++it) {
    if (it->handedOutOffline &&
        !control(pg_store::KeyCounterStatement(it.key(), it->keyField, it->last))) {
      qCWarning(lcDb) << "cannot move the key counter of" << it.key();
      return false;
    }
  }
  if (!db_.commit())
    return false;
  // The marks are cleared only after the commit, so a failed try moves the same counters again
  // next time.
  for (auto it = keys_.begin(); it != keys_.end(); ++it)
    it->handedOutOffline = false;
  return true;
}

// A cursor compares Generation with the value it last saw to know whether it must read the table
// again.
quint64 DbConnection::Touch(const QString& table) {
  return ++generations_[table];
}

void DbConnection::TouchAll() {
  for (auto it = generations_.begin(); it != generations_.end(); ++it)
    ++it.value();
}

// Only the outermost Begin starts a real transaction. Offline, none is started, and End only
// finishes the post. A begin that fails because the connection was lost still counts as begun, now
// in Offline mode.
bool DbConnection::Begin() {
  if (depth_++ > 0)
    return true;
  failed_ = false;
  if (link_ == Link::Offline)
    return true;
  if (link_ == Link::TakenByAnother) {
    depth_ = 0;
    // depth_ is reset so that no End is expected; Transaction then marks itself done.
    return false;
  }
  if (db_.transaction())
    return true;
  if (server_ && pg_store::IsConnectionLost(db_)) {
    GoOffline();
    return true;
  }
  qCWarning(lcDb) << "cannot begin transaction:" << db_.lastError().text();
  depth_ = 0;
  return false;
}

// A nested End(false) sets failed_, so the outermost End rolls back even when asked to commit. For
// example, if an inner scope never commits, the outer Commit returns false and nothing is written.
bool DbConnection::End(bool commit) {
  if (depth_ == 0)
    return false;
  if (!commit)
    failed_ = true;
  if (--depth_ > 0)
    return commit;
  const bool keep = !failed_;
  failed_ = false;
  if (link_ == Link::Online && keep && db_.commit()) {
    pending_.FinishPost(false);
    return true;
  }
  // A commit that fails because the connection was lost turns the whole post into a waiting one.
  // Offline, it is kept, and the caller gets true.
  if (server_ && link_ == Link::Online && keep && pg_store::IsConnectionLost(db_))
    GoOffline();
  if (link_ == Link::Offline) {
    pending_.FinishPost(keep);
    if (keep)
      return true;
  } else {
    pending_.FinishPost(false);
    if (db_.isOpen())
      db_.rollback();
  }
  // Cursors that cached rows written inside the transaction must read them again.
  TouchAll();
  return false;
}

// If Begin fails, the Transaction is done at once: its destructor calls no End, and Commit answers
// false.
DbConnection::Transaction::Transaction(DbConnection& connection) : connection_(connection) {
  done_ = !connection_.Begin();
}

DbConnection::Transaction::~Transaction() {
  if (!done_)
    connection_.End(false);
}

bool DbConnection::Transaction::Commit() {
  if (done_)
    return false;
  done_ = true;
  return connection_.End(true);
}

}  // namespace murmex
