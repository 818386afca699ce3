#include "app/database_link_watch.h"

#include "data/db_connection.h"
#include "settings/config/user_prompts.h"

namespace murmex {

DatabaseLinkWatch::DatabaseLinkWatch(DbConnection& connection, UserPrompts& prompts,
                                     std::function<void(bool)> showLinkLost, QObject* parent)
    : QObject(parent),
      connection_(connection),
      prompts_(prompts),
      showLinkLost_(std::move(showLinkLost)) {
  connection_.SetLinkListener([this](const LinkNews& news) {
    QMetaObject::invokeMethod(
        this, [this, news] { Report(news); }, Qt::QueuedConnection);
  });
  retry_.setInterval(DbConnection::kRetryIntervalMs);
  connect(&retry_, &QTimer::timeout, this, [this] { connection_.RetryPending(); });
  retry_.start();
}

DatabaseLinkWatch::~DatabaseLinkWatch() {
  connection_.SetLinkListener(nullptr);
}

void DatabaseLinkWatch::Report(const LinkNews& news) {
  showLinkLost_(news.kind == LinkNews::Kind::Lost || news.kind == LinkNews::Kind::TakenByAnother);
  const bool allWritten = news.kind == LinkNews::Kind::Restored && news.notWritten.isEmpty();
  prompts_.ShowMessage(LinkNewsText(news),
                       allWritten ? UserPrompts::kIconInformation : UserPrompts::kIconWarning, 0,
                       UserPrompts::kButtonsOk);
}

}  // namespace murmex
