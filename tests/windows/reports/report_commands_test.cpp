/*
 * Exercises printing and exporting reports from the conference dashboard and the agenda editor
 * through one ReportService, whose file and print dialogs are answered by ScriptedDialogs. SetUp
 * fills the report data and builds the service with a fixed settings source titled "Совет". It
 * then builds the agenda form and the dashboard, which is given that agenda form, and hands both
 * the same service. Each test scripts the dialog answers (save path, chosen filter index,
 * print-to-file path) and triggers a menu action or calls the service. It then reads the output
 * back as text, rows or records and checks the sink's message ids and the session's exported
 * flags.
 */
#include "common/string_table.h"
#include "fake_dash_host.h"
#include "readback.h"
#include "report_fixture.h"
#include "reports/database_reports.h"
#include "scripted_dialogs.h"
#include "windows/meeting/conference_dash_form.h"
#include "windows/meeting/edit_agenda_form.h"
#include "windows/reports/print_progress_form.h"
#include "windows/reports/report_service.h"
#include "windows/reports/vote_report_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace murmex {
namespace {

class ReportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.Start();
    test::FillReportData(data_);
    reports_ = std::make_unique<ReportService>(dialogs_, data_.Settings(), data_.Sink());
    // The title "Совет" returned here is why every expected report heading starts with "Совет - ".
    reports_->SetSettingsSource([] { return ReportSettings{QStringLiteral("Совет"), 0, false}; });
    agenda_ = std::make_unique<TEditAgendaForm>(data_.Dm(), data_.Sink(), data_.Settings(),
                                                [] { return false; });
    dash_ = std::make_unique<TConferenceDashForm>(data_.Dm(), data_.Sink(), host_, data_.Settings(),
                                                  *agenda_);
    agenda_->SetReportService(reports_.get());
    dash_->SetReportService(reports_.get());
  }
  // The dashboard, built from the agenda form, is destroyed first, while the data, dialogs and
  // service still exist.
  void TearDown() override {
    dash_.reset();
    agenda_.reset();
  }

  // The dashboard after a conference from 9:00 to 11:30.
  void RunConference() {
    dash_->Session().Start(QTime(9, 0));
    dash_->Session().Stop(QTime(11, 30));
  }

  // Indexes follow the dashboard's report menu as the tests use it: 2 is attendance as RTF, 3 is
  // the other attendance item, 5 is fees as Excel.
  QAction* Item(int index) const { return dash_->ReportItems().at(index); }

  test::DataFixture data_;
  test::FakeDashHost host_;
  test::ScriptedDialogs dialogs_;
  std::unique_ptr<ReportService> reports_;
  std::unique_ptr<TEditAgendaForm> agenda_;
  std::unique_ptr<TConferenceDashForm> dash_;
  QTemporaryDir out_;
};

// After closing the session, the count of id 1037 in the sink must be zero: a written attendance
// export spares the question on close.
TEST_F(ReportCommandsTest, AttendanceExportWritesTheFileStoresTheFolderAndSparesTheCloseQuestion) {
  RunConference();
  for (QAction* item : dash_->ReportItems())
    EXPECT_TRUE(item->isEnabled());
  dialogs_.saveAs = out_.filePath(QStringLiteral("присутствие.rtf"));
  Item(2)->trigger();  // attendance as RTF

  EXPECT_EQ(dialogs_.titles, QStringList{Str(12506)});
  EXPECT_EQ(dialogs_.offered, QList<ReportFormat>({ReportFormat::Rtf, ReportFormat::Pdf}));
  QFile file(dialogs_.saveAs);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = test::RtfText(file.readAll());
  EXPECT_TRUE(text.contains(QStringLiteral("Совет - ") + Str(12503)));
  EXPECT_TRUE(text.contains(QStringLiteral("Анна Петрова")));
  EXPECT_TRUE(text.contains(QStringLiteral("02:30")));
  // The folder of the saved file is stored under ReportExportDir for later dialogs.
  EXPECT_EQ(data_.Settings().ReadStringSetting(QStringLiteral("ReportExportDir")), out_.path());
  EXPECT_TRUE(dash_->Session().AttendanceExported());

  data_.Sink().Clear();
  EXPECT_TRUE(dash_->Session().Close());
  EXPECT_EQ(std::count(data_.Sink().Ids().begin(), data_.Sink().Ids().end(), 1037), 0);
}

