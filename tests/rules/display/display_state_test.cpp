// What the public display shows, without its window.
#include "rules/display/display_state.h"
#include "common/string_table.h"
#include "rules/display/decision_look.h"
#include "rules/display/display_visibility.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <vector>

namespace murmex {
namespace {

// Each case starts from index 1 (bar graph) followed by the Welcome page. The view column
// therefore shows whether the index touched the vote book: 0, 1 and 4 set both page and view, 2
// and 3 set only the page, and larger indexes are refused and leave the Welcome page.
TEST(DisplayStateTest, VoteResultPageSelection) {
  struct Case {
    int index;
    DisplayPage page;
    VoteView view;
  };
  // From the welcome page with the bar graph chosen before.
  const Case cases[] = {
      {0, DisplayPage::VoteResult, VoteView::Table},
      {1, DisplayPage::VoteResult, VoteView::BarGraph},
      {2, DisplayPage::VoteResultTime, VoteView::BarGraph},     // vote book untouched
      {3, DisplayPage::VoteResultSummary, VoteView::BarGraph},  // vote book untouched
      {4, DisplayPage::VoteResult, VoteView::Graphic},
      {5, DisplayPage::Welcome, VoteView::BarGraph},  // nothing changes above 4
      {255, DisplayPage::Welcome, VoteView::BarGraph},
  };
  for (const Case& c : cases) {
    DisplayState state;
    state.SelectVoteResultPage(1);
    state.ShowPage(DisplayPage::Welcome);
    EXPECT_EQ(state.SelectVoteResultPage(c.index), c.index <= 4) << c.index;
    EXPECT_EQ(state.Page(), c.page) << c.index;
    EXPECT_EQ(state.VoteViewPage(), c.view) << c.index;
  }
  // 2 keeps the vote book where it was; a later 0 sets both books.
  DisplayState state;
  state.SelectVoteResultPage(1);
  state.SelectVoteResultPage(2);
  EXPECT_EQ(state.VoteViewPage(), VoteView::BarGraph);
  state.SelectVoteResultPage(0);
  EXPECT_EQ(state.Page(), DisplayPage::VoteResult);
  EXPECT_EQ(state.VoteViewPage(), VoteView::Table);
}

// The grid needs both flags, while the reply caption and count follow the reply function alone.
TEST(DisplayStateTest, ReplyGridFollowsReplyFunctionAndShowReplyList) {
  struct Case {
    bool replyFunction, showReplyList, grid, count;
  };
  const Case cases[] = {
      {false, false, false, false},
      {false, true, false, false},  // reply function off: caption and count hidden too
      {true, false, false, true},   // only the grid hides
      {true, true, true, true},
  };
  for (const Case& c : cases) {
    DisplayState state;
    state.SetReplyFunction(c.replyFunction);
    state.SetShowReplyList(c.showReplyList);
    EXPECT_EQ(state.ReplyGridVisible(), c.grid) << c.replyFunction << c.showReplyList;
    EXPECT_EQ(state.ReplyCountVisible(), c.count) << c.replyFunction << c.showReplyList;
  }
}

TEST(DisplayStateTest, RowsAreReadFromTheShownMirrorBuffer) {
  ListMirror mirror;
  DisplayState state;
  state.SetRowSource(DisplayList::Speaker, &mirror);
  state.SetListCount(DisplayList::Speaker, 0);
  // With a count of 0 only the heading is shown, so RowCount is 0.
  EXPECT_EQ(state.RowCount(DisplayList::Speaker), 0);  // heading only
  EXPECT_EQ(state.SpeakerCountText(), QStringLiteral("0"));

  mirror.Fill({showdelegateintable::Make("Иванов", "Орг", "Член"),
               showdelegateintable::Make("Петров", "Орг", "Член")});
  // The filled rows are made the shown buffer before any Row call reads them.
  mirror.ShowFilled();
  state.SetListCount(DisplayList::Speaker, 2);
  EXPECT_EQ(state.RowCount(DisplayList::Speaker), 2);
  EXPECT_EQ(state.SpeakerCountText(), QStringLiteral("2"));
  showdelegateintable row;
  ASSERT_TRUE(state.Row(DisplayList::Speaker, 1, row));
  EXPECT_STREQ(row.name, "Петров");
  // Index 2 equals the count and is refused, as is a negative index.
  EXPECT_FALSE(state.Row(DisplayList::Speaker, 2, row));
  EXPECT_FALSE(state.Row(DisplayList::Speaker, -1, row));
  // A list without a source shows nothing, whatever its count says.
  state.SetListCount(DisplayList::Reply, 3);
  // Reply has a count of 3 but no row source was set.
  EXPECT_FALSE(state.Row(DisplayList::Reply, 0, row));
  // A count ahead of the buffer never reads past it.
  state.SetListCount(DisplayList::Speaker, 5);
  // The count says 5, but the buffer holds 2 rows, so index 3 is refused.
  EXPECT_FALSE(state.Row(DisplayList::Speaker, 3, row));
}

TEST(DisplayStateTest, VoteFiguresAndTheirReset) {
  DisplayState state;
  VoteFigures figures;
  figures.yesWeight = 2;
  figures.totalWeight = 3;
  figures.absent = 4;
  state.SetVoteFigures(figures);
  // 2 / 3 = 66.6, truncated to 66.
  EXPECT_EQ(state.MeterPercent(0), 66);
  EXPECT_EQ(state.YesWeight(), QStringLiteral("2"));
  EXPECT_EQ(state.TotalWeight(), QStringLiteral("3"));
  EXPECT_EQ(state.Absent(), QStringLiteral("4"));

  figures = {};
  figures.yesWeight = 1;
  state.SetVoteFigures(figures);  // total weight 0
  EXPECT_EQ(state.MeterPercent(0), 0);

  state.SetVoteMatter(QStringLiteral("Бюджет"));
  state.SetVoteDescriptions(QString(40, u'Д'), QStringLiteral("Нет"));
  // A 40-character description is cut to kDescriptionLength.
  EXPECT_EQ(state.YesDescription().size(), DisplayState::kDescriptionLength);
  // The reset puts the three vote weights back to the text "0", while the total weight becomes
  // empty.
  state.ResetVotePage();
  EXPECT_TRUE(state.VoteMatter().isEmpty());
  EXPECT_TRUE(state.YesDescription().isEmpty());
  EXPECT_EQ(state.YesWeight(), QStringLiteral("0"));
  EXPECT_EQ(state.NoWeight(), QStringLiteral("0"));
  EXPECT_EQ(state.AbstainWeight(), QStringLiteral("0"));
  EXPECT_TRUE(state.TotalWeight().isEmpty());
  EXPECT_EQ(state.MeterPercent(0), 0);
}

TEST(DisplayStateTest, TheDecisionIsShownUntilTheVotePageIsReset) {
  DisplayState state;
  std::vector<DisplayState::Aspect> changes;
  QObject::connect(&state, &DisplayState::Changed,
                   [&](DisplayState::Aspect aspect) { changes.push_back(aspect); });
  EXPECT_FALSE(state.HasDecision());
  state.SetVoteDecision(Str(22500), QStringLiteral("нужно 21, за 23"), true);
  // Setting a decision emits exactly one change, and it is tagged VoteFigures.
  EXPECT_EQ(changes, std::vector<DisplayState::Aspect>{DisplayState::Aspect::VoteFigures});
  EXPECT_TRUE(state.HasDecision());
  EXPECT_TRUE(state.DecisionCarried());
  EXPECT_EQ(state.DecisionVerdict(), Str(22500));
  EXPECT_EQ(state.DecisionReason(), QStringLiteral("нужно 21, за 23"));
  state.ResetVotePage();
  EXPECT_FALSE(state.HasDecision());
  EXPECT_FALSE(state.DecisionCarried());
  EXPECT_TRUE(state.DecisionReason().isEmpty());
}

TEST(DecisionLookTest, BothDecisionColoursAreLegible) {
  // Known ratios: black on white is the largest, a colour on itself the smallest.
  EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(0x777777, 0x777777), 1.0);
  EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);  // just short of 4.5
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried);
    const DecisionColors look = DecisionLook(carried);
    EXPECT_GE(ContrastRatio(look.text, look.background), 4.5);
  }
  // The carried and failed looks must also differ in background.
  EXPECT_NE(DecisionLook(true).background, DecisionLook(false).background);
}

