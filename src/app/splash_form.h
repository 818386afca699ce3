#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "app/splash_countdown.h"

class QLabel;
class QProgressBar;

namespace murmex {

class SplashPicture;

// The welcome window: shown while the console creates its windows, and again as "about".
//
// Start-up use: construct, show(), MarkShowing(); every window created meanwhile calls
// AdvanceStartupProgress(). The countdown closes the window about three seconds after the
// message loop starts. About use: ShowAbout().
class TSplashForm : public QDialog {
  Q_OBJECT
 public:
  // One part per window created at start-up and one for the main window's own set-up.
  static constexpr int kProgressParts = 19;
  static constexpr int kTickIntervalMs = 500;

  explicit TSplashForm(QWidget* parent = nullptr);
  ~TSplashForm() override;

  // One more part of the start-up is done; the bar stops at its end.
  void AdvanceProgress();
  // The about use: progress at 0 and the countdown stopped, so any click closes the window.
  void PrepareAsAbout();
  // Shows a new splash modally as "about".
  static void ShowAbout(QWidget* parent);

  // One countdown step (the 500 ms timer calls it; tests call it directly).
  void Tick();

  int Progress() const;
  int RemainingCounts() const { return countdown_.Count(); }
  bool CountdownRunning() const { return countdown_.Running(); }
  SplashPicture* Picture() const { return picture_; }
  QString VersionText() const;

  // The splash of the current start-up, until the main window first shows.
  static void MarkShowing(TSplashForm* splash);
  static void ClearShowingMark();
  static TSplashForm* Showing();
  // Advances the splash of the current start-up, if one is shown.
  static void AdvanceStartupProgress();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void PictureClicked();

  SplashCountdown countdown_;
  QTimer timer_;
  SplashPicture* picture_ = nullptr;
  QLabel* versionLabel_ = nullptr;
  QProgressBar* progressBar_ = nullptr;

  static QPointer<TSplashForm> showing_;
};

}  // namespace murmex
