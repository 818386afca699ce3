/*
 * Shows and edits the central unit's audio settings through a CentralAudioSession owned by the
 * window. FormShow fills every control from the session while updating_ is set, so the controls'
 * change signals only refresh their value labels. User changes go straight to the session's
 * setters and enable the reset button. Reset reloads the session and refills the controls. Read
 * copies the unit's values into the controls. Hiding writes the changed groups to the settings
 * store, and destruction stores the window position. The firmware flag decides whether the
 * room-type radios or the microphone-compression fields are shown.
 */
#include "windows/units/sound_control_form.h"

#include "common/string_table.h"
#include "rules/units/units_host.h"
#include "settings/settings_store.h"
#include "windows/units/unit_window_text.h"
#include "windows/widgets/ticked_slider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace murmex {

namespace {

// Minimum height shared by the equaliser and level sliders so the columns line up.
constexpr int kSliderHeight = 150;

QLabel* CentredLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// session_ is built from the host's central-unit record; FormCreate needs it for the firmware
// captions.
TSoundControlForm::TSoundControlForm(UnitsHost& host, QWidget* parent)
    : QWidget(parent), host_(host), session_(host.CentralUnit()) {
  FormCreate();
}

// The position is saved on destruction; hideEvent saves only the audio settings.
TSoundControlForm::~TSoundControlForm() {
  host_.Settings().WriteIntSetting(QStringLiteral("CUSettingsFormLeft"), x());
  host_.Settings().WriteIntSetting(QStringLiteral("CUSettingsFormTop"), y());
}

// levels_ and the name table in CreateLevelColumn are indexed by this offset from Volume. Example:
// AudioGroup::Volume gives 0.
std::size_t TSoundControlForm::Slot(AudioGroup group) {
  return static_cast<std::size_t>(group) - static_cast<std::size_t>(AudioGroup::Volume);
}

TickedSlider* TSoundControlForm::LevelSlider(AudioGroup group) const {
  return levels_[Slot(group)].slider;
}

QLabel* TSoundControlForm::LevelLabel(AudioGroup group) const {
  return levels_[Slot(group)].value;
}

QCheckBox* TSoundControlForm::EnabledBox(AudioGroup group) const {
  return levels_[Slot(group)].enabled;
}

// Everything the later steps use is created here once; FormShow only fills values.
void TSoundControlForm::FormCreate() {
  setObjectName(QStringLiteral("SoundControlForm"));
  MakeToolWindow(this);
  setWindowTitle(Str(8000));
  SettingsStore& settings = host_.Settings();
  // The design position is used when no position has been saved yet.
  move(settings.ReadIntSetting(QStringLiteral("CUSettingsFormLeft"), kDesignLeft),
       settings.ReadIntSetting(QStringLiteral("CUSettingsFormTop"), kDesignTop));

  auto* layout = new QVBoxLayout(this);
  auto* sliders = new QHBoxLayout;
  sliders->setSpacing(6);
  sliders->addWidget(CreateEqualizer());
  // A hint id of 0 gives the volume column no on/off box.
  sliders->addWidget(CreateLevelColumn(AudioGroup::Volume, 8070, 8071, 0));
  sliders->addWidget(CreateLevelColumn(AudioGroup::LineIn, 8020, 8026, 8025));
  sliders->addWidget(CreateLevelColumn(AudioGroup::LineToLine, 8040, 8046, 8045));
  sliders->addWidget(CreateLevelColumn(AudioGroup::TeleIn, 8030, 8036, 8035));
  sliders->addWidget(CreateLevelColumn(AudioGroup::LineToTele, 8050, 8056, 8055));
  layout->addLayout(sliders);

  auto* bottom = new QHBoxLayout;
  // The room type and the compression share one place; the firmware shows one of them.
  bottom->addWidget(CreateRoomType());
  bottom->addWidget(CreateMicComp());
  auto* buttons = new QVBoxLayout;
  resetButton_ = new QPushButton(Str(8250), this);
  resetButton_->setObjectName(QStringLiteral("ResetAudioChangesButton"));
  resetButton_->setToolTip(Str(8251));
  readButton_ = new QPushButton(Str(8260), this);
  readButton_->setObjectName(QStringLiteral("ReadCULevelsButton"));
  readButton_->setToolTip(Str(8261));
  buttons->addWidget(resetButton_);
  buttons->addWidget(readButton_);
  buttons->addStretch();
  bottom->addLayout(buttons);
  layout->addLayout(bottom);
  connect(resetButton_, &QPushButton::clicked, this,
          &TSoundControlForm::ResetAudioChangesButtonClick);
  connect(readButton_, &QPushButton::clicked, this, &TSoundControlForm::ReadCULevelsButtonClick);
  // Run after both bottom groups and all level columns exist, because it touches the room-type
  // group, the compression group and the LineToLine column.
  ApplyFirmwareCaptions();
  // A fixed size follows the content, so hiding one bottom group resizes the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Two vertical sliders, low in column 0 and high in column 1, under a section label spanning both.
// Each slider has its own caption, top and bottom labels, and a value label below.
QWidget* TSoundControlForm::CreateEqualizer() {
  auto* box = new QWidget(this);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* section = CentredLabel(Str(8064), box);
  section->setObjectName(QStringLiteral("EQSectionLabel"));
  grid->addWidget(section, 0, 0, 1, 2);
  // The lambda captures which slider it serves, so one handler covers both.
  for (int column = 0; column < 2; ++column) {
    const bool high = column == 1;
    auto* slider = new QSlider(Qt::Vertical, box);
    slider->setObjectName(high ? QStringLiteral("EQHighTrackBar")
                               : QStringLiteral("EQLowTrackBar"));
    slider->setMinimumHeight(kSliderHeight);
    SetHint(slider, high ? 8063 : 8061);
    auto* value = CentredLabel(QString(), box);
    grid->addWidget(CentredLabel(Str(high ? 8062 : 8060), box), 1, column);
    grid->addWidget(CentredLabel(Str(8005), box), 2, column);
    grid->addWidget(slider, 3, column, Qt::AlignHCenter);
    grid->addWidget(CentredLabel(Str(8006), box), 4, column);
    grid->addWidget(value, 5, column);
    (high ? eqHigh_ : eqLow_) = slider;
    (high ? eqHighValue_ : eqLowValue_) = value;
    connect(slider, &QSlider::valueChanged, this,
            [this, high](int position) { EqualizerChange(high, position); });
  }
  return box;
}

QWidget* TSoundControlForm::CreateLevelColumn(AudioGroup group, int captionId, int sliderHint,
                                              int boxHint) {
  // Rows follow Slot order; the volume row has no checkbox name because that column gets no box.
  static const char* const kNames[5][2] = {
      {"GlobalVolumeTrackBar", ""},
      {"LineInLevelTrackBar", "LineInEnabledCheckBox"},
      {"LineToLineLevelTrackBar", "LineToLineEnabledCheckBox"},
      {"TeleInLevelTrackBar", "TeleInEnabledCheckBox"},
      {"LineToTeleLevelTrackBar", "LineToTeleEnabledCheckBox"}};
  LevelColumn& c = levels_[Slot(group)];
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  c.caption = CentredLabel(CaptionText(captionId), box);
  column->addWidget(c.caption);
  column->addWidget(CentredLabel(Str(8005), box));
  c.slider = new TickedSlider(box);
  c.slider->setObjectName(QLatin1String(kNames[Slot(group)][0]));
  c.slider->setMinimumHeight(kSliderHeight);
  SetHint(c.slider, sliderHint);
  column->addWidget(c.slider, 1, Qt::AlignHCenter);
  column->addWidget(CentredLabel(Str(8006), box));
  c.value = CentredLabel(QString(), box);
  column->addWidget(c.value);
  connect(c.slider, &QSlider::valueChanged, this,
          [this, group](int position) { LevelChange(group, position); });
  // Only columns with a box let the user switch the path; FormShow checks c.enabled for null
  // before using it.
  if (boxHint != 0) {
    c.enabled = new QCheckBox(box);
    c.enabled->setObjectName(QLatin1String(kNames[Slot(group)][1]));
    SetHint(c.enabled, boxHint);
    column->addWidget(c.enabled, 0, Qt::AlignHCenter);
    connect(c.enabled, &QCheckBox::clicked, this,
            [this, group](bool checked) { EnabledClick(group, checked); });
  } else {
    // Takes the checkbox's place so the volume slider keeps the same height as its neighbours.
    column->addSpacing(20);
  }
  return box;
}

QWidget* TSoundControlForm::CreateRoomType() {
  roomTypeGroup_ = new QGroupBox(Str(8200), this);
  roomTypeGroup_->setObjectName(QStringLiteral("RoomTypeRadioGroup"));
  roomTypeGroup_->setToolTip(Str(8201));
  auto* column = new QVBoxLayout(roomTypeGroup_);
  roomTypeButtonGroup_ = new QButtonGroup(this);
  // Button ids 0..3 are the room-type values passed to SetRoomType and looked up from RoomType.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(Str(8205 + i), roomTypeGroup_);
    roomTypeButtons_[static_cast<std::size_t>(i)] = button;
    roomTypeButtonGroup_->addButton(button, i);
    column->addWidget(button);
  }
  // idClicked fires only on user clicks, not on setChecked, so filling the radios does not call
  // RoomTypeClick.
  connect(roomTypeButtonGroup_, &QButtonGroup::idClicked, this, &TSoundControlForm::RoomTypeClick);
  return roomTypeGroup_;
}

QWidget* TSoundControlForm::CreateMicComp() {
  micCompGroup_ = new QGroupBox(Str(8202), this);
  micCompGroup_->setObjectName(QStringLiteral("MicCompGroupBox"));
  SetHint(micCompGroup_, 8202);
  auto* grid = new QGridLayout(micCompGroup_);
  // Row 0 is the two-microphone value and row 1 the three-microphone value, passed as the bool to
  // MicCompChange.
  for (int row = 0; row < 2; ++row) {
    const bool three = row == 1;
    auto* field = new QSpinBox(micCompGroup_);
    // Shown values run from -16 to 0 in steps of 2.
    field->setRange(-16, 0);
    field->setSingleStep(2);
    // Only the up/down buttons change the value.
    if (auto* edit = field->findChild<QLineEdit*>())
      edit->setReadOnly(true);
    // Each field's accessible name carries the row label, since the fields have no caption of
    // their own.
    field->setAccessibleName(Str(8202) + (three ? QStringLiteral("3:") : QStringLiteral("2:")));
    grid->addWidget(new QLabel(three ? QStringLiteral("3:") : QStringLiteral("2:"), micCompGroup_),
                    row, 0);
    grid->addWidget(field, row, 1);
    (three ? micComp3_ : micComp2_) = field;
    connect(field, &QSpinBox::valueChanged, this,
            [this, three](int shown) { MicCompChange(three, shown); });
  }
  return micCompGroup_;
}

// Run at creation and on every show, because the firmware flag can differ between showings.
void TSoundControlForm::ApplyFirmwareCaptions() {
  const bool newFirmware = session_.NewFirmware();
  roomTypeGroup_->setVisible(!newFirmware);
  micCompGroup_->setVisible(newFirmware);
  // Only the LineToLine column changes its caption and hints with the firmware.
  LevelColumn& lineOut = levels_[Slot(AudioGroup::LineToLine)];
  lineOut.caption->setText(CaptionText(newFirmware ? 8041 : 8040));
  SetHint(lineOut.slider, newFirmware ? 8048 : 8046);
  SetHint(lineOut.enabled, newFirmware ? 8047 : 8045);
}

void TSoundControlForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events, such as a restore by the window system, do not refill the controls or
  // notify the host.
  if (event->spontaneous())
    return;
  FormShow();
  host_.NoteWindowShown(UnitWindow::CentralUnitAudio, true);
}

