/*
 * Declares the vote dashboard dialog, which owns its VoteSession and keeps references only to the
 * controller, the message sink and the settings, so those three must outlive it. The handlers are
 * public, so callers can run them directly as well as through the controls. Every control has an
 * accessor that returns the raw widget pointer, and every such pointer starts as null. The private
 * flags, the vote seconds and the chosen during/after items hold the form's own input state
 * between handlers, while the vote itself is reached through Session().
 */
#pragma once

#include "rules/meeting/vote_session.h"

#include <QDialog>

#include <array>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace murmex {

class DurationEdit;
class SettingsStore;
class VoteDecisionPanel;

// The vote dashboard: the operator sets each vote up (time, open or closed, what yes and no
// mean, the matter), starts, ends, cancels and clears it, and follows the live tally. The rules
// live in VoteSession; this window wires its controls to it and shows its view.
class TVoteDashForm : public QDialog {
  Q_OBJECT

 public:
  // Of the references taken here, only the controller, the message sink and the settings have a
  // field in this class; those must stay alive as long as the form.
  TVoteDashForm(ConferenceController& controller, VotePolling& votes, SeatInformation& seats,
                DelegateDatabase& dm, MessageSink& messages, VoteDashHost& host,
                SettingsStore& settings, QWidget* parent = nullptr);
  ~TVoteDashForm() override;

  // Dereferences session_ without a check, so it needs the owned session to be set.
  VoteSession& Session() { return *session_; }
  // HandleBadReadingsButton opens the bad-readings window through this.
  void SetBadReadingsOpener(std::function<void()> open) { openBadReadings_ = std::move(open); }

  // ---- handlers ----
  void StartVoteButtonClick();
  void VoteDoneButtonClick();
  void CancelVoteButtonClick();
  void ClearVoteSystemButtonClick();
  void ExitVoteButtonClick();
  void VoteExecuteButtonClick();
  // The time field was left; false when its text was refused (the focus goes back to it).
  bool VoteTimeEditExit();
  void ShowView();

  // ---- controls, for tests and screenshots ----
  QLineEdit* VoteInfoEdit() const { return voteInfoEdit_; }
  DurationEdit* VoteTimeEdit() const { return voteTimeEdit_; }
  QPushButton* VoteExecuteButton() const { return applyButton_; }
  QLineEdit* YesVoteDescriptionEdit() const { return yesEdit_; }
  QLineEdit* NoVoteDescriptionEdit() const { return noEdit_; }
  // Indexes a two-element std::array with operator[], which does no bounds check, so index must be
  // 0 or 1.
  QRadioButton* VoteTypeItem(int index) const { return voteTypeItems_[index]; }
  // index must lie in 0..4, the five radio buttons held in duringItems_; the array access is
  // unchecked.
  QRadioButton* DuringItem(int index) const { return duringItems_[index]; }
  // index must lie in 0..4, like DuringItem, here over afterItems_.
  QRadioButton* AfterItem(int index) const { return afterItems_[index]; }
  QLineEdit* NumberOfVotersShow() const { return votersShow_; }
  QLineEdit* VoteTimeLeftShow() const { return timeLeftShow_; }
  QLineEdit* NumberOfVotesMadeShow() const { return votesMadeShow_; }
  QLineEdit* BadVoteReadingsShow() const { return badShow_; }
  QLineEdit* YesVotesShow() const { return yesShow_; }
  QLineEdit* NoVotesShow() const { return noShow_; }
  QLineEdit* AbstainVotesShow() const { return abstainShow_; }
  QLineEdit* AbsentVotesShow() const { return absentShow_; }
  QLineEdit* NumberOfFinalVoteReadingsLeftShow() const { return finalLeftShow_; }
  QPushButton* HandleBadReadingsButton() const { return handleButton_; }
  QPushButton* StartVoteButton() const { return startButton_; }
  QPushButton* VoteDoneButton() const { return doneButton_; }
  QToolButton* PrintVoteResultButton() const { return printButton_; }
  QToolButton* ExportVoteResultButton() const { return exportButton_; }
  QPushButton* ClearVoteSystemButton() const { return clearButton_; }
  QPushButton* ExitVoteButton() const { return exitButton_; }
  QPushButton* CancelVoteButton() const { return cancelButton_; }
  QLineEdit* MatterEdit() const { return matterEdit_; }
  QLineEdit* MatterOrderEdit() const { return matterOrderEdit_; }
  QPushButton* NextMatterButton() const { return nextButton_; }
  QPushButton* PriorMatterButton() const { return backButton_; }
  QPushButton* EditAgendaButton() const { return editAgendaButton_; }
  VoteDecisionPanel* DecisionPanel() const { return decisionPanel_; }
  // Print: short, long, automatic short, automatic long; export likewise (RTF).
  QList<QAction*> ResultItems() const;

