/*
 * Builds a fixed-size tool window that edits a DelegateAudioSession made from the host's central
 * unit. The window has a low and a high level slider for the loudspeaker and for the headphones, a
 * loose talk time field, and restore and read buttons. A slider move goes to the session, and then
 * both positions are read back, so the partner slider shows whatever the session made of the move.
 * The updating_ flag keeps programmatic setValue calls from being sent back into the session. A
 * show that is not spontaneous reloads everything from the session; a hide commits the session to
 * the settings. The window position is saved when the form is destroyed.
 */
#include "windows/units/delegate_setting_form.h"

#include "common/string_table.h"
#include "rules/units/units_host.h"
#include "settings/settings_store.h"
#include "settings/time_text.h"
#include "windows/config/user_prompts.h"
#include "windows/units/unit_window_text.h"
#include "windows/widgets/ticked_slider.h"
#include "windows/widgets/time_edit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace murmex {

namespace {

// Minimum slider height in pixels, so the steps from 0 to kSliderMax get room.
constexpr int kLevelSliderHeight = 150;
constexpr int kTickEvery = 3;

// pairs_ has two entries, so only the enum values 0 and 1 give a valid index here.
std::size_t Slot(DelegateGroup group) {
  return static_cast<std::size_t>(group);
}

QLabel* CentredSliderLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

// session_ is built before FormCreate runs, so the loose talk lambda and the sliders can read it
// from the start.
TDelegateSettingForm::TDelegateSettingForm(UnitsHost& host, QWidget* parent)
    : QWidget(parent), host_(host), session_(host.CentralUnit()) {
  FormCreate();
}

// Saves the position under the same keys FormCreate reads, so the window reopens where it was
// left.
TDelegateSettingForm::~TDelegateSettingForm() {
  host_.Settings().WriteIntSetting(QStringLiteral("DelegateSettingsFormLeft"), x());
  host_.Settings().WriteIntSetting(QStringLiteral("DelegateSettingsFormTop"), y());
}

QSlider* TDelegateSettingForm::LowSlider(DelegateGroup group) const {
  return pairs_[Slot(group)].low;
}
QSlider* TDelegateSettingForm::HighSlider(DelegateGroup group) const {
  return pairs_[Slot(group)].high;
}
QLabel* TDelegateSettingForm::LowLabel(DelegateGroup group) const {
  return pairs_[Slot(group)].lowValue;
}
QLabel* TDelegateSettingForm::HighLabel(DelegateGroup group) const {
  return pairs_[Slot(group)].highValue;
}

void TDelegateSettingForm::FormCreate() {
  setObjectName(QStringLiteral("DelegateSettingForm"));
  MakeToolWindow(this);
  setWindowTitle(Str(5000));
  SettingsStore& settings = host_.Settings();
  move(settings.ReadIntSetting(QStringLiteral("DelegateSettingsFormLeft"), kDesignLeft),
       settings.ReadIntSetting(QStringLiteral("DelegateSettingsFormTop"), kDesignTop));

  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  groups->addWidget(CreateGroup(DelegateGroup::Speaker));
  groups->addWidget(CreateGroup(DelegateGroup::Headphones));
  layout->addLayout(groups);

  auto* looseTalk = new QHBoxLayout;
  auto* caption = new QLabel(Str(5100), this);
  looseTalk_ = new TimeEdit(this);
  looseTalk_->setObjectName(QStringLiteral("DelLooseTalkTimeEdit"));
  SetHint(looseTalk_, 5101);
  // The value in force is in seconds: a session value of 2 minutes gives 120.
  looseTalk_->SetValueInForce([this] { return session_.LooseTalkMinutes() * 60; });
  caption->setBuddy(looseTalk_);
  looseTalk->addWidget(caption);
  looseTalk->addWidget(looseTalk_);
  layout->addLayout(looseTalk);
  connect(looseTalk_, &TimeEdit::Left, this, &TDelegateSettingForm::DelLooseTalkTimeEditExit);

  auto* buttons = new QHBoxLayout;
  restoreButton_ = new QPushButton(Str(5150), this);
  restoreButton_->setObjectName(QStringLiteral("RestoreButton"));
  restoreButton_->setToolTip(Str(5151));
  readButton_ = new QPushButton(Str(5152), this);
  readButton_->setObjectName(QStringLiteral("GetCUStateButton"));
  readButton_->setToolTip(Str(5153));
  buttons->addStretch();
  buttons->addWidget(restoreButton_);
  buttons->addWidget(readButton_);
  layout->addLayout(buttons);
  connect(restoreButton_, &QPushButton::clicked, this, &TDelegateSettingForm::RestoreButtonClick);
  connect(readButton_, &QPushButton::clicked, this, &TDelegateSettingForm::GetCUStateButtonClick);
  // The window takes the layout's size and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TDelegateSettingForm::CreateGroup(DelegateGroup group) {
  const bool headphones = group == DelegateGroup::Headphones;
  // Captions: low, its top and bottom labels, its hint; then the same for high.
  const int base = headphones ? 5050 : 5020;
  const int highBase = headphones ? 5060 : 5030;
  auto* box = new QGroupBox(Str(headphones ? 5040 : 5010), this);
  auto* grid = new QGridLayout(box);
  Pair& pair = pairs_[Slot(group)];
  // Row 0 holds the speaker names and row 1 the headphone names; column 0 is low and column 1 is
  // high.
  static const char* const kNames[2][2] = {{"DelSpeakLowLevelSlider", "DelSpeakHighLevelSlider"},
                                           {"DelHeadpLowLevelSlider", "DelHeadpHighLevelSlider"}};
  for (int column = 0; column < 2; ++column) {
    const bool low = column == 0;
    const int ids = low ? base : highBase;
    auto* slider = new TickedSlider(box);
    slider->setObjectName(QLatin1String(kNames[headphones ? 1 : 0][column]));
    slider->setRange(0, DelegateAudioSession::kSliderMax);
    slider->SetTickSpacing(kTickEvery);
    slider->setMinimumHeight(kLevelSliderHeight);
    SetHint(slider, ids + 3);
    auto* value = CentredSliderLabel(QString(), box);
    // Grid rows per column: 0 caption, 1 top label, 2 slider, 3 bottom label, 4 current value.
    grid->addWidget(CentredSliderLabel(Str(ids), box), 0, column);
    grid->addWidget(CentredSliderLabel(Str(ids + 1), box), 1, column);
    grid->addWidget(slider, 2, column, Qt::AlignHCenter);
    grid->addWidget(CentredSliderLabel(Str(ids + 2), box), 3, column);
    grid->addWidget(value, 4, column);
    (low ? pair.low : pair.high) = slider;
    (low ? pair.lowValue : pair.highValue) = value;
    // The lambda captures the group and the side, so a single handler serves all four sliders.
    connect(slider, &QSlider::valueChanged, this,
            [this, group, low](int position) { SliderChange(group, low, position); });
  }
  return box;
}

void TDelegateSettingForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Events from the window system, such as a restore from minimized, do not reload the form or
  // notify the host.
  if (event->spontaneous())
    return;
  FormShow();
  host_.NoteWindowShown(UnitWindow::DelegateUnitAudio, true);
}

