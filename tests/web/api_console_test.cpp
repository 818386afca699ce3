// The event and state API of the console running offscreen against the in-process simulated
// central unit with the demo delegate database (units 101-140), read as a hall system would.
#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/prompt_message_sink.h"
#include "app/vote_dash_adapter.h"
#include "app/web_display_adapter.h"
#include "main_form_fixture.h"
#include "rules/meeting/roll_call.h"
#include "rules/meeting/vote_session.h"
#include "ui_test_support.h"
#include "web/web_display_server.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/prompt_time_form.h"
#include "windows/meeting/roll_call_dash_form.h"
#include "windows/meeting/vote_dash_form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QWebSocket>

#include <memory>

namespace murmex {
namespace {

using testing::WaitUntil;

// Each test starts with the demo profile in the fixture's folder, the web display and the API
// switched on with one key, the simulator and the form running, and conference state 1.
class ApiConsoleTest : public testing::MainFormTest {
 protected:
  void SetUp() override {
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    // The profile is written before CreateForm, so the form starts with the demo delegate database
    // already in place.
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    settings->WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), 0);
    settings->WriteBoolSetting(QStringLiteral("WebDisplayEnabled"), true);
    // Port 0 lets the system choose a free port; Origin reads the chosen one back from the server.
    settings->WriteIntSetting(QStringLiteral("WebDisplayPort"), 0);  // any free port
    settings->WriteBoolSetting(QStringLiteral("ApiEnabled"), true);
    // The hall screen's key is kKey, which every request and stream in these tests sends as a
    // Bearer token.
    settings->WriteStringSetting(QStringLiteral("ApiKeyHallScreen"), kKey);
    StartSimulator();
    CreateForm();
    // A fatal failure in SetUp stops the setup here and the test body is not run.
    ASSERT_TRUE(Server().IsListening());
    form->SetConferenceState(1);
  }

  WebDisplayServer& Server() { return form->Display().Web().Server(); }
  QString Origin(const char* scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(QLatin1String(scheme))
        .arg(form->Display().Web().Server().Port());
  }

  // The event stream as a client reads it: every message, parsed and as sent.
  struct Stream {
    QWebSocket socket;
    QList<QJsonObject> events;
    QStringList texts;
    // Returns the first recorded event of the type whose data passes pick, or an empty object,
    // which callers test with isEmpty; by default pick accepts any data.
    QJsonObject Find(
        const QString& type, const std::function<bool(const QJsonObject&)>& pick =
                                 [](const QJsonObject&) { return true; }) const {
      for (const QJsonObject& e : events) {
        if (e[QStringLiteral("type")].toString() == type &&
            pick(e[QStringLiteral("data")].toObject()))
          return e;
      }
      return {};
    }
  };
  // The message handler is connected before open so the first message cannot be missed; the Stream
  // sits on the heap, so the raw pointer the lambda holds stays valid as long as the returned
  // pointer lives.
  std::unique_ptr<Stream> Connect() {
    auto stream = std::make_unique<Stream>();
    Stream* s = stream.get();
    QObject::connect(&s->socket, &QWebSocket::textMessageReceived, [s](const QString& text) {
      s->texts << text;
      s->events << QJsonDocument::fromJson(text.toUtf8()).object();
    });
    QNetworkRequest request{QUrl(Origin("ws") + QStringLiteral("/api/v1/events"))};
    request.setRawHeader("Authorization", "Bearer " + kKey.toUtf8());
    s->socket.open(request);
    // The server's first message comes right after the handshake; EXPECT rather than ASSERT
    // because the function returns a value, so a time-out still hands back a stream with no
    // events.
    EXPECT_TRUE(WaitUntil([&] { return !s->events.isEmpty(); }));
    return stream;
  }

  VoteDashState VoteState() { return form->VoteHost()->Session().View().state; }
  TVoteDashForm& Dash() { return form->VoteHost()->Dashboard(); }
  // A closed vote in which 101 presses yes, 102 no and 103 abstain, ended by the operator.
  void ClosedVote() {
    ASSERT_TRUE(form->VoteMenuClick());
    ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Waiting; }));
    // Item 1 is the vote type whose result the tests expect to be closed.
    Dash().VoteTypeItem(1)->click();
    // Counts the frames recorded as "30" before Start and waits for one more after it, so the
    // presses are posted only once such a frame has been recorded.
    const int opened = static_cast<int>(record.Frames().count(QStringLiteral("30")));
    Dash().StartVoteButton()->click();
    ASSERT_EQ(VoteState(), VoteDashState::Voting);
    ASSERT_TRUE(WaitUntil([&] { return record.Frames().count(QStringLiteral("30")) > opened; }));
    for (const char* press : {"vote 101 yes", "vote 102 no", "vote 103 abstain"})
      simulator->PostScriptLine(QString::fromLatin1(press));
    // The presses arrive asynchronously; the dashboard's count reaching 3 shows all were taken
    // before the operator ends the vote.
    ASSERT_TRUE(WaitUntil([&] { return Dash().NumberOfVotesMadeShow()->text().toInt() == 3; }));
    Dash().VoteDoneButton()->click();
    ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Finished; }));
  }

  static inline const QString kKey = QStringLiteral("hall screen key");
};