TEST_F(ReportCommandsTest, FeeExportAsSpreadsheetAndNextDialogStartsInTheLastFolder) {
  RunConference();
  dialogs_.saveAs = out_.filePath(QStringLiteral("оплата.xlsx"));
  Item(5)->trigger();  // fees as Excel
  EXPECT_EQ(dialogs_.titles, QStringList{Str(12706)});
  EXPECT_EQ(dialogs_.offered, QList<ReportFormat>({ReportFormat::Xlsx, ReportFormat::Pdf}));
  const QList<QStringList> rows = test::XlsxRows(dialogs_.saveAs);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows[0].value(0), QStringLiteral("Совет - ") + Str(12703));
  EXPECT_EQ(dialogs_.fileNames, QStringList{QStringLiteral("Совет - ") + Str(12703)})
      << "the dialog offers the report's name";
  EXPECT_TRUE(dash_->Session().FeesExported());

  // An empty save path acts as a cancelled dialog. That dialog still starts in the folder stored
  // by the fee export, and attendance stays unflagged.
  dialogs_.saveAs.clear();
  Item(3)->trigger();  // cancelled: nothing written, nothing flagged
  EXPECT_EQ(dialogs_.directories.last(), out_.path());
  EXPECT_FALSE(dash_->Session().AttendanceExported());
}

// The parent folder does not exist, so the export fails with 7012 as its last message, writes no
// file and leaves the flag unset.
TEST_F(ReportCommandsTest, FailedExportIsReportedAndNotFlagged) {
  RunConference();
  dialogs_.saveAs = out_.filePath(QStringLiteral("missing/report.rtf"));
  Item(2)->trigger();
  EXPECT_FALSE(dash_->Session().AttendanceExported());
  EXPECT_EQ(data_.Sink().Ids().back(), 7012);
  EXPECT_FALSE(QFile::exists(dialogs_.saveAs));
}

TEST_F(ReportCommandsTest, PrintGoesToThePrinterChosenInThePrintDialog) {
  // printToFile is still empty here, so the print dialog counts as cancelled; this call and the
  // agenda print make two print dialogs.
  EXPECT_FALSE(reports_->Print(nullptr, [] { return ReportDocument{}; }))
      << "the operator cancelled the print dialog";
  dialogs_.printToFile = out_.filePath(QStringLiteral("agenda.pdf"));
  agenda_->PrintAgendaMenu()->setEnabled(true);
  agenda_->PrintAgendaMenu()->trigger();
  EXPECT_EQ(dialogs_.printDialogs, 2);
  const QString text = test::PdfText(dialogs_.printToFile);
  EXPECT_TRUE(text.contains(QStringLiteral("Совет - ") + Str(12303)));
  EXPECT_TRUE(text.contains(QStringLiteral("Бюджет на 2007 год")));
}

TEST_F(ReportCommandsTest, AgendaExportOffersRichTextAndPdf) {
  EXPECT_TRUE(agenda_->ExportAgendaMenu()->isEnabled());
  dialogs_.saveAs = out_.filePath(QStringLiteral("agenda.pdf"));
  // Filter index 1 of the offered Rtf and Pdf chooses Pdf.
  dialogs_.chosenFilter = 1;
  agenda_->ExportAgendaMenu()->trigger();
  EXPECT_EQ(dialogs_.offered, QList<ReportFormat>({ReportFormat::Rtf, ReportFormat::Pdf}));
  EXPECT_TRUE(test::PdfText(dialogs_.saveAs).contains(QStringLiteral("Открытие заседания")));
}

