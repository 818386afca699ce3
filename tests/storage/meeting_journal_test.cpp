/*
 * Tests MeetingJournal, which records a meeting's roll calls, matter steps, speeches, votes, stays
 * and fees, and seals each finished meeting with a digest chained to the meeting before it.
 * VerifyJournalChain rechecks that chain. RunMeeting plays one full meeting; tests then read rows
 * back with Rows, alter single rows to see the chain name the changed meeting, leave a meeting
 * open as a crash would, and migrate databases lacking the journal or its decisions table. Two
 * further tests cover archive filtering and the Python recheck shown in the README.
 */
#include "storage/meeting_journal.h"

#include "data_test_support.h"
#include "storage/db_connection.h"
#include "storage/meeting_archive.h"
#include "storage/migration.h"
#include "storage/schema.h"
#include "storage/sqlite_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace murmex {
namespace {

QDateTime At(const char* time) {
  return QDateTime(QDate(2026, 12, 13), QTime::fromString(QString::fromLatin1(time)));
}

class MeetingJournalTest : public test::EngineTest {
 protected:
  // The journal, the migrations and the test's own queries all go through the data module's
  // connection.
  DbConnection& db() { return f.Dm().Connection(); }

  // A small meeting: a roll call before the start, three matters, two channels, a reply, an open
  // and a closed vote, one delegate leaving early; sealed at the end.
  void RunMeeting(MeetingJournal& journal, const QString& hall) {
    // The roll call comes before BeginMeeting; its pairs are delegate and seat, seat 13 being the
    // one later changed in MeetingPresence.
    ASSERT_TRUE(
        journal
            .RecordRollCall(
                {QStringLiteral("free arrival"), At("09:58:00"), {{1, 11}, {2, 12}, {3, 13}}})
            .ok);
    ASSERT_TRUE(journal.BeginMeeting({At("10:00:00"), QStringLiteral("Council"), hall}).ok);
    ASSERT_TRUE(
        journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At("10:00:05")).ok);
    ASSERT_TRUE(
        journal.SpeechStarted({1, false, 1, QStringLiteral("Anna Berg"), 11, 101, At("10:01:00")})
            .ok);
    ASSERT_TRUE(
        journal.SpeechStarted({2, false, 2, QStringLiteral("Boris Volk"), 12, 102, At("10:02:00")})
            .ok);
    // true marks the speech on channel 1 as interrupted, giving Interrupted 1 in the first row.
    ASSERT_TRUE(journal.SpeechEnded(1, At("10:04:30"), true).ok);
    // true makes this a reply; the tab in the name exercises a control character in stored text.
    ASSERT_TRUE(
        journal.SpeechStarted({1, true, 3, QStringLiteral("Chen\tLi"), 13, 103, At("10:05:00")})
            .ok);
    ASSERT_TRUE(journal.SpeechEnded(1, At("10:06:00"), false).ok);
    ASSERT_TRUE(journal.SpeechEnded(2, At("10:07:00"), false).ok);
    JournalVote open;
    open.serialNumber = 1;
    open.matter = QStringLiteral("Budget");
    open.yesText = QStringLiteral("За");
    open.noText = QStringLiteral("Против");
    open.takenAt = At("10:10:00");
    open.yesCount = 2;
    open.noCount = 1;
    // The weight 2.5 is read back as the text "2.50".
    open.yesWeight = 2.5;
    open.noWeight = 1;
    open.result = QStringLiteral("accepted");
    open.verdict = QStringLiteral("ПРИНЯТО");
    open.decisionRule = QStringLiteral("больше половины от присутствующих: нужно 2, за 2");
    open.keys = {{1, QStringLiteral("Anna Berg"), 11, QStringLiteral("yes")},
                 {2, QStringLiteral("Boris Volk"), 12, QStringLiteral("yes")},
                 {3, QStringLiteral("Chen Li"), 13, QStringLiteral("no")}};
    ASSERT_TRUE(journal.RecordVote(open).ok);
    ASSERT_TRUE(
        journal.StepMatter(QStringLiteral("2"), QStringLiteral("Roads"), At("10:20:00")).ok);
    // The closed vote copies the open one, keys included, so the journal itself must leave out the
    // keys of a closed vote.
    JournalVote closed = open;
    closed.serialNumber = 2;
    closed.open = false;
    closed.matter = QStringLiteral("Roads");
    closed.takenAt = At("10:25:00");
    closed.verdict = QStringLiteral("НЕ ПРИНЯТО");
    closed.decisionRule = QStringLiteral("две трети от всех: нужно 3, за 2");
    ASSERT_TRUE(journal.RecordVote(closed).ok);
    ASSERT_TRUE(
        journal.StepMatter(QStringLiteral("3"), QStringLiteral("Other"), At("10:30:00")).ok);
    // This speech on channel 3 is never ended and must be closed by the stop at 11:00.
    ASSERT_TRUE(
        journal.SpeechStarted({3, false, 1, QStringLiteral("Anna Berg"), 11, 101, At("10:31:00")})
            .ok);
    // Two stays and two fee lines; the second fee is nullopt, which must be stored as NULL rather
    // than 0.
    ASSERT_TRUE(journal
                    .StopMeeting(At("11:00:00"),
                                 {{1, QStringLiteral("Anna Berg"), 11, "10:00", "11:00", 60},
                                  {2, QStringLiteral("Boris Volk"), 12, "10:00", "10:40", 40}},
                                 {{1, 11, 60, 100.0}, {2, 12, 40, std::nullopt}})
                    .ok);
    ASSERT_TRUE(journal.SealOpenMeeting().ok);
  }

