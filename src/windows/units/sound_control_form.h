#pragma once

#include "rules/units/central_audio_session.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace murmex {

class TickedSlider;
class UnitsHost;

// The central unit's audio while the conference runs: equaliser, loudspeaker volume, line and
// telephone paths with their on/off boxes, and the room type or the microphone compression by
// firmware. Every change is live (the controller sends it within 500 ms); hiding the window
// commits the changed groups to the settings.
class TSoundControlForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDesignLeft = 200;
  static constexpr int kDesignTop = 120;

  explicit TSoundControlForm(UnitsHost& host, QWidget* parent = nullptr);
  ~TSoundControlForm() override;

  // Controls, for tests and screenshots.
  QSlider* EqualizerSlider(bool high) const { return high ? eqHigh_ : eqLow_; }
  QLabel* EqualizerLabel(bool high) const { return high ? eqHighValue_ : eqLowValue_; }
  TickedSlider* LevelSlider(AudioGroup group) const;
  QLabel* LevelLabel(AudioGroup group) const;
  QCheckBox* EnabledBox(AudioGroup group) const;
  QGroupBox* RoomTypeGroup() const { return roomTypeGroup_; }
  QRadioButton* RoomTypeButton(int index) const { return roomTypeButtons_[index]; }
  QGroupBox* MicCompGroup() const { return micCompGroup_; }
  QSpinBox* MicCompField(bool threeMics) const { return threeMics ? micComp3_ : micComp2_; }
  QPushButton* ResetButton() const { return resetButton_; }
  QPushButton* ReadButton() const { return readButton_; }
  const CentralAudioSession& Session() const { return session_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct LevelColumn {
    TickedSlider* slider = nullptr;
    QLabel* value = nullptr;
    QCheckBox* enabled = nullptr;
    QLabel* caption = nullptr;
  };

  static std::size_t Slot(AudioGroup group);
  void FormCreate();
  QWidget* CreateEqualizer();
  QWidget* CreateLevelColumn(AudioGroup group, int captionId, int sliderHint, int boxHint);
  QWidget* CreateRoomType();
  QWidget* CreateMicComp();
  void ApplyFirmwareCaptions();

  // Show, also run by the reset button: fills the controls from the record.
  void FormShow();
  void EqualizerChange(bool high, int position);
  void LevelChange(AudioGroup group, int position);
  void EnabledClick(AudioGroup group, bool checked);
  void RoomTypeClick(int index);
  void MicCompChange(bool threeMics, int shown);
  void ResetAudioChangesButtonClick();
  void ReadCULevelsButtonClick();
  void Changed();

  UnitsHost& host_;
  CentralAudioSession session_;
  bool updating_ = false;

  QSlider* eqLow_ = nullptr;
  QSlider* eqHigh_ = nullptr;
  QLabel* eqLowValue_ = nullptr;
  QLabel* eqHighValue_ = nullptr;
  std::array<LevelColumn, 5> levels_{};
  QGroupBox* roomTypeGroup_ = nullptr;
  QButtonGroup* roomTypeButtonGroup_ = nullptr;
  std::array<QRadioButton*, 4> roomTypeButtons_{};
  QGroupBox* micCompGroup_ = nullptr;
  QSpinBox* micComp2_ = nullptr;
  QSpinBox* micComp3_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QPushButton* readButton_ = nullptr;
};

}  // namespace murmex
