#pragma once

#include "link/list_mirror.h"
#include "link/vote_polling.h"

#include <QObject>
#include <QString>

#include <array>
#include <vector>

namespace murmex {

// The pages of the public display.
enum class DisplayPage {
  SpeakerQueue = 0,
  VoteResult = 1,
  VoteResultTime = 2,
  Welcome = 3,
  VoteResultSummary = 4
};
// The views of the vote result page.
enum class VoteView { Table = 0, BarGraph = 1, Graphic = 2 };
// The three grids of the display.
enum class DisplayList { Speaker = 0, Reply = 1, Vote = 2 };

// The figures of a vote as the vote dashboard hands them to the display.
struct VoteFigures {
  float yesWeight = 0.0f;
  float noWeight = 0.0f;
  float abstainWeight = 0.0f;
  float totalWeight = 0.0f;
  int absent = 0;
  bool wholeWeights = true;  // the voters' weights are whole numbers
};

// The display's figures from the controller's tally: the weights of yes, no and abstain and the
// total weight of the voters taking part; absent as the vote dashboard counts it.
VoteFigures MakeVoteFigures(const VoteSummary& summary, bool wholeWeights, int absent);

// What the public display shows, without any window: the chosen pages, every label's text, the
// row sources of the three grids with their row counts, the vote meters and which greeting
// picture is wanted. The main window, the dashboards and the controller events write it; the
// display window and any other view of the hall display read it and follow Changed.
//
// The grids' rows are never copied: the row sources are the list mirrors the controller fills,
// read on the user-interface thread. User-interface thread only.
class DisplayState : public QObject {
  Q_OBJECT
 public:
  enum class Aspect {
    Pages,            // Page(), VoteViewPage()
    QueueTexts,       // matter, counts, current speakers
    ReplyVisibility,  // ReplyGridVisible(), ReplyCountVisible()
    SpeakerRows,
    ReplyRows,
    VoteRows,
    VoteTexts,  // vote matter, descriptions, time
    VoteFigures,
    Welcome,   // welcome text and the greeting picture wanted
    Channels,  // ChannelSpeaker(), ChannelTime()
  };
  Q_ENUM(Aspect)

  static constexpr int kDescriptionLength = 32;
  static constexpr int kSampleRows = 10;
  static constexpr int kChannels = 4;  // three audio channels and the platform

  explicit DisplayState(QObject* parent = nullptr);

  // ---- row sources (the mirrors outlive the state or are reset to null first) ----
  void SetRowSource(DisplayList list, const ListMirror* rows);
  // The row of a grid (index from 0) as it is shown; false when there is none.
  bool Row(DisplayList list, int index, showdelegateintable& row) const;
  int RowCount(DisplayList list) const;

  // ---- pages ----
  DisplayPage Page() const { return page_; }
  VoteView VoteViewPage() const { return voteView_; }
  void ShowPage(DisplayPage page);
  // Both books at once (the display configuration puts back what was shown before it).
  void ShowPages(DisplayPage page, VoteView view);
  // The vote dashboard's choice 0 table, 1 bar graph, 2 time, 3 summary, 4 seating view; other
  // indexes change nothing (false).
  bool SelectVoteResultPage(int index);

  // ---- speaker queue page ----
  // The conference's matter: both the queue page and the vote band.
  void SetMatter(const QString& text);
  // The list holds count entries (the controller has filled the mirror); for the vote list the
  // number of rows the vote grid shows.
  void SetListCount(DisplayList list, int count);
  void SetCurrentSpeakers(const QString& text);
  // The reply grid shows only with the reply function on and ShowReplyList set; the reply
  // caption and count follow the reply function alone.
  void SetReplyFunction(bool on);
  void SetShowReplyList(bool show);
  bool ReplyGridVisible() const { return replyFunction_ && showReplyList_; }
  bool ReplyCountVisible() const { return replyFunction_; }

  QString Matter() const { return matter_; }
  QString SpeakerCountText() const { return CountText(DisplayList::Speaker); }
  QString ReplyCountText() const { return CountText(DisplayList::Reply); }
  QString CurrentSpeakers() const { return currentSpeakers_; }

