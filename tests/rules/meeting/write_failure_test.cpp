// Every write of a conference, a roll call and a vote against a database that fails: the
// operator is told what failed and what was kept, the session can go on (the same operation
// succeeds once the database takes writes again), and the database holds the state before the
// operation, never a part of it.
#include "common/string_table.h"
#include "data_test_support.h"
#include "database_faults.h"
#include "fake_dash_host.h"
#include "rules/meeting/conference_session.h"
#include "rules/meeting/meeting_recorder.h"
#include "rules/meeting/roll_call.h"
#include "rules/meeting/roll_call_dash_host.h"
#include "rules/meeting/vote_register.h"
#include "scratch_server_database.h"
#include "storage/db_connection.h"
#include "storage/meeting_journal.h"
#include "storage/seat_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace murmex {
namespace {

using test::DatabaseFault;
using Fault = DatabaseFault::Kind;

class QuietRollCallHost : public RollCallDashHost {
 public:
  bool ProtectConnectIDRollCall() const override { return false; }
  bool AskPassword() override { return true; }
  bool ShowNamesAtFreeArrival() const override { return false; }
  void SetDisplayWelcomeText(const QString&) override {}
  void SetRollCallRunning(bool on) override { running = on; }
  void RebuildSeatInfo() override {}
  bool ConferenceRunning() const override { return conference; }
  QString ConferenceClockText() const override { return QStringLiteral("10:15:00"); }

  bool running = false;
  bool conference = false;
};

// A small meeting: three present delegates on voter seats and one absent seat.
class Meeting {
 public:
  explicit Meeting(test::Engine engine = test::Engine::Local) {
    data.Start(engine);
    const int anna = data.AddDelegate(QStringLiteral("Anna"), QStringLiteral("Zorina"));
    const int boris = data.AddDelegate(QStringLiteral("Boris"), QStringLiteral("Arbatov"));
    const int vera = data.AddDelegate(QStringLiteral("Vera"), QStringLiteral("Mironova"));
    delegates = {anna, boris, vera};
    data.AddSeat(1, 101, anna, true);
    data.AddSeat(2, 102, boris, true);
    data.AddSeat(3, 103, vera, true);
    data.AddSeat(4, 104, 0, false);
    data.AddMatter(QStringLiteral("1"), QStringLiteral("Budget"));
    session =
        std::make_unique<ConferenceSession>(dm(), data.Sink(), host, [] { return QTime(10, 0); });
    rollCall = std::make_unique<RollCall>(dm(), data.Sink(), rollCallHost);
    recorder = std::make_unique<MeetingRecorder>(
        dm(), data.Sink(), [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 0)); });
    recorder->SetContextSource([] {
      return MeetingRecorder::Context{QStringLiteral("DB"), QStringLiteral("Hall"), 0};
    });
    session->SetRecorder(recorder.get());
    rollCall->SetRecorder(recorder.get());
    votes = std::make_unique<VoteRegister>(dm(), data.Sink());
    seats.Rebuild(dm().SeatingTable(), dm().YesText());
  }

  DelegateDatabase& dm() { return data.Dm(); }
  // The presence of seat number as the seating list shows it; the cursor stays where it is.
  bool SeatPresent(int number) {
    const Table& t = dm().SeatingTable();
    const int seat = t.FieldIndex(QStringLiteral("SeatNumber"));
    const int present = t.FieldIndex(QStringLiteral("Present"));
    for (int row = 0; row < t.RecordCount(); ++row)
      if (t.ValueAt(row, seat).toInt() == number)
        return t.ValueAt(row, present).toString() == dm().YesText();
    return false;
  }
  QHash<int, QString> Results() {
    QHash<int, QString> results;
    for (int id : delegates)
      results.insert(id, QStringLiteral("Yes"));
    return results;
  }

  test::DataFixture data;
  test::FakeDashHost host;
  QuietRollCallHost rollCallHost;
  SeatInformation seats;
  QList<int> delegates;
  std::unique_ptr<MeetingRecorder> recorder;
  std::unique_ptr<ConferenceSession> session;
  std::unique_ptr<RollCall> rollCall;
  std::unique_ptr<VoteRegister> votes;
};

