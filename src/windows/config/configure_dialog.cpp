/*
 * A modal dialog of tabbed settings pages that shows a ConfigureForm loaded by ConfigureRules and
 * hands the edited form back to those rules when OK is pressed. Each control is wired through
 * Track to MarkChanged, which records the fields the operator touched. The one exception is while
 * loading_ is set, during filling. ShowForm and ReadForm copy the form into and out of the
 * widgets. Each time the program shows the dialog, every value is reloaded. Cancel, Escape and the
 * window's close button all go through the rules' Cancel.
 */
#include "windows/config/configure_dialog.h"

#include "common/string_table.h"
#include "settings/time_text.h"
#include "windows/config/configure_target.h"
#include "windows/config/sound_preview.h"
#include "windows/widgets/time_edit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace murmex {
namespace {

// This entry is added at the end of the other-port list, whatever serial ports are present.
constexpr auto kSimulatedPort = "SIM";

}  // namespace

// The pages must be built before ConnectChanges and LoadValues, which use the widget pointers the
// builders set.
TConfigure::TConfigure(ConfigureTarget& target, SettingsStore& store, ProgramSettings& program,
                       UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), target_(target), rules_(target, store, program, prompts) {
  setWindowTitle(Str(2000));
  setModal(true);
  preview_ = new SoundPreview(this);

  pages_ = new QTabWidget;
  pages_->addTab(BuildConferencePage(), Str(2005));
  pages_->addTab(BuildVotingPage(), Str(2006));
  pages_->addTab(BuildDevicesPage(), Str(2007));
  pages_->addTab(BuildProgramPage(), Str(2008));
  pages_->addTab(BuildSecurityPage(), Str(2009));
  pages_->addTab(BuildWebDisplayPage(), Str(20800));
  pages_->addTab(BuildCamerasPage(), Str(23100));
  pages_->setCurrentIndex(0);

  okButton_ = new QPushButton(Str(2001));
  okButton_->setDefault(true);
  okButton_->setAutoDefault(true);
  cancelButton_ = new QPushButton(Str(2002));
  cancelButton_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  // The tab widget's size hint covers its largest page, so no page starts cut off.
  setMinimumSize(sizeHint());

  // Each time edit gets a callback that returns the value the rules hold in force for its field.
  warnAtTimeEdit_->SetValueInForce(
      [this] { return rules_.TimeInForce(ConfigureRules::TimeField::WarnAtTime); });
  voteTimeEdit_->SetValueInForce(
      [this] { return rules_.TimeInForce(ConfigureRules::TimeField::VoteTime); });
  displayDelayEdit_->SetValueInForce(
      [this] { return rules_.TimeInForce(ConfigureRules::TimeField::DisplayDelay); });

  ConnectChanges();
  connect(okButton_, &QPushButton::clicked, this, &TConfigure::OkButtonClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TConfigure::CancelButtonClick);
  connect(selectWarningSound_, &QToolButton::clicked, this, &TConfigure::SelectWarningSoundClick);
  // This loads once at construction; showEvent loads again each time the program shows the dialog.
  LoadValues();
}

TConfigure::~TConfigure() = default;

// Each Track overload picks the signal that means the operator changed that kind of control.
void TConfigure::Track(QCheckBox* box, ConfigureField field) {
  connect(box, &QCheckBox::toggled, this, [this, field] { MarkChanged(field); });
}

void TConfigure::Track(QComboBox* box, ConfigureField field) {
  connect(box, &QComboBox::currentIndexChanged, this, [this, field] { MarkChanged(field); });
}

// Uses textEdited rather than textChanged: only typing counts, so setText in ShowForm never marks
// a field.
void TConfigure::Track(QLineEdit* edit, ConfigureField field) {
  connect(edit, &QLineEdit::textEdited, this, [this, field] { MarkChanged(field); });
}