TEST_F(ReportCommandsTest, VoteExportsOfferEveryFormatAndTheAutomaticOneIsNamedAfterTheMatter) {
  FinishedVote vote;
  vote.matter = QStringLiteral("Budget: 2005/06");
  vote.serialNumber = 1;
  vote.yes = 2;
  data_.Settings().WriteStringSetting(QStringLiteral("ReportExportDir"), out_.path());
  const std::optional<QString> automatic =
      ExportVoteReportAutomatically(*reports_, nullptr, data_.Dm(), vote, false);
  ASSERT_TRUE(automatic);
  // The colon and slash of the matter become underscores, and the serial number 1 ends the name:
  // "Budget: 2005/06" gives "Budget_ 2005_06 - Short_1.rtf" in ReportExportDir.
  EXPECT_EQ(*automatic, out_.filePath(QStringLiteral("Budget_ 2005_06 - Short_1.rtf")));
  QFile file(*automatic);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(test::RtfText(file.readAll()).contains(QStringLiteral("Budget: 2005/06")));

  dialogs_.saveAs = out_.filePath(QStringLiteral("vote.csv"));
  // With all four formats offered, index 1 chooses Csv, which is expected to begin with a byte
  // order mark.
  dialogs_.chosenFilter = 1;
  ASSERT_TRUE(ExportVoteReport(*reports_, nullptr, data_.Dm(), vote, true));
  EXPECT_EQ(dialogs_.titles.last(), Str(914));
  EXPECT_EQ(dialogs_.offered, QList<ReportFormat>({ReportFormat::Rtf, ReportFormat::Csv,
                                                   ReportFormat::Xlsx, ReportFormat::Pdf}));
  QFile csv(dialogs_.saveAs);
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  bool bom = false;
  const QList<QStringList> records = test::CsvRecords(csv.readAll(), &bom);
  EXPECT_TRUE(bom);
  EXPECT_TRUE(std::any_of(records.begin(), records.end(), [](const QStringList& r) {
    return r.contains(QStringLiteral("Сидоров"));
  }));
}

// Where a print or an export cannot write: each place is made under dir for a file named name.
struct UnwritablePlace {
  const char* name;
  std::function<QString(const QDir& dir, const QString& name)> make;
};

// Three ways a path cannot be written: a missing parent folder, a regular file standing where the
// parent folder must be, and a folder already holding the file's own name.
std::vector<UnwritablePlace> UnwritablePlaces() {
  return {
      {"a folder that does not exist",
       [](const QDir& dir, const QString& name) { return dir.filePath("missing/" + name); }},
      {"a file where the folder must be",
       [](const QDir& dir, const QString& name) {
         // The empty file "taken" makes "taken/name" a path whose parent is a file.
         QFile taken(dir.filePath(QStringLiteral("taken")));
         EXPECT_TRUE(taken.open(QIODevice::WriteOnly));
         return dir.filePath("taken/" + name);
       }},
      {"a folder under the file's name",
       [](const QDir& dir, const QString& name) {
         EXPECT_TRUE(dir.mkdir(name));
         return dir.filePath(name);
       }},
  };
}

// A failed print or export must not leave a progress window visible among the top-level widgets.
bool ProgressShown() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (qobject_cast<TQRPrintProgressForm*>(window) != nullptr && window->isVisible())
      return true;
  return false;
}

// The operator's messages that are not questions.
std::vector<int> Told(const test::RecordingSink& sink) {
  std::vector<int> told;
  for (const test::RecordedMessage& m : sink.messages)
    if (!m.question)
      told.push_back(m.icon == MessageIcon::Stop ? m.id : -m.id);
  return told;
}

