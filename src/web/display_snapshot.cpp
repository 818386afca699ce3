/*
 * Builds the hall display's web snapshot from a DisplayState. It gathers the captions from the
 * hall string table, then the queue page (matter, counts, busy channels, speaker and reply grids)
 * and the vote page (texts, weights, meters, grid and decision). It adds the welcome page and
 * finally the page and vote view chosen for the hall. Everything is read through the state's
 * accessors at call time, so a fresh call is needed whenever the display changes;
 * DisplaySnapshotJson only serialises the result.
 */
#include "web/display_snapshot.h"

#include "common/languages.h"
#include "common/string_table.h"
#include "rules/display/decision_look.h"
#include "rules/display/display_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace murmex {

namespace {

// Maps each page to the name the web page switches on; a value outside the enum falls back to the
// welcome page.
QString PageName(DisplayPage page) {
  switch (page) {
    case DisplayPage::SpeakerQueue:
      return QStringLiteral("speakers");
    case DisplayPage::VoteResult:
      return QStringLiteral("vote");
    case DisplayPage::VoteResultTime:
      return QStringLiteral("time");
    case DisplayPage::Welcome:
      return QStringLiteral("welcome");
    case DisplayPage::VoteResultSummary:
      return QStringLiteral("summary");
  }
  return QStringLiteral("welcome");
}

// The same mapping for the vote view, falling back to the table.
QString ViewName(VoteView view) {
  switch (view) {
    case VoteView::Table:
      return QStringLiteral("table");
    case VoteView::BarGraph:
      return QStringLiteral("bars");
    case VoteView::Graphic:
      return QStringLiteral("seating");
  }
  return QStringLiteral("table");
}

// Grid fields are UTF-8 character data and are turned into QString here.
QString Text(const char* field) {
  return QString::fromUtf8(field);
}

// The cells of a grid's rows in column order, as the display window's cell callback gives them.
QJsonArray Rows(const DisplayState& state, DisplayList list) {
  QJsonArray rows;
  showdelegateintable row;
  const int count = state.RowCount(list);
  // Stops at RowCount or at the first row the state cannot give, whichever comes first, so a
  // failed read shortens the grid rather than leaving a gap.
  for (int i = 0; i < count && state.Row(list, i, row); ++i) {
    QJsonArray cells;
    // Vote rows start with the result cell, so they have four cells against three in the speaker
    // and reply grids, matching voteColumns and listColumns in the captions.
    if (list == DisplayList::Vote)
      cells.append(Text(row.VoteText()));
    cells.append(Text(row.name));
    cells.append(Text(row.organisation));
    cells.append(Text(row.function));
    rows.append(cells);
  }
  return rows;
}

QJsonObject Captions() {
  QJsonObject texts;
  // Every caption is read through HallStr in the current hall language, and that language is sent
  // alongside the texts.
  texts[QStringLiteral("language")] = HallLanguage();
  texts[QStringLiteral("title")] = HallStr(3000);
  texts[QStringLiteral("matter")] = HallStr(3050);
  texts[QStringLiteral("speakerList")] = HallStr(3420);
  texts[QStringLiteral("replyList")] = HallStr(3422);
  texts[QStringLiteral("nowSpeaks")] = HallStr(3424);
  texts[QStringLiteral("listColumns")] = QJsonArray{HallStr(3451), HallStr(3452), HallStr(3453)};
  texts[QStringLiteral("voteColumns")] =
      QJsonArray{HallStr(3350), HallStr(3351), HallStr(3352), HallStr(3353)};
  texts[QStringLiteral("time")] = HallStr(3051);
  texts[QStringLiteral("yes")] = HallStr(3052);
  texts[QStringLiteral("abstain")] = HallStr(3053);
  texts[QStringLiteral("no")] = HallStr(3054);
  texts[QStringLiteral("totalWeight")] = HallStr(3200);
  texts[QStringLiteral("voteTime")] = HallStr(3100);
  texts[QStringLiteral("summaryYes")] = HallStr(3461);
  texts[QStringLiteral("summaryNo")] = HallStr(3462);
  texts[QStringLiteral("summaryAbstain")] = HallStr(3463);
  texts[QStringLiteral("summaryAbsent")] = HallStr(3464);
  texts[QStringLiteral("offline")] = HallStr(20820);
  return texts;
}

}  // namespace