// idToggled fires for the button being unchecked and for the one being checked; only the checked
// one marks the field.
void TConfigure::Track(QButtonGroup* group, ConfigureField field) {
  connect(group, &QButtonGroup::idToggled, this, [this, field](int, bool checked) {
    if (checked)
      MarkChanged(field);
  });
}

// Wires each control to the field it stands for. A control left out here never marks its field,
// and rules that apply only changed fields, as ApplyCameras does, would then skip its edits.
void TConfigure::ConnectChanges() {
  using F = ConfigureField;
  Track(chairmanUnitEdit_, F::ChairmanUnit);
  Track(priorityUnitEdit_, F::PriorityUnit);
  Track(chairmanModeCombo_, F::ChairmanMode);
  Track(concSpeakersCombo_, F::ConcurrentSpeakers);
  Track(showReplyListCheck_, F::ShowReplyList);
  Track(speakerListSizeEdit_, F::SpeakerListSize);
  Track(speakerControlCombo_, F::SpeakerListControl);
  Track(privilegedCheck_, F::PrivilegedAutomatic);
  Track(replyFunctionCombo_, F::ReplyFunction);
  Track(replyListSizeEdit_, F::ReplyListSize);
  Track(interruptCheck_, F::InterruptSpeaker);
  Track(limitReplyTimeCheck_, F::LimitReplyTime);
  Track(playWarningSoundCheck_, F::UseWarningSound);
  Track(voteModeGroup_, F::VoteMode);
  Track(voteTypeGroup_, F::VoteType);
  Track(emphasizeCheck_, F::EmphasizeManualVoteResult);
  Track(nonVotingAbsentCheck_, F::NonVotingVotersAreAbsent);
  Track(majorityRuleEdit_, F::MajorityRule);
  Track(quorumRuleEdit_, F::QuorumRule);
  Track(portGroup_, F::Port);
  Track(shutDownGroup_, F::ShutDownMode);
  Track(disablePowerSwitchCheck_, F::PowerSwitch);
  Track(restoreCentralUnitCheck_, F::RestoreCentralUnitAtQuit);
  Track(reportHeaderEdit_, F::ReportHeader);
  Track(feeModeCombo_, F::FeeMethod);
  Track(showNamesCheck_, F::ShowNamesAtFreeArrival);
  Track(onlyMainDisplayCheck_, F::OnlyShowMainDisplayDuringVote);
  Track(showMatterOrderCheck_, F::ShowMatterOrder);
  Track(languageCombo_, F::Language);
  Track(hallLanguageCombo_, F::HallLanguage);
  Track(passwordEdit_, F::Password);
  Track(confirmPasswordEdit_, F::ConfirmPassword);
  Track(onePasswordCheck_, F::OnePasswordIsEnough);
  Track(webEnabledCheck_, F::WebDisplayEnabled);
  // The address combo is editable. editTextChanged also fires on setEditText in ShowForm, where
  // loading_ keeps it from marking the field.
  connect(webAddressCombo_, &QComboBox::editTextChanged, this,
          [this] { MarkChanged(ConfigureField::WebDisplayAddress); });
  Track(webPortEdit_, F::WebDisplayPort);
  Track(webKeyEdit_, F::WebDisplayKey);
  Track(webHostsEdit_, F::WebDisplayAllowedHosts);
  Track(webCertificateEdit_, F::WebDisplayCertificate);
  Track(webPrivateKeyEdit_, F::WebDisplayPrivateKey);
  Track(webAllowHttpCheck_, F::WebDisplayAllowHttp);
  Track(webHttpPortEdit_, F::WebDisplayHttpPort);
  // Check i marks the field at ProtectDelegateSettings + i; for example, the third check marks
  // ProtectDelegateSettings + 2. The enum's order must therefore match protectChecks_.
  for (std::size_t i = 0; i < protectChecks_.size(); ++i)
    Track(protectChecks_[i],
          static_cast<F>(static_cast<int>(F::ProtectDelegateSettings) + static_cast<int>(i)));

  // Ties each time edit to its rule field and its change flag, so one loop wires all three edits.
  struct TimeFieldWiring {
    TimeEdit* edit;
    ConfigureRules::TimeField field;
    F flag;
  };
  for (const TimeFieldWiring& wiring :
       {TimeFieldWiring{warnAtTimeEdit_, ConfigureRules::TimeField::WarnAtTime, F::WarnAtTime},
        TimeFieldWiring{voteTimeEdit_, ConfigureRules::TimeField::VoteTime, F::VoteTime},
        TimeFieldWiring{displayDelayEdit_, ConfigureRules::TimeField::DisplayDelay,
                        F::DisplayDelay}}) {
    // Changed marks the field as the operator edits; Left validates the value when the edit is
    // left.
    connect(wiring.edit, &TimeEdit::Changed, this,
            [this, flag = wiring.flag] { MarkChanged(flag); });
    connect(wiring.edit, &TimeEdit::Left, this,
            [this, wiring] { TimeFieldLeft(wiring.edit, wiring.field, wiring.flag); });
  }

  // Typing or picking another port chooses the "other port" button.
  connect(otherPortCombo_, &QComboBox::editTextChanged, this, [this] {
    // FillOtherPorts and ShowForm also change this text. Those changes must neither move the radio
    // button nor mark the port.
    if (loading_)
      return;
    // comRadios_[0] is the other-port button.
    if (!comRadios_[0]->isChecked())
      comRadios_[0]->setChecked(true);
    MarkChanged(ConfigureField::Port);
  });
  // The dependent controls follow these two combos as they change, not only when OK is pressed.
  connect(speakerControlCombo_, &QComboBox::currentIndexChanged, this,
          &TConfigure::UpdateDependentControls);
  connect(replyFunctionCombo_, &QComboBox::currentIndexChanged, this,
          &TConfigure::UpdateDependentControls);
}