  // Overrides QDialog::done, which accept(), reject() and closing the dialog with Escape all end
  // up calling.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* AddShow(QGridLayout* grid, int row, int column, int caption, int hint,
                     const char* name);
  void ResetInputs();
  void UpdateApply();
  VoteApplyEntry Pending() const;
  void ChooseDuring(int index);
  void ChooseAfter(int index);
  void AutomaticItemsChanged();

  ConferenceController& controller_;
  MessageSink& messages_;
  SettingsStore& settings_;
  // The session the dashboard works through; the form owns it alone, and it goes with the form.
  std::unique_ptr<VoteSession> session_;
  // Stays empty until SetBadReadingsOpener is called.
  std::function<void()> openBadReadings_;
  bool resetting_ = false;
  bool exiting_ = false;
  bool timeChanged_ = false;
  bool timeEdited_ = false;
  bool yesChanged_ = false;
  bool noChanged_ = false;
  bool matterChanged_ = false;
  // Starts at -1, below any count of seconds.
  int voteSeconds_ = -1;
  // Index into the five during items, starting at the first; ChooseDuring takes the same kind of
  // index.
  int duringChoice_ = 0;
  // Index into the five after items, starting at the first, as ChooseAfter takes it.
  int afterChoice_ = 0;

  QLineEdit* voteInfoEdit_ = nullptr;
  DurationEdit* voteTimeEdit_ = nullptr;
  QPushButton* applyButton_ = nullptr;
  QLineEdit* yesEdit_ = nullptr;
  QLineEdit* noEdit_ = nullptr;
  QGroupBox* voteTypeGroup_ = nullptr;
  QButtonGroup* voteType_ = nullptr;
  // The two vote-type radio buttons; VoteTypeItem hands them out by position.
  std::array<QRadioButton*, 2> voteTypeItems_{};
  QButtonGroup* during_ = nullptr;
  QButtonGroup* after_ = nullptr;
  // Five items per group, so DuringItem and AfterItem accept indexes 0 to 4 only.
  std::array<QRadioButton*, 5> duringItems_{};
  std::array<QRadioButton*, 5> afterItems_{};
  QLineEdit* votersShow_ = nullptr;
  QLineEdit* timeLeftShow_ = nullptr;
  QLineEdit* votesMadeShow_ = nullptr;
  QLineEdit* badShow_ = nullptr;
  QLineEdit* yesShow_ = nullptr;
  QLineEdit* noShow_ = nullptr;
  QLineEdit* abstainShow_ = nullptr;
  QLineEdit* absentShow_ = nullptr;
  QLineEdit* finalLeftShow_ = nullptr;
  QPushButton* handleButton_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* doneButton_ = nullptr;
  QToolButton* printButton_ = nullptr;
  QToolButton* exportButton_ = nullptr;
  QList<QAction*> printItems_;
  QList<QAction*> exportItems_;
  QPushButton* clearButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QLineEdit* matterEdit_ = nullptr;
  QLineEdit* matterOrderEdit_ = nullptr;
  VoteDecisionPanel* decisionPanel_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* editAgendaButton_ = nullptr;
};

}  // namespace murmex