  // A failed query is reported with its SQL but does not stop the test; it simply yields fewer
  // rows.
  QList<QVariantList> Rows(const QString& sql) {
    QList<QVariantList> rows;
    QSqlQuery query(db().Database());
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    while (query.next()) {
      QVariantList row;
      for (int i = 0; i < query.record().count(); ++i)
        row << query.value(i);
      rows << row;
    }
    return rows;
  }
};

TEST_P(MeetingJournalTest, KeepsEveryEventAndNoKeysOfAClosedVote) {
  MeetingJournal journal(db());
  RunMeeting(journal, QStringLiteral("Hall A"));

  const QList<QVariantList> speeches = Rows(QStringLiteral(
      "SELECT \"Kind\", \"DelegateID\", \"Channel\", \"StartedAt\", \"EndedAt\", \"Interrupted\", "
      "\"StepID\" FROM \"MeetingSpeech\" ORDER BY \"SpeechID\""));
  ASSERT_EQ(speeches.size(), 4);
  const struct {
    const char* kind;
    int delegate, channel;
    const char *start, *end;
    int interrupted;
  } expected[] = {
      {"speech", 1, 1, "2026-12-13T10:01:00", "2026-12-13T10:04:30", 1},
      {"speech", 2, 2, "2026-12-13T10:02:00", "2026-12-13T10:07:00", 0},
      {"reply", 3, 1, "2026-12-13T10:05:00", "2026-12-13T10:06:00", 0},
      // Still speaking at the stop: the stop ends the speech.
      {"speech", 1, 3, "2026-12-13T10:31:00", "2026-12-13T11:00:00", 0},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(speeches[i][0].toString(), QString::fromLatin1(expected[i].kind));
    EXPECT_EQ(speeches[i][1].toInt(), expected[i].delegate);
    EXPECT_EQ(speeches[i][2].toInt(), expected[i].channel);
    EXPECT_EQ(speeches[i][3].toString(), QString::fromLatin1(expected[i].start));
    EXPECT_EQ(speeches[i][4].toString(), QString::fromLatin1(expected[i].end));
    EXPECT_EQ(speeches[i][5].toInt(), expected[i].interrupted);
  }
  // Speeches belong to the matter being dealt with.
  EXPECT_EQ(speeches[0][6], speeches[2][6]);
  EXPECT_NE(speeches[0][6], speeches[3][6]);

  // The roll call before the start belongs to the meeting.
  EXPECT_EQ(
      Rows(QStringLiteral("SELECT 1 FROM \"MeetingPresence\" WHERE \"MeetingID\" IS NULL")).size(),
      0);
  // Three presence rows, none without a meeting: the early roll call was attached to the meeting
  // begun after it.
  EXPECT_EQ(Rows(QStringLiteral("SELECT 1 FROM \"MeetingPresence\"")).size(), 3);

  // Both votes keep their totals; only the open one who pressed what.
  const QList<QVariantList> votes = Rows(QStringLiteral(
      "SELECT \"VoteID\", \"OpenVote\", \"YesCount\", \"NoCount\", \"YesWeight\" FROM "
      "\"MeetingVote\" ORDER BY \"SerialNumber\""));
  ASSERT_EQ(votes.size(), 2);
  EXPECT_EQ(votes[1][1].toInt(), 0);
  EXPECT_EQ(votes[1][2].toInt(), 2);
  EXPECT_EQ(votes[1][4].toString(), QStringLiteral("2.50"));
  // DISTINCT over the keys gives one vote id, the open vote's, though both votes were given keys.
  const QList<QVariantList> keys =
      Rows(QStringLiteral("SELECT DISTINCT \"VoteID\" FROM \"MeetingVoteKey\""));
  ASSERT_EQ(keys.size(), 1);
  EXPECT_EQ(keys[0][0], votes[0][0]);

  // Each vote keeps its decision with the rule that decided it.
  const QList<QVariantList> decisions =
      Rows(QStringLiteral("SELECT \"VoteID\", \"Verdict\", \"DecisionRule\" FROM "
                          "\"MeetingVoteDecision\" ORDER BY \"DecisionID\""));
  ASSERT_EQ(decisions.size(), 2);
  EXPECT_EQ(decisions[0], (QVariantList{votes[0][0], QStringLiteral("ПРИНЯТО"),
                                        QStringLiteral("больше половины от присутствующих: "
                                                       "нужно 2, за 2")}));
  EXPECT_EQ(decisions[1][0], votes[1][0]);
  EXPECT_EQ(decisions[1][1].toString(), QStringLiteral("НЕ ПРИНЯТО"));

  EXPECT_EQ(Rows(QStringLiteral("SELECT 1 FROM \"MeetingStay\"")).size(), 2);
  // A delegate without a fee type has no fee, which is not a fee of nothing.
  const QList<QVariantList> fees =
      Rows(QStringLiteral("SELECT \"Fee\" FROM \"MeetingFee\" ORDER BY \"FeeLineID\""));
  ASSERT_EQ(fees.size(), 2);
  EXPECT_EQ(fees[0][0].toString(), QStringLiteral("100.00"));
  EXPECT_TRUE(fees[1][0].isNull());

  // One sealed meeting, nothing broken and nothing left open.
  const ChainCheck check = VerifyJournalChain(db());
  EXPECT_TRUE(check.readable);
  EXPECT_EQ(check.sealedMeetings, 1);
  EXPECT_FALSE(check.firstBroken);
  EXPECT_FALSE(check.openMeeting);
}

