/*
 * Implements UserPrompts through the program's shared dialogs. ShowMessage adds the application
 * title to the message box, and AskText packs its arguments into one request that is shown over
 * owner_.
 */
#include "windows/config/dialog_prompts.h"

#include "windows/widgets/input_string_form.h"
#include "windows/widgets/message_box_form.h"

namespace murmex {

int DialogPrompts::ShowMessage(const QString& text, int icon, int defaultButton, int buttonSet) {
  return ShowMessageBox(text, icon, ApplicationTitle(), defaultButton, buttonSet);
}

std::optional<QString> DialogPrompts::AskText(const QString& prompt, const QString& okText,
                                              const QString& cancelText, QChar mask) {
  AskStringRequest request;
  request.prompt = prompt;
  request.okText = okText;
  request.cancelText = cancelText;
  request.mask = mask;
  return AskString(request, owner_);
}

}  // namespace murmex
