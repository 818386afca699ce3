// The hall display in headless Chromium, served by the console running offscreen against the
// in-process simulated central unit with the demo delegate database (units 101-140).
#include "app/demo_profile.h"
#include "app/display_adapter.h"
#include "app/prompt_message_sink.h"
#include "app/vote_dash_adapter.h"
#include "app/web_display_adapter.h"
#include "chromium_driver.h"
#include "common/string_table.h"
#include "main_form_fixture.h"
#include "rules/display/display_state.h"
#include "rules/display/seat_look.h"
#include "rules/display/seat_views.h"
#include "rules/display/win_color.h"
#include "rules/meeting/vote_session.h"
#include "web/web_display_server.h"
#include "windows/display/display_form.h"
#include "windows/display/seating_paint_box.h"
#include "windows/meeting/vote_dash_form.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>

#include <cstdio>
#include <string>

namespace murmex {
namespace {

using testing::WaitUntil;

// One browser serves every test in the suite, while each test gets a fresh console, demo profile
// and simulator from SetUp. A browser that failed to start is recorded rather than thrown, so each
// test fails in SetUp with the reason.
class WebDisplayBrowserTest : public testing::MainFormTest {
 protected:
  // Starting Chromium is slow, so it happens once per suite; each test replaces the page's
  // document through Navigate.
  static void SetUpTestSuite() {
    browser_ = new testing::ChromiumDriver;
    if (!browser_->Start())
      startError_ = browser_->Error();
  }
  static void TearDownTestSuite() {
    // Deleting the driver closes its socket and stops the browser process.
    delete browser_;
    browser_ = nullptr;
  }

  void SetUp() override {
    // This check comes before the browser check, so Snapshots is skipped without the folder even
    // where no browser could start.
    if (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) ==
            "Snapshots" &&
        qEnvironmentVariableIsEmpty("MURMEX_SNAPSHOT_DIR"))
      GTEST_SKIP() << "MURMEX_SNAPSHOT_DIR not set";
    ASSERT_TRUE(startError_.isEmpty()) << startError_.toStdString();
    recordOperations = false;
    dataBase = dir.filePath(QStringLiteral("profile"));
    PromptMessageSink profileSink(prompts);
    ASSERT_TRUE(CreateDemoProfile(dataBase, profileSink).ok);
    settings->WriteIntSetting(QStringLiteral("VoteResultDisplayDelayTime"), 0);
    settings->WriteBoolSetting(QStringLiteral("WebDisplayEnabled"), true);
    settings->WriteIntSetting(QStringLiteral("WebDisplayPort"), 0);  // any free port
    // The same key goes into every URL the tests open; the refusal test shows that requests
    // without it get nothing.
    settings->WriteStringSetting(QStringLiteral("WebDisplayKey"), kKey);
    // Both lists, as the hall shows them with the reply function on.
    settings->WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
    settings->WriteBoolSetting(QStringLiteral("ShowReplyList"), true);
    StartSimulator();
    CreateForm();
    // The port is chosen by the system at listen time, so Url and port() are only meaningful once
    // this holds.
    ASSERT_TRUE(Server().IsListening());
    form->SetConferenceState(1);
  }

