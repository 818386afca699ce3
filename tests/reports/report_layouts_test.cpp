/*
 * Tests the functions that turn report input into a ReportDocument, with its header and summary
 * fields, its columns and its rows. It also covers the vote-count formatter, the absent-voter
 * count and the grouping of speakers for the speaking chart. Fields are found by their caption
 * text from Str, and FindField returns a pointer into the list, so tests can also compare the
 * positions of two fields.
 */
#include "reports/report_layouts.h"
#include "common/string_table.h"
#include "reports/speaking_statistics.h"

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Returns the first field whose caption equals the text of captionId, or nullptr if none does.
const ReportField* FindField(const QList<ReportField>& fields, int captionId) {
  for (const ReportField& f : fields)
    if (f.caption == Str(captionId))
      return &f;
  return nullptr;
}

// An open short-form vote: 2 yes, 1 no, 0 abstain and 4 absent, with the yes and no voters named
// and one delegate row for the full form.
VoteReportInput SampleVote() {
  VoteReportInput in;
  in.printedAt = QDateTime(QDate(2026, 12, 13), QTime(10, 5, 7));
  in.matter = QStringLiteral("Бюджет");
  in.serialNumber = 3;
  in.yes = 2;
  in.no = 1;
  in.abstain = 0;
  in.absent = 4;
  in.yesVoters = {QStringLiteral("Анна Петрова"), QStringLiteral("Иван Иванов")};
  in.noVoters = {QStringLiteral("Олег Сидоров")};
  in.delegates = {{1, QStringLiteral("Петрова"), QStringLiteral("Анна"), QString(), Str(51)}};
  return in;
}

TEST(VoteCountTextTest, SevenSignificantDigitsWithNoneOrThreeDecimals) {
  struct Case {
    double value;
    bool whole;
    const char* text;
  };
  // Whole values print with no decimals, and others with three. 1234567.891 is rounded to seven
  // significant digits, 1234568, and then printed as 1234568.000. 12.3456 becomes 12.346.
  const Case cases[] = {{3, true, "3"},
                        {3, false, "3.000"},
                        {1.5, false, "1.500"},
                        {0, false, "0.000"},
                        {2.0004, false, "2.000"},
                        {1234567.891, false, "1234568.000"},
                        {12.3456, false, "12.346"}};
  for (const Case& c : cases)
    EXPECT_EQ(VoteCountText(c.value, c.whole), QString::fromLatin1(c.text)) << c.value;
  // With the flag set, the two counts are added, 2 + 3 = 5; without it, the first count alone is
  // returned.
  EXPECT_EQ(AbsentVoterCount(2, 3, false), 2);
  EXPECT_EQ(AbsentVoterCount(2, 3, true), 5);
}

TEST(ReportHeadingTest, EmptyReportHeaderGivesTheBareTitle) {
  // With an empty report header the heading is the bare title; otherwise it reads "header -
  // title".
  EXPECT_EQ(AgendaReport({}, {}, {}).heading, Str(12303));
  EXPECT_EQ(AgendaReport(QStringLiteral("Городской совет"), {}, {}).heading,
            QStringLiteral("Городской совет - ") + Str(12303));
  VoteReportInput in = SampleVote();
  in.reportHeader = QStringLiteral("Совет");
  EXPECT_EQ(VoteReport(in).heading, QStringLiteral("Совет - ") + Str(12205));
}

TEST(VoteReportTest, ShortOpenReportListsTheYesAndNoVotersAndHidesEmptyDescriptions) {
  VoteReportInput in = SampleVote();
  in.yesDescription = QStringLiteral("принять");
  const ReportDocument doc = VoteReport(in);
  EXPECT_TRUE(doc.rows.isEmpty());
  // The print time is formatted as day.month.year hours:minutes:seconds.
  EXPECT_EQ(doc.printedAt, QStringLiteral("13.12.2026 10:05:07"));
  EXPECT_EQ(FindField(doc.headerFields, 181)->value, QStringLiteral("Бюджет"));
  // Field 182 is shown because yesDescription is set, while field 183 stays hidden because its
  // description is empty.
  EXPECT_FALSE(FindField(doc.headerFields, 182)->hidden);
  EXPECT_TRUE(FindField(doc.headerFields, 183)->hidden);
  EXPECT_EQ(FindField(doc.headerFields, 199)->value, QStringLiteral("3"));
  EXPECT_EQ(FindField(doc.headerFields, 194)->value, QStringLiteral("2"));
  // Field 194 has a gap of 16 px and field 181 a gap of 8 px.
  EXPECT_EQ(FindField(doc.headerFields, 194)->gapPx, 16);
  EXPECT_EQ(FindField(doc.headerFields, 181)->gapPx, 8);
  EXPECT_EQ(FindField(doc.headerFields, 193)->value, QStringLiteral("4"));
  EXPECT_EQ(FindField(doc.summaryFields, 188)->value, QStringLiteral("Анна Петрова, Иван Иванов"));
  EXPECT_EQ(FindField(doc.summaryFields, 189)->value, QStringLiteral("Олег Сидоров"));

  // With no yes voters, field 188 is still present but holds an empty value.
  in.yesVoters.clear();
  EXPECT_EQ(FindField(VoteReport(in).summaryFields, 188)->value, QString());
}