// One write path: what brings the meeting to it, the operation, whether the operation reports
// success, the text the operator must see when it fails, and what shows that the session did
// not move on.
struct WritePath {
  const char* name;
  std::function<void(Meeting&)> before;
  std::function<bool(Meeting&)> run;
  // The texts that may tell the failure: which one depends on the step that failed.
  std::vector<int> failureTexts;
  std::function<void(Meeting&)> expectUnchanged;
};

bool Told(const test::RecordingSink& sink, const std::vector<int>& ids) {
  for (const test::RecordedMessage& m : sink.messages)
    if (std::find(ids.begin(), ids.end(), m.id) != ids.end() && m.icon == MessageIcon::Stop)
      return true;
  return false;
}

std::vector<WritePath> WritePaths() {
  const auto conferenceRunning = [](Meeting& m) {
    m.session->Start(QTime(9, 0));
    ASSERT_EQ(m.host.state, ConferenceState::Running);
    m.rollCallHost.conference = true;
  };
  // A roll call during a conference, standing on seat 1 (its unit is 101).
  const auto rollCallRunning = [conferenceRunning](Meeting& m, RollCallMethod method) {
    conferenceRunning(m);
    ASSERT_TRUE(m.rollCall->Start(method));
    ASSERT_TRUE(m.dm().SeatingTable().Locate(QStringLiteral("SeatNumber"), 1));
    ASSERT_FALSE(m.SeatPresent(1));
  };
  const auto rollCallGoesOnWith = [](int present) {
    return [present](Meeting& m) {
      EXPECT_TRUE(m.rollCall->Running());
      EXPECT_EQ(m.rollCall->NumberPresent(), present);
    };
  };
  return {
      {"conference start",
       [](Meeting&) {},
       [](Meeting& m) {
         m.session->Start(QTime(9, 0));
         return m.host.state == ConferenceState::Running;
       },
       {22103},
       [](Meeting& m) {
         EXPECT_EQ(m.host.state, ConferenceState::NotStarted);
         EXPECT_TRUE(m.session->Controls().start);
       }},
      {"conference stop",
       conferenceRunning,
       [](Meeting& m) {
         m.session->Stop(QTime(11, 0));
         return m.host.state == ConferenceState::Stopped;
       },
       {22104},
       [](Meeting& m) {
         EXPECT_EQ(m.host.state, ConferenceState::Running);
         EXPECT_TRUE(m.session->Controls().stop);
         EXPECT_FALSE(m.dm().DelegateTable().ControlsDisabled());
       }},
      {"conference close",
       [conferenceRunning](Meeting& m) {
         conferenceRunning(m);
         m.session->Stop(QTime(11, 0));
         ASSERT_EQ(m.host.state, ConferenceState::Stopped);
       },
       [](Meeting& m) { return m.session->Close(); },
       {22106},
       [](Meeting& m) { EXPECT_EQ(m.host.state, ConferenceState::Stopped); }},
      {"roll call start",
       [](Meeting&) {},
       [](Meeting& m) { return m.rollCall->Start(RollCallMethod::ConnectUnitIdentity); },
       {22109},
       [](Meeting& m) {
         EXPECT_FALSE(m.rollCall->Running());
         EXPECT_FALSE(m.rollCallHost.running);
       }},
      {"roll call start during a conference (departures)",
       conferenceRunning,
       [](Meeting& m) { return m.rollCall->Start(RollCallMethod::VerifyUnitIdentity); },
       {22109},
       [](Meeting& m) { EXPECT_FALSE(m.rollCall->Running()); }},
      {"roll call cancel",
       [](Meeting& m) { ASSERT_TRUE(m.rollCall->Start(RollCallMethod::ConnectUnitIdentity)); },
       [](Meeting& m) {
         m.rollCall->Cancel();
         return !m.rollCall->Running();
       },
       {22110},
       [](Meeting& m) { EXPECT_TRUE(m.rollCall->Running()); }},
      // Each seat's mark during a conference is the seat's post and its attendance line.
      {"roll call mark present",
       [rollCallRunning](Meeting& m) { rollCallRunning(m, RollCallMethod::VerifyUnitIdentity); },
       [](Meeting& m) {
         m.rollCall->MarkPresent();
         return m.SeatPresent(1);
       },
       {22111, 22114},
       rollCallGoesOnWith(0)},
      {"roll call mark absent",
       [rollCallRunning](Meeting& m) {
         rollCallRunning(m, RollCallMethod::VerifyUnitIdentity);
         m.rollCall->MarkPresent();
         ASSERT_TRUE(m.SeatPresent(1));
       },
       [](Meeting& m) {
         m.rollCall->MarkAbsent();
         return !m.SeatPresent(1);
       },
       {22111, 22114},
       rollCallGoesOnWith(1)},
      {"roll call answer of the seat's own unit",
       [rollCallRunning](Meeting& m) { rollCallRunning(m, RollCallMethod::VerifyUnitIdentity); },
       [](Meeting& m) {
         m.rollCall->RequestReceived(101);
         m.rollCall->Tick();
         return m.SeatPresent(1);
       },
       {22111, 22114},
       rollCallGoesOnWith(0)},
      {"roll call unit bound to its seat",
       [rollCallRunning](Meeting& m) { rollCallRunning(m, RollCallMethod::ConnectUnitIdentity); },
       [](Meeting& m) {
         m.rollCall->RequestReceived(101);
         m.rollCall->Tick();
         return m.SeatPresent(1);
       },
       {22111, 22114},
       rollCallGoesOnWith(0)},
      {"roll call free arrival",
       [rollCallRunning](Meeting& m) { rollCallRunning(m, RollCallMethod::FreeArrival); },
       [](Meeting& m) {
         m.rollCall->RequestReceived(101);
         m.rollCall->Tick();
         return m.SeatPresent(1);
       },
       {22112},
       rollCallGoesOnWith(0)},
      {"vote marks",
       [](Meeting&) {},
       [](Meeting& m) {
         const SeatInformation::Reader snapshot = m.seats.Read();
         return Tell(m.data.Sink(), m.votes->MarkVoters(*snapshot));
       },
       {22100},
       [](Meeting&) {}},
      {"vote results",
       [](Meeting& m) {
         const SeatInformation::Reader snapshot = m.seats.Read();
         ASSERT_TRUE(m.votes->MarkVoters(*snapshot).Ok());
       },
       [](Meeting& m) { return Tell(m.data.Sink(), m.votes->WriteResults(m.Results())); },
       {22101},
       [](Meeting&) {}},
      {"vote clearing",
       [](Meeting& m) {
         const SeatInformation::Reader snapshot = m.seats.Read();
         ASSERT_TRUE(m.votes->MarkVoters(*snapshot).Ok());
         ASSERT_TRUE(m.votes->WriteResults(m.Results()).Ok());
       },
       [](Meeting& m) { return Tell(m.data.Sink(), m.votes->ClearMarks()); },
       {22102},
       [](Meeting&) {}},
  };
}