TEST_F(ApiConsoleTest, AGrantIsMicrophoneOnForItsUnitAndAClosedVoteIsTotalsOnly) {
  const std::unique_ptr<Stream> stream = Connect();
  EXPECT_EQ(stream->events[0][QStringLiteral("type")].toString(), QStringLiteral("state"));

  simulator->PostScriptLine(QStringLiteral("speak 101"));
  const auto unit101 = [](const QJsonObject& data) {
    return data[QStringLiteral("unit")].toInt() == 101;
  };
  ASSERT_TRUE(
      WaitUntil([&] { return !stream->Find(QStringLiteral("microphone.on"), unit101).isEmpty(); }));
  const QJsonObject on = stream->Find(QStringLiteral("microphone.on"), unit101);
  const QJsonObject data = on[QStringLiteral("data")].toObject();
  // Unit 101 is expected at seat 1 of the demo profile.
  EXPECT_EQ(data[QStringLiteral("seat")].toInt(), 1);
  EXPECT_FALSE(data[QStringLiteral("delegate")][QStringLiteral("name")].toString().isEmpty());

  ClosedVote();
  ASSERT_TRUE(WaitUntil([&] { return !stream->Find(QStringLiteral("vote.finished")).isEmpty(); }));
  const QJsonObject result =
      stream->Find(QStringLiteral("vote.finished"))[QStringLiteral("data")].toObject();
  EXPECT_TRUE(result[QStringLiteral("closed")].toBool());
  const QJsonObject totals = result[QStringLiteral("totals")].toObject();
  EXPECT_EQ(totals[QStringLiteral("yes")].toInt(), 1);
  EXPECT_EQ(totals[QStringLiteral("no")].toInt(), 1);
  EXPECT_EQ(totals[QStringLiteral("abstain")].toInt(), 1);
  EXPECT_FALSE(result[QStringLiteral("decision")][QStringLiteral("text")].toString().isEmpty());
  // The start of the vote was sent as an event as well.
  EXPECT_FALSE(stream->Find(QStringLiteral("vote.started")).isEmpty());

  // The state says the same; neither it nor any event names a seat's choice.
  QNetworkAccessManager network;
  QNetworkRequest request{QUrl(Origin("http") + QStringLiteral("/api/v1/state"))};
  request.setRawHeader("Authorization", "Bearer " + kKey.toUtf8());
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
  const QByteArray state = reply->readAll();
  const QJsonObject vote =
      QJsonDocument::fromJson(state).object()[QStringLiteral("vote")].toObject();
  EXPECT_EQ(vote[QStringLiteral("state")].toString(), QStringLiteral("finished"));
  EXPECT_EQ(vote[QStringLiteral("totals")].toObject(), totals);
  // The only fields a vote may carry, in events and in the state alike; any other key fails with
  // its name printed.
  const QSet<QString> voteFields{QStringLiteral("matter"), QStringLiteral("closed"),
                                 QStringLiteral("voters"), QStringLiteral("voted"),
                                 QStringLiteral("totals"), QStringLiteral("decision"),
                                 QStringLiteral("state")};
  for (const QJsonObject& e : stream->events) {
    if (!e[QStringLiteral("type")].toString().startsWith(QStringLiteral("vote.")))
      continue;
    for (const QString& field : e[QStringLiteral("data")].toObject().keys())
      EXPECT_TRUE(voteFields.contains(field)) << field.toStdString();
  }
  for (const QString& field : vote.keys())
    EXPECT_TRUE(voteFields.contains(field)) << field.toStdString();
  // The raw text of every event and of the state body is searched for any field name that starts
  // with key.
  for (const QString& text : stream->texts + QStringList{QString::fromUtf8(state)})
    EXPECT_FALSE(text.contains(QStringLiteral("\"key"))) << text.toStdString();
}

