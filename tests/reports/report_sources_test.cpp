/*
 * Tests the functions that turn database contents into report rows: attendance per visit, seating
 * by seat and by name, voter names, vote reports, agenda and untested units. ReportSourcesTest
 * fills a fixture with the shared report data and keeps the ids of its delegates for lookups. The
 * meeting test builds its own fixture with a period fee, then replays attendance logs case by case
 * to check that the meeting length and each stay agree.
 */
#include "reports/report_sources.h"
#include "common/string_table.h"
#include "report_fixture.h"
#include "reports/database_reports.h"
#include "reports/vote_reports.h"
#include "storage/delegate_database.h"

#include <QMap>
#include <QTime>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Each test gets a freshly started fixture filled with the shared report data; data_ holds the
// delegate ids it created.
class ReportSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.Start();
    data_ = test::FillReportData(f_);
  }
  test::DataFixture f_;
  test::ReportData data_;
};

TEST_F(ReportSourcesTest, DelegateWhoCameTwicePrintsTwoAttendanceLines) {
  const QList<AttendanceRow> rows = ReadAttendanceRows(f_.Dm(), 0, 135);
  const auto anna = std::find_if(rows.begin(), rows.end(), [](const AttendanceRow& r) {
    return r.name == QStringLiteral("Анна Петрова");
  });
  ASSERT_NE(anna, rows.end());
  // One row per delegate; each visit adds a line to every column, joined by CRLF in visit order.
  EXPECT_EQ(anna->seats, QStringLiteral("1\r\n1"));
  EXPECT_EQ(anna->arrived, QStringLiteral("09:00:00\r\n10:00:00"));
  EXPECT_EQ(anna->departed, QStringLiteral("09:30:00\r\n11:15:00"));
  // No fee type: the fee column says so for each visit.
  EXPECT_EQ(anna->fees, QStringLiteral("----\r\n----"));
}

TEST_F(ReportSourcesTest, SeatsBySeatShowOnlyRealReplacements) {
  const QList<SeatingRow> rows = ReadSeatingBySeat(f_.Dm());
  // One row per seat; the third seat has no ordinary delegate and still gets a row.
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0].ordinaryName, QStringLiteral("Анна Петрова"));
  // presentName stays empty when the ordinary delegate sits in their own seat.
  EXPECT_EQ(rows[0].presentName, QString());
  EXPECT_FALSE(rows[0].replaced);
  EXPECT_EQ(rows[1].ordinaryName, QStringLiteral("Иван Иванов"));
  EXPECT_EQ(rows[1].presentName, QStringLiteral("Олег Сидоров"));
  EXPECT_TRUE(rows[1].replaced);
  EXPECT_TRUE(rows[2].ordinaryName.isEmpty());
}

TEST_F(ReportSourcesTest, SeatsByNameListOrdinaryDelegatesByLastNameAndKeepTheRegister) {
  Table& delegates = f_.Dm().DelegateTable();
  // A different index and a current record are set first, to check that the read puts both back.
  delegates.SetIndexName(QStringLiteral("byFirstName"));
  ASSERT_TRUE(delegates.Locate(QStringLiteral("DelegateID"), data_.oleg));
  const int position = delegates.Position();

  const QList<SeatingRow> rows = ReadSeatingByName(f_.Dm());
  // Only seats with an ordinary delegate appear, hence two rows where the by-seat list has three;
  // Иванов sorts before Петрова.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].ordinaryName, QStringLiteral("Иван Иванов"));
  EXPECT_EQ(rows[0].seatNumber, 2);
  EXPECT_EQ(rows[0].presentName, QStringLiteral("Олег Сидоров"));
  EXPECT_TRUE(rows[0].replaced);
  EXPECT_EQ(rows[1].ordinaryName, QStringLiteral("Анна Петрова"));
  EXPECT_FALSE(rows[1].replaced);

  // The index, cursor position and current record must all be as they were before the read.
  EXPECT_EQ(delegates.IndexName(), QStringLiteral("byFirstName"));
  EXPECT_EQ(delegates.Position(), position);
  EXPECT_EQ(delegates.IntValue(QStringLiteral("DelegateID")), data_.oleg);
}

