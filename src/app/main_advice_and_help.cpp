/*
 * Builds a fixed-size modal dialog that shows three string-table texts, joined, as one wrapped
 * plain-text label above a centred OK button that accepts the dialog. AdviceText returns the
 * label's text after the line-end conversion.
 */
#include "app/main_advice_and_help.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/string_table.h"

namespace murmex {

TMainAdviceAndHelp::TMainAdviceAndHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TMainAdviceAndHelp"));
  setWindowTitle(Str(1700));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  // The texts carry Windows line ends; a label wants plain line feeds.
  QString advice = Str(1705) + Str(1710) + Str(1715);
  advice.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

  adviceLabel_ = new QLabel(advice, this);
  adviceLabel_->setObjectName(QStringLiteral("AdviceLabel"));
  // Plain text, so characters that look like markup are shown as they are.
  adviceLabel_->setTextFormat(Qt::PlainText);
  adviceLabel_->setWordWrap(true);
  adviceLabel_->setMinimumWidth(460);
  QFont adviceFont = adviceLabel_->font();
  // The advice is ten percent larger than the inherited font; a 10-point font becomes 11 points.
  adviceFont.setPointSizeF(adviceFont.pointSizeF() * 1.1);
  adviceLabel_->setFont(adviceFont);

  okButton_ = new QPushButton(Str(1720), this);
  okButton_->setObjectName(QStringLiteral("OkButton"));
  okButton_->setDefault(true);
  okButton_->setMinimumWidth(96);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  // Stretches on both sides keep the button centred.
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 16);
  layout->setSpacing(16);
  layout->addWidget(adviceLabel_);
  layout->addLayout(buttons);
  // The dialog is fixed at its size hint: the user cannot resize it, and the label keeps at least
  // its 460-pixel width.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TMainAdviceAndHelp::AdviceText() const {
  return adviceLabel_->text();
}

}  // namespace murmex
