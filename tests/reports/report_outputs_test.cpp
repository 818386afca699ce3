/*
 * Checks that every report layout, exported to PDF, RTF, CSV and XLSX, still shows its key texts
 * when each file is read back, and that meeting times come from the attendance log. EveryLayout
 * builds the seven database reports and four vote report variants from the fixture data, and pairs
 * each with the texts it must contain. The test exports each report into a temporary folder, turns
 * each file back into plain text with the readback helpers, and searches that text.
 */
#include "common/string_table.h"
#include "readback.h"
#include "report_fixture.h"
#include "reports/database_reports.h"
#include "reports/report_export.h"
#include "reports/report_sources.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// One report to export, with the name used for its file and the texts checked in every format.
struct NamedReport {
  QString name;
  ReportDocument doc;
  QStringList expected;  // texts every format must show
};

QList<NamedReport> EveryLayout(DelegateDatabase& dm) {
  QList<NamedReport> reports;
  DatabaseReportOptions options;
  options.reportHeader = QStringLiteral("Городской совет");
  options.printedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
  // These lists are matched by position to DatabaseReportNames, so the names must come in this
  // order and number no more than these seven.
  const QStringList expected[] = {
      {Str(12504), QStringLiteral("Анна Петрова"), QStringLiteral("11:15:00")},
      {Str(12711), QStringLiteral("Олег Сидоров"), QStringLiteral("----")},
      {Str(12002), QStringLiteral("Иван Иванов"), QStringLiteral("Олег Сидоров")},
      {Str(12001), QStringLiteral("Иван Иванов"), QStringLiteral("Олег Сидоров")},
      {Str(12103), QStringLiteral("Петрова"), QStringLiteral("Городской совет")},
      {Str(12301), QStringLiteral("Бюджет на 2007 год")},
      {Str(17046), QStringLiteral("103"), Str(17042)}};
  int i = 0;
  for (const QString& name : DatabaseReportNames()) {
    std::optional<ReportDocument> doc = DatabaseReport(name, dm, options);
    EXPECT_TRUE(doc) << name.toStdString();
    // The report header is added to every list, so every layout must print it.
    reports.append({name, *doc, expected[i++] + QStringList{options.reportHeader}});
  }
  VoteReportInput vote;
  vote.reportHeader = options.reportHeader;
  vote.printedAt = options.printedAt;
  vote.matter = QStringLiteral("Бюджет на 2007 год");
  vote.yes = 2;
  vote.no = 1;
  const VoterNames names = ReadVoterNames(dm);
  vote.yesVoters = names.yes;
  vote.noVoters = names.no;
  vote.delegates = ReadVoteRows(dm);
  // All four combinations of closed and full; the vote report is rebuilt from the same input after
  // each change.
  for (const auto& [closed, full] : {std::pair{false, false}, std::pair{true, false},
                                     std::pair{false, true}, std::pair{true, true}}) {
    vote.closed = closed;
    vote.full = full;
    QStringList texts = {Str(12205), QStringLiteral("Бюджет на 2007 год"), Str(194)};
    // Only closed reports must carry this string table text.
    if (closed)
      texts.append(Str(187));
    // Voter names are expected only in a full report of an open vote.
    if (full && !closed)
      texts.append(QStringLiteral("Сидоров"));
    // The name carries both flags, so each variant gets its own file.
    reports.append({QStringLiteral("vote-%1-%2").arg(closed).arg(full), VoteReport(vote), texts});
  }
  return reports;
}

class ReportOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f_.Start();
    test::FillReportData(f_);
  }
  test::DataFixture f_;
  QTemporaryDir dir_;
};

TEST_F(ReportOutputsTest, EveryLayoutReadsBackFromEveryFormat) {
  const QList<NamedReport> reports = EveryLayout(f_.Dm());
  // Seven database layouts plus four vote variants.
  ASSERT_EQ(reports.size(), 11);
  for (const NamedReport& r : reports) {
    for (ReportFormat format :
         {ReportFormat::Pdf, ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx}) {
      const QString path =
          dir_.filePath(r.name + QLatin1Char('.') + ReportFormatExtension(format).toLower());
      QString error;
      ASSERT_TRUE(ExportReport(r.doc, path, format, &error)) << error.toStdString();
      QString text;
      QFile file(path);
      // Each format is reduced to plain text; CSV and XLSX cells are joined with tabs and rows
      // with newlines, so a cell's text can be found with contains.
      switch (format) {
        case ReportFormat::Pdf:
          text = test::PdfText(path);
          break;
        case ReportFormat::Rtf:
          ASSERT_TRUE(file.open(QIODevice::ReadOnly));
          text = test::RtfText(file.readAll());
          break;
        case ReportFormat::Csv:
          ASSERT_TRUE(file.open(QIODevice::ReadOnly));
          for (const QStringList& record : test::CsvRecords(file.readAll()))
            text += record.join(QLatin1Char('\t')) + QLatin1Char('\n');
          break;
        case ReportFormat::Xlsx:
          for (const QStringList& row : test::XlsxRows(path))
            text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
          break;
      }
      // Expected texts are trimmed before the search, and a miss prints the whole read-back text.
      for (const QString& expected : r.expected)
        EXPECT_TRUE(text.contains(expected.trimmed()))
            << r.name.toStdString() << " as " << ReportFormatExtension(format).toStdString()
            << " lacks " << expected.toStdString() << "\n"
            << text.toStdString();
    }
  }
}

TEST_F(ReportOutputsTest, ConferenceTimesComeFromTheAttendanceLog) {
  const ConferenceTimesText times = ConferenceTimesFromLog(f_.Dm());
  // The fixture's log runs from 09:00:00 to 11:00:00, which gives 120 minutes.
  EXPECT_EQ(times.start, QStringLiteral("09:00:00"));
  EXPECT_EQ(times.stop, QStringLiteral("11:00:00"));
  EXPECT_EQ(times.durationMinutes, 120);
}

}  // namespace
}  // namespace murmex