class MeetingWriteFailureTest : public testing::TestWithParam<Fault> {};

TEST_P(MeetingWriteFailureTest, EachWriteTellsKeepsTheStateBeforeAndCanBeRepeated) {
  for (const WritePath& path : WritePaths()) {
    SCOPED_TRACE(path.name);
    Meeting m;
    path.before(m);
    if (testing::Test::HasFatalFailure())
      return;
    m.data.Sink().Clear();
    const QStringList stored = test::StoredRows(m.dm());
    bool done = true;
    {
      DatabaseFault fault(m.dm(), GetParam());
      done = path.run(m);
    }
    EXPECT_FALSE(done);
    EXPECT_TRUE(Told(m.data.Sink(), path.failureTexts))
        << testing::PrintToString(m.data.Sink().Ids());
    EXPECT_TRUE(test::StoredRows(m.dm()) == stored) << "the database holds the state before";
    path.expectUnchanged(m);

    // The session goes on: with the database writable again the same operation is stored.
    m.data.Sink().Clear();
    EXPECT_TRUE(path.run(m));
    EXPECT_FALSE(Told(m.data.Sink(), path.failureTexts));
    EXPECT_TRUE(test::StoredRows(m.dm()) != stored) << "the operation is stored";
  }
}

// The meeting's journal: a refused event is told once per kind with what was kept, the journal
// holds nothing of it, and the meeting goes on (the next such event is journaled).
struct JournalWrite {
  const char* name;
  std::function<void(Meeting&)> before;
  std::function<void(Meeting&)> run;
  int failureText;
  // One row written: a disk that fills after the first row does not stop it.
  bool oneRow = false;
  // The next event of the meeting, journaled once the database takes writes again; the same
  // event again when none is given.
  std::function<void(Meeting&)> next = {};
};