TEST(VoteReportTest, OneFractionalWeightPrintsAllThreeTotalsWithDecimals) {
  VoteReportInput in = SampleVote();
  in.yes = 2.5;
  // The wholeWeights flag alone switches all three totals to three decimals, even no and abstain,
  // which are whole numbers.
  in.wholeWeights = false;  // weights 1, 1.5 and 1
  const ReportDocument doc = VoteReport(in);
  EXPECT_EQ(FindField(doc.headerFields, 194)->value, QStringLiteral("2.500"));
  EXPECT_EQ(FindField(doc.headerFields, 195)->value, QStringLiteral("1.000"));
  EXPECT_EQ(FindField(doc.headerFields, 196)->value, QStringLiteral("0.000"));
}

TEST(VoteReportTest, ClosedFormsNameNoVoterAndFullOpenFormListsEveryDelegate) {
  // Both closed forms, short and full, drop the rows and the header band and keep only the
  // summary. Field 188, which listed the yes voters in the open form, is absent.
  for (bool full : {false, true}) {
    VoteReportInput in = SampleVote();
    in.closed = true;
    in.full = full;
    const ReportDocument doc = VoteReport(in);
    EXPECT_TRUE(doc.rows.isEmpty());
    EXPECT_TRUE(doc.headerFields.isEmpty());
    EXPECT_NE(FindField(doc.summaryFields, 187), nullptr);
    EXPECT_EQ(FindField(doc.summaryFields, 188), nullptr);
    EXPECT_EQ(FindField(doc.summaryFields, 194)->value, QStringLiteral("2"));
  }
  VoteReportInput in = SampleVote();
  in.full = true;
  const ReportDocument doc = VoteReport(in);
  // The full open form has five columns and one row for each entry in in.delegates, with the cells
  // in the order the entry gives them.
  ASSERT_EQ(doc.columns.size(), 5);
  EXPECT_EQ(doc.columns[0].title, Str(12201));
  ASSERT_EQ(doc.rows.size(), 1);
  EXPECT_EQ(doc.rows[0].cells, QStringList({QStringLiteral("1"), QStringLiteral("Петрова"),
                                            QStringLiteral("Анна"), QString(), Str(51)}));
  EXPECT_NE(FindField(doc.summaryFields, 195), nullptr);
}

TEST(VoteReportTest, EveryFormPrintsTheDecisionAtTheHeadOfTheFigures) {
  const QString line = Str(22500) + QStringLiteral(" — ") + QStringLiteral("нужно 21, за 23");
  for (const bool closed : {false, true}) {
    for (const bool full : {false, true}) {
      SCOPED_TRACE(testing::Message() << closed << full);
      VoteReportInput in = SampleVote();
      in.closed = closed;
      in.full = full;
      in.decision = line;
      const ReportDocument doc = VoteReport(in);
      // The decision goes in the header band only for the open short form; the other three forms
      // put it in the summary band.
      const QList<ReportField>& band = !closed && !full ? doc.headerFields : doc.summaryFields;
      const ReportField* decision = FindField(band, 22502);
      ASSERT_NE(decision, nullptr);
      EXPECT_EQ(decision->value, line);
      EXPECT_FALSE(decision->hidden);
      // Right before the yes count, the first of the figures.
      EXPECT_EQ(FindField(band, 194) - 1, decision);
      in.decision.clear();
      const ReportDocument none = VoteReport(in);
      const QList<ReportField> fields = none.headerFields + none.summaryFields;
      // With no decision the field is still present, but hidden.
      EXPECT_TRUE(FindField(fields, 22502)->hidden);
    }
  }
}

