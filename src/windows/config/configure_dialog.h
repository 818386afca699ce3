/*
 * Declares the configuration dialog. It builds its pages of controls and moves values between
 * those controls and a ConfigureForm. The form goes to a ConfigureRules member, which loads values
 * into it and applies it. The Track overloads tie each control to one ConfigureField flag, so only
 * edited values count as changed. The page builders fill the control members; until they run,
 * every accessor below returns null. Accessors that take an index clamp an out-of-range index to
 * the first item.
 */
#pragma once

#include "windows/config/configure_form.h"
#include "windows/config/configure_rules.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace murmex {

class ConfigureTarget;
class SettingsStore;
class SoundPreview;
class TimeEdit;
class UserPrompts;
struct ProgramSettings;

// The configuration dialog: conference, voting, devices, program, security, web display and
// camera settings on seven pages. Each showing starts from the values in force; OK applies and
// stores the changed values and closes unless one was refused; Cancel discards the edits.
class TConfigure : public QDialog {
  Q_OBJECT

 public:
  // The target is held by reference in target_, so it must outlive the dialog. The store, program
  // settings and prompts are not kept as members of the dialog itself.
  TConfigure(ConfigureTarget& target, SettingsStore& store, ProgramSettings& program,
             UserPrompts& prompts, QWidget* parent = nullptr);
  ~TConfigure() override;

  // Fills the controls with the values in force (also done each time the dialog is shown).
  void LoadValues();
  // The OK and Cancel buttons; each closes the dialog when its rules allow it.
  void OkButtonClick();
  void CancelButtonClick();
  // A sound file was chosen in the sound file dialog.
  void SelectWarningSoundFile(const QString& path);
  // Opens the sound file dialog (the "..." button and a double click on the file name).
  void SelectWarningSoundClick();

  // QDialog calls reject on Escape and on the window's close button, so overriding it sends those
  // paths through this class rather than straight to QDialog's close.
  void reject() override;