std::vector<JournalWrite> JournalWrites() {
  const auto started = [](Meeting& m) {
    m.session->Start(QTime(9, 0));
    ASSERT_EQ(m.host.state, ConferenceState::Running);
  };
  const auto anna = [](Meeting& m) {
    return SpeakerIdentity{m.delegates[0], QStringLiteral("Anna Zorina"), 1};
  };
  return {
      {"meeting begins", [](Meeting&) {},
       [](Meeting& m) {
         m.recorder->MeetingStarted(QTime(9, 0), "1", "Budget");
         // Nothing of a meeting the journal lacks is tried, nor told again.
         m.recorder->SpeakerChanged(1, 101, {m.delegates[0], QStringLiteral("Anna Zorina"), 1});
       },
       22700, true},
      {"next matter", started, [](Meeting& m) { m.recorder->MatterShown("2", "Elections"); }, 22706,
       true, [](Meeting& m) { m.recorder->MatterShown("3", "Taxes"); }},
      {"speech starts", started,
       [anna](Meeting& m) { m.recorder->SpeakerChanged(1, 101, anna(m)); }, 22701, true},
      {"speech ends",
       [started, anna](Meeting& m) {
         started(m);
         m.recorder->SpeakerChanged(1, 101, anna(m));
       },
       [](Meeting& m) { m.recorder->SpeakerChanged(1, 0, {}); }, 22701, true},
      {"vote with its keys", started,
       [](Meeting& m) {
         JournalVote vote;
         vote.serialNumber = 1;
         vote.matter = QStringLiteral("Budget");
         vote.takenAt = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
         vote.yesCount = 3;
         vote.yesWeight = 3;
         vote.result = QStringLiteral("Yes");
         for (int i = 0; i < m.delegates.size(); ++i)
           vote.keys.append({m.delegates[i], QString(), i + 1, QStringLiteral("yes")});
         m.recorder->VoteCompleted(vote);
       },
       22702},
      {"roll call with who was present", started,
       [](Meeting& m) {
         QList<JournalPresence> present;
         for (int i = 0; i < m.delegates.size(); ++i)
           present.append({m.delegates[i], i + 1});
         m.recorder->RollCallTaken(QStringLiteral("verify unit identity"), present);
       },
       22703},
      {"meeting stops with stays and fees", started,
       [](Meeting& m) { m.recorder->MeetingStopped(QTime(11, 0), 120); }, 22704, false,
       [](Meeting& m) { m.recorder->MeetingClosed(); }},
      {"meeting sealed",
       [started](Meeting& m) {
         started(m);
         m.session->Stop(QTime(11, 0));
         ASSERT_EQ(m.host.state, ConferenceState::Stopped);
       },
       [](Meeting& m) { m.recorder->MeetingClosed(); }, 22705},
  };
}

class JournalWriteFailureTest : public testing::TestWithParam<Fault> {};

// Runs an event of the meeting and writes what the recorder holds back (speeches and agenda
// steps go to the journal a moment later, together); a failure is told through the recorder.
void Journaled(const std::function<void(Meeting&)>& event, Meeting& m) {
  event(m);
  static_cast<void>(m.recorder->Flush());
}

