#pragma once

#include "link/vote_polling.h"
#include "rules/meeting/vote_dash_host.h"
#include "rules/meeting/vote_decision.h"
#include "rules/meeting/vote_register.h"
#include "rules/meeting/vote_rules.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace murmex {

class ConferenceController;
class MessageSink;
class SeatInformation;
class DelegateDatabase;
class MeetingRecorder;

// What the vote dashboard shows, as the session leaves it after each operation and event.
struct VoteDashView {
  VoteDashState state = VoteDashState::Preparing;
  // The state's allowed actions; none while an operator's action is under way.
  VoteDashButtons buttons = ButtonsIn(VoteDashState::Preparing);
  bool exit = true;  // buttons.exit
  bool handleBadReadings = false;
  QString status;
  QString voters = QStringLiteral("0");
  QString votesMade = QStringLiteral("0");
  QString yes = QStringLiteral("0");
  QString no = QStringLiteral("0");
  QString abstain = QStringLiteral("0");
  QString absent = QStringLiteral("0");
  QString badReadings;
  bool badReadingsAlarm = false;  // shown in red during the final sweep
  QString finalReadingsLeft = QStringLiteral("-");
  QString timeLeft;
  // The decision of the finished vote with the rule that decided it; empty until then.
  QString decision;
  bool carried = false;
  // The majority rule of the next vote (text form) and the hall's quorum as it stands.
  QString rule;
  QString ruleFault;  // why the last rule typed or read from the agenda was refused
  QString quorum;
  bool quorate = true;
};

// The operator's pending entries that Apply hands on.
struct VoteApplyEntry {
  int voteSeconds = -1;  // -1: the time field was not changed
  bool yesChanged = false;
  QString yesText;
  bool noChanged = false;
  QString noText;
  bool matterChanged = false;
  QString matterOrder;
  QString matter;
};

// One vote dashboard session, from opening to closing: sets each vote up, starts, ends, cancels
// and clears it through the controller's vote operations, follows the controller's events, and
// writes the results into the register. The window only wires its controls to it.
class VoteSession {
 public:
  VoteSession(ConferenceController& controller, VotePolling& votes, SeatInformation& seats,
              DelegateDatabase& dm, MessageSink& messages, VoteDashHost& host);

