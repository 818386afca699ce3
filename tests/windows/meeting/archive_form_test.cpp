#include "windows/meeting/archive_form.h"

#include "archive_fixture.h"
#include "data_test_support.h"
#include "readback.h"
#include "scripted_dialogs.h"
#include "settings/settings_store.h"
#include "windows/reports/report_service.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace murmex {
namespace {

class ArchiveFormTest : public ::testing::Test {
 protected:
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
  QStringList ShownIds() {
    QStringList ids;
    for (int row = 0; row < List()->rowCount(); ++row)
      ids << List()->item(row, 0)->text();
    return ids;
  }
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
  EXPECT_EQ(ShownIds(), (QStringList{"3", "2", "1"}));
  // The newest meeting is open at once.
  EXPECT_TRUE(MinutesText().contains(QStringLiteral("Протокол заседания")));

  auto* from = form_->findChild<QDateEdit*>(QStringLiteral("FromDateEdit"));
  auto* to = form_->findChild<QDateEdit*>(QStringLiteral("ToDateEdit"));
  from->setDate(QDate(2026, 12, 11));
  to->setDate(QDate(2026, 12, 11));
  EXPECT_EQ(ShownIds(), QStringList{"2"});
  from->setDate(QDate(2026, 12, 1));
  to->setDate(QDate(2026, 12, 31));
  form_->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("малый"));
  EXPECT_EQ(ShownIds(), QStringList{"2"});
  form_->findChild<QLineEdit*>(QStringLiteral("SearchEdit"))->setText(QStringLiteral("выборы"));
  EXPECT_TRUE(ShownIds().isEmpty());
  EXPECT_FALSE(form_->findChild<QPushButton*>(QStringLiteral("ExportButton"))->isEnabled());
}

TEST_F(ArchiveFormTest, TheChosenMeetingsMinutesAreShownAndExported) {
  form_->SelectMeeting(1);
  const QString text = MinutesText();
  EXPECT_TRUE(text.contains(QStringLiteral("Реплика: Глеб Белов"))) << text.toStdString();
  // The open vote lists each delegate; the closed one only its totals.
  EXPECT_EQ(text.count(QStringLiteral("Дарья Орлова, место 5:")), 1) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Ушли раньше: Вера Миронова (10:35:00)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Отсутствовали: Егор Павлов")));

  QTemporaryDir out;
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

}  // namespace
}  // namespace murmex