TEST(DisplayStateTest, TallyOfTheControllerBecomesTheFigures) {
  VoteSummary summary;
  summary.yesWeight = 1.5f;
  summary.noWeight = 0.25f;
  summary.abstainWeight = 0.0f;
  summary.totalWeight = 3.0f;
  DisplayState state;
  state.SetVoteFigures(MakeVoteFigures(summary, false, 2));
  const QString point = QLocale::system().decimalPoint();
  // Fractional weights get three decimals in the system locale's format.
  EXPECT_EQ(state.YesWeight(), QStringLiteral("1") + point + QStringLiteral("500"));
  EXPECT_EQ(state.NoWeight(), QStringLiteral("0") + point + QStringLiteral("250"));
  // 1.5 / 3 = 50 %, and 0.25 / 3 = 8.33 %, which truncates to 8.
  EXPECT_EQ(state.MeterPercent(0), 50);
  EXPECT_EQ(state.MeterPercent(2), 8);  // 8.33 % of the no weight
  // The absent text comes from the third argument of MakeVoteFigures.
  EXPECT_EQ(state.Absent(), QStringLiteral("2"));
  // The next refresh moves the bars.
  summary.yesWeight = 3.0f;
  state.SetVoteFigures(MakeVoteFigures(summary, false, 2));
  // 3 / 3 = 100.
  EXPECT_EQ(state.MeterPercent(0), 100);
}

