#pragma once

#include "rules/units/delegate_audio_session.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace murmex {

class TickedSlider;
class TimeEdit;
class UnitsHost;

// The limits every delegate unit applies: lowest and highest volume of the loudspeaker and of
// the headphones, and the loose talk time. Changes are sent at once to be used; hiding the
// window sends the changed groups again to be kept and writes them to the settings.
class TDelegateSettingForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignLeft = 240;
  static constexpr int kDesignTop = 160;

  explicit TDelegateSettingForm(UnitsHost& host, QWidget* parent = nullptr);
  ~TDelegateSettingForm() override;

  // Controls, for tests and screenshots.
  QSlider* LowSlider(DelegateGroup group) const;
  QSlider* HighSlider(DelegateGroup group) const;
  QLabel* LowLabel(DelegateGroup group) const;
  QLabel* HighLabel(DelegateGroup group) const;
  TimeEdit* LooseTalkEdit() const { return looseTalk_; }
  QPushButton* RestoreButton() const { return restoreButton_; }
  QPushButton* ReadButton() const { return readButton_; }
  const DelegateAudioSession& Session() const { return session_; }

  // Leaving the loose talk field (also run when the field loses the focus).
  void DelLooseTalkTimeEditExit();
  // A connection was made or ended: the sliders scale by the limits of the central unit
  // connected now; without one the changes made so far are kept and the controls wait.
  void CentralUnitChanged(bool connected);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Pair {
    TickedSlider* low = nullptr;
    TickedSlider* high = nullptr;
    QLabel* lowValue = nullptr;
    QLabel* highValue = nullptr;
  };

  void FormCreate();
  QWidget* CreateGroup(DelegateGroup group);
  void FormShow();
  void ShowPositions();
  void SliderChange(DelegateGroup group, bool low, int position);
  void RestoreButtonClick();
  void GetCUStateButtonClick();
  void ShowLooseTalk();
  void EnableControls();

  UnitsHost& host_;
  DelegateAudioSession session_;
  bool updating_ = false;
  std::array<Pair, 2> pairs_{};
  TimeEdit* looseTalk_ = nullptr;
  QPushButton* restoreButton_ = nullptr;
  QPushButton* readButton_ = nullptr;
};

}  // namespace murmex
