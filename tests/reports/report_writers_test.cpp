/*
 * Tests the RTF, CSV, XLSX and PDF writers and ExportReport on one small document that holds the
 * awkward cases: a cell with a CRLF, quotes and a comma, RTF control characters, a number with
 * leading zeros and an empty cell. Each writer's output is read back with the readback helpers and
 * checked for the same texts. The PDF tests also cover page breaks, progress reporting and
 * cancellation, and the export test covers a target folder that does not exist.
 */
#include "reports/report_writers.h"
#include "readback.h"
#include "reports/report_export.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

// Two columns are 80 wide and the narrow seat column is centred; the second row's cells hold
// braces, a backslash and the text 007.
ReportDocument SampleDocument() {
  ReportDocument doc;
  doc.heading = QStringLiteral("Совет - Присутствует");
  doc.printedAt = QStringLiteral("13.12.2026");
  doc.pageCaption = QStringLiteral("Страница:");
  doc.headerFields = {{QStringLiteral("Время начала:"), QStringLiteral("09:00:00")}};
  doc.columns = {{QStringLiteral("Место"), 20, CellAlign::Center},
                 {QStringLiteral("Имя"), 80},
                 {QStringLiteral("Примечание"), 80}};
  doc.rows = {{{QStringLiteral("1\r\n4"), QStringLiteral("Анна Петрова"),
                QStringLiteral("цитата \"в кавычках\", с запятой")},
               false},
              {{QStringLiteral("007"), QStringLiteral("{Скобки} и \\"), QString()}, true}};
  doc.summaryFields = {{QStringLiteral("Итого:"), QStringLiteral("2")}};
  return doc;
}

TEST(RtfWriterTest, CyrillicAsUnicodeEscapesAndTheTextReadsBack) {
  const QByteArray rtf = RtfReport(SampleDocument());
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  // Every byte must be below 0x80, so all non-ASCII text has to go out as escapes.
  for (const char c : rtf)
    ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "only ASCII in the file";
  EXPECT_TRUE(rtf.contains("\\u1040?")) << "А";
  // Braces in cell text must be escaped so they are not read as RTF groups.
  EXPECT_TRUE(rtf.contains("\\{"));
  const QString text = murmex::test::RtfText(rtf);
  EXPECT_TRUE(text.contains(QStringLiteral("Совет - Присутствует"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Место\tИмя\tПримечание")));
  // The CRLF inside a cell reads back as a single newline, and cells as tabs.
  EXPECT_TRUE(text.contains(QStringLiteral("1\n4\tАнна Петрова\tцитата \"в кавычках\"")));
  EXPECT_TRUE(text.contains(QStringLiteral("{Скобки} и \\")));
  EXPECT_TRUE(text.contains(QStringLiteral("Итого:\t2")));
}

TEST(CsvWriterTest, Rfc4180QuotingInUtf8WithByteOrderMark) {
  const QByteArray csv = CsvReport(SampleDocument());
  bool bom = false;
  const QList<QStringList> records = murmex::test::CsvRecords(csv, &bom);
  EXPECT_TRUE(bom);
  EXPECT_TRUE(
      csv.contains(QStringLiteral("\"цитата \"\"в кавычках\"\", с запятой\"\r\n").toUtf8()));
  ASSERT_GE(records.size(), 7);
  // Record 0 is the heading, 2 the header field, 3 the column captions, 4 and 5 the rows and 6 the
  // summary.
  EXPECT_EQ(records[0], QStringList{QStringLiteral("Совет - Присутствует")});
  EXPECT_EQ(records[2], QStringList({QStringLiteral("Время начала:"), QStringLiteral("09:00:00")}));
  EXPECT_EQ(records[3], QStringList({QStringLiteral("Место"), QStringLiteral("Имя"),
                                     QStringLiteral("Примечание")}));
  // The CRLF inside the quoted field survives as part of the cell.
  EXPECT_EQ(records[4], QStringList({QStringLiteral("1\r\n4"), QStringLiteral("Анна Петрова"),
                                     QStringLiteral("цитата \"в кавычках\", с запятой")}));
  EXPECT_EQ(records[5][0], QStringLiteral("007"));
  EXPECT_EQ(records[6], QStringList({QStringLiteral("Итого:"), QStringLiteral("2")}));
}

TEST(XlsxWriterTest, SheetReadsBackWithTextsAndWholeNumbers) {
  QTemporaryDir dir;
  // A Cyrillic file name checks that non-ASCII paths work.
  const QString path = dir.filePath(QStringLiteral("отчет.xlsx"));
  QString error;
  ASSERT_TRUE(WriteXlsxReport(SampleDocument(), path, &error)) << error.toStdString();
  const QList<QStringList> rows = murmex::test::XlsxRows(path);
  ASSERT_GE(rows.size(), 8);
  EXPECT_EQ(rows[0].value(0), QStringLiteral("Совет - Присутствует"));
  // The sheet puts the column captions on row 4 and the rows on 5 and 6, one further down than the
  // CSV.
  EXPECT_EQ(rows[2], QStringList({QStringLiteral("Время начала:"), QStringLiteral("09:00:00")}));
  EXPECT_EQ(rows[4].value(1), QStringLiteral("Имя"));
  // In the sheet the cell's CRLF comes back as a single newline.
  EXPECT_EQ(rows[5].value(0), QStringLiteral("1\n4"));
  EXPECT_EQ(rows[5].value(1), QStringLiteral("Анна Петрова"));
  EXPECT_EQ(rows[6].value(0), QStringLiteral("007")) << "leading zeros stay text";
  EXPECT_EQ(rows.last(), QStringList({QStringLiteral("Итого:"), QStringLiteral("2")}));
  const QByteArray workbook = [&] {
    QProcess unzip;
    // Reads workbook.xml straight out of the zip to check that the sheet is named after the
    // heading.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, "xl/workbook.xml"});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
  }();
  EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Совет - Присутствует\"").toUtf8()));
  // Only the xlsx itself may remain in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
      << "no temporary file left";
}

