#pragma once

#include "rules/units/unit_test_run.h"

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace murmex {

class UnitTestTable;
class TimeEdit;
class UnitTestHost;
class UnitTestTableModel;

// Checks seat by seat that each delegate unit answers the central unit: a contact test calls
// every unit a few times, a duration test calls pass after pass for up to a day. Shown modally
// from the main window; the results go into the unit test table for the report.
class TDelegateUnitTestForm : public QDialog {
  Q_OBJECT
 public:
  TDelegateUnitTestForm(UnitTestHost& host, UnitTestTable& table, QWidget* parent = nullptr);
  ~TDelegateUnitTestForm() override;

  // A unit's request with its battery reading (the controller's RequestReceived).
  void RequestReceived(std::uint32_t unit, int reading);
  // Once a second from the main window's tick.
  void TickSecond();

  void StartButtonClick();
  void DoneButtonClick();
  // Leaving the test time field.
  void TestTimeEditExit();

  const UnitTestRun& Run() const { return run_; }
  // Controls, for tests and screenshots.
  QTabWidget* Pages() const { return pages_; }
  QRadioButton* TestWhatButton(int index) const;
  QRadioButton* TestHowButton(int index) const;
  QSpinBox* RetryCountUpDown() const { return retry_; }
  QSpinBox* TimeoutUpDown() const { return timeout_; }
  TimeEdit* TestTimeEdit() const { return testTime_; }
  QPushButton* StartButton() const { return startButton_; }
  QPushButton* DoneButton() const { return doneButton_; }
  QPushButton* PrintButton() const { return printButton_; }
  QToolButton* ExportButton() const { return exportButton_; }
  QLineEdit* TestCountField() const { return testCount_; }
  QLineEdit* FailCountField() const { return failCount_; }
  QLineEdit* StateField() const { return state_; }
  QLineEdit* RunningTimeField() const { return runningTime_; }
  QTableView* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  QWidget* CreateControlPage();
  QWidget* CreateSettingsPage();
  // Step 1: the unit list from the seat information.
  void BuildUnitList();
  // Step 2: the test time from the test kind, the retry count and the number of units.
  void ComputeTestTime();
  void ShowFigures();
  void SetSettingsEnabled(bool enabled);
  void TestFinished();
  bool CanLeaveResults();
  bool FormCloseQuery();
  void SizeColumns();

  UnitTestHost& host_;
  UnitTestTable& table_;
  UnitTestRun run_;
  UnitTestTableModel* model_ = nullptr;
  int previousPage_ = 0;
  bool switchingPage_ = false;

  QTabWidget* pages_ = nullptr;
  QButtonGroup* testWhat_ = nullptr;
  QButtonGroup* testHow_ = nullptr;
  QSpinBox* retry_ = nullptr;
  QSpinBox* timeout_ = nullptr;
  TimeEdit* testTime_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* doneButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QToolButton* exportButton_ = nullptr;
  QLineEdit* testCount_ = nullptr;
  QLineEdit* failCount_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* runningTime_ = nullptr;
  QTableView* grid_ = nullptr;
};

}  // namespace murmex
