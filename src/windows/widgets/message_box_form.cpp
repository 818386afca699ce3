/*
 * Implements the program's message box and the shared instance that ShowMessageBox reuses. The
 * first form constructed registers itself in a file-level pointer and unregisters when destroyed.
 * Each message goes through Prepare (text, image, buttons, layout, focus) and then Execute
 * (centre, run modally). The constructor creates four hidden images and three buttons once, and
 * SetButtons relabels them and sets the result each click ends the dialog with, so the same
 * widgets serve every button set. ShowMessageBox lends the shared box to the window the message
 * speaks for while it runs, and falls back to a one-call box when the shared one is missing or
 * already shown.
 */
#include "windows/widgets/message_box_form.h"

#include "common/string_table.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace murmex {
namespace {

TMessageBoxForm* sharedForm = nullptr;

constexpr int kImageLeft = 12;
constexpr int kImageTop = 12;
constexpr int kImageSize = 40;
constexpr int kTextLeft = kImageLeft + kImageSize + 12;
constexpr int kBoxButtonWidth = 75;
constexpr int kBoxButtonHeight = 25;
constexpr int kButtonGap = 5;

}  // namespace

TMessageBoxForm::TMessageBoxForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      messageLabel_(new QLabel(this)) {
  // Only a form built while no shared one exists takes the role; the one-call boxes of
  // ShowMessageBox leave an existing shared box in place.
  if (!sharedForm)
    sharedForm = this;
  setObjectName(QStringLiteral("MessageBoxForm"));
  setWindowTitle(ApplicationTitle());
  // The dialog itself holds the focus when no button may have it.
  setFocusPolicy(Qt::StrongFocus);

  messageLabel_->setObjectName(QStringLiteral("MessageLabel"));
  messageLabel_->setTextFormat(Qt::PlainText);

  const std::array<std::pair<const char*, QStyle::StandardPixmap>, 4> images = {{
      {"WarningImage", QStyle::SP_MessageBoxWarning},
      {"InformationImage", QStyle::SP_MessageBoxInformation},
      {"QuestionImage", QStyle::SP_MessageBoxQuestion},
      {"StopImage", QStyle::SP_MessageBoxCritical},
  }};
  for (std::size_t i = 0; i < images.size(); ++i) {
    auto* image = new QLabel(this);
    image->setObjectName(QString::fromLatin1(images[i].first));
    image->setGeometry(kImageLeft, kImageTop, kImageSize, kImageSize);
    image->setPixmap(
        style()->standardIcon(images[i].second, nullptr, this).pixmap(kImageSize, kImageSize));
    image->hide();
    images_[i] = image;
  }

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    // With auto-default off, Enter presses no button on its own; keyPressEvent decides what Enter
    // does.
    button->setAutoDefault(false);
    button->resize(kBoxButtonWidth, kBoxButtonHeight);
    // The result is read from results_ at click time, so it follows the last SetButtons call.
    connect(button, &QPushButton::clicked, this, [this, i] { done(results_[i]); });
    buttons_[i] = button;
  }
}

TMessageBoxForm::~TMessageBoxForm() {
  if (sharedForm == this)
    sharedForm = nullptr;
}

TMessageBoxForm* TMessageBoxForm::Shared() {
  return sharedForm;
}

void TMessageBoxForm::Prepare(const QString& text, int iconCode, const QString& caption,
                              int defaultButton, int buttonSet) {
  setWindowTitle(caption);
  QString shown = text;
  // String-table texts use "\r\n" breaks; a plain-text label wants "\n".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  messageLabel_->setText(shown);
  ShowImage(iconCode);
  SetButtons(buttonSet);
  LayOut();
  // An index outside the visible buttons puts the focus on the dialog itself, where Enter does
  // nothing.
  if (defaultButton >= 0 && defaultButton < visibleButtons_)
    buttons_[defaultButton]->setFocus();
  else
    setFocus();
}

int TMessageBoxForm::Execute() {
  CentreOnOwner();
  return exec();
}

TMessageBoxForm::Image TMessageBoxForm::VisibleImage() const {
  for (std::size_t i = 0; i < images_.size(); ++i)
    if (!images_[i]->isHidden())
      return static_cast<Image>(i + 1);
  return Image::None;
}

void TMessageBoxForm::reject() {
  // Escape and the close button both reach reject; without a Cancel button they are ignored.
  if (hasCancel_)
    done(ResultCancel);
}

void TMessageBoxForm::keyPressEvent(QKeyEvent* event) {
  // Enter presses the button that has the focus, and nothing when none has it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    for (int i = 0; i < visibleButtons_; ++i) {
      if (focusWidget() == buttons_[i]) {
        buttons_[i]->click();
        return;
      }
    }
    return;
  }
  QDialog::keyPressEvent(event);
}

void TMessageBoxForm::ShowImage(int iconCode) {
  int shown = -1;
  if (iconCode == 0 || iconCode == 1)
    shown = 0;
  else if (iconCode == 2 || iconCode == 3)
    shown = 1;
  else if (iconCode == 4)
    shown = 2;
  else if (iconCode >= 5 && iconCode <= 7)
    shown = 3;
  // Codes outside 0 to 7 return before the loop, so whichever image was visible stays visible.
  if (shown < 0)
    return;
  for (int i = 0; i < static_cast<int>(images_.size()); ++i)
    images_[i]->setVisible(i == shown);
}

