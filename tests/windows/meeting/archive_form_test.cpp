/*
 * Tests the meeting archive window over three meetings written by WriteCouncilArchive. It covers
 * the meeting list with its date and text filters, the chosen meeting's minutes and their export
 * in four formats, and the statistics tab with its sortable table, charts and PDF export. Every
 * test finds its widgets by object name. Each export is steered through ScriptedDialogs: saveAs
 * and chosenFilter are set before ExportButton is clicked, and the test then checks the written
 * file.
 */
#include "windows/meeting/archive_form.h"

#include "archive_fixture.h"
#include "data_test_support.h"
#include "readback.h"
#include "scripted_dialogs.h"
#include "settings/settings_store.h"
#include "windows/reports/report_service.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace murmex {
namespace {

class ArchiveFormTest : public ::testing::Test {
 protected:
  // The archive is written before the form is created and reloaded, and the report service is
  // attached before Reload. A failed write stops the test at the ASSERT.
  void SetUp() override {
    data_.Start();
    ASSERT_TRUE(test::WriteCouncilArchive(data_.Dm().Connection(), 3));
    reports_ = std::make_unique<ReportService>(dialogs_, data_.Settings(), data_.Sink());
    form_ = std::make_unique<TArchiveForm>(data_.Dm().Connection(), data_.Sink());
    form_->SetReportService(reports_.get());
    form_->Reload();
  }

  QTableWidget* List() { return form_->findChild<QTableWidget*>(QStringLiteral("MeetingList")); }
  QTableWidget* Minutes() { return form_->findChild<QTableWidget*>(QStringLiteral("MinutesView")); }
  // Column 0 of each list row holds the meeting's id as shown.
  QStringList ShownIds() {
    QStringList ids;
    for (int row = 0; row < List()->rowCount(); ++row)
      ids << List()->item(row, 0)->text();
    return ids;
  }
  // Rows that have no item in column 1 are skipped.
  QString MinutesText() {
    QStringList lines;
    for (int row = 0; row < Minutes()->rowCount(); ++row)
      if (QTableWidgetItem* item = Minutes()->item(row, 1))
        lines << item->text();
    return lines.join(u'\n');
  }

  test::DataFixture data_;
  test::ScriptedDialogs dialogs_;
  std::unique_ptr<ReportService> reports_;
  std::unique_ptr<TArchiveForm> form_;
};

TEST_F(ArchiveFormTest, ListsNewestFirstAndNarrowsByDatesAndText) {
  // Meeting 3 is the latest day, so the list runs 3, 2, 1.
  EXPECT_EQ(ShownIds(), (QStringList{"3", "2", "1"}));
  // The newest meeting is open at once.
  EXPECT_TRUE(MinutesText().contains(QStringLiteral("Протокол заседания")));

  auto* from = form_->findChild<QDateEdit*>(QStringLiteral("FromDateEdit"));
  auto* to = form_->findChild<QDateEdit*>(QStringLiteral("ToDateEdit"));
  from->setDate(QDate(2026, 12, 11));
  to->setDate(QDate(2026, 12, 11));
  // A range of only the second day leaves meeting 2 alone.
  EXPECT_EQ(ShownIds(), QStringList{"2"});
  from->setDate(QDate(2026, 12, 1));
  to->setDate(QDate(2026, 12, 31));
  // With the range back over all three days, only meeting 2 (m = 1, odd) is in the small hall. The
  // lower-case search text still matches it.
  form_->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("малый"));
  EXPECT_EQ(ShownIds(), QStringList{"2"});
  form_->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("выборы"));
  // No meeting matches, and with an empty list Export is disabled.
  EXPECT_TRUE(ShownIds().isEmpty());
  EXPECT_FALSE(form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->isEnabled());
}