QJsonObject DisplaySnapshot(const DisplayState& state, int seatingVersion) {
  // Made each time: the hall's language may change while the console runs.
  const QJsonObject captions = Captions();
  QJsonObject queue;
  queue[QStringLiteral("matter")] = state.Matter();
  queue[QStringLiteral("speakerCount")] = state.SpeakerCountText();
  queue[QStringLiteral("replyCount")] = state.ReplyCountText();
  queue[QStringLiteral("replyGrid")] = state.ReplyGridVisible();
  queue[QStringLiteral("replyCountShown")] = state.ReplyCountVisible();
  queue[QStringLiteral("currentSpeakers")] = state.CurrentSpeakers();
  QJsonArray channels;
  // Only channels with a speaker are added, so an entry's position is not its channel number. With
  // speakers on channels 2 and 4, the array holds two entries and the first is channel 2.
  for (int channel = 1; channel <= DisplayState::kChannels; ++channel) {
    if (!state.ChannelSpeaker(channel).isEmpty())
      channels.append(QJsonObject{{QStringLiteral("speaker"), state.ChannelSpeaker(channel)},
                                  {QStringLiteral("time"), state.ChannelTime(channel)}});
  }
  queue[QStringLiteral("channels")] = channels;
  queue[QStringLiteral("speakers")] = Rows(state, DisplayList::Speaker);
  queue[QStringLiteral("replies")] = Rows(state, DisplayList::Reply);

  QJsonObject vote;
  vote[QStringLiteral("matter")] = state.VoteMatter();
  vote[QStringLiteral("time")] = state.VoteTime();
  vote[QStringLiteral("yesDescription")] = state.YesDescription();
  vote[QStringLiteral("noDescription")] = state.NoDescription();
  vote[QStringLiteral("yes")] = state.YesWeight();
  vote[QStringLiteral("no")] = state.NoWeight();
  vote[QStringLiteral("abstain")] = state.AbstainWeight();
  vote[QStringLiteral("total")] = state.TotalWeight();
  vote[QStringLiteral("absent")] = state.Absent();
  // The three meter percentages, taken by index 0 to 2 in the order the display state numbers
  // them.
  vote[QStringLiteral("meters")] =
      QJsonArray{state.MeterPercent(0), state.MeterPercent(1), state.MeterPercent(2)};
  vote[QStringLiteral("rows")] = Rows(state, DisplayList::Vote);
  // The decision of the finished vote: null until there is one.
  if (state.HasDecision()) {
    // Text and background colours are chosen by whether the decision carried.
    const DecisionColors look = DecisionLook(state.DecisionCarried());
    // Writes a colour as a six-digit, zero-padded, upper-case hex code: 0x1a2b becomes "#001A2B".
    const auto css = [](unsigned rgb) {
      return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
    };
    vote[QStringLiteral("decision")] =
        QJsonObject{{QStringLiteral("verdict"), state.DecisionVerdict()},
                    {QStringLiteral("reason"), state.DecisionReason()},
                    {QStringLiteral("carried"), state.DecisionCarried()},
                    {QStringLiteral("color"), css(look.text)},
                    {QStringLiteral("background"), css(look.background)}};
  } else {
    vote[QStringLiteral("decision")] = QJsonValue::Null;
  }

  QJsonObject welcome;
  welcome[QStringLiteral("text")] = state.WelcomeText();
  // The greeting flag sent as a name: "welcome" when the state greets, "goodbye" otherwise.
  welcome[QStringLiteral("greeting")] =
      state.GreetingIsWelcome() ? QStringLiteral("welcome") : QStringLiteral("goodbye");

  QJsonObject snapshot;
  snapshot[QStringLiteral("page")] = PageName(state.Page());
  snapshot[QStringLiteral("voteView")] = ViewName(state.VoteViewPage());
  snapshot[QStringLiteral("seatingVersion")] = seatingVersion;
  snapshot[QStringLiteral("texts")] = captions;
  snapshot[QStringLiteral("queue")] = queue;
  snapshot[QStringLiteral("vote")] = vote;
  snapshot[QStringLiteral("welcome")] = welcome;
  return snapshot;
}

QByteArray DisplaySnapshotJson(const DisplayState& state, int seatingVersion) {
  return QJsonDocument(DisplaySnapshot(state, seatingVersion)).toJson(QJsonDocument::Compact);
}

}  // namespace murmex