TEST(FeeReportTest, OnlyFeeMethodsZeroAndOnePrintRows) {
  const QList<AttendanceRow> rows = {{QStringLiteral("Анна Петрова"),
                                      {},
                                      QStringLiteral("0042"),
                                      QStringLiteral("1"),
                                      QStringLiteral("09:00"),
                                      QStringLiteral("10:00"),
                                      QStringLiteral("1"),
                                      QStringLiteral("01:00"),
                                      QStringLiteral("----")}};
  // The 150 minutes in times print as 02:30 in header field 12710.
  const ConferenceTimesText times{QStringLiteral("09:00:00"), QStringLiteral("11:30:00"), 150};
  const ReportDocument doc = FeeReport({}, {}, times, rows, 1);
  ASSERT_EQ(doc.rows.size(), 1);
  EXPECT_EQ(doc.rows[0].cells.last(), QStringLiteral("----"));
  EXPECT_EQ(FindField(doc.headerFields, 12710)->value, QStringLiteral("02:30"));
  // The same rows with fee method 2 print no rows at all.
  EXPECT_TRUE(FeeReport({}, {}, times, rows, 2).rows.isEmpty());
}

TEST(SeatingReportTest, EmptySeatsAreLeftOutAndReplacedSeatsUnderlined) {
  const QList<SeatingRow> rows = {
      {1, QStringLiteral("Анна Петрова"), QString(), false},
      {2, QString(), QString(), false},
      {3, QStringLiteral("Иван Иванов"), QStringLiteral("Олег Сидоров"), true}};
  // Seat 2, which has no delegate, is left out, so only 2 rows remain. Seat 3, which is marked as
  // replaced, is underlined and shows the substitute in column 2.
  const ReportDocument bySeat = SeatingBySeatReport({}, {}, rows);
  ASSERT_EQ(bySeat.rows.size(), 2);
  EXPECT_FALSE(bySeat.rows[0].underline);
  EXPECT_EQ(bySeat.rows[0].cells[2], QString());
  EXPECT_TRUE(bySeat.rows[1].underline);
  EXPECT_EQ(bySeat.rows[1].cells[2], QStringLiteral("Олег Сидоров"));
}

// A chart of speaking time shows the longest speakers and one bar for all the others.
TEST(SpeakingChartTest, TheLongestAreShownAndTheRestSummedUp) {
  // In all, 1860 s, 7 speeches and 3 replies. With 3 bars, A and B are shown and C and D are
  // summed into "rest": 300 + 60 = 360 s, 1 + 1 = 2 speeches and 2 + 0 = 2 replies.
  const QList<SpeakingFigures> figures = {{QStringLiteral("A"), 3, 1, 900},
                                          {QStringLiteral("B"), 2, 0, 600},
                                          {QStringLiteral("C"), 1, 2, 300},
                                          {QStringLiteral("D"), 1, 0, 60}};
  const struct {
    int bars;
    QStringList names;
    qint64 lastSeconds;
    int lastSpeeches, lastReplies;
  } cases[] = {
      {4, {"A", "B", "C", "D"}, 60, 1, 0},  // all fit
      {9, {"A", "B", "C", "D"}, 60, 1, 0},  // room to spare
      {3, {"A", "B", "rest"}, 360, 2, 2},   // C and D summed up
      {1, {"rest"}, 1860, 7, 3},            // one bar: everything
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bars);
    const QList<SpeakingFigures> shown = ChartFigures(figures, c.bars, QStringLiteral("rest"));
    QStringList names;
    for (const SpeakingFigures& f : shown)
      names << f.name;
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(shown.last().seconds, c.lastSeconds);
    EXPECT_EQ(shown.last().speeches, c.lastSpeeches);
    EXPECT_EQ(shown.last().replies, c.lastReplies);
  }
  // Zero bars, or an empty list of figures, gives an empty chart.
  EXPECT_TRUE(ChartFigures(figures, 0, QStringLiteral("rest")).isEmpty());
  EXPECT_TRUE(ChartFigures({}, 5, QStringLiteral("rest")).isEmpty());
}

}  // namespace
}  // namespace murmex