TEST_F(ArchiveFormTest, TheChosenMeetingsMinutesAreShownAndExported) {
  form_->SelectMeeting(1);
  const QString text = MinutesText();
  // This is the third speech of the second matter (s = 2). Its speaker is (1 + 2) % 5 = 3, the
  // fourth name.
  EXPECT_TRUE(text.contains(QStringLiteral("Реплика: Глеб Белов"))) << text.toStdString();
  // The open vote lists each delegate; the closed one only its totals.
  EXPECT_EQ(text.count(QStringLiteral("Дарья Орлова, место 5:")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Ушли раньше: Вера Миронова (10:35:00)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Отсутствовали: Егор Павлов")));
  // Each vote with its decision and the rule that decided it.
  EXPECT_TRUE(text.contains(
      QStringLiteral("Решение: ПРИНЯТО (больше половины от присутствующих: нужно 3, за 3)")))
      << text.toStdString();
  EXPECT_TRUE(
      text.contains(QStringLiteral("Решение: НЕ ПРИНЯТО (две трети от всех: нужно 4, за 3)")));

  QTemporaryDir out;
  // Filters 0 to 3 are paired with the pdf, rtf, csv and xlsx names. Each export must leave a file
  // that is not empty.
  for (const auto& [format, name] : {std::pair{0, "m.pdf"}, std::pair{1, "m.rtf"},
                                     std::pair{2, "m.csv"}, std::pair{3, "m.xlsx"}}) {
    dialogs_.saveAs = out.filePath(QString::fromLatin1(name));
    dialogs_.chosenFilter = format;
    form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
    EXPECT_GT(QFileInfo(dialogs_.saveAs).size(), 0) << name;
  }
  for (const ReportFormat format :
       {ReportFormat::Pdf, ReportFormat::Rtf, ReportFormat::Csv, ReportFormat::Xlsx})
    EXPECT_TRUE(dialogs_.offered.contains(format));
  EXPECT_TRUE(test::PdfText(out.filePath(QStringLiteral("m.pdf")))
                  .contains(QStringLiteral("Протокол заседания")));
}

// The pictures in a PDF file, as pdfimages lists them.
int PdfImages(const QString& path) {
  // Returns -1 if pdfimages has not finished within 30 seconds.
  QProcess list;
  list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  if (!list.waitForFinished(30000))
    return -1;
  // Two heading lines, then one line per picture.
  return static_cast<int>(QString::fromUtf8(list.readAllStandardOutput())
                              .split(u'\n', Qt::SkipEmptyParts)
                              .size()) -
         2;
}

// "h:mm:ss" in seconds.
int Seconds(const QString& text) {
  const QStringList parts = text.split(u':');
  return parts.size() == 3 ? parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt()
                           : -1;
}

TEST_F(ArchiveFormTest, TheStatisticsOfTheRangeAreSortableAndCharted) {
  // Tab 1 of ArchiveViews is the statistics.
  form_->findChild<QTabWidget*>(QStringLiteral("ArchiveViews"))->setCurrentIndex(1);
  auto* table = form_->findChild<QTableWidget*>(QStringLiteral("StatisticsTable"));
  auto* grouping = form_->findChild<QComboBox*>(QStringLiteral("GroupingBox"));
  const auto column = [table](int c) {
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
      cells << table->item(row, c)->text();
    return cells;
  };
  // Collects the bar sets of every series in the named chart. Each series is cast to a bar series.
  const auto bars = [this](const char* chart) {
    QList<const QBarSet*> sets;
    const QChart* c = form_->findChild<QChartView*>(QString::fromLatin1(chart))->chart();
    for (QAbstractSeries* series : c->series())
      for (const QBarSet* set : static_cast<QAbstractBarSeries*>(series)->barSets())
        sets << set;
    return sets;
  };

  // Five delegates, the longest first; the chart has a bar for each, the longest at the top.
  ASSERT_EQ(table->rowCount(), 5);
  QList<int> totals;
  for (const QString& t : column(3))
    totals << Seconds(t);
  // Checking the reversed list for ascending order proves the totals run from longest to shortest.
  EXPECT_TRUE(std::is_sorted(totals.rbegin(), totals.rend())) << column(3).join(u' ').toStdString();
  QList<const QBarSet*> sets = bars("SpeakingChart");
  ASSERT_EQ(sets.size(), 1);
  ASSERT_EQ(sets[0]->count(), 5);
  // Bars are in minutes and in reverse order: the longest total (row 0) is bar 4 and the shortest
  // (row 4) is bar 0.
  EXPECT_DOUBLE_EQ(sets[0]->at(4), totals[0] / 60.0);
  EXPECT_DOUBLE_EQ(sets[0]->at(0), totals[4] / 60.0);

  // Figures sort as numbers, not as texts ("10.0" after "5.0").
  table->sortByColumn(5, Qt::AscendingOrder);
  QList<double> shares;
  for (const QString& share : column(5))
    shares << share.toDouble();
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << column(5).join(u' ').toStdString();
  // Sorting by number puts a share below 10 first and one of 10 or more last; sorting as text
  // would put "10.0" before "5.0".
  EXPECT_LT(shares.first(), 10.0);
  EXPECT_GE(shares.last(), 10.0);

  // One day of the range: a third of the speeches.
  int speeches = 0;
  for (const QString& n : column(1))
    speeches += n.toInt();
  form_->findChild<QDateEdit*>(QStringLiteral("FromDateEdit"))->setDate(QDate(2026, 12, 11));
  form_->findChild<QDateEdit*>(QStringLiteral("ToDateEdit"))->setDate(QDate(2026, 12, 11));
  int oneDay = 0;
  for (const QString& n : column(1))
    oneDay += n.toInt();
  // Every meeting has the same speeches, so one day of the three holds exactly a third of the
  // range's count.
  EXPECT_EQ(oneDay * 3, speeches);

  // Per matter: the agenda's three matters.
  grouping->setCurrentIndex(2);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Пункт повестки"));
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(bars("SpeakingChart")[0]->count(), 3);

  // Printed or in PDF, each page comes with its chart; a spreadsheet has the table alone.
  QTemporaryDir out;
  dialogs_.saveAs = out.filePath(QStringLiteral("statistics.pdf"));
  dialogs_.chosenFilter = 0;
  form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
  EXPECT_TRUE(test::PdfText(dialogs_.saveAs).contains(QStringLiteral("Статистика выступлений")));
  // Each PDF export holds exactly one picture, and filter 0 is still selected for the minutes PDF
  // below.
  EXPECT_EQ(PdfImages(dialogs_.saveAs), 1);
  form_->findChild<QTabWidget*>(QStringLiteral("ArchiveViews"))->setCurrentIndex(0);
  dialogs_.saveAs = out.filePath(QStringLiteral("minutes.pdf"));
  form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
  EXPECT_TRUE(test::PdfText(dialogs_.saveAs).contains(QStringLiteral("Протокол заседания")));
  EXPECT_EQ(PdfImages(dialogs_.saveAs), 1);
  dialogs_.saveAs = out.filePath(QStringLiteral("minutes.csv"));
  dialogs_.chosenFilter = 2;
  form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->click();
  EXPECT_GT(QFileInfo(dialogs_.saveAs).size(), 0);

  // The selected meeting's votes: yes, no, abstained and not voted for each of its two votes.
  form_->SelectMeeting(2);
  // Four bar sets, each with one value per vote of meeting 2. Every vote had 3 yes, so the first
  // set's sum is above zero.
  sets = bars("VoteChart");
  ASSERT_EQ(sets.size(), 4);
  for (const QBarSet* set : sets)
    EXPECT_EQ(set->count(), 2);
  EXPECT_GT(sets[0]->sum(), 0);
}

}  // namespace
}  // namespace murmex