// Two full meetings are recorded; each change then hits one table of the second meeting inside a
// transaction that is never committed.
TEST_P(MeetingJournalTest, AnyChangedRowNamesItsMeeting) {
  {
    MeetingJournal journal(db());
    RunMeeting(journal, QStringLiteral("Hall A"));
    RunMeeting(journal, QStringLiteral("Hall B"));
  }
  const QList<QVariantList> ids =
      Rows(QStringLiteral("SELECT \"MeetingID\" FROM \"Meeting\" ORDER BY \"MeetingID\""));
  ASSERT_EQ(ids.size(), 2);
  const qint64 second = ids[1][0].toLongLong();
  // One changed character (or value) in a row of every kind, in the second meeting.
  const char* changes[] = {
      "UPDATE \"Meeting\" SET \"HallName\" = 'Hall C' WHERE \"MeetingID\" = %1",
      "UPDATE \"MeetingStep\" SET \"Matter\" = 'Roadz' WHERE \"Matter\" = 'Roads' AND "
      "\"MeetingID\" = %1",
      "UPDATE \"MeetingSpeech\" SET \"EndedAt\" = '2026-12-13T10:04:31' WHERE \"EndedAt\" = "
      "'2026-12-13T10:04:30' AND \"MeetingID\" = %1",
      "UPDATE \"MeetingVote\" SET \"NoCount\" = 0 WHERE \"MeetingID\" = %1",
      "UPDATE \"MeetingVoteKey\" SET \"VoteKey\" = 'no' WHERE \"DelegateID\" = 1 AND "
      "\"MeetingID\" = %1",
      "UPDATE \"MeetingPresence\" SET \"SeatNumber\" = 14 WHERE \"SeatNumber\" = 13 AND "
      "\"MeetingID\" = %1",
      "DELETE FROM \"MeetingStay\" WHERE \"DelegateID\" = 2 AND \"MeetingID\" = %1",
      "UPDATE \"MeetingFee\" SET \"Minutes\" = 61 WHERE \"Minutes\" = 60 AND \"MeetingID\" = %1",
      "UPDATE \"MeetingVoteDecision\" SET \"Verdict\" = 'x' WHERE \"MeetingID\" = %1",
  };
  for (const char* change : changes) {
    SCOPED_TRACE(change);
    DbConnection::Transaction tx(db());
    ASSERT_TRUE(db().Exec(QString::fromLatin1(change).arg(second)));
    const ChainCheck check = VerifyJournalChain(db());
    EXPECT_EQ(check.sealedMeetings, 1);
    // sealedMeetings stays 1, the intact first meeting, while the changed second one is named as
    // the first broken.
    EXPECT_EQ(check.firstBroken, second);
    // Rolled back: the next change starts from the sealed rows again.
  }
  EXPECT_FALSE(VerifyJournalChain(db()).firstBroken);

  // Changing the first meeting breaks it, and the chain names it before the second.
  ASSERT_TRUE(db().Exec(QStringLiteral("UPDATE \"MeetingStep\" SET \"StartedAt\" = "
                                       "'2026-12-13T10:00:06' WHERE \"MeetingID\" = ? AND "
                                       "\"MatterOrderNumber\" = '1'"),
                        {ids[0][0]}));
  EXPECT_EQ(VerifyJournalChain(db()).firstBroken, ids[0][0].toLongLong());
}

