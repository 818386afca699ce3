#pragma once

#include "windows/config/user_prompts.h"

class QWidget;

namespace murmex {

// The prompts of the running console: the shared message box and text input.
class DialogPrompts : public UserPrompts {
 public:
  // owner: the window the text input is centred on (may be null).
  explicit DialogPrompts(QWidget* owner = nullptr) : owner_(owner) {}

  int ShowMessage(const QString& text, int icon, int defaultButton, int buttonSet) override;
  std::optional<QString> AskText(const QString& prompt, const QString& okText,
                                 const QString& cancelText, QChar mask) override;

 private:
  QWidget* owner_;
};

}  // namespace murmex
