#pragma once

#include "link/vote_polling.h"

#include <QString>

namespace murmex {

struct ProgramSettings;

// The public display's vote figures, as the vote dashboard hands them on after each count.
struct DisplayVoteFigures {
  QString yesWeight, noWeight, abstainWeight, totalWeight;
  int yesPercent = 0, noPercent = 0, abstainPercent = 0;
  int absent = 0;
};

// The printed and exported reports of a vote result (short or full, open or closed form).
class VoteReports {
 public:
  virtual ~VoteReports() = default;
  // The automatic reports after a vote: to the printer last chosen, and rich text into path.
  virtual bool Print(bool full, bool closedVote) = 0;
  virtual bool ExportRtf(const QString& path, bool full, bool closedVote) = 0;
  // The dashboard's print and export items: the print or save dialog first.
  virtual bool PrintAsked(bool full, bool closedVote) = 0;
  virtual bool ExportAsked(bool full, bool closedVote) = 0;
};

// What the vote dashboard needs from the window that hosts it (the main window). All calls come
// on the user-interface thread.
class VoteDashHost {
 public:
  virtual ~VoteDashHost() = default;

  // Vote mode: the controller runs the vote work only while it is on, and the register and
  // seating commands are off meanwhile.
  virtual void SetVoteMode(bool on) = 0;
  virtual const ProgramSettings& Program() const = 0;
  // ReportExportDir of the settings.
  virtual QString ReportExportDir() const = 0;

  // The vote serial number, kept by the main window for the whole conference.
  virtual int VoteSerialNumber() const = 0;
  virtual void SetVoteSerialNumber(int number) = 0;

  // The units' preparation: a progress window owned by the main window.
  virtual void OpenPrepareProgress(int maximum) = 0;
  virtual void StepPrepareProgress(int position) = 0;
  virtual void ClosePrepareProgress() = 0;
  // Waits tenths × 100 ms under a progress window titled captionId, the user interface running.
  virtual void WaitWithProgress(int captionId, int tenths) = 0;

  // The conference dashboard's matter fields.
  virtual QString ConferenceMatter() const = 0;
  virtual void SetConferenceMatter(const QString& order, const QString& matter) = 0;
  // The agenda editor, modally; its result.
  virtual int EditAgenda() = 0;
  // The seating list editor closes before a vote.
  virtual void CloseSeatingEditor() = 0;

  // Public display. page: 0 table, 1 bar chart, 2 time, 3 totals, 4 seating view.
  virtual bool LoadSeatingView() = 0;  // whether a graphic seating view is available
  virtual void FreeSeatingView() = 0;
  virtual void ShowDisplayVotePage(int page) = 0;
  // Texts and figures emptied, the time showing voteSeconds.
  virtual void ResetDisplayVotePage(int voteSeconds) = 0;
  // The controller's tally; absent as the dashboard counts it.
  virtual void SetDisplayVoteFigures(const VoteSummary& summary, bool wholeWeights, int absent) = 0;
  virtual void SetDisplayVoteTime(int seconds) = 0;
  // The decision of the finished vote on the result pages.
  virtual void SetDisplayDecision(const QString& verdict, const QString& reason, bool carried) = 0;
  virtual void SetDisplayVoteMatter(const QString& text) = 0;
  virtual void SetDisplayYesDescription(const QString& text) = 0;
  virtual void SetDisplayNoDescription(const QString& text) = 0;
  // The display's vote table (one row a voter) and the seat marks of the graphic view.
  virtual void SetDisplayVoteTableRows(int rows) = 0;
  virtual void RedrawDisplayVoteTable() = 0;
  virtual void UpdateSeatingViewVotes() = 0;
  // Shown for the vote when OnlyShowMainDisplayDuringVote asks for it, hidden again after.
  virtual void ShowDisplayForVote(bool show) = 0;
  virtual void ShowDisplaySpeakerListPage() = 0;
  virtual void RedrawSpeakerLists() = 0;

  // Reports of the vote result (short or full, open or closed form).
  virtual bool VoteReportsAvailable() const = 0;
  virtual bool PrinterAvailable() const = 0;
  virtual bool PrintVoteReport(bool full, bool closedVote) = 0;
  virtual bool ExportVoteReportRtf(const QString& path, bool full, bool closedVote) = 0;
  // The operator's print and export items, each with its dialog.
  virtual bool PrintVoteReportAsked(bool full, bool closedVote) = 0;
  virtual bool ExportVoteReportAsked(bool full, bool closedVote) = 0;
};

}  // namespace murmex
