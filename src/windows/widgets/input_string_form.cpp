/*
 * Builds the one-line question dialog by placing its controls by hand. The constructor creates the
 * caption, the field and the buttons, and the setters fill them. FitToPrompt recomputes the height
 * and minimum width whenever the prompt changes, and LayOutControls spreads the field and buttons
 * over whatever width the dialog has. AskString drives one dialog through the setters, runs it
 * modally and hands back the field's text only when OK accepted it.
 */
#include "windows/widgets/input_string_form.h"

#include "common/string_table.h"
#include "windows/widgets/message_box_form.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

#include <algorithm>

namespace murmex {
namespace {

constexpr int kMargin = 8;
constexpr int kMinimumWidth = 190;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonSpacing = 16;

// Draws the text field's characters as the chosen mask character.
class MaskStyle : public QProxyStyle {
 public:
  explicit MaskStyle(QChar mask) : mask_(mask) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    // The style answers the password-character hint with the chosen character's code; every other
    // hint goes to the base style.
    if (hint == SH_LineEdit_PasswordCharacter)
      return mask_.unicode();
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

 private:
  QChar mask_;
};

}  // namespace

TInputStringForm::TInputStringForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      caption_(new QLabel(this)),
      input_(new QLineEdit(this)),
      okButton_(new QPushButton(Str(62), this)),
      cancelButton_(new QPushButton(Str(63), this)) {
  setObjectName(QStringLiteral("InputStringForm"));
  setWindowTitle(ApplicationTitle());
  caption_->setObjectName(QStringLiteral("StringEditCaption"));
  caption_->setTextFormat(Qt::PlainText);
  caption_->move(kMargin, kMargin);
  input_->setObjectName(QStringLiteral("TextInput"));
  okButton_->setObjectName(QStringLiteral("OKButton"));
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  okButton_->setDefault(true);
  okButton_->resize(kButtonWidth, kButtonHeight);
  cancelButton_->resize(kButtonWidth, kButtonHeight);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(kMinimumWidth);
  FitToPrompt();
}

void TInputStringForm::SetPrompt(const QString& prompt) {
  caption_->setText(prompt);
  FitToPrompt();
}

void TInputStringForm::SetButtonTexts(const QString& okText, const QString& cancelText) {
  okButton_->setText(okText);
  cancelButton_->setText(cancelText);
}

void TInputStringForm::SetMaskCharacter(QChar mask) {
  if (mask.isNull()) {
    input_->setEchoMode(QLineEdit::Normal);
    return;
  }
  // The style is parented to the field, so it is freed together with the field.
  auto* style = new MaskStyle(mask);
  style->setParent(input_);
  input_->setStyle(style);
  input_->setEchoMode(QLineEdit::Password);
}

void TInputStringForm::SetText(const QString& text) {
  input_->setText(text);
}

void TInputStringForm::SetLimits(int maxLength, int maxNumber, bool required) {
  if (maxNumber > 0) {
    // The validator accepts whole numbers from 0 to maxNumber, and the length is capped at its
    // digit count: a maxNumber of 250 allows 3 characters. A positive maxLength below overrides
    // that cap.
    input_->setValidator(new QIntValidator(0, maxNumber, input_));
    input_->setMaxLength(static_cast<int>(QString::number(maxNumber).size()));
  }
  if (maxLength > 0)
    input_->setMaxLength(maxLength);
  if (!required)
    return;
  // OK stays disabled while the text is empty or only blanks; it runs now for the initial text and
  // again on every change.
  const auto update = [this] { okButton_->setEnabled(!input_->text().trimmed().isEmpty()); };
  connect(input_, &QLineEdit::textChanged, this, update);
  update();
}

QString TInputStringForm::Text() const {
  return input_->text();
}

void TInputStringForm::FitToPrompt() {
  caption_->adjustSize();
  // geometry().bottom() is the last pixel row, hence the +1; the field starts 4 pixels below the
  // caption.
  input_->move(kMargin, caption_->geometry().bottom() + 1 + 4);
  input_->resize(input_->width(), input_->sizeHint().height());
  const int buttonsTop = input_->geometry().bottom() + 1 + kMargin;
  const int height = buttonsTop + kButtonHeight + kMargin;
  // The caption's right edge plus the margin, but never below 190: a caption at x 8 and 292 wide
  // has right() 299, giving 308.
  const int width = std::max(kMinimumWidth, caption_->geometry().right() + 1 + kMargin);
  // The height is fixed, so the operator can only change the width.
  setFixedHeight(height);
  setMinimumWidth(width);
  // A shown dialog the operator widened keeps its width.
  resize(isVisible() ? std::max(width, this->width()) : width, height);
  LayOutControls();
}

void TInputStringForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Runs on every width change, including those made by FitToPrompt's resize, so the controls
  // follow the new width.
  LayOutControls();
}

void TInputStringForm::LayOutControls() {
  const int clientWidth = width();
  // The field spans the width minus its left offset and the right margin: at 190 pixels it is 174
  // wide.
  input_->resize(clientWidth - input_->x() - kMargin, input_->height());
  const int buttonsTop = input_->geometry().bottom() + 1 + kMargin;
  // At a width of 190, Cancel goes to x 107 and OK to 107 - 16 - 75 = 16.
  cancelButton_->move(clientWidth - kMargin - kButtonWidth, buttonsTop);
  okButton_->move(cancelButton_->x() - kButtonSpacing - kButtonWidth, buttonsTop);
}

void TInputStringForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The initial text is selected, so typing replaces it and the End key keeps it.
  input_->setFocus();
  input_->selectAll();
}

std::optional<QString> AskString(const AskStringRequest& request, QWidget* owner) {
  TInputStringForm form(owner);
  form.SetPrompt(request.prompt);
  // Empty button texts fall back to strings 62 and 63.
  form.SetButtonTexts(request.okText.isEmpty() ? Str(62) : request.okText,
                      request.cancelText.isEmpty() ? Str(63) : request.cancelText);
  form.SetMaskCharacter(request.mask);
  form.SetText(request.initialText);
  form.SetLimits(request.maxLength, request.maxNumber, request.required);
  // Cancel, Escape and the close button all end without Accepted and give no text.
  if (form.exec() != QDialog::Accepted)
    return std::nullopt;
  return form.Text();
}

}  // namespace murmex