TEST_P(MeetingJournalTest, AMeetingACrashLeftOpenIsSealedWhenTheNextStarts) {
  {
    // The journal goes away without a stop or seal, leaving the meeting open as a crash would.
    MeetingJournal journal(db());
    ASSERT_TRUE(journal.BeginMeeting({At("10:00:00"), QStringLiteral("Council"), {}}).ok);
    ASSERT_TRUE(
        journal.SpeechStarted({1, false, 1, QStringLiteral("Anna"), 11, 101, At("10:01:00")}).ok);
  }
  // The open meeting at the end of the chain is not a broken one.
  ChainCheck check = VerifyJournalChain(db());
  EXPECT_TRUE(check.openMeeting.has_value());
  EXPECT_FALSE(check.firstBroken);

  MeetingJournal restarted(db());
  // Beginning the next meeting seals the leftover one, giving one sealed meeting and a new open
  // one.
  ASSERT_TRUE(restarted.BeginMeeting({At("12:00:00"), QStringLiteral("Council"), {}}).ok);
  check = VerifyJournalChain(db());
  EXPECT_EQ(check.sealedMeetings, 1);
  EXPECT_FALSE(check.firstBroken);
  EXPECT_TRUE(check.openMeeting.has_value());

  // An earlier meeting that lost its digest is broken, not open.
  ASSERT_TRUE(db().Exec(QStringLiteral("UPDATE \"Meeting\" SET \"Digest\" = NULL")));
  check = VerifyJournalChain(db());
  EXPECT_TRUE(check.firstBroken.has_value());
}