TEST_F(ReportSourcesTest, VoterNamesFollowTheResultTextsAndNobodyYesGivesAnEmptyList) {
  // Before any result is set, the yes list is empty.
  EXPECT_TRUE(ReadVoterNames(f_.Dm()).yes.isEmpty());
  Table& delegates = f_.Dm().DelegateTable();
  // Result texts that differ only in case, за and ЗА, both count as yes.
  for (const auto& [id, result] : {std::pair{data_.anna, "за"}, std::pair{data_.oleg, "ЗА"},
                                   std::pair{data_.ivan, "Против"}}) {
    ASSERT_TRUE(delegates.Locate(QStringLiteral("DelegateID"), id));
    delegates.SetValue(QStringLiteral("VoteResult"), QString::fromUtf8(result));
    ASSERT_TRUE(delegates.Post());
  }
  const VoterNames names = ReadVoterNames(f_.Dm());
  EXPECT_EQ(names.yes.size(), 2);
  EXPECT_TRUE(names.yes.contains(QStringLiteral("Анна Петрова")));
  EXPECT_EQ(names.no, QStringList{QStringLiteral("Иван Иванов")});
}

TEST_F(ReportSourcesTest, VoteReportOfAFinishedVoteNamesVotersOnlyWhenOpen) {
  Table& delegates = f_.Dm().DelegateTable();
  ASSERT_TRUE(delegates.Locate(QStringLiteral("DelegateID"), data_.anna));
  // This string table text makes Anna a yes voter for the reports below.
  delegates.SetValue(QStringLiteral("VoteResult"), Str(51));
  ASSERT_TRUE(delegates.Post());
  FinishedVote vote;
  vote.matter = QStringLiteral("Бюджет");
  // A fractional weight with wholeWeights off is printed with three decimals, 1.500.
  vote.yes = 1.5;
  vote.wholeWeights = false;
  vote.absentVoters = 1;
  vote.notVoted = 1;
  vote.nonVotingVotersAreAbsent = true;
  const ReportDocument open = VoteReportFromDatabase(f_.Dm(), vote, false, {}, {});
  EXPECT_EQ(open.summaryFields[0].value, QStringLiteral("Анна Петрова"));
  // One absent voter plus one who did not vote gives 2, since non-voters count as absent here.
  EXPECT_EQ(open.headerFields.last().value, QStringLiteral("2")) << "absent with non-voters";
  EXPECT_EQ(open.headerFields[open.headerFields.size() - 4].value, QStringLiteral("1.500"));
  // The full report has one row per fixture delegate, three in all.
  EXPECT_EQ(VoteReportFromDatabase(f_.Dm(), vote, true, {}, {}).rows.size(), 3);
  vote.closed = true;
  const ReportDocument closed = VoteReportFromDatabase(f_.Dm(), vote, false, {}, {});
  // A closed vote must not name any voter in the summary.
  for (const ReportField& field : closed.summaryFields)
    EXPECT_FALSE(field.value.contains(QStringLiteral("Анна"))) << field.caption.toStdString();
}

TEST_F(ReportSourcesTest, AgendaInMatterNumberOrderAndUnitsInSeatOrder) {
  const QList<AgendaRow> agenda = ReadAgenda(f_.Dm());
  ASSERT_EQ(agenda.size(), 2);
  // Agenda rows come in matter number order and units in seat order; the third unit is 103 with a
  // dashed status.
  EXPECT_EQ(agenda[0].orderNumber, QStringLiteral("1"));
  EXPECT_EQ(agenda[1].matter, QStringLiteral("Бюджет на 2007 год"));
  const QList<UnitTestRow> units = ReadUntestedUnits(f_.Dm());
  ASSERT_EQ(units.size(), 3);
  EXPECT_EQ(units[2].unitId, QStringLiteral("103"));
  EXPECT_EQ(units[2].status, QStringLiteral("- - - -"));
}

