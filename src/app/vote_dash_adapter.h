#pragma once

#include "reports/vote_reports.h"
#include "rules/meeting/vote_dash_host.h"

#include <QPointer>

#include <memory>

class QProgressDialog;

namespace murmex {

class MessageSink;
class SettingsStore;
class TEditAgendaForm;
class THandleBadReadingsForm;
class TMainForm;
class TVoteDashForm;
class VoteReportAdapter;
class VoteSession;

// The vote dashboard's view of the main window: vote mode, the serial number, the conference
// dashboard's matter, the progress windows. It owns the vote dashboard and the bad-readings
// window, and hands the vote on to the public display's state.
class VoteDashAdapter final : public VoteDashHost {
 public:
  VoteDashAdapter(TMainForm& form, SettingsStore& settings, TEditAgendaForm& agenda,
                  MessageSink& messages);
  ~VoteDashAdapter() override;

  // Shows the dashboard (modal to the main window); nothing while it is already open.
  void OpenDashboard();
  TVoteDashForm& Dashboard() { return *dash_; }
  THandleBadReadingsForm& BadReadings() { return *badReadings_; }
  VoteSession& Session();

  void SetVoteMode(bool on) override;
  const ProgramSettings& Program() const override;
  QString ReportExportDir() const override;
  int VoteSerialNumber() const override { return serialNumber_; }
  void SetVoteSerialNumber(int number) override { serialNumber_ = number; }

  void OpenPrepareProgress(int maximum) override;
  void StepPrepareProgress(int position) override;
  void ClosePrepareProgress() override;
  void WaitWithProgress(int captionId, int tenths) override;

  QString ConferenceMatter() const override;
  void SetConferenceMatter(const QString& order, const QString& matter) override;
  int EditAgenda() override;
  // The seating list editor is not part of the console yet.
  void CloseSeatingEditor() override {}

  // The display's graphic vote page with the selected seating view.
  bool LoadSeatingView() override;
  void FreeSeatingView() override;
  void UpdateSeatingViewVotes() override;
  void ShowDisplayVotePage(int page) override;
  void ResetDisplayVotePage(int voteSeconds) override;
  void SetDisplayVoteFigures(const VoteSummary& summary, bool wholeWeights, int absent) override;
  void SetDisplayVoteTime(int seconds) override;
  void SetDisplayDecision(const QString& verdict, const QString& reason, bool carried) override;
  void SetDisplayVoteMatter(const QString& text) override;
  void SetDisplayYesDescription(const QString& text) override;
  void SetDisplayNoDescription(const QString& text) override;
  void SetDisplayVoteTableRows(int rows) override;
  void RedrawDisplayVoteTable() override;
  void ShowDisplayForVote(bool show) override;
  void ShowDisplaySpeakerListPage() override;
  void RedrawSpeakerLists() override;

  // The reports, made by the main window's report service unless others are plugged in; without
  // them the report commands stay off.
  void SetReports(VoteReports* reports) { reports_ = reports; }
  // The finished vote as its reports show it.
  FinishedVote CurrentVote(bool closedVote);
  bool VoteReportsAvailable() const override { return reports_ != nullptr; }
  bool PrinterAvailable() const override;
  bool PrintVoteReport(bool full, bool closedVote) override {
    return reports_ != nullptr && reports_->Print(full, closedVote);
  }
  bool ExportVoteReportRtf(const QString& path, bool full, bool closedVote) override {
    return reports_ != nullptr && reports_->ExportRtf(path, full, closedVote);
  }
  bool PrintVoteReportAsked(bool full, bool closedVote) override {
    return reports_ != nullptr && reports_->PrintAsked(full, closedVote);
  }
  bool ExportVoteReportAsked(bool full, bool closedVote) override {
    return reports_ != nullptr && reports_->ExportAsked(full, closedVote);
  }

 private:
  TMainForm& form_;
  SettingsStore& settings_;
  TEditAgendaForm& agenda_;
  std::unique_ptr<TVoteDashForm> dash_;
  std::unique_ptr<THandleBadReadingsForm> badReadings_;
  QPointer<QProgressDialog> progress_;
  std::unique_ptr<VoteReportAdapter> ownReports_;
  VoteReports* reports_ = nullptr;
  int serialNumber_ = 0;
  // The display shows both descriptions together; the dashboard hands them on one at a time.
  QString yesDescription_;
  QString noDescription_;
};

}  // namespace murmex