// While loading_ is set, changes made by the program are ignored, so only the operator's edits
// reach the change set.
void TConfigure::MarkChanged(ConfigureField field) {
  if (!loading_)
    rules_.Changes().Set(field);
}

void TConfigure::UpdateDependentControls() {
  // The privileged check applies only with speaker list control index 1, and the reply list check
  // only with reply function index 0. A disabled check keeps its value, and ReadForm still reads
  // it.
  privilegedCheck_->setEnabled(speakerControlCombo_->currentIndex() == 1);
  showReplyListCheck_->setEnabled(replyFunctionCombo_->currentIndex() == 0);
}

// Checks a time field as it is left: a refused value keeps the focus in the field, and an accepted
// one is rewritten in the standard format.
void TConfigure::TimeFieldLeft(TimeEdit* edit, ConfigureRules::TimeField field,
                               ConfigureField flag) {
  // No check runs while loading, while closing or when the dialog is hidden. Focus leaves the
  // field as the dialog goes away, and a refusal then would pull the focus back.
  if (loading_ || closing_ || !isVisible())
    return;
  const int seconds = rules_.CheckTimeField(field, edit->text());
  if (seconds < 0) {
    // CheckTimeField returns a negative number for a refused value. The focus is set back on the
    // next turn of the event loop, after the current focus change has finished.
    QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
    return;
  }
  // An accepted value is shown in the one format however it was typed, and the field is marked
  // even if only its layout changed.
  edit->setText(FormatTimeText(seconds));
  MarkChanged(flag);
}

// Lists each serial port that ComPortNumber maps to 0, once, followed by the fixed extra entry.
// Ports with a nonzero number have radio buttons of their own.
void TConfigure::FillOtherPorts() {
  otherPortCombo_->clear();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
    // On Windows this is the short port name; elsewhere it is the device path.
    const QString name = info.portName();
#else
    const QString name = info.systemLocation();
#endif
    if (ConfigureRules::ComPortNumber(name) == 0 && otherPortCombo_->findText(name) < 0)
      otherPortCombo_->addItem(name);
  }
  otherPortCombo_->addItem(QLatin1String(kSimulatedPort));
}