// After two units speak, finishing reports 2 present of 40 seats; a second roll call that is
// started and then cancelled sends rollcall.cancelled.
TEST_F(ApiConsoleTest, ARollCallIsStartedFinishedWithItsCountOrCancelled) {
  const std::unique_ptr<Stream> stream = Connect();
  TRollCallDashForm& dash = *form->RollCallDashboard();
  dash.show();
  dash.MethodButton(RollCallMethod::FreeArrival)->setChecked(true);
  dash.StartButton()->click();
  ASSERT_TRUE(dash.Core().Running());
  for (const char* press : {"speak 101", "speak 102"})
    simulator->PostScriptLine(QString::fromLatin1(press));
  ASSERT_TRUE(WaitUntil([&] { return dash.NumberOfPresentEdit()->text().toInt() == 2; }));
  // While a roll call runs, the same button finishes it.
  dash.StartButton()->click();  // Finish
  ASSERT_FALSE(dash.Core().Running());
  ASSERT_TRUE(
      WaitUntil([&] { return !stream->Find(QStringLiteral("rollcall.finished")).isEmpty(); }));
  EXPECT_EQ(stream
                ->Find(QStringLiteral(
                    "rollcall.started"))[QStringLiteral("data")][QStringLiteral("method")]
                .toString(),
            QStringLiteral("free-arrival"));
  const QJsonObject finished =
      stream->Find(QStringLiteral("rollcall.finished"))[QStringLiteral("data")].toObject();
  EXPECT_EQ(finished[QStringLiteral("present")].toInt(), 2);
  // 40 seats, one for each unit from 101 to 140.
  EXPECT_EQ(finished[QStringLiteral("seats")].toInt(), 40);

  // Pressed again with none running, the button starts a new roll call.
  dash.StartButton()->click();
  ASSERT_TRUE(dash.Core().Running());
  dash.CancelButton()->click();
  ASSERT_TRUE(
      WaitUntil([&] { return !stream->Find(QStringLiteral("rollcall.cancelled")).isEmpty(); }));
  dash.close();
}

TEST_F(ApiConsoleTest, TheMeetingsStartAndStopAreEventsAndTheStateFollows) {
  // Set to 0 before connecting, so the start below is a change that the stream reports.
  form->SetConferenceState(0);
  const std::unique_ptr<Stream> stream = Connect();
  TConferenceDashForm& dash = *form->ConferenceDashboard();
  dash.setWindowModality(Qt::ApplicationModal);
  dash.show();
  // Clicks the button and confirms the time prompt it opens with OK.
  const auto answerTime = [](QPushButton* button) {
    test::AnswerModal<TDialogPromptTimeForm>(
        [button] { button->click(); }, [](TDialogPromptTimeForm& p) { p.OKButton()->click(); });
  };
  answerTime(dash.StartConferenceButton());
  ASSERT_EQ(form->ConferenceState(), 1);
  ASSERT_TRUE(
      WaitUntil([&] { return !stream->Find(QStringLiteral("meeting.started")).isEmpty(); }));
  answerTime(dash.StopConferenceButton());
  ASSERT_TRUE(
      WaitUntil([&] { return !stream->Find(QStringLiteral("meeting.stopped")).isEmpty(); }));
  QNetworkAccessManager network;
  QNetworkRequest request{QUrl(Origin("http") + QStringLiteral("/api/v1/state"))};
  request.setRawHeader("Authorization", "Bearer " + kKey.toUtf8());
  std::unique_ptr<QNetworkReply> reply(network.get(request));
  ASSERT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
  // After the stop the state's meeting is no longer running.
  EXPECT_FALSE(QJsonDocument::fromJson(reply->readAll())
                   .object()[QStringLiteral("meeting")][QStringLiteral("running")]
                   .toBool());
  // Queued before Close, so a yes/no question raised by the close is answered yes.
  prompts.answers = {UserPrompts::kResultYes};
  dash.CloseButton()->click();
}

TEST_F(ApiConsoleTest, ThePythonExamplePrintsTheGrantOfUnit101AndTheClosedVotesTotals) {
  QProcess example;
  example.setProgram(QStringLiteral("python3"));
  // The test expects the script to end once it has printed vote.finished, which the wait on
  // NotRunning below depends on.
  example.setArguments({QStringLiteral(MURMEX_SOURCE_DIR "/examples/murmex_events.py"),
                        QStringLiteral("--url"), Origin("ws"), QStringLiteral("--key"), kKey,
                        QStringLiteral("--until"), QStringLiteral("vote.finished")});
  QByteArray output;
  QObject::connect(&example, &QProcess::readyReadStandardOutput,
                   [&] { output += example.readAllStandardOutput(); });
  example.start();
  ASSERT_TRUE(example.waitForStarted());
  // The speak is posted only once the example is counted as a client, so its microphone.on is sent
  // to it and not only reflected in a later state.
  ASSERT_TRUE(WaitUntil([&] { return Server().ApiClientCount() == 1; }));
  simulator->PostScriptLine(QStringLiteral("speak 101"));
  ASSERT_TRUE(WaitUntil([&] { return output.contains("microphone.on unit 101"); }))
      << output.constData();
  ClosedVote();
  ASSERT_TRUE(WaitUntil([&] { return example.state() == QProcess::NotRunning; }))
      << output.constData();
  // Output still unread when the process ended is collected here, as the last chunk may not have
  // reached the handler.
  output += example.readAllStandardOutput();
  EXPECT_EQ(example.exitCode(), 0) << example.readAllStandardError().constData();
  // One of each from ClosedVote's three presses.
  EXPECT_TRUE(output.contains("vote.finished closed yes 1 no 1 abstain 1")) << output.constData();
}

}  // namespace
}  // namespace murmex