  WebDisplayServer& Server() { return form->Display().Web().Server(); }
  QString Url(const QString& query) const {
    return QStringLiteral("http://127.0.0.1:%1/?%2").arg(port()).arg(query);
  }
  int port() const { return form->Display().Web().Server().Port(); }
  // After Navigate, a non-empty title shows that the page's own markup has been applied.
  bool OpenPage() {
    return browser_->Navigate(Url(QStringLiteral("key=") + kKey)) &&
           browser_->WaitForTrue(QStringLiteral("document.title.length > 0"));
  }
  QString Text(const char* id) {
    return browser_
        ->Evaluate(
            QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id)))
        .toString();
  }
  // Waits until the element shows the text.
  bool Shows(const char* id, const QString& text) {
    // Single quotes are escaped so the text stays inside the script's string literal: it's becomes
    // it\'s.
    const QString quoted = QString(text).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return browser_->WaitForTrue(
        QStringLiteral("document.getElementById('%1').textContent === '%2'")
            .arg(QLatin1String(id), quoted));
  }
  // The result column of the vote table as the page shows it.
  QStringList VoteResultCells() {
    // Index 1 is the second cell of each row. A value that is not an array, such as from a failed
    // evaluation, gives an empty list.
    const QJsonArray cells =
        browser_
            ->Evaluate(QStringLiteral("Array.from(document.querySelectorAll('#vote-rows tbody "
                                      "tr')).map(r => r.cells[1].textContent)"))
            .toArray();
    QStringList texts;
    for (const QJsonValue& cell : cells)
      texts << cell.toString();
    return texts;
  }

  TVoteDashForm& Dash() { return form->VoteHost()->Dashboard(); }
  VoteDashState VoteState() { return form->VoteHost()->Session().View().state; }
  void OpenVote(bool closed) {
    ASSERT_TRUE(form->VoteMenuClick());
    ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Waiting; }));
    if (closed)
      Dash().VoteTypeItem(1)->click();
    // Taking a count before the start lets the wait below see only a frame of that kind added by
    // this start, even after earlier votes.
    const int opened = static_cast<int>(record.Frames().count(QStringLiteral("30")));
    Dash().StartVoteButton()->click();
    ASSERT_EQ(VoteState(), VoteDashState::Voting);
    // The keys count once the central unit has opened the vote.
    ASSERT_TRUE(WaitUntil([&] { return record.Frames().count(QStringLiteral("30")) > opened; }));
  }
  void Press(int unit, const char* key) {
    // Posts a line such as vote 101 yes to the simulator script.
    simulator->PostScriptLine(QStringLiteral("vote %1 %2").arg(unit).arg(QLatin1String(key)));
  }

  // The demo hall on the vote's seating page, as the display configuration selects it, on a
  // display window large enough for the whole hall (the picture is what that window draws).
  void SelectHallView() {
    // Views are matched by their name from the string table, and every match is stored in turn, so
    // the last matching view wins.
    for (const SeatingViewEntry& view : form->Views().views) {
      if (view.ViewName == Str(20700))
        form->Display().StoreSelectedViewID(view.ViewID);
    }
    form->Display().Form().resize(1280, 720);
  }
  const VrsSeatingPage& SeatingPage() { return form->Display().SeatingView().Page(); }
  // The seating view on show with the picture the page was last told to load, loaded.
  bool SeatingLoaded() {
    // Requiring the current SeatingVersion in the src makes a picture from an earlier publication
    // fail the check, and complete with a non-zero naturalWidth means it decoded. The key is
    // compared as encodeURIComponent writes it: version 3 gives seating.png?v=3&key=s3cret%20key.
    return browser_->WaitForTrue(
        QStringLiteral("(() => { const i = document.getElementById('seating'); "
                       "return !document.getElementById('vote-seating-view').hidden && "
                       "!i.hidden && i.complete && i.naturalWidth > 0 && "
                       "i.getAttribute('src') === 'seating.png?v=%1&key=' + "
                       "encodeURIComponent('%2'); })()")
            .arg(Server().SeatingVersion())
            .arg(kKey));
  }
  // The picture a browser gets now.
  QImage ServedSeating() {
    // The reply is declared after the manager, so the unique_ptr deletes it before the manager
    // goes out of scope.
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(
        QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/seating.png?key=%2")
                                 .arg(port())
                                 .arg(QString::fromLatin1(QUrl::toPercentEncoding(kKey)))))));
    // EXPECT rather than ASSERT because the helper returns a value; after a timeout the body is
    // incomplete, and the image built from it is unlikely to match.
    EXPECT_TRUE(WaitUntil([&] { return reply->isFinished(); }));
    // The conversion gives 32-bit pixels, so PixelsOf can read each scanline as QRgb values.
    return QImage::fromData(reply->readAll()).convertToFormat(QImage::Format_RGB32);
  }
  // How many pixels of the picture show the on colour of the first voter's object.
  int PixelsOf(const QImage& picture, int object) {
    // rgb() sets the alpha to full, as in RGB32 pixels, so an exact match is possible; blended
    // edge pixels of another shade are not counted.
    const QRgb colour = ColorFromWin(SeatingPage().SeatAt(0)->Object(object).onColor).rgb();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
      count += static_cast<int>(std::count(line, line + picture.width(), colour));
    }
    return count;
  }

  // The key contains a space, which is why ServedSeating percent-encodes it and SeatingLoaded
  // compares against its encodeURIComponent form.
  static inline const QString kKey = QStringLiteral("s3cret key");
  static inline testing::ChromiumDriver* browser_ = nullptr;
  static inline QString startError_;
};