  // Controls, for the main window's tests and the screenshots.
  QTabWidget* Pages() const { return pages_; }
  QLineEdit* ChairmanUnitEdit() const { return chairmanUnitEdit_; }
  QLineEdit* PriorityUnitEdit() const { return priorityUnitEdit_; }
  QComboBox* ChairmanModeComboBox() const { return chairmanModeCombo_; }
  QComboBox* NumberOfConcurrentSpeakersComboBox() const { return concSpeakersCombo_; }
  QCheckBox* ShowReplyListCheckBox() const { return showReplyListCheck_; }
  QLineEdit* SpeakerListSizeEdit() const { return speakerListSizeEdit_; }
  QComboBox* SpeakerQueueControlComboBox() const { return speakerControlCombo_; }
  QCheckBox* PriviligedSpeakersAutomaticCheckBox() const { return privilegedCheck_; }
  QComboBox* ReplicateControlComboBox() const { return replyFunctionCombo_; }
  QLineEdit* ReplyListSizeEdit() const { return replyListSizeEdit_; }
  TimeEdit* WarnAtTimeEdit() const { return warnAtTimeEdit_; }
  QCheckBox* InterruptSpeakerCheck() const { return interruptCheck_; }
  QCheckBox* LimitReplyTimeCheckBox() const { return limitReplyTimeCheck_; }
  QLineEdit* ShowSelectedSound() const { return showSelectedSound_; }
  QToolButton* SelectWarningSound() const { return selectWarningSound_; }
  QCheckBox* PlayWarningSoundCheck() const { return playWarningSoundCheck_; }
  // Item clamps the index, so any item outside 0 … 1 returns the first radio. For example,
  // VoteModeButton(5) gives voteModeRadios_[0].
  QRadioButton* VoteModeButton(int item) const { return voteModeRadios_[Item(item, 2)]; }
  QRadioButton* VoteTypeButton(int item) const { return voteTypeRadios_[Item(item, 2)]; }
  TimeEdit* VoteTimeEdit() const { return voteTimeEdit_; }
  QCheckBox* EmphasizeManualVoteResultCheckBox() const { return emphasizeCheck_; }
  QCheckBox* NonVotingVotersAreAbsentCheckBox() const { return nonVotingAbsentCheck_; }
  QLineEdit* MajorityRuleEdit() const { return majorityRuleEdit_; }
  QLineEdit* QuorumRuleEdit() const { return quorumRuleEdit_; }
  TimeEdit* VoteResultDisplayDelayTimeEdit() const { return displayDelayEdit_; }
  // COM1 … COM4 for 1 … 4; 0 is the choice of another port named in OtherPortComboBox.
  QRadioButton* ComRadioButton(int port) const { return comRadios_[Item(port, 5)]; }
  QComboBox* OtherPortComboBox() const { return otherPortCombo_; }
  QRadioButton* ShutDownModeButton(int item) const { return shutDownRadios_[Item(item, 3)]; }
  QCheckBox* DisableDelegateUnitPowerSwitchCheckBox() const { return disablePowerSwitchCheck_; }
  QCheckBox* RestoreCentralUnitAtQuitCheckBox() const { return restoreCentralUnitCheck_; }
  QLineEdit* ReportHeaderEdit() const { return reportHeaderEdit_; }
  QComboBox* FeeModeComboBox() const { return feeModeCombo_; }
  QCheckBox* ShowNamesAtFreeArrivalCheckBox() const { return showNamesCheck_; }
  QCheckBox* OnlyShowMainDisplayDuringVoteCheckBox() const { return onlyMainDisplayCheck_; }
  QCheckBox* ShowMatterOrderCheckBox() const { return showMatterOrderCheck_; }
  QComboBox* LanguageComboBox() const { return languageCombo_; }
  QComboBox* HallLanguageComboBox() const { return hallLanguageCombo_; }
  QLineEdit* PasswordEdit() const { return passwordEdit_; }
  QLineEdit* ConfirmPasswordEdit() const { return confirmPasswordEdit_; }
  QCheckBox* OnePasswordIsEnoughCheckBox() const { return onePasswordCheck_; }
  // Six boxes, items 0 … 5, in the order of their texts on the security page. Any other item
  // returns the first box.
  QCheckBox* ProtectCheckBox(int item) const { return protectChecks_[Item(item, 6)]; }
  QCheckBox* WebDisplayEnabledCheckBox() const { return webEnabledCheck_; }
  QComboBox* WebDisplayAddressComboBox() const { return webAddressCombo_; }
  QLineEdit* WebDisplayPortEdit() const { return webPortEdit_; }
  QLineEdit* WebDisplayKeyEdit() const { return webKeyEdit_; }
  QLineEdit* WebDisplayAllowedHostsEdit() const { return webHostsEdit_; }
  QLineEdit* WebDisplayCertificateEdit() const { return webCertificateEdit_; }
  QLineEdit* WebDisplayPrivateKeyEdit() const { return webPrivateKeyEdit_; }
  QCheckBox* WebDisplayAllowHttpCheckBox() const { return webAllowHttpCheck_; }
  QLineEdit* WebDisplayHttpPortEdit() const { return webHttpPortEdit_; }
  QCheckBox* ApiEnabledCheckBox() const { return apiEnabledCheck_; }
  // Name and key, one row per client.
  QTableWidget* ApiClientsTable() const { return apiClients_; }
  QPushButton* AddApiClientButton() const { return addApiClient_; }
  QPushButton* WithdrawApiKeyButton() const { return withdrawApiKey_; }
  QCheckBox* CameraFollowCheckBox() const { return cameraFollowCheck_; }
  QCheckBox* CameraChairmanFirstCheckBox() const { return cameraChairmanCheck_; }
  QLineEdit* CameraHoldTimeEdit() const { return cameraHoldEdit_; }
  // Camera 1 … 8 (item 0 … 7).
  QComboBox* CameraProtocolComboBox(int item) const { return cameraProtocol_[Item(item, 8)]; }
  // Like the protocol box, each of these clamps item to 0 … 7, so camera 9 (item 8) reads back as
  // camera 1.
  QLineEdit* CameraAddressEdit(int item) const { return cameraAddress_[Item(item, 8)]; }
  QLineEdit* CameraPortEdit(int item) const { return cameraPort_[Item(item, 8)]; }
  QLineEdit* CameraOverviewEdit(int item) const { return cameraOverview_[Item(item, 8)]; }
  // Seat, camera and preset, one row per seat.
  QTableWidget* CameraSeatsTable() const { return cameraSeats_; }
  QPushButton* AddCameraSeatButton() const { return addCameraSeat_; }
  QPushButton* RemoveCameraSeatButton() const { return removeCameraSeat_; }
  QPushButton* OKButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 protected:
  // Overridden so that each showing starts again from the values in force, as LoadValues
  // describes.
  void showEvent(QShowEvent* event) override;
  // The page builders install this filter on the sound file name field and on the password field.
  // Those two are the objects it sees.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Maps any item below 0, or at or above count, to 0, so the accessors never index past their
  // fixed arrays. For example, Item(7, 8) is 7, and both Item(8, 8) and Item(-1, 8) are 0. The
  // count passed must not exceed the array's size.
  static std::size_t Item(int item, int count) {
    return static_cast<std::size_t>(item >= 0 && item < count ? item : 0);
  }