void TDelegateSettingForm::FormShow() {
  // Sliders set during the reload only update their labels. Restore starts disabled because
  // nothing has been changed since the window was shown.
  updating_ = true;
  session_.Show();
  ShowLooseTalk();
  ShowPositions();
  restoreButton_->setEnabled(false);
  EnableControls();
  updating_ = false;
}

void TDelegateSettingForm::EnableControls() {
  // Every slider, the loose talk field and the read button follow LimitsKnown. Restore is only
  // ever switched off here and is otherwise left as the caller set it.
  const bool known = session_.LimitsKnown();
  for (const Pair& pair : pairs_) {
    pair.low->setEnabled(known);
    pair.high->setEnabled(known);
  }
  looseTalk_->setEnabled(known);
  readButton_->setEnabled(known);
  if (!known)
    restoreButton_->setEnabled(false);
}

void TDelegateSettingForm::CentralUnitChanged(bool connected) {
  // What was changed for the central unit that goes is kept as if the window had been hidden;
  // the next connection reads it from the settings.
  if (!connected)
    session_.Commit(host_.Settings());
  // A visible window reloads completely; a hidden one only updates which controls are enabled, and
  // it reloads on its next show.
  session_.UseLimits(connected);
  if (isVisible())
    FormShow();
  else
    EnableControls();
}

