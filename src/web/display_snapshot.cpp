#include "web/display_snapshot.h"

#include "common/string_table.h"
#include "rules/display/decision_look.h"
#include "rules/display/display_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace murmex {

namespace {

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

QString Text(const char* field) {
  return QString::fromUtf8(field);
}

// The cells of a grid's rows in column order, as the display window's cell callback gives them.
QJsonArray Rows(const DisplayState& state, DisplayList list) {
  QJsonArray rows;
  showdelegateintable row;
  const int count = state.RowCount(list);
  for (int i = 0; i < count && state.Row(list, i, row); ++i) {
    QJsonArray cells;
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
  texts[QStringLiteral("title")] = Str(3000);
  texts[QStringLiteral("matter")] = Str(3050);
  texts[QStringLiteral("speakerList")] = Str(3420);
  texts[QStringLiteral("replyList")] = Str(3422);
  texts[QStringLiteral("nowSpeaks")] = Str(3424);
  texts[QStringLiteral("listColumns")] = QJsonArray{Str(3451), Str(3452), Str(3453)};
  texts[QStringLiteral("voteColumns")] = QJsonArray{Str(3350), Str(3351), Str(3352), Str(3353)};
  texts[QStringLiteral("time")] = Str(3051);
  texts[QStringLiteral("yes")] = Str(3052);
  texts[QStringLiteral("abstain")] = Str(3053);
  texts[QStringLiteral("no")] = Str(3054);
  texts[QStringLiteral("totalWeight")] = Str(3200);
  texts[QStringLiteral("voteTime")] = Str(3100);
  texts[QStringLiteral("summaryYes")] = Str(3461);
  texts[QStringLiteral("summaryNo")] = Str(3462);
  texts[QStringLiteral("summaryAbstain")] = Str(3463);
  texts[QStringLiteral("summaryAbsent")] = Str(3464);
  texts[QStringLiteral("offline")] = Str(20820);
  return texts;
}

}  // namespace

QJsonObject DisplaySnapshot(const DisplayState& state, int seatingVersion) {
  static const QJsonObject captions = Captions();
  QJsonObject queue;
  queue[QStringLiteral("matter")] = state.Matter();
  queue[QStringLiteral("speakerCount")] = state.SpeakerCountText();
  queue[QStringLiteral("replyCount")] = state.ReplyCountText();
  queue[QStringLiteral("replyGrid")] = state.ReplyGridVisible();
  queue[QStringLiteral("replyCountShown")] = state.ReplyCountVisible();
  queue[QStringLiteral("currentSpeakers")] = state.CurrentSpeakers();
  QJsonArray channels;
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
  vote[QStringLiteral("meters")] =
      QJsonArray{state.MeterPercent(0), state.MeterPercent(1), state.MeterPercent(2)};
  vote[QStringLiteral("rows")] = Rows(state, DisplayList::Vote);
  // The decision of the finished vote: null until there is one.
  if (state.HasDecision()) {
    const DecisionColors look = DecisionLook(state.DecisionCarried());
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
