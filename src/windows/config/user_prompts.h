#pragma once

#include <QString>

#include <optional>

namespace murmex {

// The program's own message box and text prompt as the configuration dialog and AskPassword use
// them. The console shows its shared dialogs; tests answer without windows.
class UserPrompts {
 public:
  // Icon codes and button sets of the message box.
  static constexpr int kIconWarning = 0;
  static constexpr int kIconInformation = 2;
  static constexpr int kIconQuestion = 4;
  static constexpr int kIconStop = 5;
  static constexpr int kButtonsOk = 0;
  static constexpr int kButtonsOkCancel = 1;
  static constexpr int kButtonsYesNo = 2;
  static constexpr int kButtonsYesNoCancel = 3;
  // Results.
  static constexpr int kResultOk = 1;
  static constexpr int kResultCancel = 2;
  static constexpr int kResultYes = 6;
  static constexpr int kResultNo = 7;

  virtual ~UserPrompts() = default;

  virtual int ShowMessage(const QString& text, int icon, int defaultButton, int buttonSet) = 0;
  // One line of text; nothing when the operator cancels. A non-null mask hides the characters.
  virtual std::optional<QString> AskText(const QString& prompt, const QString& okText,
                                         const QString& cancelText, QChar mask) = 0;
};

}  // namespace murmex
