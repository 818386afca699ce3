#pragma once

#include "rules/meeting/roll_call.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace murmex {

class WindowProgressSink;

// The roll-call dashboard: the operator chooses a method, starts the roll call, steps through
// the seats with the navigator and marks them by hand or lets the delegate units answer. The
// main window shows it modally and hands it the units' answers and its 500 ms tick. The rules
// live in RollCall; this window mirrors them.
class TRollCallDashForm : public QDialog {
  Q_OBJECT

 public:
  // Navigator buttons, in their order.
  enum NavigatorButton { kFirst = 0, kPrior, kNext, kLast, kNavigatorCount };

  TRollCallDashForm(DelegateDatabase& dm, MessageSink& messages, RollCallDashHost& host,
                    QWidget* parent = nullptr);
  ~TRollCallDashForm() override;

  RollCall& Core() { return *rollCall_; }
  // The hall's quorum text for the number present so far while the roll call runs, and for the
  // attendance in force when it does not.
  void SetQuorumSource(std::function<QString(int present, bool running)> source) {
    quorumSource_ = std::move(source);
  }
  QLabel* QuorumShow() const { return quorumShow_; }

  // A unit's request key (RequestReceived of the controller).
  void RequestReceived(std::uint32_t unit);
  // The main window's periodic tick.
  void TickHandler();

  QGroupBox* RollCallTypeRadioGroup() const { return methodGroup_; }
  QRadioButton* MethodButton(RollCallMethod method) const {
    return methodButtons_[static_cast<std::size_t>(method)];
  }
  QPushButton* StartButton() const { return startButton_; }
  QPushButton* PresentButton() const { return presentButton_; }
  QPushButton* AbsentButton() const { return absentButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  QPushButton* CloseButton() const { return closeButton_; }
  QToolButton* Navigator(NavigatorButton button) const {
    return navigator_[static_cast<std::size_t>(button)];
  }
  QLineEdit* NumberOfPresentEdit() const { return numberOfPresentEdit_; }
  // The result of the last finished roll call ("Присутствует: 31 из 40"), shown until the next
  // Start.
  QLabel* ResultLabel() const { return resultLabel_; }
  // The notice that gathers the verify method's wrong answers while it is open; nullptr until
  // the first one.
  QDialog* WrongAnswersNotice() const { return wrongAnswersNotice_; }
  QLabel* WrongAnswersLabel() const { return wrongAnswersLabel_; }
  // SeatNumber, DelegateNameLookup, DelegateOrganisationLookup, DelegateFunctionLookup,
  // Present, DelegateUnitID.
  QLineEdit* SeatField(const QString& field) const;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct DataField {
    QString field;
    QLineEdit* edit = nullptr;
  };

  void StartButtonClick();
  void PresentButtonClick();
  void AbsentButtonClick();
  void CancelButtonClick();
  void CloseButtonClick();
  void NavigatorClick(NavigatorButton button);
  RollCallMethod ChosenMethod() const;
  // Enables the controls for the roll call's state and shows the current seat and the count.
  void ApplyControls();
  void ShowCurrentSeat();
  // Opens the notice of wrong answers, or writes the new ones into the open one.
  void ShowWrongAnswers(const RollCallWrongAnswers& wrong);

  DelegateDatabase& dm_;
  MessageSink& messages_;
  RollCallDashHost& host_;
  std::unique_ptr<WindowProgressSink> progress_;
  std::unique_ptr<RollCall> rollCall_;

  QGroupBox* methodGroup_ = nullptr;
  QButtonGroup* methodChoice_ = nullptr;
  std::array<QRadioButton*, 3> methodButtons_{};
  QPushButton* startButton_ = nullptr;
  QPushButton* presentButton_ = nullptr;
  QPushButton* absentButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  std::array<QToolButton*, kNavigatorCount> navigator_{};
  std::array<DataField, 6> fields_{};
  QLineEdit* numberOfPresentEdit_ = nullptr;
  QLabel* quorumShow_ = nullptr;
  std::function<QString(int, bool)> quorumSource_;
  QLabel* resultLabel_ = nullptr;
  QDialog* wrongAnswersNotice_ = nullptr;
  QLabel* wrongAnswersLabel_ = nullptr;
};

}  // namespace murmex