// Each of the three places is paired with each of the four formats. A failed export must give one
// Stop message, no file, an unchanged folder and no progress window. A retry to a writable sibling
// path must then succeed silently with a non-empty file, and printing is checked the same way with
// 22130.
TEST_F(ReportCommandsTest, PrintsAndExportsThatCannotWriteAreToldOnceLeaveNoFileAndCanBeRepeated) {
  const ReportService::Builder delegates = [this] {
    return *DatabaseReport(QStringLiteral("delegates"), data_.Dm(), {});
  };
  for (const UnwritablePlace& place : UnwritablePlaces()) {
    SCOPED_TRACE(place.name);
    for (const ReportFormat format :
         {ReportFormat::Rtf, ReportFormat::Pdf, ReportFormat::Csv, ReportFormat::Xlsx}) {
      SCOPED_TRACE(ReportFormatExtension(format).toStdString());
      QTemporaryDir dir;
      const QString name = QStringLiteral("report.") + ReportFormatExtension(format);
      dialogs_.saveAs = place.make(QDir(dir.path()), name);
      // The listing is taken after make, so any blocker the place creates counts as the state that
      // must remain.
      const QStringList before =
          QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
      data_.Sink().Clear();
      EXPECT_FALSE(reports_->Export(nullptr, QStringLiteral("export"), {format}, delegates));
      EXPECT_EQ(Told(data_.Sink()), std::vector<int>{7012});
      EXPECT_FALSE(QFileInfo(dialogs_.saveAs).isFile());
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
          << "nothing half-written is left";
      EXPECT_FALSE(ProgressShown());

      data_.Sink().Clear();
      dialogs_.saveAs =
          QDir(dir.path()).filePath(QStringLiteral("again.") + ReportFormatExtension(format));
      EXPECT_TRUE(reports_->Export(nullptr, QStringLiteral("export"), {format}, delegates));
      EXPECT_TRUE(Told(data_.Sink()).empty());
      EXPECT_TRUE(QFileInfo(dialogs_.saveAs).size() > 0);
    }

    // A printer that cannot write its output fails the same way.
    QTemporaryDir dir;
    dialogs_.printToFile = place.make(QDir(dir.path()), QStringLiteral("printed.pdf"));
    data_.Sink().Clear();
    EXPECT_FALSE(reports_->Print(nullptr, delegates));
    EXPECT_EQ(Told(data_.Sink()), std::vector<int>{22130});
    EXPECT_FALSE(QFileInfo(dialogs_.printToFile).isFile());
    EXPECT_FALSE(ProgressShown());
    data_.Sink().Clear();
    dialogs_.printToFile = QDir(dir.path()).filePath(QStringLiteral("again.pdf"));
    EXPECT_TRUE(reports_->Print(nullptr, delegates));
    EXPECT_TRUE(Told(data_.Sink()).empty());
    EXPECT_TRUE(QFileInfo(dialogs_.printToFile).size() > 0);
  }
}

TEST_F(ReportCommandsTest, APrintIntoAFileThatFillsUpIsToldAsNotPrinted) {
  // The device that is always full: every write to it fails as on a full disk, while the
  // printer's own painter has no word of it.
  dialogs_.printToFile = QStringLiteral("/dev/full");
  EXPECT_FALSE(reports_->Print(
      nullptr, [this] { return *DatabaseReport(QStringLiteral("delegates"), data_.Dm(), {}); }));
  // The failed write must still produce exactly one Stop message, 22130, and close the progress
  // window.
  EXPECT_EQ(Told(data_.Sink()), std::vector<int>{22130});
  EXPECT_FALSE(ProgressShown());
}

// Step(40) sets the bar and label to 40 and returns true. After Cancel is clicked, Step returns
// false so the caller can stop printing.
TEST(PrintProgressFormTest, ShowsTheShareDoneAndHearsCancel) {
  TQRPrintProgressForm form;
  EXPECT_EQ(form.windowTitle(), Str(7000));
  EXPECT_EQ(form.CancelButton()->text(), Str(7010));
  EXPECT_TRUE(form.Step(40));
  EXPECT_EQ(form.Bar()->value(), 40);
  EXPECT_EQ(form.Label()->text(), QStringLiteral("40% ") + Str(7011));
  form.CancelButton()->click();
  EXPECT_FALSE(form.Step(41));
}

}  // namespace
}  // namespace murmex