// loading_ stays set across the filling, so no setter marks a field. The sound controls are
// enabled only when the target has a wave output.
void TConfigure::LoadValues() {
  loading_ = true;
  FillOtherPorts();
  ShowForm(rules_.Load());
  const bool haveWaveOutput = target_.WaveOutputCount() > 0;
  showSelectedSound_->setEnabled(haveWaveOutput);
  playWarningSoundCheck_->setEnabled(haveWaveOutput);
  loading_ = false;
}

// Saves and restores loading_ rather than clearing it. A call from LoadValues thus leaves it set
// until LoadValues ends, while a call from OkButtonClick clears it again.
void TConfigure::ShowForm(const ConfigureForm& form) {
  const bool wasLoading = loading_;
  loading_ = true;
  chairmanUnitEdit_->setText(form.chairmanUnit);
  priorityUnitEdit_->setText(form.priorityUnit);
  chairmanModeCombo_->setCurrentIndex(form.chairmanMode);
  concSpeakersCombo_->setCurrentIndex(form.concurrentSpeakers);
  showReplyListCheck_->setChecked(form.showReplyList);
  speakerListSizeEdit_->setText(form.speakerListSize);
  speakerControlCombo_->setCurrentIndex(form.speakerListControl);
  privilegedCheck_->setChecked(form.privilegedAutomatic);
  replyFunctionCombo_->setCurrentIndex(form.replyFunction);
  replyListSizeEdit_->setText(form.replyListSize);
  warnAtTimeEdit_->setText(form.warnAtTime);
  interruptCheck_->setChecked(form.interruptSpeaker);
  limitReplyTimeCheck_->setChecked(form.limitReplyTime);
  warningSoundPath_ = form.warningSound;
  showSelectedSound_->setText(QFileInfo(form.warningSound).fileName());
  playWarningSoundCheck_->setChecked(form.useWarningSound);

  VoteModeButton(form.voteMode)->setChecked(true);
  VoteTypeButton(form.voteType)->setChecked(true);
  voteTimeEdit_->setText(form.voteTime);
  emphasizeCheck_->setChecked(form.emphasizeManualVoteResult);
  nonVotingAbsentCheck_->setChecked(form.nonVotingVotersAreAbsent);
  majorityRuleEdit_->setText(form.majorityRule);
  quorumRuleEdit_->setText(form.quorumRule);
  displayDelayEdit_->setText(form.displayDelay);

  // ReadForm writes button n as COMn. ComPortNumber gives the button number back, with 0 for a
  // port that is shown in the combo instead.
  const int port = ConfigureRules::ComPortNumber(form.port);
  comRadios_[static_cast<std::size_t>(port)]->setChecked(true);
  if (port == 0)
    otherPortCombo_->setEditText(form.port);
  ShutDownModeButton(form.shutDownMode)->setChecked(true);
  disablePowerSwitchCheck_->setChecked(form.disablePowerSwitch);
  restoreCentralUnitCheck_->setChecked(form.restoreCentralUnitAtQuit);

  reportHeaderEdit_->setText(form.reportHeader);
  feeModeCombo_->setCurrentIndex(form.feeMethod);
  showNamesCheck_->setChecked(form.showNamesAtFreeArrival);
  onlyMainDisplayCheck_->setChecked(form.onlyShowMainDisplayDuringVote);
  showMatterOrderCheck_->setChecked(form.showMatterOrder);
  // An unknown language makes findData return -1, so max selects the first entry rather than
  // leaving nothing chosen.
  languageCombo_->setCurrentIndex(std::max(languageCombo_->findData(form.language), 0));
  hallLanguageCombo_->setCurrentIndex(std::max(hallLanguageCombo_->findData(form.hallLanguage), 0));

  passwordEdit_->setText(form.password);
  confirmPasswordEdit_->setText(form.confirmPassword);
  onePasswordCheck_->setChecked(form.onePasswordIsEnough);
  for (std::size_t i = 0; i < protectChecks_.size(); ++i)
    protectChecks_[i]->setChecked(form.protect[i]);

  webEnabledCheck_->setChecked(form.webDisplayEnabled);
  webAddressCombo_->setEditText(form.webDisplayAddress);
  webPortEdit_->setText(form.webDisplayPort);
  webKeyEdit_->setText(form.webDisplayKey);
  webHostsEdit_->setText(form.webDisplayAllowedHosts);
  webCertificateEdit_->setText(form.webDisplayCertificate);
  webPrivateKeyEdit_->setText(form.webDisplayPrivateKey);
  webAllowHttpCheck_->setChecked(form.webDisplayAllowHttp);
  webHttpPortEdit_->setText(form.webDisplayHttpPort);
  // The API and cameras pages fill themselves from the same form.
  ShowApi(form);
  ShowCameras(form);

  // This runs after the combos are set, because their change signals do not fire when an index is
  // unchanged.
  UpdateDependentControls();
  loading_ = wasLoading;
}