void TDelegateSettingForm::ShowLooseTalk() {
  looseTalk_->setText(FormatTimeText(session_.LooseTalkMinutes() * 60));
}

void TDelegateSettingForm::ShowPositions() {
  // updating_ is saved and put back rather than cleared, so calls from FormShow keep it set.
  const bool wasUpdating = updating_;
  updating_ = true;
  for (DelegateGroup group : {DelegateGroup::Speaker, DelegateGroup::Headphones}) {
    Pair& pair = pairs_[Slot(group)];
    pair.low->setValue(session_.LowPosition(group));
    pair.high->setValue(session_.HighPosition(group));
    // The labels take the slider's own value, which Qt clamps to the slider range, rather than the
    // raw session position.
    pair.lowValue->setText(QString::number(pair.low->value()));
    pair.highValue->setText(QString::number(pair.high->value()));
  }
  updating_ = wasUpdating;
}

void TDelegateSettingForm::SliderChange(DelegateGroup group, bool low, int position) {
  Pair& pair = pairs_[Slot(group)];
  (low ? pair.lowValue : pair.highValue)->setText(QString::number(position));
  // The label follows every move, but only user moves reach the session. The ShowPositions call
  // below sets updating_, so the valueChanged signals it causes stop here and do not recurse.
  if (updating_)
    return;
  if (low)
    session_.MoveLow(group, position);
  else
    session_.MoveHigh(group, position);
  // The other slider of the pair follows when the two would cross.
  ShowPositions();
  restoreButton_->setEnabled(true);
}

void TDelegateSettingForm::DelLooseTalkTimeEditExit() {
  using Result = DelegateAudioSession::LooseTalkResult;
  const QString text = looseTalk_->text();
  // Text equal to the current formatted value changes nothing, so passing through the field
  // neither prompts nor enables restore.
  if (text == FormatTimeText(session_.LooseTalkMinutes() * 60))
    return;
  const Result result = session_.EnterLooseTalk(text);
  if (result != Result::Accepted) {
    if (result == Result::InvalidText) {
      host_.Prompts().ShowMessage(Str(67), UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
    } else {
      host_.Prompts().ShowMessage(Str(5200), UserPrompts::kIconStop, 0, UserPrompts::kButtonsOk);
      restoreButton_->setEnabled(false);
    }
    // The zero-delay timer runs after the current focus change has finished, so the focus is put
    // back on the field.
    QTimer::singleShot(0, looseTalk_, [edit = looseTalk_] { edit->setFocus(); });
    return;
  }
  ShowLooseTalk();
  restoreButton_->setEnabled(true);
  restoreButton_->setFocus();
}

void TDelegateSettingForm::RestoreButtonClick() {
  // FormShow disables the restore button again after the session has been restored.
  session_.Restore();
  FormShow();
}

void TDelegateSettingForm::GetCUStateButtonClick() {
  // Restore is enabled afterwards, as it is after any slider or loose talk change.
  session_.ReadFromCentralUnit();
  ShowLooseTalk();
  ShowPositions();
  restoreButton_->setEnabled(true);
}

void TDelegateSettingForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous())
    return;
  session_.Commit(host_.Settings());
  // While the main window is closing, the host is not told, so this window is not recorded as
  // hidden.
  if (!host_.MainWindowClosing())
    host_.NoteWindowShown(UnitWindow::DelegateUnitAudio, false);
}

}  // namespace murmex
