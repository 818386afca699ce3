#pragma once

#include <QChar>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace murmex {

// One-line text input (database names, the function password). Created for one question and
// freed afterwards. OK is the default button, Cancel answers Escape; the text field has the
// focus when the dialog is shown.
class TInputStringForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInputStringForm(QWidget* owner = nullptr);

  // The prompt above the text field; the dialog widens to fit it.
  void SetPrompt(const QString& prompt);
  void SetButtonTexts(const QString& okText, const QString& cancelText);
  // Every character of the text is shown as mask; a null QChar shows the text itself.
  void SetMaskCharacter(QChar mask);
  void SetText(const QString& text);
  QString Text() const;
  // What may be typed: at most maxLength characters (0: any number), only a whole number up to
  // maxNumber (0: any text); with required, OK waits for a text that is not blank.
  void SetLimits(int maxLength, int maxNumber, bool required);

  QLabel* StringEditCaption() const { return caption_; }
  QLineEdit* TextInput() const { return input_; }
  QPushButton* OKButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FitToPrompt();
  // The text field spans the width; Cancel sits at the right edge, OK left of it.
  void LayOutControls();

  QLabel* caption_;
  QLineEdit* input_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

struct AskStringRequest {
  QString prompt;
  QString initialText;
  QChar mask;          // null: the text is shown
  QString okText;      // empty: string 62
  QString cancelText;  // empty: string 63
  int maxLength = 0;   // 0: no limit
  int maxNumber = 0;   // above 0: only a whole number up to it can be typed
  bool required = false;
};

// Asks for one line of text; nothing when the operator cancels. Callers that need a valid
// answer ask again with the rejected text as initial text.
std::optional<QString> AskString(const AskStringRequest& request, QWidget* owner = nullptr);

}  // namespace murmex