  // Called after every event handler changed the view.
  void SetChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }
  // Told after the window of every change too, for those outside the window that follow the
  // vote (the event API); it only reads the view and the summary.
  void SetWatcher(std::function<void()> watcher) { watcher_ = std::move(watcher); }
  // Called when the bad-reading list or the manual votes changed.
  void SetBadReadingsCallback(std::function<void()> changed) {
    badReadingsChanged_ = std::move(changed);
  }

  // Where completed votes are journaled; none by default.
  void SetRecorder(MeetingRecorder* recorder) { recorder_ = recorder; }

  const VoteDashView& View() const { return view_; }
  // Whether the operator may do this now: the state's table allows it and no other action of
  // the dashboard is under way (one action at a time).
  bool Allowed(VoteDashAction action) const;
  const VoteSummary& Summary() const { return summary_; }
  // What the public display was last given.
  const DisplayVoteFigures& Figures() const { return lastFigures_; }
  // Voter indices (positions among the present voters) in the order they were reported bad.
  const std::vector<int>& BadReadingList() const { return badReadings_; }
  void RemoveBadReading(int listIndex);
  // The operator ended the final sweep with bad readings left.
  void BadReadingsFinished();
  bool ReportsAvailable() const { return host_.VoteReportsAvailable(); }
  bool PrinterAvailable() const { return host_.PrinterAvailable(); }
  bool ResultsSaved() const { return resultsPrinted_ || resultsExported_; }
  bool GraphicViewLoaded() const { return graphicView_; }
  int DuringPage() const { return duringPage_; }
  int AfterPage() const { return afterPage_; }
  QDateTime EndTime() const { return endTime_; }
  QString AgendaMatterOrder() const { return agendaOrder_; }
  QString AgendaMatter() const { return agendaMatter_; }
  bool NextMatterEnabled() const { return nextMatter_; }
  const VoteDecisionKeeper& Decisions() const { return decisions_; }
  // Whether the agenda has a matter before the current one.
  bool PriorMatterEnabled() const;

  // ---- operations; those of the operator do nothing unless Allowed ----
  void Open(int duringPage, int afterPage);
  void Close();
  // Starts a vote with the entries pending (Apply first). False when it did not start.
  bool Start(const VoteApplyEntry& pending);
  void Done();
  // Asks the controller to call the vote off; VoteFinished settles it. A vote whose final sweep
  // has already ended is not called off: the operator is told and its result is stored.
  void Cancel();
  // False when the operator kept the unsaved result.
  bool Clear();
  // True when the dashboard may close (Close follows).
  bool Exit();
  void Apply(const VoteApplyEntry& entry);
  // The majority rule of the next vote, until Start; empty text: the default rule. Answers the
  // fault of a text that is not a rule (the rule stays), empty when taken.
  QString SetRule(const QString& text);
  // The quorum from the present attendance.
  void UpdateQuorum();
  void SetVoteType(int type);
  // Display selections: false when the page needs a seating view that is not loaded.
  bool ChooseDuringPage(int page);
  bool ChooseAfterPage(int page);
  void NextMatter();
  // Back to the previous matter of the agenda; Next is offered again.
  void PriorMatter();
  void EditAgenda();
  // The print and export items of the finished vote.
  void PrintResult(bool full);
  void ExportResult(bool full);
  // Automatic print and export items.
  void SetAutomaticReports(bool printShort, bool printFull, bool exportShort, bool exportFull);

  // ---- the controller's events ----
  void VoteRefresh();
  void VoteTimeChanged();
  void FinalSweepStarted();
  void BadReadingFound(int voter, int badCount);
  void BadReadingCountChanged(int badCount);
  void VoteResultChanged();
  void VotePrepareProgress(int position);
  void VotePrepareFailed();
  void VoteFinished();

 private:
  // Marks an operator's action under way: every control is off until it ends.
  class Busy {
   public:
    explicit Busy(VoteSession& session);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    VoteSession& session_;
  };

  void SetState(VoteDashState state);
  void UpdateButtons();
  // fromExit: the dashboard is closing, the units are not prepared again.
  bool ClearVote(bool fromExit);
  void Changed();
  void ReadAgenda();
  void BuildVoteRows();
  void ResetDisplay();
  void ResetDashboard();
  void PrepareUnits();
  void Complete();
  void WriteResults();
  void RecordVote();
  void AutomaticReports();
  void Decide();
  QString TakeRule(const QString& text);
  int AbsentNow() const;

  ConferenceController& controller_;
  VotePolling& votes_;
  SeatInformation& seats_;
  DelegateDatabase& dm_;
  MessageSink& messages_;
  VoteDashHost& host_;
  VoteRegister register_;
  VoteDecisionKeeper decisions_;
  MeetingRecorder* recorder_ = nullptr;
  std::function<void()> changed_;
  std::function<void()> watcher_;
  std::function<void()> badReadingsChanged_;

  VoteDashView view_;
  VoteSummary summary_;
  std::vector<int> badReadings_;
  bool preparing_ = false;  // the preparation's progress window is open
  bool voteStarted_ = false;
  bool resultsPrinted_ = false;
  bool resultsExported_ = false;
  bool closing_ = false;
  int busy_ = 0;  // operator actions under way (one, and what it runs inside)
  bool graphicView_ = false;
  bool nextMatter_ = true;
  int duringPage_ = 0;
  int afterPage_ = 0;
  bool autoPrintShort_ = false, autoPrintFull_ = false;
  bool autoExportShort_ = false, autoExportFull_ = false;
  QString yesText_;
  QString noText_;
  QString agendaOrder_;
  QString agendaMatter_;
  QDateTime endTime_;
  DisplayVoteFigures lastFigures_;
};

}  // namespace murmex