TEST_F(WebDisplayBrowserTest, AGrantedSpeakersNameReachesThePage) {
  ASSERT_TRUE(OpenPage()) << browser_->Error().toStdString();
  EXPECT_EQ(browser_->Evaluate(QStringLiteral("document.body.dataset.page")).toString(),
            QStringLiteral("welcome"));
  // The greeting picture the display window shows.
  EXPECT_TRUE(browser_->WaitForTrue(
      QStringLiteral("document.getElementById('greeting').complete && "
                     "document.getElementById('greeting').naturalWidth > 0")));
  // The page follows the page the operator chose for the hall.
  form->Display().ShowSpeakerListPage();
  EXPECT_TRUE(browser_->WaitForTrue(QStringLiteral("document.body.dataset.page === 'speakers'")));

  // The times are only printed, never asserted.
  QElapsedTimer sinceRequest;
  sinceRequest.start();
  simulator->PostScriptLine(QStringLiteral("speak 105"));
  // The console's state is awaited first, so the name the page must show is exactly the one the
  // console holds.
  ASSERT_TRUE(WaitUntil([&] { return !form->Display().State().CurrentSpeakers().isEmpty(); }));
  const qint64 granted = sinceRequest.elapsed();
  const QString name = form->Display().State().CurrentSpeakers();
  ASSERT_TRUE(Shows("current-speakers", name)) << Text("current-speakers").toStdString();
  std::printf("speaker granted %lld ms after the request, on the page %lld ms after the grant\n",
              static_cast<long long>(granted),
              static_cast<long long>(sinceRequest.elapsed() - granted));
  // With the speaking time the console shows for the channel, as it runs.
  const auto pageTime = [&] {
    return browser_
        ->Evaluate(QStringLiteral("document.querySelector('#channels .clock')?.textContent"))
        .toString();
  };
  // Scans channels 1 to kChannels for the granted speaker and gives an empty string until the
  // speaker has a channel, so the wait below needs a channel to exist.
  const auto consoleTime = [&] {
    for (int channel = 1; channel <= DisplayState::kChannels; ++channel) {
      if (form->Display().State().ChannelSpeaker(channel) == name)
        return form->Display().State().ChannelTime(channel);
    }
    return QString();
  };
  // Both clocks run, so the values are compared repeatedly until they agree at one moment.
  EXPECT_TRUE(WaitUntil([&] { return !consoleTime().isEmpty() && pageTime() == consoleTime(); }))
      << pageTime().toStdString() << " / " << consoleTime().toStdString();
}

