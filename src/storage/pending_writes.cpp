/*
 * Gathers the statements of the post being made into one list, which FinishPost either moves to
 * the end of the queued posts or drops, and turns queued posts into operator lines whose table and
 * change words come from the string table.
 */
#include "storage/pending_writes.h"

#include "common/string_table.h"

#include <QHash>

namespace murmex {
namespace {

QString TableText(const QString& table) {
  static const QHash<QString, int> ids{
      {QStringLiteral("Delegate"), 21510},     {QStringLiteral("Organisation"), 21511},
      {QStringLiteral("Function"), 21512},     {QStringLiteral("Region"), 21513},
      {QStringLiteral("SpeakingTime"), 21514}, {QStringLiteral("FeeType"), 21515},
      {QStringLiteral("Fee"), 21516},          {QStringLiteral("Seating"), 21517},
      {QStringLiteral("Agenda"), 21518},       {QStringLiteral("DelegateLog"), 21519}};
  const auto found = ids.constFind(table);
  // A table without an entry is shown by its own name.
  return found != ids.constEnd() ? Str(*found) : table;
}

QString ChangeText(const PendingStatement& statement) {
  switch (statement.change) {
    case PendingStatement::Change::Insert:
      return Str(21520).arg(statement.key);
    case PendingStatement::Change::Update:
      return Str(21521).arg(statement.key);
    case PendingStatement::Change::Delete:
      return Str(21522).arg(statement.key);
    case PendingStatement::Change::EmptyTable:
      // Emptying a table names no record, so no key is filled in.
      return Str(21523);
  }
  return {};
}

}  // namespace

void PendingWrites::Record(PendingStatement statement) {
  open_.push_back(std::move(statement));
}

void PendingWrites::FinishPost(bool keep) {
  // Keeping an empty post queues nothing; the clear after the move leaves open_ empty whichever
  // way it went, since a moved-from vector need not be empty.
  if (keep && !open_.empty())
    posts_.push_back(std::move(open_));
  open_.clear();
}

void PendingWrites::Clear() {
  open_.clear();
  posts_.clear();
}

QString DescribePost(const std::vector<PendingStatement>& post) {
  QStringList parts;
  for (const PendingStatement& statement : post)
    parts << TableText(statement.table) + QStringLiteral(": ") + ChangeText(statement);
  return parts.join(QStringLiteral("; "));
}

QStringList DescribePosts(const std::vector<std::vector<PendingStatement>>& posts) {
  QStringList lines;
  for (const std::vector<PendingStatement>& post : posts)
    lines << DescribePost(post);
  return lines;
}

}  // namespace murmex