void TMessageBoxForm::SetButtons(int buttonSet) {
  struct Face {
    QString text;
    int result;
  };
  const Face ok{Str(17500), ResultOk};
  const Face cancel{Str(17501), ResultCancel};
  const Face yes{Str(17502), ResultYes};
  const Face no{Str(17503), ResultNo};
  std::vector<Face> faces;
  switch (buttonSet) {
    case 1:
      faces = {ok, cancel};
      break;
    case 2:
      faces = {yes, no};
      break;
    case 3:
      faces = {yes, no, cancel};
      break;
    default:
      faces = {ok};
      break;
  }
  visibleButtons_ = static_cast<int>(faces.size());
  // Only sets 1 and 3 contain Cancel, which is what lets reject end the dialog.
  hasCancel_ = buttonSet == 1 || buttonSet == 3;
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    const bool visible = i < visibleButtons_;
    buttons_[i]->setVisible(visible);
    if (!visible)
      continue;
    buttons_[i]->setText(faces[i].text);
    // Hidden buttons keep their old text and result; the index checks on visibleButtons_ keep them
    // out of focus and Enter handling.
    results_[i] = faces[i].result;
  }
}

void TMessageBoxForm::LayOut() {
  messageLabel_->adjustSize();
  const QSize text = messageLabel_->size();
  // A text lower than the image is centred against it; otherwise both start at the same top.
  const int textTop =
      kImageSize > text.height() ? kImageTop + (kImageSize - text.height()) / 2 : kImageTop;
  messageLabel_->move(kTextLeft, textTop);
  const int textRight = kTextLeft + text.width();
  const int textBottom = textTop + text.height();

  // For a label 200 by 16: textTop = 12 + (40 - 16) / 2 = 24, textBottom = 40, buttonsTop =
  // max(52, 40) + 10 = 62.
  const int buttonsTop = std::max(kImageTop + kImageSize, textBottom) + 10;
  const int buttonsWidth = visibleButtons_ * kBoxButtonWidth + (visibleButtons_ - 1) * kButtonGap;
  int width = 0;
  int left = 0;
  // Continuing the example with two buttons: 155 < 264 - 8, so the width is 272 and the buttons
  // start at (272 - 155) / 2 = 58.
  if (buttonsWidth < textRight - 8) {
    width = textRight + 8;
    left = (width - buttonsWidth) / 2;
  } else {
    width = buttonsWidth + 16;
    left = 8;
  }
  for (int i = 0; i < visibleButtons_; ++i)
    buttons_[i]->move(left + i * (kBoxButtonWidth + kButtonGap), buttonsTop);
  // The height counts from textBottom: 40 + 25 + 34 = 99 in the example.
  setFixedSize(width, textBottom + kBoxButtonHeight + 34);
}

void TMessageBoxForm::CentreOnOwner() {
  QRect area;
  // The owner's top-level frame is the area; with no owner it is the primary screen's available
  // area; with neither the box stays where it is.
  if (parentWidget())
    area = parentWidget()->window()->frameGeometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isValid())
    move(area.center() - rect().center());
}

QString ApplicationTitle() {
  return QGuiApplication::applicationDisplayName();
}

namespace {

// The window a message speaks for: the dialog open now, else the window the operator works in.
QWidget* SpeakingWindow() {
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal;
  QWidget* active = QApplication::activeWindow();
  // A hidden active window is not offered as an owner.
  return active != nullptr && active->isVisible() ? active : nullptr;
}

}  // namespace

int ShowMessageBox(const QString& text, int iconCode, const QString& caption, int defaultButton,
                   int buttonSet) {
  TMessageBoxForm* shared = TMessageBoxForm::Shared();
  QWidget* speaker = SpeakingWindow();
  // A message raised while the shared box is open (an event arriving during a question) gets a
  // box of its own; a shown dialog cannot be run modally a second time.
  if (shared && !shared->isVisible()) {
    // For this message the box belongs to the window it speaks for: owned by the main window,
    // it would pull the main window above an editor standing in front of it.
    const QPointer<QWidget> home = shared->parentWidget();
    // The guard notices if the box is destroyed by something that runs during the modal loop, so
    // it is not touched afterwards.
    const QPointer<TMessageBoxForm> box = shared;
    if (speaker != nullptr && speaker != home && speaker != shared)
      shared->setParent(speaker, shared->windowFlags());
    shared->Prepare(text, iconCode, caption, defaultButton, buttonSet);
    const int result = shared->Execute();
    // The box goes back to its usual owner only after the message that borrowed it.
    if (box && box->parentWidget() != home)
      box->setParent(home, box->windowFlags());
    return result;
  }
  // With no window to speak for, the one-call box is owned by the shared box, if there is one.
  TMessageBoxForm form(speaker != nullptr ? speaker : shared);
  form.Prepare(text, iconCode, caption, defaultButton, buttonSet);
  return form.Execute();
}

}  // namespace murmex