TEST_P(MeetingJournalTest, ADatabaseWithoutTheJournalGetsItsTables) {
  const QString dir = f.Dm().DatabaseDirectory();
  // Every journal table is dropped and the stamp set back, as in a database from before the
  // journal.
  for (const TableDef* def : JournalTableDefs())
    ASSERT_TRUE(db().Exec(QStringLiteral("DROP TABLE %1").arg(QuotedIdentifier(def->name))));
  ASSERT_TRUE(WriteSchemaVersion(db(), kSchemaVersionWithoutJournal));
  // The open database is held exclusively, so the tables are closed before the migration opens it.
  f.Dm().CloseTables();
  ASSERT_TRUE(MigrateDatabase(dir, QStringLiteral("час")));
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(ReadSchemaVersion(db()), kSchemaVersion);
  MeetingJournal journal(db());
  RunMeeting(journal, QStringLiteral("Hall A"));
  EXPECT_EQ(VerifyJournalChain(db()).sealedMeetings, 1);
}

// A database of the version before the votes' decisions: meetings sealed then verify after the
// decisions' table is added, and the meetings that follow keep their decisions under the seal.
TEST_P(MeetingJournalTest, MeetingsSealedBeforeTheDecisionsWereKeptStillVerify) {
  {
    MeetingJournal journal(db());
    ASSERT_TRUE(journal.BeginMeeting({At("09:00:00"), QStringLiteral("Council"), {}}).ok);
    JournalVote vote;
    vote.serialNumber = 1;
    vote.takenAt = At("09:10:00");
    vote.yesCount = 3;
    ASSERT_TRUE(journal.RecordVote(vote).ok);
    ASSERT_TRUE(journal.StopMeeting(At("09:30:00"), {}, {}).ok);
    ASSERT_TRUE(journal.SealOpenMeeting().ok);
  }
  const QString dir = f.Dm().DatabaseDirectory();
  ASSERT_TRUE(db().Exec(QStringLiteral("DROP TABLE \"MeetingVoteDecision\"")));
  ASSERT_TRUE(WriteSchemaVersion(db(), 4));
  f.Dm().CloseTables();
  ASSERT_TRUE(MigrateDatabase(dir, QStringLiteral("час")));
  ASSERT_TRUE(f.Dm().OpenTables());
  EXPECT_EQ(ReadSchemaVersion(db()), kSchemaVersion);
  // The old meeting still verifies after migration, though the decisions table was dropped from
  // under it and recreated empty.
  EXPECT_EQ(VerifyJournalChain(db()).sealedMeetings, 1);
  MeetingJournal journal(db());
  RunMeeting(journal, QStringLiteral("Hall A"));
  // The new meeting's two votes each leave a decision, and the chain verifies both meetings.
  EXPECT_EQ(Rows(QStringLiteral("SELECT 1 FROM \"MeetingVoteDecision\"")).size(), 2);
  const ChainCheck check = VerifyJournalChain(db());
  EXPECT_EQ(check.sealedMeetings, 2);
  EXPECT_FALSE(check.firstBroken);
}

INSTANTIATE_TEST_SUITE_P(Engines, MeetingJournalTest, test::BothEngines(), test::EngineName);

