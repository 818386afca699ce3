#pragma once

#include "storage/message_sink.h"

#include <QList>

#include <utility>

namespace murmex {

// What an operation that writes the delegate database, prints or exports came to: done, or the
// message that tells the operator what failed and what was kept. The libraries that write are
// built with the unused-result warning as an error, so a dropped result does not compile.
class [[nodiscard]] WriteResult {
 public:
  static WriteResult Done() { return WriteResult(); }
  // messageId: a text that names what failed and what the database (or the file) still holds;
  // args fill its %d places.
  static WriteResult Failed(int messageId, QList<int> args = {}) {
    WriteResult result;
    result.messageId_ = messageId;
    result.args_ = std::move(args);
    return result;
  }
  // Done when ok, otherwise the failure with messageId.
  static WriteResult From(bool ok, int messageId, QList<int> args = {}) {
    return ok ? Done() : Failed(messageId, std::move(args));
  }

  bool Ok() const { return messageId_ == 0; }
  int MessageId() const { return messageId_; }
  const QList<int>& Args() const { return args_; }

 private:
  WriteResult() = default;
  int messageId_ = 0;
  QList<int> args_;
};

// Tells the operator about a failed result through the console's message path; answers whether
// the operation was done.
inline bool Tell(MessageSink& messages, const WriteResult& result) {
  if (!result.Ok())
    messages.ShowMessage(result.MessageId(), result.Args(), MessageIcon::Stop);
  return result.Ok();
}

}  // namespace murmex
