#pragma once

#include "rules/meeting/conference_session.h"
#include "windows/meeting/prompt_time_form.h"

#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace murmex {

class ReportService;
class SettingsStore;
class TEditAgendaForm;
struct ReportDocument;

// The conference dashboard: starts and stops a meeting through the time prompt, steps through
// the agenda, and hands the matter to the public display. The main window shows it modally; it
// closes at once while the conference runs, and after a stopped conference its closing resets
// everything for the next meeting. The rules live in ConferenceSession; this window mirrors
// them.
class TConferenceDashForm : public QDialog {
  Q_OBJECT

 public:
  // clock gives the local time (system clock when empty); it feeds the time prompt and the clock
  // text of the attendance log.
  TConferenceDashForm(DelegateDatabase& dm, MessageSink& messages, ConferenceDashHost& host,
                      SettingsStore& settings, TEditAgendaForm& agenda, QWidget* parent = nullptr,
                      ConferenceSession::Clock clock = {});
  ~TConferenceDashForm() override;

  ConferenceSession& Session() { return *session_; }
  TDialogPromptTimeForm& TimePrompt() { return *timePrompt_; }

  QPushButton* StartConferenceButton() const { return startButton_; }
  QPushButton* StopConferenceButton() const { return stopButton_; }
  QPushButton* NextMatterButton() const { return nextButton_; }
  QPushButton* PriorMatterButton() const { return backButton_; }
  QPushButton* EditAgendaButton() const { return editAgendaButton_; }
  QPushButton* CloseButton() const { return closeButton_; }
  QToolButton* PrintButton() const { return printButton_; }
  QToolButton* ExportButton() const { return exportButton_; }
  QLineEdit* MatterEdit() const { return matterEdit_; }
  QLineEdit* MatterOrderEdit() const { return matterOrderEdit_; }
  QLineEdit* StartTimeEdit() const { return startTimeEdit_; }
  QLineEdit* StopTimeEdit() const { return stopTimeEdit_; }
  QLabel* MatterLabel() const { return matterLabel_; }
  QLabel* MatterOrderLabel() const { return matterOrderLabel_; }
  // Print: attendance, fees. Export: attendance RTF, attendance Excel, fees RTF, fees Excel.
  QList<QAction*> ReportItems() const;

  // The print and export commands of the attendance and fee reports; their items stay disabled
  // until a report service is set.
  void SetReportService(ReportService* reports);

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartConferenceButtonClick();
  void StopConferenceButtonClick();
  void NextMatterButtonClick();
  void PriorMatterButtonClick();
  void EditAgendaButtonClick();
  void MatterEditChange();
  void ApplyControls();
  void ShowMatterOnDisplay();
  void ReadPlacement();
  void EnableReportItems();
  ReportDocument ConferenceReport(bool fees) const;
  void PrintReport(bool fees);
  void ExportReport(bool fees, bool excel);

  DelegateDatabase& dm_;
  ConferenceDashHost& host_;
  SettingsStore& settings_;
  TEditAgendaForm& agenda_;
  ReportService* reports_ = nullptr;
  std::unique_ptr<ConferenceSession> session_;
  TDialogPromptTimeForm* timePrompt_ = nullptr;
  bool matterTyped_ = false;
  bool applying_ = false;
  int matterChangesShown_ = 0;

  QPushButton* startButton_ = nullptr;
  QPushButton* stopButton_ = nullptr;
  QPushButton* nextButton_ = nullptr;
  QPushButton* backButton_ = nullptr;
  QPushButton* editAgendaButton_ = nullptr;
  QPushButton* closeButton_ = nullptr;
  QToolButton* printButton_ = nullptr;
  QToolButton* exportButton_ = nullptr;
  QAction* printAttendanceItem_ = nullptr;
  QAction* printFeeItem_ = nullptr;
  QAction* exportAttendanceRtfItem_ = nullptr;
  QAction* exportAttendanceExcelItem_ = nullptr;
  QAction* exportFeeRtfItem_ = nullptr;
  QAction* exportFeeExcelItem_ = nullptr;
  QLabel* matterLabel_ = nullptr;
  QLabel* matterOrderLabel_ = nullptr;
  QLineEdit* matterEdit_ = nullptr;
  QLineEdit* matterOrderEdit_ = nullptr;
  QLineEdit* startTimeEdit_ = nullptr;
  QLineEdit* stopTimeEdit_ = nullptr;
  bool placementKnown_ = false;  // a stored or shown position, not that of a new window
};

}  // namespace murmex