void TSoundControlForm::FormShow() {
  // Set before any setValue so the change handlers update labels without writing back to the
  // session or enabling reset.
  updating_ = true;
  resetButton_->setEnabled(false);
  ApplyFirmwareCaptions();
  for (bool high : {false, true}) {
    QSlider* slider = EqualizerSlider(high);
    slider->setRange(session_.EqMin(high), session_.EqMax(high));
    slider->setValue(session_.EqPosition(high));
    EqualizerLabel(high)->setText(
        QString::number(CentralAudioSession::EqualizerLabel(slider->value())));
  }
  for (AudioGroup group : kLevelGroups) {
    LevelColumn& c = levels_[Slot(group)];
    const int min = session_.SliderMin(group);
    const int max = session_.SliderMax(group);
    // The range is ordered because min may exceed max, while TickSpacing receives the values as
    // the session gives them.
    c.slider->setRange(std::min(min, max), std::max(min, max));
    c.slider->SetTickSpacing(CentralAudioSession::TickSpacing(min, max));
    c.slider->setValue(session_.SliderPosition(group));
    c.value->setText(QString::number(c.slider->value()));
    // setChecked does not emit clicked, so the slider's enabled state is set here directly.
    if (c.enabled) {
      c.enabled->setChecked(session_.Enabled(group));
      c.slider->setEnabled(session_.Enabled(group));
    }
  }
  if (session_.NewFirmware()) {
    micComp2_->setValue(session_.MicCompShown(false));
    micComp3_->setValue(session_.MicCompShown(true));
  } else if (QAbstractButton* button = roomTypeButtonGroup_->button(session_.RoomType())) {
    button->setChecked(true);
  }
  // Runs after all controls are filled and before the guard is lifted.
  session_.Show();
  updating_ = false;
}