// Builds a fresh form from the widgets only; any field no widget holds keeps ConfigureForm's
// default.
ConfigureForm TConfigure::ReadForm() const {
  ConfigureForm form;
  form.chairmanUnit = chairmanUnitEdit_->text();
  form.priorityUnit = priorityUnitEdit_->text();
  form.chairmanMode = chairmanModeCombo_->currentIndex();
  form.concurrentSpeakers = concSpeakersCombo_->currentIndex();
  form.showReplyList = showReplyListCheck_->isChecked();
  form.speakerListSize = speakerListSizeEdit_->text();
  form.speakerListControl = speakerControlCombo_->currentIndex();
  form.privilegedAutomatic = privilegedCheck_->isChecked();
  form.replyFunction = replyFunctionCombo_->currentIndex();
  form.replyListSize = replyListSizeEdit_->text();
  form.warnAtTime = warnAtTimeEdit_->text();
  form.interruptSpeaker = interruptCheck_->isChecked();
  form.limitReplyTime = limitReplyTimeCheck_->isChecked();
  form.warningSound = warningSoundPath_;
  form.useWarningSound = playWarningSoundCheck_->isChecked();

  // checkedId is -1 when no button in the group is checked.
  form.voteMode = voteModeGroup_->checkedId();
  form.voteType = voteTypeGroup_->checkedId();
  form.voteTime = voteTimeEdit_->text();
  form.emphasizeManualVoteResult = emphasizeCheck_->isChecked();
  form.nonVotingVotersAreAbsent = nonVotingAbsentCheck_->isChecked();
  form.majorityRule = majorityRuleEdit_->text();
  form.quorumRule = quorumRuleEdit_->text();
  form.displayDelay = displayDelayEdit_->text();

  const int port = portGroup_->checkedId();
  // Button n gives COMn; for example, button 3 gives COM3. The other-port button gives whatever
  // text the combo holds, whether typed or picked.
  form.port = port >= 1 ? QStringLiteral("COM%1").arg(port) : otherPortCombo_->currentText();
  form.shutDownMode = shutDownGroup_->checkedId();
  form.disablePowerSwitch = disablePowerSwitchCheck_->isChecked();
  form.restoreCentralUnitAtQuit = restoreCentralUnitCheck_->isChecked();

  form.reportHeader = reportHeaderEdit_->text();
  form.feeMethod = feeModeCombo_->currentIndex();
  form.showNamesAtFreeArrival = showNamesCheck_->isChecked();
  form.onlyShowMainDisplayDuringVote = onlyMainDisplayCheck_->isChecked();
  form.showMatterOrder = showMatterOrderCheck_->isChecked();
  form.language = languageCombo_->currentData().toString();
  form.hallLanguage = hallLanguageCombo_->currentData().toString();

  form.password = passwordEdit_->text();
  form.confirmPassword = confirmPasswordEdit_->text();
  form.onePasswordIsEnough = onePasswordCheck_->isChecked();
  for (std::size_t i = 0; i < protectChecks_.size(); ++i)
    form.protect[i] = protectChecks_[i]->isChecked();

  form.webDisplayEnabled = webEnabledCheck_->isChecked();
  // The address, allowed hosts and file paths are trimmed; the key and the ports are taken as
  // typed.
  form.webDisplayAddress = webAddressCombo_->currentText().trimmed();
  form.webDisplayPort = webPortEdit_->text();
  form.webDisplayKey = webKeyEdit_->text();
  form.webDisplayAllowedHosts = webHostsEdit_->text().trimmed();
  form.webDisplayCertificate = webCertificateEdit_->text().trimmed();
  form.webDisplayPrivateKey = webPrivateKeyEdit_->text().trimmed();
  form.webDisplayAllowHttp = webAllowHttpCheck_->isChecked();
  form.webDisplayHttpPort = webHttpPortEdit_->text();
  ReadApi(form);
  ReadCameras(form);
  return form;
}