TEST_F(WebDisplayBrowserTest, TheTallyFollowsTheKeysAndAPinnedPageStays) {
  // The page parameter pins this viewer to the summary, which the last two checks rely on.
  ASSERT_TRUE(browser_->Navigate(Url(QStringLiteral("page=summary&key=") + kKey)));
  OpenVote(false);
  Press(101, "yes");
  Press(102, "yes");
  Press(103, "no");
  EXPECT_TRUE(Shows("yes-weight", QStringLiteral("2"))) << Text("yes-weight").toStdString();
  EXPECT_TRUE(Shows("no-weight", QStringLiteral("1")));
  EXPECT_TRUE(Shows("summary-yes", QStringLiteral("2")));
  Press(105, "abstain");  // weighs 2
  EXPECT_TRUE(Shows("abstain-weight", QStringLiteral("2")));
  // The expected percentage comes from the console's own meter, so the page must match the console
  // rather than a fixed number.
  EXPECT_TRUE(
      Shows("meter-yes-text", QStringLiteral("%1 %").arg(form->Display().State().MeterPercent(0))));
  // The hall follows the vote page; the pinned viewer stays on the summary.
  EXPECT_EQ(form->Display().State().Page(), DisplayPage::VoteResult);
  EXPECT_EQ(browser_->Evaluate(QStringLiteral("document.body.dataset.page")).toString(),
            QStringLiteral("summary"));
}

TEST_F(WebDisplayBrowserTest, AClosedVoteShowsNoChoice) {
  SelectHallView();
  ASSERT_TRUE(OpenPage());
  OpenVote(true);
  Press(101, "yes");
  Press(102, "no");
  Press(103, "abstain");
  // Waiting for the dashboard count of 3 ensures all three presses arrived before the page is
  // inspected.
  ASSERT_TRUE(WaitUntil([&] { return Dash().NumberOfVotesMadeShow()->text().toInt() == 3; }));
  // The demo database has units 101 to 140, so one row per unit gives 40.
  ASSERT_TRUE(browser_->WaitForTrue(
      QStringLiteral("document.querySelectorAll('#vote-rows tbody tr').length === 40")));
  const QStringList choices = {Str(51), Str(52), Str(53)};
  for (const QString& cell : VoteResultCells())
    EXPECT_FALSE(choices.contains(cell)) << cell.toStdString();
  // Nor does the seating picture: the seats are lit as present, in no vote colour.
  ASSERT_TRUE(WaitUntil([&] { return SeatingPage().SeatAt(2)->Object(kVrsPresent).on; }));
  // The picture is awaited until it matches the display window, then fetched again for counting.
  ASSERT_TRUE(
      WaitUntil([&] { return ServedSeating() == form->Display().SeatingView().Picture(); }));
  const QImage served = ServedSeating();
  EXPECT_GT(PixelsOf(served, kVrsPresent), 0);
  for (int object : {kVrsYes, kVrsNo, kVrsAbstain})
    EXPECT_EQ(PixelsOf(served, object), 0) << object;
  Dash().VoteDoneButton()->click();
  ASSERT_TRUE(WaitUntil([&] { return VoteState() == VoteDashState::Finished; }));
  // Once finished, every row must show the same string table text.
  ASSERT_TRUE(browser_->WaitForTrue(
      QStringLiteral("Array.from(document.querySelectorAll('#vote-rows tbody tr'))"
                     ".every(r => r.cells[1].textContent === '%1')")
          .arg(Str(3361))));
  EXPECT_TRUE(Shows("yes-weight", form->Display().State().YesWeight()));
  // The decision of a closed vote comes from its totals alone and shows like any other.
  const DisplayState& hall = form->Display().State();
  ASSERT_TRUE(hall.HasDecision());
  EXPECT_TRUE(Shows("vote-decision",
                    hall.DecisionVerdict() + QStringLiteral(" — ") + hall.DecisionReason()))
      << Text("vote-decision").toStdString();
  // The decision must also be visible, not only filled in.
  EXPECT_FALSE(browser_->Evaluate(QStringLiteral("document.getElementById('vote-decision').hidden"))
                   .toBool());
}

