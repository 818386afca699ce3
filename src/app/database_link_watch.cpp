/*
 * Relays the database connection's link news to the operator and tries to reach a lost server
 * again on a timer. It checks the server's port first, so the blocking database reconnect only
 * starts once the host answers.
 */
#include "app/database_link_watch.h"

#include "storage/db_connection.h"
#include "windows/config/user_prompts.h"

namespace murmex {
namespace {

constexpr int kDefaultServerPort = 5432;

}  // namespace

DatabaseLinkWatch::DatabaseLinkWatch(DbConnection& connection, UserPrompts& prompts,
                                     std::function<void(bool)> showLinkLost, QObject* parent)
    : QObject(parent),
      connection_(connection),
      prompts_(prompts),
      showLinkLost_(std::move(showLinkLost)) {
  // The call is queued, so Report runs from this object's event loop rather than inside the
  // listener call.
  connection_.SetLinkListener([this](const LinkNews& news) {
    QMetaObject::invokeMethod(
        this, [this, news] { Report(news); }, Qt::QueuedConnection);
  });
  retry_.setInterval(DbConnection::kRetryIntervalMs);
  connect(&retry_, &QTimer::timeout, this, &DatabaseLinkWatch::Retry);
  connect(&probe_, &QTcpSocket::connected, this, [this] {
    // The probe only tests whether the host answers; it is dropped at once and the real reconnect
    // is left to the connection.
    probe_.abort();
    connection_.RetryPending();
  });
  connect(&probe_, &QTcpSocket::errorOccurred, this, [this] { probe_.abort(); });
  retry_.start();
}

DatabaseLinkWatch::~DatabaseLinkWatch() {
  // Clears the listener, so the connection stops calling a lambda that holds this object.
  connection_.SetLinkListener(nullptr);
}

void DatabaseLinkWatch::Retry() {
  if (connection_.LinkState() != DbConnection::Link::Offline)
    return;
  const QString host = connection_.Database().hostName();
  // A service file names the server where the console cannot see it: only the connection
  // itself can try.
  if (host.isEmpty()) {
    connection_.RetryPending();
    return;
  }
  // A probe still under way is left to finish.
  if (probe_.state() != QAbstractSocket::UnconnectedState)
    return;
  const int port = connection_.Database().port();
  // A port of zero or less falls back to 5432.
  probe_.connectToHost(host, static_cast<quint16>(port > 0 ? port : kDefaultServerPort));
}

void DatabaseLinkWatch::Report(const LinkNews& news) {
  showLinkLost_(news.kind == LinkNews::Kind::Lost || news.kind == LinkNews::Kind::TakenByAnother);
  // The information icon is used only when the link is back with nothing left unwritten; every
  // other news is shown as a warning.
  const bool allWritten = news.kind == LinkNews::Kind::Restored && news.notWritten.isEmpty();
  prompts_.ShowMessage(LinkNewsText(news),
                       allWritten ? UserPrompts::kIconInformation : UserPrompts::kIconWarning, 0,
                       UserPrompts::kButtonsOk);
}

}  // namespace murmex
