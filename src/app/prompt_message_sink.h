#pragma once

#include "data/message_sink.h"

namespace murmex {

class UserPrompts;

// The data layer's messages and questions shown through the console's prompts.
class PromptMessageSink : public MessageSink {
 public:
  explicit PromptMessageSink(UserPrompts& prompts) : prompts_(prompts) {}
  void ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) override;
  int Ask(int stringId, const QList<int>& args, MessageIcon icon, MessageButtons buttons) override;

 private:
  UserPrompts& prompts_;
};

}  // namespace murmex
