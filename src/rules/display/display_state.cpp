/*
 * Holds everything the public display shows, independent of any window. Each setter stores its
 * value and emits Changed with the Aspect that names the part that changed, and views read the
 * values back through the getters. Grid rows are not stored: Row reads them from the list mirrors
 * set with SetRowSource, limited by the counts from SetListCount. Preview mode swaps every grid
 * and most labels for sample content until LeavePreview. Vote weights are turned into text once,
 * when they are set, not each time they are read.
 */
#include "rules/display/display_state.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "rules/display/display_layout.h"

#include <algorithm>

namespace murmex {

namespace {

// Shown in every text label while the display configuration previews.
const QString kSampleText = QStringLiteral("Abcdefgh...");
// Shown as every figure and every queue count during preview.
const QString kSampleFigure = QStringLiteral("10");

}  // namespace

// Only the weights come from the summary; absent and wholeWeights are passed through as the caller
// gives them.
VoteFigures MakeVoteFigures(const VoteSummary& summary, bool wholeWeights, int absent) {
  VoteFigures figures;
  figures.yesWeight = summary.yesWeight;
  figures.noWeight = summary.noWeight;
  figures.abstainWeight = summary.abstainWeight;
  figures.totalWeight = summary.totalWeight;
  figures.absent = absent;
  figures.wholeWeights = wholeWeights;
  return figures;
}

// Builds kSampleRows sample rows from three HallStr texts, each ending in the row's index, so row
// 3's texts end in "_3". The vote samples are copies of the same rows with "----" as their vote
// text.
DisplayState::DisplayState(QObject* parent) : QObject(parent) {
  for (int i = 0; i < kSampleRows; ++i) {
    const QString suffix = QStringLiteral("_%1").arg(i);
    const showdelegateintable row = showdelegateintable::Make(
        (HallStr(3451) + suffix).toStdString(), (HallStr(3452) + suffix).toStdString(),
        (HallStr(3453) + suffix).toStdString());
    listSamples_.push_back(row);
    showdelegateintable vote = row;
    vote.SetVoteText("----");
    voteSamples_.push_back(vote);
  }
  // Weights and absent start at "0" and the total starts empty, the same state ResetVotePage
  // leaves.
  yesWeight_ = noWeight_ = abstainWeight_ = absent_ = QStringLiteral("0");
}

// The source may be null; Row then finds no rows for that list until a mirror is set again.
void DisplayState::SetRowSource(DisplayList list, const ListMirror* rows) {
  sources_[Index(list)] = rows;
  Emit(list == DisplayList::Speaker ? Aspect::SpeakerRows
       : list == DisplayList::Reply ? Aspect::ReplyRows
                                    : Aspect::VoteRows);
}

// In preview the samples answer, whatever the mirrors hold. Otherwise a row needs a source, an
// index below the reported count, and a successful read from the mirror: with a count of 5, index
// 5 gives false even if the mirror holds more.
bool DisplayState::Row(DisplayList list, int index, showdelegateintable& row) const {
  if (index < 0)
    return false;
  if (preview_) {
    const auto& samples = list == DisplayList::Vote ? voteSamples_ : listSamples_;
    if (index >= static_cast<int>(samples.size()))
      return false;
    row = samples[static_cast<std::size_t>(index)];
    return true;
  }
  const ListMirror* source = sources_[Index(list)];
  return source != nullptr && index < counts_[Index(list)] && source->Row(index, row);
}

// Preview always reports kSampleRows, which matches the size of both sample vectors.
int DisplayState::RowCount(DisplayList list) const {
  return preview_ ? kSampleRows : counts_[Index(list)];
}

// Choosing the page already shown emits nothing. ShowPages, by contrast, always emits.
void DisplayState::ShowPage(DisplayPage page) {
  if (page == page_)
    return;
  page_ = page;
  Emit(Aspect::Pages);
}

void DisplayState::ShowPages(DisplayPage page, VoteView view) {
  page_ = page;
  voteView_ = view;
  Emit(Aspect::Pages);
}

// Indexes 0, 1 and 4 pick a view of the result page. Indexes 2 and 3 switch to their own pages and
// keep the previous view, so a later return to VoteResult shows that view again.
bool DisplayState::SelectVoteResultPage(int index) {
  switch (index) {
    case 0:
    case 1:
    case 4:
      page_ = DisplayPage::VoteResult;
      voteView_ = index == 0   ? VoteView::Table
                  : index == 1 ? VoteView::BarGraph
                               : VoteView::Graphic;
      break;
    case 2:
      page_ = DisplayPage::VoteResultTime;
      break;
    case 3:
      page_ = DisplayPage::VoteResultSummary;
      break;
    default:
      return false;
  }
  Emit(Aspect::Pages);
  return true;
}

// SetVoteMatter can later replace only the vote band's copy; this call overwrites both.
void DisplayState::SetMatter(const QString& text) {
  matter_ = text;
  voteMatter_ = text;
  Emit(Aspect::QueueTexts);
  Emit(Aspect::VoteTexts);
}

// A negative count is stored as 0. The speaker and reply counts also appear as queue texts, so
// those lists emit QueueTexts as well; the vote count does not.
void DisplayState::SetListCount(DisplayList list, int count) {
  counts_[Index(list)] = std::max(0, count);
  switch (list) {
    case DisplayList::Speaker:
      Emit(Aspect::SpeakerRows);
      Emit(Aspect::QueueTexts);
      break;
    case DisplayList::Reply:
      Emit(Aspect::ReplyRows);
      Emit(Aspect::QueueTexts);
      break;
    case DisplayList::Vote:
      Emit(Aspect::VoteRows);
      break;
  }
}

QString DisplayState::CountText(DisplayList list) const {
  return preview_ ? kSampleFigure : QString::number(counts_[Index(list)]);
}

void DisplayState::SetCurrentSpeakers(const QString& text) {
  currentSpeakers_ = text;
  Emit(Aspect::QueueTexts);
}

void DisplayState::SetReplyFunction(bool on) {
  replyFunction_ = on;
  Emit(Aspect::ReplyVisibility);
}

void DisplayState::SetShowReplyList(bool show) {
  showReplyList_ = show;
  Emit(Aspect::ReplyVisibility);
}

// Channels outside 1 to kChannels are ignored. Channel 4, the platform, uses slot 3. An unchanged
// speaker and time emit nothing.
void DisplayState::SetChannel(int channel, const QString& speaker, const QString& time) {
  if (channel < 1 || channel > kChannels)
    return;
  const auto slot = static_cast<std::size_t>(channel - 1);
  if (channelSpeakers_[slot] == speaker && channelTimes_[slot] == time)
    return;
  channelSpeakers_[slot] = speaker;
  channelTimes_[slot] = time;
  Emit(Aspect::Channels);
}

QString DisplayState::ChannelSpeaker(int channel) const {
  return channel >= 1 && channel <= kChannels
             ? channelSpeakers_[static_cast<std::size_t>(channel - 1)]
             : QString();
}

QString DisplayState::ChannelTime(int channel) const {
  return channel >= 1 && channel <= kChannels ? channelTimes_[static_cast<std::size_t>(channel - 1)]
                                              : QString();
}

void DisplayState::SetVoteMatter(const QString& text) {
  voteMatter_ = text;
  Emit(Aspect::VoteTexts);
}

void DisplayState::SetVoteTime(int seconds) {
  // The text is formatted once here, so VoteTime returns it without reformatting.
  voteTime_ = HallVoteTimeText(seconds);
  Emit(Aspect::VoteTexts);
}

// Longer texts are cut to kDescriptionLength characters; shorter ones are kept as they are.
void DisplayState::SetVoteDescriptions(const QString& yes, const QString& no) {
  yesDescription_ = yes.left(kDescriptionLength);
  noDescription_ = no.left(kDescriptionLength);
  Emit(Aspect::VoteTexts);
}

// The meters are ordered yes, abstain, no, which is the index order MeterPercent uses. For
// example, yes 7 of total 9 gives trunc(77.7…) = 77.
void DisplayState::SetVoteFigures(const VoteFigures& figures) {
  yesWeight_ = VoteWeightText(figures.yesWeight, figures.wholeWeights);
  noWeight_ = VoteWeightText(figures.noWeight, figures.wholeWeights);
  abstainWeight_ = VoteWeightText(figures.abstainWeight, figures.wholeWeights);
  totalWeight_ = VoteWeightText(figures.totalWeight, figures.wholeWeights);
  absent_ = QString::number(figures.absent);
  meters_ = {VoteMeterPercent(figures.yesWeight, figures.totalWeight),
             VoteMeterPercent(figures.abstainWeight, figures.totalWeight),
             VoteMeterPercent(figures.noWeight, figures.totalWeight)};
  Emit(Aspect::VoteFigures);
  // The result column changes with the figures.
  Emit(Aspect::VoteRows);
}

void DisplayState::RefreshVoteRows() {
  Emit(Aspect::VoteRows);
}

// The vote time and the chosen pages stay as they are; the decision is cleared along with the
// figures.
void DisplayState::ResetVotePage() {
  voteMatter_.clear();
  yesDescription_.clear();
  noDescription_.clear();
  yesWeight_ = noWeight_ = abstainWeight_ = absent_ = QStringLiteral("0");
  totalWeight_.clear();
  meters_ = {};
  decisionVerdict_.clear();
  decisionReason_.clear();
  decisionCarried_ = false;
  Emit(Aspect::VoteTexts);
  Emit(Aspect::VoteFigures);
}

void DisplayState::SetVoteDecision(const QString& verdict, const QString& reason, bool carried) {
  decisionVerdict_ = verdict;
  decisionReason_ = reason;
  decisionCarried_ = carried;
  Emit(Aspect::VoteFigures);
}

// Any index other than 0, 1 or 2 reads as 0.
int DisplayState::MeterPercent(int meter) const {
  return meter >= 0 && meter < 3 ? meters_[static_cast<std::size_t>(meter)] : 0;
}

void DisplayState::SetWelcomeText(const QString& text) {
  welcomeText_ = text;
  Emit(Aspect::Welcome);
}

void DisplayState::LoadGreetingsImage(bool welcome) {
  greetingWelcome_ = welcome;
  Emit(Aspect::Welcome);
}

// The texts in place before preview are overwritten, not saved, so leaving preview cannot restore
// them. Pages, reply visibility and channels are neither changed nor reported.
void DisplayState::EnterPreview() {
  preview_ = true;
  matter_ = currentSpeakers_ = voteMatter_ = yesDescription_ = noDescription_ = welcomeText_ =
      kSampleText;
  yesWeight_ = noWeight_ = abstainWeight_ = totalWeight_ = absent_ = kSampleFigure;
  voteTime_ = QStringLiteral("00:00");
  for (Aspect aspect :
       {Aspect::SpeakerRows, Aspect::ReplyRows, Aspect::VoteRows, Aspect::QueueTexts,
        Aspect::VoteTexts, Aspect::VoteFigures, Aspect::Welcome})
    Emit(aspect);
}

// Every text, including the weights that ResetVotePage would set to "0", is left empty. The meters
// and the decision are kept.
void DisplayState::LeavePreview() {
  preview_ = false;
  // The grids show no rows until their lists report again.
  counts_ = {};
  matter_.clear();
  currentSpeakers_.clear();
  voteMatter_.clear();
  yesDescription_.clear();
  noDescription_.clear();
  welcomeText_.clear();
  yesWeight_.clear();
  noWeight_.clear();
  abstainWeight_.clear();
  totalWeight_.clear();
  absent_.clear();
  voteTime_.clear();
  for (Aspect aspect :
       {Aspect::SpeakerRows, Aspect::ReplyRows, Aspect::VoteRows, Aspect::QueueTexts,
        Aspect::VoteTexts, Aspect::VoteFigures, Aspect::Welcome})
    Emit(aspect);
}

}  // namespace murmex