  // Each builder creates one page's controls and stores them in the members below. The accessors
  // and the form transfer depend on these members being set.
  QWidget* BuildConferencePage();
  QWidget* BuildVotingPage();
  QWidget* BuildDevicesPage();
  QWidget* BuildProgramPage();
  QWidget* BuildSecurityPage();
  QWidget* BuildWebDisplayPage();
  QWidget* BuildApiClients();
  // ShowApi writes the event API switch and the client rows from a form into the controls; ReadApi
  // copies them back into a form. ShowCameras and ReadCameras do the same for the cameras page.
  void ShowApi(const ConfigureForm& form);
  void ReadApi(ConfigureForm& form) const;
  QWidget* BuildCamerasPage();
  void ShowCameras(const ConfigureForm& form);
  void ReadCameras(ConfigureForm& form) const;
  // Track has one overload per kind of control, so that a check box, combo box, line edit or radio
  // group can each be tied to a single ConfigureField flag.
  void ConnectChanges();
  void Track(QCheckBox* box, ConfigureField field);
  void Track(QComboBox* box, ConfigureField field);
  void Track(QLineEdit* edit, ConfigureField field);
  void Track(QButtonGroup* group, ConfigureField field);
  void MarkChanged(ConfigureField field);
  // Pairs a time field's check in ConfigureRules with the change flag of the same value.
  void TimeFieldLeft(TimeEdit* edit, ConfigureRules::TimeField field, ConfigureField flag);
  void UpdateDependentControls();
  void FillOtherPorts();
  void SoundFileHighlighted(const QString& path);

  // ReadForm only reads the controls, hence const. ShowForm writes them, and the pair are meant as
  // inverses over the same controls.
  ConfigureForm ReadForm() const;
  void ShowForm(const ConfigureForm& form);

  ConfigureTarget& target_;
  // Owned by value, so the rules object and its change state live exactly as long as the dialog.
  ConfigureRules rules_;
  SoundPreview* preview_ = nullptr;
  QString warningSoundPath_;
  bool loading_ = false;
  bool closing_ = false;
  bool previewArmed_ = false;
  QString preselectedSound_;

  // The tab widget that holds the pages, in the order they are added.
  QTabWidget* pages_ = nullptr;
  QLineEdit* chairmanUnitEdit_ = nullptr;
  QLineEdit* priorityUnitEdit_ = nullptr;
  QComboBox* chairmanModeCombo_ = nullptr;
  QComboBox* concSpeakersCombo_ = nullptr;
  QCheckBox* showReplyListCheck_ = nullptr;
  QLineEdit* speakerListSizeEdit_ = nullptr;
  QComboBox* speakerControlCombo_ = nullptr;
  QCheckBox* privilegedCheck_ = nullptr;
  QComboBox* replyFunctionCombo_ = nullptr;
  QLineEdit* replyListSizeEdit_ = nullptr;
  TimeEdit* warnAtTimeEdit_ = nullptr;
  QCheckBox* interruptCheck_ = nullptr;
  QCheckBox* limitReplyTimeCheck_ = nullptr;
  QLineEdit* showSelectedSound_ = nullptr;
  QToolButton* selectWarningSound_ = nullptr;
  QCheckBox* playWarningSoundCheck_ = nullptr;

