#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace murmex {

// One statement of a post, kept with what it does so that the operator can be told about it.
struct PendingStatement {
  enum class Change { Insert, Update, Delete, EmptyTable };
  QString sql;
  QVariantList values;
  QString table;
  Change change = Change::Update;
  qint64 key = 0;
};

// The posts made while the server of the database was away, in the order they were made. A post
// is an outermost transaction, or a statement written outside one; its statements are written
// together or not at all. The post being made is recorded while the server is still there too,
// so that a connection lost halfway through it keeps the whole post.
class PendingWrites {
 public:
  void Record(PendingStatement statement);
  // Ends the post being made: queued (keep) or forgotten (written, or rolled back).
  void FinishPost(bool keep);
  bool PostOpen() const { return !open_.empty(); }

  const std::vector<std::vector<PendingStatement>>& Posts() const { return posts_; }
  int PostCount() const { return static_cast<int>(posts_.size()); }
  bool IsEmpty() const { return posts_.empty(); }
  void Clear();

 private:
  std::vector<PendingStatement> open_;
  std::vector<std::vector<PendingStatement>> posts_;
};

// A post in the operator's words: one line naming its changes, e.g. "журнал присутствия: новая
// запись 17; места: изменение записи 3".
QString DescribePost(const std::vector<PendingStatement>& post);
QStringList DescribePosts(const std::vector<std::vector<PendingStatement>>& posts);

}  // namespace murmex