TEST(DisplayStateTest, MatterAndTimeTexts) {
  DisplayState state;
  state.SetMatter(QStringLiteral("3. Бюджет"));
  // SetMatter sets both the matter and the vote band's matter.
  EXPECT_EQ(state.Matter(), QStringLiteral("3. Бюджет"));
  EXPECT_EQ(state.VoteMatter(), QStringLiteral("3. Бюджет"));
  state.SetVoteMatter(QStringLiteral("Поправка"));  // the vote band only
  EXPECT_EQ(state.Matter(), QStringLiteral("3. Бюджет"));
  state.SetVoteTime(125);
  // 125 = 2 × 60 + 5.
  EXPECT_EQ(state.VoteTime(), QStringLiteral("2 Мин 5 Сек"));
}

// Preview fills every list with kSampleRows sample rows and puts placeholders into the texts. The
// vote time reads "00:00", not the minute-and-second form. Leaving preview empties the rows, the
// matter and the welcome text, and resets the speaker count.
TEST(DisplayStateTest, PreviewShowsSamplesAndLeavesEverythingEmpty) {
  ListMirror mirror;
  DisplayState state;
  state.SetRowSource(DisplayList::Speaker, &mirror);
  state.EnterPreview();
  for (DisplayList list : {DisplayList::Speaker, DisplayList::Reply, DisplayList::Vote})
    EXPECT_EQ(state.RowCount(list), DisplayState::kSampleRows);
  showdelegateintable row;
  ASSERT_TRUE(state.Row(DisplayList::Reply, 9, row));
  // Sample rows carry their index as a "_9" suffix after a string-table text.
  EXPECT_EQ(QString::fromUtf8(row.name), Str(3451) + QStringLiteral("_9"));
  EXPECT_EQ(QString::fromUtf8(row.function), Str(3453) + QStringLiteral("_9"));
  ASSERT_TRUE(state.Row(DisplayList::Vote, 0, row));
  EXPECT_STREQ(row.VoteText(), "----");
  EXPECT_EQ(state.Matter(), QStringLiteral("Abcdefgh..."));
  EXPECT_EQ(state.SpeakerCountText(), QStringLiteral("10"));
  EXPECT_EQ(state.TotalWeight(), QStringLiteral("10"));
  EXPECT_EQ(state.VoteTime(), QStringLiteral("00:00"));

  state.LeavePreview();
  EXPECT_EQ(state.RowCount(DisplayList::Speaker), 0);
  EXPECT_TRUE(state.Matter().isEmpty());
  EXPECT_TRUE(state.WelcomeText().isEmpty());
  EXPECT_EQ(state.SpeakerCountText(), QStringLiteral("0"));
}