TEST(ReportExportTest, UnwritableTargetFailsAndLeavesNoFile) {
  QTemporaryDir dir;
  for (ReportFormat format :
       {ReportFormat::Pdf, ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx}) {
    // The missing subfolder is never created, so every format must fail.
    const QString path =
        dir.filePath(QStringLiteral("missing/report.") + ReportFormatExtension(format).toLower());
    QString error;
    EXPECT_FALSE(ExportReport(SampleDocument(), path, format, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST(PdfRendererTest, PagesCarryColumnHeadingsAndNumbersAndLongTextWraps) {
  ReportDocument doc = SampleDocument();
  // 8 characters plus 13 times 23 gives 307, above the 300 checked below.
  const QString longMatter =
      QStringLiteral("Предмет ") + QStringLiteral("очень длинного вопроса ").repeated(13);
  doc.headerFields.append({QStringLiteral("Предмет: "), longMatter, 8, false, true});
  // 120 extra rows force at least two pages.
  for (int i = 0; i < 120; ++i)
    doc.rows.append(
        {{QString::number(i + 10), QStringLiteral("Делегат %1").arg(i), QString()}, false});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("r.pdf"));
  int steps = 0;
  int last = -1;
  QString error;
  // The callback must see non-decreasing percentages ending at 100; returning true lets the write
  // go on.
  ASSERT_TRUE(WritePdfReport(doc, path, &error, [&](int percent) {
    ++steps;
    EXPECT_GE(percent, last);
    last = percent;
    return true;
  }));
  EXPECT_EQ(last, 100);
  const int pages = murmex::test::PdfPages(path);
  ASSERT_GE(pages, 2);
  const QString text = murmex::test::PdfText(path);
  // Column captions repeat once on each page.
  EXPECT_EQ(text.count(QStringLiteral("Место")), pages) << "column heading on every page";
  EXPECT_TRUE(text.contains(QStringLiteral("Страница: 1")));
  EXPECT_TRUE(text.contains(QStringLiteral("Страница: %1").arg(pages)));
  EXPECT_TRUE(text.contains(QStringLiteral("Делегат 119")));
  EXPECT_TRUE(text.contains(QStringLiteral("Анна Петрова")));
  // The 300-character matter breaks over several lines instead of running off the page.
  EXPECT_EQ(longMatter.size() > 300, true);
  const QStringList lines = text.split(QLatin1Char('\n'));
  int matterLines = 0;
  for (const QString& line : lines)
    if (line.contains(QStringLiteral("длинного вопроса")))
      ++matterLines;
  EXPECT_GE(matterLines, 2);
}

TEST(PdfRendererTest, CancelledRunWritesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("r.pdf"));
  QString error;
  // A callback that returns false cancels the write, so it fails and no file is left behind.
  EXPECT_FALSE(WritePdfReport(SampleDocument(), path, &error, [](int) { return false; }));
  EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace murmex