void TSoundControlForm::Changed() {
  resetButton_->setEnabled(true);
}

void TSoundControlForm::EqualizerChange(bool high, int position) {
  // The label is refreshed even while filling, so it always matches the slider.
  EqualizerLabel(high)->setText(QString::number(CentralAudioSession::EqualizerLabel(position)));
  if (updating_)
    return;
  session_.SetEqPosition(high, position);
  Changed();
}

// As with the equaliser, the value label follows the slider before the guard is tested.
void TSoundControlForm::LevelChange(AudioGroup group, int position) {
  levels_[Slot(group)].value->setText(QString::number(position));
  if (updating_)
    return;
  session_.SetSliderPosition(group, position);
  Changed();
}

void TSoundControlForm::EnabledClick(AudioGroup group, bool checked) {
  // The slider follows the box before the guard test, so FormShow's state and user clicks look the
  // same.
  levels_[Slot(group)].slider->setEnabled(checked);
  if (updating_)
    return;
  session_.SetEnabled(group, checked);
  Changed();
}

// index is the button id, which equals the room-type value.
void TSoundControlForm::RoomTypeClick(int index) {
  if (updating_)
    return;
  session_.SetRoomType(index);
  Changed();
}

// shown is the spin box value in the shown scale, -16..0.
void TSoundControlForm::MicCompChange(bool threeMics, int shown) {
  if (updating_)
    return;
  session_.SetMicCompShown(threeMics, shown);
  Changed();
}

