#pragma once

#include "rules/units/status_texts.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>

class QLabel;
class QLineEdit;

namespace murmex {

class UnitsHost;

// The state of the link and of the central unit: serial number, firmware versions, the state
// and signal level of each audio channel, the mute levels and the last error of the serial link,
// refreshed every second while shown.
class TStatusBox : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignLeft = 260;
  static constexpr int kDesignTop = 140;
  static constexpr int kRefreshMs = 1000;

  explicit TStatusBox(UnitsHost& host, QWidget* parent = nullptr);

  // One refresh (the timer's tick).
  void UpdateTimerTimer();
  // Double click on the error field: the next refresh shows the next error again.
  void ShowSerComErrDblClick();

  // Fields, for tests and screenshots.
  QLineEdit* SerialNumberField() const { return serial_; }
  QLineEdit* ProgramVersionField() const { return cuVersion_; }
  QLineEdit* DelegateVersionField() const { return duVersion_; }
  QLineEdit* ChannelStatusField(int channel) const { return state_[Index(channel)]; }
  // Channel 1 to 3, 4 = the data channel.
  QLineEdit* LevelField(int channel) const { return level_[Index(channel)]; }
  QLineEdit* MuteLevelField(int channel) const { return mute_[Index(channel)]; }
  QLineEdit* ErrorField() const { return error_; }
  const QTimer& UpdateTimer() const { return timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static std::size_t Index(int channel) {
    return static_cast<std::size_t>(std::clamp(channel, 1, 4) - 1);
  }
  void FormCreate();
  void FormShow();

  UnitsHost& host_;
  QTimer timer_;
  LinkErrorDisplay errorDisplay_;
  QLineEdit* serial_ = nullptr;
  QLineEdit* cuVersion_ = nullptr;
  QLineEdit* duVersion_ = nullptr;
  std::array<QLineEdit*, 4> state_{};  // the data channel has no state field
  std::array<QLineEdit*, 4> level_{};
  std::array<QLineEdit*, 4> mute_{};
  QLineEdit* error_ = nullptr;
};

}  // namespace murmex