// The form is shown again whatever Apply returns, so the operator sees any values the rules put
// back, such as a refused rule text restored to the one in force. closing_ is set before accept,
// so TimeFieldLeft runs no checks as the dialog hides.
void TConfigure::OkButtonClick() {
  ConfigureForm form = ReadForm();
  const bool close = rules_.Apply(form);
  ShowForm(form);
  if (close) {
    closing_ = true;
    accept();
  }
}

// The dialog closes only when the rules' Cancel returns true; otherwise it stays open.
void TConfigure::CancelButtonClick() {
  if (rules_.Cancel()) {
    closing_ = true;
    QDialog::reject();
  }
}

// Escape and the window's close button also end up here, so they follow the same rule as Cancel.
void TConfigure::reject() {
  CancelButtonClick();
}

void TConfigure::SelectWarningSoundFile(const QString& path) {
  warningSoundPath_ = path;
  showSelectedSound_->setText(QFileInfo(path).fileName());
  MarkChanged(ConfigureField::WarningSound);
}

// Called for each file highlighted in the file dialog. When the target has a wave output, the file
// is played as a preview.
void TConfigure::SoundFileHighlighted(const QString& path) {
  // The dialog reports the file it opens on; that is no choice of the operator.
  if (!previewArmed_) {
    // The first highlight after opening is skipped only when it is the preselected file, so
    // opening makes no sound. A different first file still plays.
    previewArmed_ = true;
    if (path == preselectedSound_)
      return;
  }
  if (target_.WaveOutputCount() > 0)
    preview_->Play(path);
}

void TConfigure::SelectWarningSoundClick() {
  QFileDialog dialog(this, Str(2003));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Wav (*.wav)"));
  // Rearmed on each opening, so the preselection test applies again.
  previewArmed_ = false;
  preselectedSound_ = warningSoundPath_;
  connect(&dialog, &QFileDialog::currentChanged, this, &TConfigure::SoundFileHighlighted);
  if (!warningSoundPath_.isEmpty()) {
    dialog.setDirectory(QFileInfo(warningSoundPath_).absolutePath());
    dialog.selectFile(warningSoundPath_);
  }
  // Only an accepted dialog with a selected file changes the sound; cancelling keeps the earlier
  // one.
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    SelectWarningSoundFile(dialog.selectedFiles().constFirst());
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Only a show by the program reloads the values, so edits survive minimizing.
void TConfigure::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    closing_ = false;
    LoadValues();
  }
  QDialog::showEvent(event);
}

bool TConfigure::eventFilter(QObject* watched, QEvent* event) {
  // A double-click on the shown sound name opens the file picker, and the event is not passed on.
  if (watched == showSelectedSound_ && event->type() == QEvent::MouseButtonDblClick) {
    SelectWarningSoundClick();
    return true;
  }
  // The field stands for the password in force until it is edited: typing replaces it whole.
  if (watched == passwordEdit_ && event->type() == QEvent::FocusIn &&
      !rules_.Changes().Test(ConfigureField::Password))
    QTimer::singleShot(0, passwordEdit_, &QLineEdit::selectAll);
  return QDialog::eventFilter(watched, event);
}

}  // namespace murmex