TEST_F(WebDisplayBrowserTest, TheSeatingPageShowsTheHallAsTheDisplayDrawsIt) {
  SelectHallView();
  ASSERT_TRUE(browser_->Navigate(Url(QStringLiteral("page=seating&key=") + kKey)));
  OpenVote(false);
  ASSERT_TRUE(SeatingPage().IsOpen());
  ASSERT_TRUE(SeatingLoaded()) << Server().SeatingVersion();
  // The version is taken after the first picture loaded, so the votes must cause a new
  // publication.
  const int before = Server().SeatingVersion();
  Press(101, "yes");
  Press(102, "no");
  ASSERT_TRUE(WaitUntil([&] {
    return SeatingPage().SeatAt(0)->Object(kVrsYes).on &&
           SeatingPage().SeatAt(1)->Object(kVrsNo).on;
  }));
  // What a browser gets is what the display window draws, the votes included, within one
  // publication.
  ASSERT_TRUE(
      WaitUntil([&] { return ServedSeating() == form->Display().SeatingView().Picture(); }));
  EXPECT_NE(Server().SeatingVersion(), before);
  EXPECT_TRUE(SeatingLoaded());
  const QImage served = ServedSeating();
  EXPECT_GT(PixelsOf(served, kVrsYes), 0);
  EXPECT_GT(PixelsOf(served, kVrsNo), 0);
}

TEST_F(WebDisplayBrowserTest, WithoutTheKeyThePageIsRefused) {
  // Both a missing key and a wrong key are tried.
  for (const QString& query : {QString(), QStringLiteral("key=wrong")}) {
    ASSERT_TRUE(browser_->Navigate(Url(query)));
    EXPECT_EQ(browser_->Evaluate(QStringLiteral("document.body.innerText.trim()")).toString(),
              Str(20821));
    // getElementById's null comes back by value as a JSON null, which equals a default QJsonValue.
    EXPECT_EQ(browser_->Evaluate(QStringLiteral("document.getElementById('speakers')")),
              QJsonValue());
  }
  // A socket opened by hand without the key gets nothing and is closed.
  EXPECT_TRUE(browser_
                  ->Evaluate(QStringLiteral(
                      "new Promise(done => { const s = new WebSocket('ws://' + location.host + "
                      "'/ws'); let got = false; s.onmessage = () => got = true; "
                      "s.onclose = () => done(!got); setTimeout(() => done(false), 3000); })"))
                  .toBool());
  // The promise settles once: true only if the server closed the socket before any message, false
  // if a message came first or 3 s passed. Afterwards the server must hold no client.
  EXPECT_EQ(Server().ClientCount(), 0);
}

// The console without a browser: a port in use is reported once and the console goes on.
class WebDisplayConsoleTest : public testing::MainFormTest {};

TEST_F(WebDisplayConsoleTest, APortInUseIsReportedAndTheConsoleGoesOnWithoutIt) {
  QTcpServer occupant;
  // Port 0 makes the system pick a free port, which the console is then told to use while it is
  // still taken.
  ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, 0));
  settings->WriteBoolSetting(QStringLiteral("WebDisplayEnabled"), true);
  settings->WriteIntSetting(QStringLiteral("WebDisplayPort"), occupant.serverPort());
  StartSimulator();
  CreateForm();
  // Only the part of the string table text before the first '(' is compared as a prefix; the port
  // is checked separately below.
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].startsWith(Str(20810).section(QLatin1Char('('), 0, 0)))
      << prompts.messages[0].toStdString();
  EXPECT_TRUE(prompts.messages[0].contains(QString::number(occupant.serverPort())));
  WebDisplayServer& server = form->Display().Web().Server();
  EXPECT_FALSE(server.IsListening());
  // The display command stays available even though the server is not listening.
  EXPECT_TRUE(form->Commands().IsEnabled(MainCommand::MainDisplay));

  // Once the port is free, applying the settings again (as the configuration dialog does) starts
  // it.
  occupant.close();
  form->Display().Web().Apply();
  EXPECT_TRUE(server.IsListening());
  // The server gets the port from the settings, the one the occupant freed.
  EXPECT_EQ(server.Port(), settings->ReadIntSetting(QStringLiteral("WebDisplayPort")));
  settings->WriteBoolSetting(QStringLiteral("WebDisplayEnabled"), false);
  form->Display().Web().Apply();
  EXPECT_FALSE(server.IsListening());
  // Neither the restart nor the stop adds a prompt.
  EXPECT_EQ(prompts.messages.size(), 1);
}