// Each write emits Changed with its aspect. SetListCount emits ReplyRows and then QueueTexts, in
// that order, and LoadGreetingsImage emits Welcome like SetWelcomeText.
TEST(DisplayStateTest, EveryWriteNamesWhatChanged) {
  DisplayState state;
  std::vector<DisplayState::Aspect> seen;
  QObject::connect(&state, &DisplayState::Changed,
                   [&seen](DisplayState::Aspect aspect) { seen.push_back(aspect); });
  using A = DisplayState::Aspect;
  state.SetListCount(DisplayList::Reply, 1);
  EXPECT_EQ(seen, (std::vector<A>{A::ReplyRows, A::QueueTexts}));
  seen.clear();
  state.SetCurrentSpeakers(QStringLiteral("Иванов"));
  state.SelectVoteResultPage(3);
  state.SetWelcomeText(QStringLiteral("Место 1"));
  state.LoadGreetingsImage(false);
  EXPECT_EQ(seen, (std::vector<A>{A::QueueTexts, A::Pages, A::Welcome, A::Welcome}));
  // After LoadGreetingsImage(false) the greeting no longer counts as the welcome.
  EXPECT_FALSE(state.GreetingIsWelcome());
}

// Only a new speaker or time emits a change: the repeated call adds nothing. Channels 0 and 5 are
// ignored, so the count reaches 2. Clearing channel 2 is a change and makes it 3.
TEST(DisplayStateTest, ChannelsReportOnlyChangesAndIgnoreUnknownChannels) {
  DisplayState state;
  int changes = 0;
  QObject::connect(&state, &DisplayState::Changed, [&changes](DisplayState::Aspect aspect) {
    changes += aspect == DisplayState::Aspect::Channels ? 1 : 0;
  });
  state.SetChannel(2, QStringLiteral("Иванов"), QStringLiteral("00:05"));
  state.SetChannel(2, QStringLiteral("Иванов"), QStringLiteral("00:05"));  // the same tick text
  state.SetChannel(4, QStringLiteral("Петров"), QStringLiteral("00:01"));
  state.SetChannel(0, QStringLiteral("x"), QStringLiteral("x"));
  state.SetChannel(5, QStringLiteral("x"), QStringLiteral("x"));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(state.ChannelSpeaker(2), QStringLiteral("Иванов"));
  EXPECT_EQ(state.ChannelTime(4), QStringLiteral("00:01"));
  // Channel 1 was never set and reads empty, as does the ignored channel 5.
  EXPECT_TRUE(state.ChannelSpeaker(1).isEmpty());
  EXPECT_TRUE(state.ChannelSpeaker(5).isEmpty());
  state.SetChannel(2, QString(), QString());
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(state.ChannelTime(2).isEmpty());
}

// The menu flag shows the display unless onlyDuringVote holds and no vote is open. Configuring
// shows it even without the menu flag.
TEST(DisplayVisibilityTest, MenuItemOnlyDuringVoteAndConfiguration) {
  struct Case {
    bool menu, onlyDuringVote, voteOpen, configuring, visible;
  };
  const Case cases[] = {
      {false, false, false, false, false}, {true, false, false, false, true},
      {true, true, false, false, false},  // waits for a vote
      {true, true, true, false, true},     {false, true, true, false, false},
      {false, false, false, true, true},  // the configuration previews on it
  };
  for (const Case& c : cases) {
    const DisplayVisibility v{c.menu, c.onlyDuringVote, c.voteOpen, c.configuring};
    EXPECT_EQ(v.Visible(), c.visible) << c.menu << c.onlyDuringVote << c.voteOpen << c.configuring;
  }
}

}  // namespace
}  // namespace murmex