// A meeting read back from the attendance log alone, as the command line reads it: its duration
// and the stays are counted by one rule, so that whoever stayed from the first event to the last
// gets the full-meeting fee however the seconds fall.
TEST(MeetingFromTheLogTest, DurationAndStaysFollowOneRoundingRuleSoTheFullMeetingTierMatches) {
  test::DataFixture f;
  f.Start();
  DelegateDatabase& dm = f.Dm();
  const int throughout = f.AddDelegate(QStringLiteral("Анна"), QStringLiteral("Петрова"));
  const int partly = f.AddDelegate(QStringLiteral("Иван"), QStringLiteral("Иванов"));
  // Per period: 100 below the full meeting, 900 for the full meeting.
  Table& types = dm.FeeTypeTable();
  // A fee type using the period method, with two tiers at 00:00 and 23:59.
  types.Insert();
  types.SetValue(QStringLiteral("FeeName"), QStringLiteral("Заседание"));
  types.SetValue(QStringLiteral("FeeMethod"), dm.FeeMethodPeriodText());
  ASSERT_TRUE(types.Post());
  const int feeType = types.IntValue(QStringLiteral("FeeTypeID"));
  for (const auto& [time, amount] : {std::pair{QTime(0, 0), 100.0}, {QTime(23, 59), 900.0}}) {
    Table& fees = dm.FeeTable();
    fees.Insert();
    fees.SetValue(QStringLiteral("FeeTypeID"), feeType);
    fees.SetValue(QStringLiteral("FeeAmount"), amount);
    fees.SetValue(QStringLiteral("FeeTime"), time);
    ASSERT_TRUE(fees.Post());
  }
  Table& delegates = dm.DelegateTable();
  // Both delegates are charged by this fee type.
  for (int id : {throughout, partly}) {
    ASSERT_TRUE(delegates.Locate(QStringLiteral("DelegateID"), id));
    delegates.SetValue(QStringLiteral("FeeID"), feeType);
    ASSERT_TRUE(delegates.Post());
  }

  struct Case {
    const char* first;
    const char* last;
    const char* partlyLeft;  // the second delegate leaves early
    const char* duration;
  };
  // The expected durations agree with rounding each end to the nearest minute, halves up, and
  // subtracting across midnight. For example, 10:00:30 becomes 10:01 and 12:00:10 becomes 12:00,
  // giving 01:59; 23:30:40 becomes 23:31 and 00:15:10 becomes 00:15, giving 44 minutes.
  const Case cases[] = {
      {"10:00:30", "12:00:10", "11:00:00", "01:59"},
      // First and last event in one minute of the clock.
      {"10:15:10", "10:15:40", "10:15:10", "00:01"},
      {"10:15:05", "10:15:20", "10:15:05", "00:00"},
      // Over midnight.
      {"23:30:40", "00:15:10", "23:45:00", "00:44"},
      {"23:59:45", "00:00:20", "23:59:45", "00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    // The log is emptied so each case sees only its own four events.
    ASSERT_TRUE(dm.EmptyDelegateLog());
    const QString first = QString::fromLatin1(c.first);
    const QString last = QString::fromLatin1(c.last);
    // Both arrive at the first event, the second delegate leaves at partlyLeft, and the first
    // leaves last, so the first delegate's stay spans the whole meeting.
    ASSERT_TRUE(dm.LogArrival(throughout, 1, first));
    ASSERT_TRUE(dm.LogArrival(partly, 2, first));
    ASSERT_TRUE(dm.LogDeparture(partly, 2, QString::fromLatin1(c.partlyLeft)));
    ASSERT_TRUE(dm.LogDeparture(throughout, 1, last));

    const ConferenceTimesText times = ConferenceTimesFromLog(dm);
    EXPECT_EQ(times.start, first);
    EXPECT_EQ(times.stop, last);
    EXPECT_EQ(
        QString::asprintf("%02d:%02d", times.durationMinutes / 60, times.durationMinutes % 60),
        QString::fromLatin1(c.duration));
    // Linked fees: one line per delegate with the summed stay.
    QMap<QString, std::pair<QString, QString>> fees;
    for (const AttendanceRow& row : ReadAttendanceRows(dm, 1, times.durationMinutes))
      fees.insert(row.name, {row.times, row.fees});
    // Anna's summed stay must equal the meeting duration and earn the 900 tier.
    EXPECT_EQ(fees.value(QStringLiteral("Анна Петрова")),
              std::pair(QString::fromLatin1(c.duration), QStringLiteral("900")));
    // When the second delegate leaves at the first event his stay is zero, so his fee is checked
    // only otherwise.
    if (QString::fromLatin1(c.partlyLeft) != first) {
      EXPECT_EQ(fees.value(QStringLiteral("Иван Иванов")).second, QStringLiteral("100"));
    }
  }
}

}  // namespace
}  // namespace murmex