TEST_P(JournalWriteFailureTest, EachEventIsToldOnceLeavesNothingOfItAndTheNextIsJournaled) {
  for (const JournalWrite& write : JournalWrites()) {
    if (write.oneRow && GetParam() == Fault::DiskFullMidway)
      continue;
    SCOPED_TRACE(write.name);
    Meeting m;
    Journaled(write.before, m);
    if (testing::Test::HasFatalFailure())
      return;
    m.data.Sink().Clear();
    const QStringList stored = test::StoredRows(m.dm());
    {
      DatabaseFault fault(m.dm(), GetParam());
      Journaled(write.run, m);
    }
    ASSERT_EQ(m.data.Sink().messages.size(), 1u) << testing::PrintToString(m.data.Sink().Ids());
    EXPECT_EQ(m.data.Sink().messages[0].id, write.failureText);
    EXPECT_TRUE(test::StoredRows(m.dm()) == stored) << "nothing of the event is journaled";

    m.data.Sink().Clear();
    Journaled(write.next ? write.next : write.run, m);
    EXPECT_TRUE(m.data.Sink().messages.empty()) << testing::PrintToString(m.data.Sink().Ids());
    EXPECT_TRUE(test::StoredRows(m.dm()) != stored) << "the meeting goes on being journaled";
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, JournalWriteFailureTest, testing::ValuesIn(test::AllFaults()),
                         test::FaultName);

// A server database's connection drops just before each write: the write waits for the server
// (the console hears once that the server is away), and once it is back the database holds
// exactly what the same write stores without a drop.
TEST(MeetingConnectionDropTest, EachWriteWaitsForTheServerAndIsStoredWholeWhenItIsBack) {
  if (test::TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  for (const WritePath& path : WritePaths()) {
    SCOPED_TRACE(path.name);
    QStringList expected;
    {
      Meeting clean(test::Engine::Server);
      path.before(clean);
      if (testing::Test::HasFatalFailure())
        return;
      ASSERT_TRUE(path.run(clean));
      expected = test::StoredRows(clean.dm());
    }
    Meeting m(test::Engine::Server);
    path.before(m);
    std::vector<LinkNews::Kind> news;
    m.dm().Connection().SetLinkListener(
        [&news](const LinkNews& heard) { news.push_back(heard.kind); });
    m.data.Sink().Clear();
    test::DropServerConnection(m.dm());
    EXPECT_TRUE(path.run(m)) << "the write waits for the server";
    // Sealing reads the meeting's rows, which a server that is away cannot give: the operator
    // hears that it waits for the next start.
    const bool sealWaits = std::string(path.name) == "conference close";
    std::vector<int> told;
    for (const test::RecordedMessage& message : m.data.Sink().messages)
      if (!message.question)
        told.push_back(message.id);
    EXPECT_EQ(told, sealWaits ? std::vector<int>{22705} : std::vector<int>{});
    EXPECT_EQ(news, std::vector<LinkNews::Kind>{LinkNews::Kind::Lost});

    m.dm().Connection().RetryPending();
    EXPECT_EQ(m.dm().Connection().LinkState(), DbConnection::Link::Online);
    if (sealWaits) {
      EXPECT_TRUE(MeetingJournal(m.dm().Connection()).SealOpenMeeting().ok);
    }
    EXPECT_EQ(test::StoredRows(m.dm()).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
  }
}

// The journal's events on a server database whose connection drops just before each: the event
// waits with the other writes and is journaled whole once the server is back. (Sealing reads the
// meeting's rows and waits for the next start instead; the conference close above shows it.)
TEST(JournalConnectionDropTest, EachEventWaitsForTheServerAndIsJournaledWholeWhenItIsBack) {
  if (test::TestServerAddress().isEmpty())
    GTEST_SKIP() << "no test server (MURMEX_TEST_PG)";
  for (const JournalWrite& write : JournalWrites()) {
    if (std::string(write.name) == "meeting sealed")
      continue;
    SCOPED_TRACE(write.name);
    QStringList expected;
    {
      Meeting clean(test::Engine::Server);
      Journaled(write.before, clean);
      if (testing::Test::HasFatalFailure())
        return;
      Journaled(write.run, clean);
      ASSERT_TRUE(clean.data.Sink().messages.empty());
      expected = test::StoredRows(clean.dm());
    }
    Meeting m(test::Engine::Server);
    Journaled(write.before, m);
    std::vector<LinkNews::Kind> news;
    m.dm().Connection().SetLinkListener(
        [&news](const LinkNews& heard) { news.push_back(heard.kind); });
    m.data.Sink().Clear();
    test::DropServerConnection(m.dm());
    Journaled(write.run, m);
    EXPECT_TRUE(m.data.Sink().messages.empty()) << testing::PrintToString(m.data.Sink().Ids());
    EXPECT_EQ(news, std::vector<LinkNews::Kind>{LinkNews::Kind::Lost});

    m.dm().Connection().RetryPending();
    EXPECT_EQ(m.dm().Connection().LinkState(), DbConnection::Link::Online);
    EXPECT_EQ(test::StoredRows(m.dm()).join(u'\n').toStdString(),
              expected.join(u'\n').toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, MeetingWriteFailureTest, testing::ValuesIn(test::AllFaults()),
                         test::FaultName);

}  // namespace
}  // namespace murmex
