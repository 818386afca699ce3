/*
 * Builds the welcome dialog from the artwork, a version line and a progress bar, and drives a 500
 * ms timer that feeds SplashCountdown. The dialog closes when the countdown ends, or on a click
 * once the countdown allows it. A static guarded pointer names the splash of the current start-up.
 * Any window being created can then advance its bar without holding a reference to it.
 */
#include "app/splash_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/program_identity.h"
#include "app/splash_picture.h"
#include "common/string_table.h"

namespace murmex {

// This is a QPointer, so it turns null by itself when that splash is destroyed. The static calls
// then do nothing.
QPointer<TSplashForm> TSplashForm::showing_;

TSplashForm::TSplashForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TSplashForm"));
  setWindowTitle(Str(9000));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  // The main window appears while the splash counts down; the splash stays in front of it.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);

  picture_ = new SplashPicture(this);
  versionLabel_ = new QLabel(Str(9010) + ProgramVersion(), this);
  versionLabel_->setObjectName(QStringLiteral("VersionLabel"));
  QFont versionFont = versionLabel_->font();
  // The version text is drawn 10% larger than the dialog's default font.
  versionFont.setPointSizeF(versionFont.pointSizeF() * 1.1);
  versionLabel_->setFont(versionFont);

  progressBar_ = new QProgressBar(this);
  progressBar_->setRange(0, kProgressParts);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(12);

  auto* footer = new QVBoxLayout;
  footer->setContentsMargins(14, 10, 14, 14);
  footer->setSpacing(8);
  footer->addWidget(versionLabel_);
  footer->addWidget(progressBar_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(picture_);
  layout->addLayout(footer);
  // The window takes its size from the layout and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  timer_.setInterval(kTickIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TSplashForm::Tick);
  connect(picture_, &SplashPicture::clicked, this, &TSplashForm::PictureClicked);

  // The countdown and timer start here, but ticks arrive only once the event loop runs.
  countdown_.Start();
  timer_.start();
}

TSplashForm::~TSplashForm() = default;

void TSplashForm::AdvanceProgress() {
  // Windows created beyond the planned count (a report's progress window) leave the bar full.
  progressBar_->setValue(qMin(progressBar_->value() + 1, kProgressParts));
}

void TSplashForm::PrepareAsAbout() {
  progressBar_->setValue(0);
  countdown_.Stop();
  timer_.stop();
}

void TSplashForm::ShowAbout(QWidget* parent) {
  // The dialog lives on the stack: exec blocks until it closes, and it is destroyed on return.
  TSplashForm about(parent);
  about.PrepareAsAbout();
  about.exec();
}

void TSplashForm::Tick() {
  // With six steps at 500 ms, the window closes on the sixth tick, about three seconds after the
  // timer starts.
  if (countdown_.Tick()) {
    timer_.stop();
    close();
  }
}

int TSplashForm::Progress() const {
  return progressBar_->value();
}

QString TSplashForm::VersionText() const {
  return versionLabel_->text();
}

void TSplashForm::MarkShowing(TSplashForm* splash) {
  showing_ = splash;
}

void TSplashForm::ClearShowingMark() {
  showing_.clear();
}

TSplashForm* TSplashForm::Showing() {
  return showing_.data();
}

void TSplashForm::AdvanceStartupProgress() {
  if (showing_)
    showing_->AdvanceProgress();
}

// Stopping here too means a window closed by a click, a key or the system gets no further ticks.
void TSplashForm::closeEvent(QCloseEvent* event) {
  countdown_.Stop();
  timer_.stop();
  QDialog::closeEvent(event);
}

void TSplashForm::PictureClicked() {
  // While counting, a click needs two ticks first: 6 to 5 is not below 5, but 5 to 4 is.
  if (countdown_.ClickCloses())
    close();
}

}  // namespace murmex