  // ---- channels ----
  // Who speaks on a channel (1 … 3, 4 the platform) and the speaking time the main window shows
  // for it; both empty for a free channel. Only a change is reported.
  void SetChannel(int channel, const QString& speaker, const QString& time);
  QString ChannelSpeaker(int channel) const;
  QString ChannelTime(int channel) const;

  // ---- vote pages ----
  // The vote dashboard's matter (vote band only).
  void SetVoteMatter(const QString& text);
  void SetVoteTime(int seconds);
  // The meaning of a yes and of a no vote, each cut to 32 characters.
  void SetVoteDescriptions(const QString& yes, const QString& no);
  void SetVoteFigures(const VoteFigures& figures);
  // The vote texts of the vote rows changed (the mirror holds the new ones).
  void RefreshVoteRows();
  // Matter and descriptions empty, weights and summary "0", total empty, meters 0.
  void ResetVotePage();

  QString VoteMatter() const { return voteMatter_; }
  QString VoteTime() const { return voteTime_; }
  QString YesDescription() const { return yesDescription_; }
  QString NoDescription() const { return noDescription_; }
  QString YesWeight() const { return yesWeight_; }
  QString NoWeight() const { return noWeight_; }
  QString AbstainWeight() const { return abstainWeight_; }
  QString TotalWeight() const { return totalWeight_; }
  QString Absent() const { return absent_; }
  // Meter fill in percent: 0 yes, 1 abstain, 2 no.
  int MeterPercent(int meter) const;
  // The decision of the finished vote ("ПРИНЯТО" / "НЕ ПРИНЯТО" and the rule that decided it);
  // reported as a change of the vote figures. ResetVotePage takes it away.
  void SetVoteDecision(const QString& verdict, const QString& reason, bool carried);
  bool HasDecision() const { return !decisionVerdict_.isEmpty(); }
  QString DecisionVerdict() const { return decisionVerdict_; }
  QString DecisionReason() const { return decisionReason_; }
  bool DecisionCarried() const { return decisionCarried_; }

  // ---- welcome page ----
  // The roll call's text of the delegate just registered.
  void SetWelcomeText(const QString& text);
  QString WelcomeText() const { return welcomeText_; }
  // Which greeting picture the welcome page shows: the welcome picture (true) or the goodbye one.
  void LoadGreetingsImage(bool welcome);
  bool GreetingIsWelcome() const { return greetingWelcome_; }

  // ---- preview of the display configuration ----
  // Sample rows in every grid and sample texts in every label; leaving empties them again.
  void EnterPreview();
  void LeavePreview();
  bool PreviewMode() const { return preview_; }

 signals:
  void Changed(DisplayState::Aspect aspect);

 private:
  static std::size_t Index(DisplayList list) { return static_cast<std::size_t>(list); }
  QString CountText(DisplayList list) const;
  void Emit(Aspect aspect) { emit Changed(aspect); }

  std::array<const ListMirror*, 3> sources_{};
  std::array<int, 3> counts_{};
  std::vector<showdelegateintable> listSamples_;
  std::vector<showdelegateintable> voteSamples_;
  bool preview_ = false;

  DisplayPage page_ = DisplayPage::Welcome;
  VoteView voteView_ = VoteView::Table;

  QString matter_;
  QString currentSpeakers_;
  bool replyFunction_ = false;
  bool showReplyList_ = false;
  std::array<QString, kChannels> channelSpeakers_;
  std::array<QString, kChannels> channelTimes_;

  QString voteMatter_;
  QString voteTime_;
  QString yesDescription_;
  QString noDescription_;
  QString yesWeight_;
  QString noWeight_;
  QString abstainWeight_;
  QString totalWeight_;
  QString absent_;
  std::array<int, 3> meters_{};
  QString decisionVerdict_;
  QString decisionReason_;
  bool decisionCarried_ = false;

  QString welcomeText_;
  bool greetingWelcome_ = true;
};

}  // namespace murmex