// Pictures for the documentation, saved only when MURMEX_SNAPSHOT_DIR names a folder.
TEST_F(WebDisplayBrowserTest, Snapshots) {
  // SetUp skips this test when the variable is empty, so the folder is set here.
  const QString folder = qEnvironmentVariable("MURMEX_SNAPSHOT_DIR");
  SelectHallView();
  ASSERT_TRUE(OpenPage());
  form->Display().State().SetWelcomeText(QStringLiteral("Место 12: Александр Иванов"));
  ASSERT_TRUE(browser_->WaitForTrue(
      QStringLiteral("document.getElementById('greeting').naturalWidth > 0 && "
                     "document.getElementById('welcome-text').textContent.length > 0")));
  EXPECT_TRUE(browser_->Screenshot(folder + QStringLiteral("/web-display-welcome.png")));
  form->Display().ShowSpeakerListPage();
  form->Display().State().SetMatter(QStringLiteral("3. Бюджет города на следующий год"));
  // Six requests to speak and two to reply; the wait below needs only three speaker rows.
  for (int unit : {105, 112, 117, 121, 126, 133})
    simulator->PostScriptLine(QStringLiteral("speak %1").arg(unit));
  for (int unit : {108, 130})
    simulator->PostScriptLine(QStringLiteral("reply %1").arg(unit));
  ASSERT_TRUE(
      WaitUntil([&] { return form->Display().State().RowCount(DisplayList::Speaker) >= 3; }));
  ASSERT_TRUE(browser_->WaitForTrue(
      QStringLiteral("document.querySelectorAll('#speakers tbody tr').length >= 3 && "
                     "document.getElementById('current-speakers').textContent.length > 0")));
  EXPECT_TRUE(browser_->Screenshot(folder + QStringLiteral("/web-display-speakers.png")));

  OpenVote(false);
  // Multiples of 4 vote no, other multiples of 7 abstain, and the rest vote yes. For 101 to 130
  // that gives 7 no, 3 abstain (105, 119, 126) and 20 yes; 112 votes no because the test for 4
  // comes first.
  for (int unit = 101; unit <= 130; ++unit)
    Press(unit, unit % 4 == 0 ? "no" : unit % 7 == 0 ? "abstain" : "yes");
  // Waiting for all 30 votes keeps the screenshot from catching a tally that is still rising.
  ASSERT_TRUE(WaitUntil([&] { return Dash().NumberOfVotesMadeShow()->text().toInt() == 30; }));
  ASSERT_TRUE(Shows("yes-weight", form->Display().State().YesWeight()));
  EXPECT_TRUE(browser_->Screenshot(folder + QStringLiteral("/web-display-vote.png")));
  // The page index selected here is the one whose bars view the wait below expects to see.
  form->Display().State().SelectVoteResultPage(1);
  ASSERT_TRUE(
      browser_->WaitForTrue(QStringLiteral("!document.getElementById('vote-bars-view').hidden")));
  EXPECT_TRUE(browser_->Screenshot(folder + QStringLiteral("/web-display-vote-bars.png")));
  // Page 4 must bring up the seating view, which SeatingLoaded confirms before the screenshot.
  form->Display().State().SelectVoteResultPage(4);
  ASSERT_TRUE(SeatingLoaded());
  EXPECT_TRUE(browser_->Screenshot(folder + QStringLiteral("/web-display-vote-seating.png")));
}

}  // namespace
}  // namespace murmex
