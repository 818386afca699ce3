#include "app/prompt_message_sink.h"

#include "settings/config/user_prompts.h"

namespace murmex {

void PromptMessageSink::ShowMessage(int stringId, const QList<int>& args, MessageIcon icon) {
  prompts_.ShowMessage(FormatMessageText(stringId, args), static_cast<int>(icon), 0,
                       UserPrompts::kButtonsOk);
}

int PromptMessageSink::Ask(int stringId, const QList<int>& args, MessageIcon icon,
                           MessageButtons buttons) {
  return prompts_.ShowMessage(FormatMessageText(stringId, args), static_cast<int>(icon), 1,
                              static_cast<int>(buttons));
}

}  // namespace murmex