  // The button ids are 0 and 1 in radio order, as RadioGroup assigns them, so an id equals its
  // index in voteModeRadios_. The vote type group below follows the same rule.
  QButtonGroup* voteModeGroup_ = nullptr;
  std::array<QRadioButton*, 2> voteModeRadios_{};
  QButtonGroup* voteTypeGroup_ = nullptr;
  std::array<QRadioButton*, 2> voteTypeRadios_{};
  TimeEdit* voteTimeEdit_ = nullptr;
  QCheckBox* emphasizeCheck_ = nullptr;
  QCheckBox* nonVotingAbsentCheck_ = nullptr;
  QLineEdit* majorityRuleEdit_ = nullptr;
  QLineEdit* quorumRuleEdit_ = nullptr;
  TimeEdit* displayDelayEdit_ = nullptr;

  // Ids 1 … 4 are COM1 … COM4 and id 0 is the "other port" radio, so a checked id is also the
  // index into comRadios_.
  QButtonGroup* portGroup_ = nullptr;
  std::array<QRadioButton*, 5> comRadios_{};
  QComboBox* otherPortCombo_ = nullptr;
  QButtonGroup* shutDownGroup_ = nullptr;
  // Ids 0 … 2, matching the array index.
  std::array<QRadioButton*, 3> shutDownRadios_{};
  QCheckBox* disablePowerSwitchCheck_ = nullptr;
  QCheckBox* restoreCentralUnitCheck_ = nullptr;

  QLineEdit* reportHeaderEdit_ = nullptr;
  QComboBox* feeModeCombo_ = nullptr;
  QCheckBox* showNamesCheck_ = nullptr;
  QCheckBox* onlyMainDisplayCheck_ = nullptr;
  QCheckBox* showMatterOrderCheck_ = nullptr;
  QComboBox* languageCombo_ = nullptr;
  QComboBox* hallLanguageCombo_ = nullptr;

  QLineEdit* passwordEdit_ = nullptr;
  QLineEdit* confirmPasswordEdit_ = nullptr;
  QCheckBox* onePasswordCheck_ = nullptr;
  std::array<QCheckBox*, 6> protectChecks_{};

  QCheckBox* webEnabledCheck_ = nullptr;
  QComboBox* webAddressCombo_ = nullptr;
  QLineEdit* webPortEdit_ = nullptr;
  QLineEdit* webKeyEdit_ = nullptr;
  QLineEdit* webHostsEdit_ = nullptr;
  QLineEdit* webCertificateEdit_ = nullptr;
  QLineEdit* webPrivateKeyEdit_ = nullptr;
  QCheckBox* webAllowHttpCheck_ = nullptr;
  QLineEdit* webHttpPortEdit_ = nullptr;

  QCheckBox* apiEnabledCheck_ = nullptr;
  QTableWidget* apiClients_ = nullptr;
  QPushButton* addApiClient_ = nullptr;
  QPushButton* withdrawApiKey_ = nullptr;

  QCheckBox* cameraFollowCheck_ = nullptr;
  QCheckBox* cameraChairmanCheck_ = nullptr;
  QLineEdit* cameraHoldEdit_ = nullptr;
  // One control per camera in each array, sized by ConfigureForm::kCameras so that index i matches
  // form.cameras[i].
  std::array<QComboBox*, ConfigureForm::kCameras> cameraProtocol_{};
  std::array<QLineEdit*, ConfigureForm::kCameras> cameraAddress_{};
  std::array<QLineEdit*, ConfigureForm::kCameras> cameraPort_{};
  std::array<QLineEdit*, ConfigureForm::kCameras> cameraOverview_{};
  QTableWidget* cameraSeats_ = nullptr;
  QPushButton* addCameraSeat_ = nullptr;
  QPushButton* removeCameraSeat_ = nullptr;

  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace murmex