// Dates bound the meeting's start from both sides, inclusive of the day; text is matched without
// regard to case against the matters and the hall name.
TEST(ArchiveFilterTest, DatesIncludeBothEndsAndTextSearchesMattersAndHall) {
  ArchivedMeeting m;
  m.startedAt = QStringLiteral("2026-12-13T10:00:00");
  m.stoppedAt = QStringLiteral("2026-12-13T12:05:59");
  m.hallName = QStringLiteral("Малый зал");
  m.matters = {QStringLiteral("1. Бюджет"), QStringLiteral("2. Дороги")};
  // The cases: an empty filter matches; from and to on the same day match; a from of the next day
  // or a to of the day before excludes; "дорог" finds "2. Дороги", "МАЛЫЙ" finds the hall, and
  // "выборы" finds nothing.
  const QDate day(2026, 12, 13);
  const struct {
    ArchiveFilter filter;
    bool matches;
  } cases[] = {
      {{}, true},
      {{day, day, {}}, true},
      {{day.addDays(1), {}, {}}, false},
      {{{}, day.addDays(-1), {}}, false},
      {{{}, {}, QStringLiteral("дорог")}, true},
      {{{}, {}, QStringLiteral("МАЛЫЙ")}, true},
      {{{}, {}, QStringLiteral("выборы")}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArchiveMatches(m, c.filter), c.matches)
        << c.filter.from.toString().toStdString() << " " << c.filter.text.toStdString();
  // 10:00:00 to 12:05:59 is 2 h 5 min 59 s, shown as 2:05 with the seconds dropped.
  EXPECT_EQ(ArchiveDurationText(m), QStringLiteral("2:05"));
  m.stoppedAt.clear();
  // Without a stop time there is no duration.
  EXPECT_EQ(ArchiveDurationText(m), QString());
}

// The README shows an auditor how to recheck the chain without this program; its Python must
// agree with the digests written here.
TEST(JournalAuditTest, TheReadmePythonRechecksTheChain) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty())
    GTEST_SKIP() << "no python3";
  QFile readme(QStringLiteral(MURMEX_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(readme.readAll());
  // The script runs from after the ten characters of "```python\n" up to the next fence.
  const qsizetype start = text.indexOf(QStringLiteral("```python\n"));
  ASSERT_GE(start, 0);
  const qsizetype end = text.indexOf(QStringLiteral("```"), start + 10);
  const QString script = text.mid(start + 10, end - start - 10);

  test::DataFixture f;
  f.Start();
  {
    MeetingJournal journal(f.Dm().Connection());
    // The second hall has a backslash, a newline and Cyrillic letters, and the speaker's name a
    // tab, so the script must digest such text as the program does.
    for (const char* hall : {"Hall A", "Зал\\B\nC"}) {
      ASSERT_TRUE(
          journal.BeginMeeting({At("10:00:00"), QStringLiteral("Council"), QString::fromUtf8(hall)})
              .ok);
      ASSERT_TRUE(
          journal.StepMatter(QStringLiteral("1"), QStringLiteral("Budget"), At("10:00:05")).ok);
      ASSERT_TRUE(
          journal
              .SpeechStarted({1, false, 0, QStringLiteral("Anna\tBerg"), 11, 101, At("10:01:00")})
              .ok);
      ASSERT_TRUE(journal.StopMeeting(At("11:00:00"), {}, {{1, 11, 60, 12.5}}).ok);
      ASSERT_TRUE(journal.SealOpenMeeting().ok);
    }
  }
  // The file path is taken before Stop, which releases the database so Python can open it.
  const QString file = QDir(f.Dm().DatabaseDirectory()).filePath(sqlite_store::DatabaseFileName());
  f.Stop();
  const auto run = [&](QString* output) {
    QProcess process;
    // The script is passed with -c and the database file as its one argument; the exit code tells
    // whether the chain verified.
    process.start(python, {QStringLiteral("-c"), script, file});
    EXPECT_TRUE(process.waitForFinished(30000));
    *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitCode();
  };
  QString output;
  EXPECT_EQ(run(&output), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("2 sealed"))) << output.toStdString();

  {
    DbConnection db;
    ASSERT_TRUE(db.OpenFile(file, false));
    // A fresh database numbers the two meetings 1 and 2; one cent more on the second's fee must
    // make the script exit 1 and name meeting 2.
    ASSERT_TRUE(db.Exec(
        QStringLiteral("UPDATE \"MeetingFee\" SET \"Fee\" = '12.51' WHERE \"MeetingID\" = 2")));
  }
  EXPECT_EQ(run(&output), 1);
  EXPECT_TRUE(output.contains(QStringLiteral("meeting 2"))) << output.toStdString();
}

}  // namespace
}  // namespace murmex
