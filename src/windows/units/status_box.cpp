/*
 * Shows the central unit's identity, per-channel status and the latest link error in a read-only
 * tool window. On a programmatic show, FormShow writes the serial number, versions and mute levels
 * once and starts a timer. Each tick refreshes the channel states, the levels and the error line.
 * The error line stays fixed once an error is frozen on view, until a double-click on it unfreezes
 * it. A programmatic hide stops the timer and saves the window position.
 */
#include "windows/units/status_box.h"

#include "common/string_table.h"
#include "rules/units/units_host.h"
#include "settings/settings_store.h"
#include "windows/units/unit_window_text.h"

#include <QEvent>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace murmex {

namespace {

// Display-only field: read-only and never focused, so the user cannot select or edit it.
QLineEdit* Field(QWidget* parent, int hintId, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(Qt::AlignCenter);
  field->setObjectName(QLatin1String(name));
  field->setMinimumWidth(90);
  SetHint(field, hintId);
  return field;
}

// Vertical centring is always added to the chosen horizontal alignment.
QLabel* Caption(QWidget* parent, int id, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(Str(id), parent);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

// The window is built at construction; nothing updates until it is shown.
TStatusBox::TStatusBox(UnitsHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  FormCreate();
}

void TStatusBox::FormCreate() {
  setObjectName(QStringLiteral("StatusBox"));
  MakeToolWindow(this);
  setWindowTitle(Str(9500));
  SettingsStore& settings = host_.Settings();
  // The design position is used when no position has been saved yet.
  move(settings.ReadIntSetting(QStringLiteral("StatusFormLeft"), kDesignLeft),
       settings.ReadIntSetting(QStringLiteral("StatusFormTop"), kDesignTop));

  auto* grid = new QGridLayout(this);
  serial_ = Field(this, 9502, "ShowCentSerNum");
  cuVersion_ = Field(this, 9506, "ShowCentProgVer");
  duVersion_ = Field(this, 9511, "ShowCentDelProgVer");
  grid->addWidget(Caption(this, 9501), 0, 0);
  grid->addWidget(serial_, 0, 1);
  grid->addWidget(Caption(this, 9505), 1, 0);
  grid->addWidget(cuVersion_, 1, 1);
  grid->addWidget(Caption(this, 9510), 2, 0);
  grid->addWidget(duVersion_, 2, 1);

  // One column per channel and the data channel: caption, state, level, mute level.
  static constexpr int kCaptions[4] = {9525, 9530, 9535, 9520};
  static constexpr int kStateHints[3] = {9526, 9531, 9536};
  static constexpr int kLevelHints[4] = {9527, 9532, 9537, 9521};
  static constexpr int kMuteHints[4] = {9528, 9533, 9538, 9522};
  static const char* const kNames[4][3] = {
      {"ChannelOneStatusLabel", "ChannelOneLevelLabel", "ChannelOneMuteLevelLabel"},
      {"ChannelTwoStatusLabel", "ChannelTwoLevelLabel", "ChannelTwoMuteLevelLabel"},
      {"ChannelThreeStatusLabel", "ChannelThreeLevelLabel", "ChannelThreeMuteLevelLabel"},
      {"", "DataChannelLevelLabel", "DataChannelMuteLevelLabel"}};
  // Columns 0..2 are the three channels and column 3 the data channel. Grid rows: 4 captions, 5
  // state, 6 level, 7 mute level; rows 3 and 8 are spacers.
  for (int k = 0; k < 4; ++k) {
    const int column = k;
    auto* caption = Caption(this, kCaptions[k], Qt::AlignHCenter);
    grid->addWidget(caption, 4, column);
    // The data channel has no state field, so state_ has three entries and kNames[3][0] is never
    // read.
    if (k < 3) {
      state_[static_cast<std::size_t>(k)] = Field(this, kStateHints[k], kNames[k][0]);
      grid->addWidget(state_[static_cast<std::size_t>(k)], 5, column);
    }
    level_[static_cast<std::size_t>(k)] = Field(this, kLevelHints[k], kNames[k][1]);
    mute_[static_cast<std::size_t>(k)] = Field(this, kMuteHints[k], kNames[k][2]);
    grid->addWidget(level_[static_cast<std::size_t>(k)], 6, column);
    grid->addWidget(mute_[static_cast<std::size_t>(k)], 7, column);
  }
  grid->setRowMinimumHeight(3, 8);
  grid->setRowMinimumHeight(8, 8);
  error_ = Field(this, 9541, "ShowSerComErr");
  error_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The filter lets the form see double-clicks on this read-only field; see eventFilter.
  error_->installEventFilter(this);
  grid->addWidget(Caption(this, 9540), 9, 0, 1, 2);
  grid->addWidget(error_, 9, 2, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  // Ticks run only between FormShow and hideEvent.
  timer_.setInterval(kRefreshMs);
  connect(&timer_, &QTimer::timeout, this, &TStatusBox::UpdateTimerTimer);
}

void TStatusBox::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous())
    return;
  FormShow();
  host_.NoteWindowShown(UnitWindow::SystemStatus, true);
}

// Identity and mute levels are read once per show; only UpdateTimerTimer refreshes the other
// fields.
void TStatusBox::FormShow() {
  central_unit_information& cu = host_.CentralUnit();
  serial_->setText(SerialNumberText(cu.serialNumber.load()));
  cuVersion_->setText(VersionText(cu.cuVersion.load()));
  duVersion_->setText(VersionText(cu.duVersion.load()));
  std::array<std::uint8_t, 4> levels{};
  // If the unit does not answer, the mute fields are cleared rather than left with the last
  // values.
  const bool answered = host_.QueryCentralUnitLevels(levels);
  for (std::size_t k = 0; k < mute_.size(); ++k)
    mute_[k]->setText(answered ? LevelText(levels[k]) : QString());
  // Filling the fields at once avoids waiting one full interval after the window appears.
  UpdateTimerTimer();
  timer_.start();
}

// The status is ten bytes in channel order. Example: channel 3's state comes from bytes 6 and 9,
// and its level from byte 7.
void TStatusBox::UpdateTimerTimer() {
  const std::array<std::uint8_t, 10> status = host_.ChannelStatus();
  // busy, level, blocked per channel; the data level sits before the blocked setting of 3.
  static constexpr std::size_t kBusy[3] = {0, 3, 6};
  static constexpr std::size_t kLevel[4] = {1, 4, 7, 8};
  static constexpr std::size_t kBlocked[3] = {2, 5, 9};
  for (std::size_t k = 0; k < 3; ++k)
    state_[k]->setText(ChannelStateText(status[kBusy[k]] != 0, status[kBlocked[k]] != 0));
  for (std::size_t k = 0; k < 4; ++k)
    level_[k]->setText(LevelText(status[kLevel[k]]));
  // While an error is on view the transport keeps the next one until it is cleared.
  if (errorDisplay_.Frozen())
    return;
  errorDisplay_.Update(host_.TakeLinkError());
  error_->setText(errorDisplay_.Text());
  // The text turns red for an error and otherwise uses the window's normal text colour.
  QPalette palette = error_->palette();
  palette.setColor(QPalette::Text, errorDisplay_.IsError() ? QColor(Qt::red)
                                                           : this->palette().color(QPalette::Text));
  error_->setPalette(palette);
}

// Once unfrozen, the next tick takes a new link error from the host.
void TStatusBox::ShowSerComErrDblClick() {
  errorDisplay_.Unfreeze();
}

// Double-clicks on the error field unfreeze the error display.
bool TStatusBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == error_ && event->type() == QEvent::MouseButtonDblClick)
    ShowSerComErrDblClick();
  // The event is still passed on, so the field handles it as usual.
  return QWidget::eventFilter(watched, event);
}

// A spontaneous hide, such as minimising, keeps the timer running and the position unsaved.
void TStatusBox::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (event->spontaneous())
    return;
  // The timer is stopped before anything else, so no tick runs while the window is hidden.
  timer_.stop();
  host_.Settings().WriteIntSetting(QStringLiteral("StatusFormLeft"), x());
  host_.Settings().WriteIntSetting(QStringLiteral("StatusFormTop"), y());
  if (!host_.MainWindowClosing())
    host_.NoteWindowShown(UnitWindow::SystemStatus, false);
}

}  // namespace murmex