// FormShow also disables the reset button, since the controls then match the session again.
void TSoundControlForm::ResetAudioChangesButtonClick() {
  session_.Reset();
  FormShow();
}

// Only the slider positions and the compression or room-type controls are refreshed here; the
// ranges and on/off boxes keep what FormShow set.
void TSoundControlForm::ReadCULevelsButtonClick() {
  session_.ReadFromCentralUnit();
  // The controls follow the record; the session has marked every group changed and dirty.
  updating_ = true;
  // Value labels still update through valueChanged, because those handlers set the label before
  // testing the guard.
  for (bool high : {false, true})
    EqualizerSlider(high)->setValue(session_.EqPosition(high));
  for (AudioGroup group : kLevelGroups)
    LevelSlider(group)->setValue(session_.SliderPosition(group));
  if (session_.NewFirmware()) {
    micComp2_->setValue(session_.MicCompShown(false));
    micComp3_->setValue(session_.MicCompShown(true));
  } else if (QAbstractButton* button = roomTypeButtonGroup_->button(session_.RoomType())) {
    button->setChecked(true);
  }
  updating_ = false;
  // Reset is enabled because the values read from the unit differ from the ones the window opened
  // with.
  Changed();
}

// Spontaneous hides, such as minimising, neither commit settings nor notify the host.
void TSoundControlForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous())
    return;
  // Settings are written on every programmatic hide, also when the main window is closing.
  session_.WriteChangedSettings(host_.Settings());
  // While the main window closes, the host keeps its record that this window was shown.
  if (!host_.MainWindowClosing())
    host_.NoteWindowShown(UnitWindow::CentralUnitAudio, false);
}

}  // namespace murmex
