// Saves pictures of the meeting archive window with a council's archive (its minutes and its
// statistics with charts, and the statistics' PDF page), and the first two pages of a meeting's
// minutes, into <folder> (docs/screenshots/take-screenshots.sh runs it).
#include "archive_fixture.h"
#include "data_test_support.h"
#include "reports/minutes_report.h"
#include "reports/report_renderer.h"
#include "scripted_dialogs.h"
#include "storage/meeting_archive.h"
#include "windows/meeting/archive_form.h"
#include "windows/reports/report_service.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
  using namespace murmex;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: archive_snapshots FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  test::DataFixture data;
  data.Start();
  // Long enough for the minutes to take two pages.
  if (!test::WriteCouncilArchive(data.Dm().Connection(), 4, 14))
    return 1;

  test::ScriptedDialogs dialogs;
  ReportService reports(dialogs, data.Settings(), data.Sink());
  TArchiveForm form(data.Dm().Connection(), data.Sink());
  form.SetReportService(&reports);
  form.Reload();
  form.SelectMeeting(3);
  form.resize(1100, 640);
  form.show();
  QApplication::processEvents();
  bool ok = form.grab().save(out.filePath(QStringLiteral("archive-window.png")));
  // The statistics of the whole archive with their charts.
  auto* views = form.findChild<QTabWidget*>(QStringLiteral("ArchiveViews"));
  if (views == nullptr)
    return 1;
  views->setCurrentIndex(1);
  QApplication::processEvents();
  ok = form.grab().save(out.filePath(QStringLiteral("archive-statistics.png"))) && ok;
  // The statistics exported from there: the table and its chart.
  QTemporaryDir exported;
  dialogs.saveAs = exported.filePath(QStringLiteral("statistics.pdf"));
  dialogs.chosenFilter = 0;
  auto* exportButton = form.findChild<QPushButton*>(QStringLiteral("ExportButton"));
  if (exportButton == nullptr)
    return 1;
  exportButton->click();
  ok = QProcess::execute(QStringLiteral("pdftoppm"),
                         {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), dialogs.saveAs,
                          out.filePath(QStringLiteral("speaking-statistics-page"))}) == 0 &&
       ok;

  const std::optional<MeetingRecord> meeting = ReadMeetingRecord(data.Dm().Connection(), 3);
  if (!meeting)
    return 1;
  QTemporaryDir work;
  const QString pdf = work.filePath(QStringLiteral("minutes.pdf"));
  QString error;
  ok = WritePdfReport(MinutesReport(*meeting, {QStringLiteral("Городской совет"),
                                               QDateTime(QDate(2026, 12, 13), QTime(12, 0))}),
                      pdf, &error) &&
       ok;
  ok = QProcess::execute(
           QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QStringLiteral("70"), QStringLiteral("-png"),
            QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"),
            pdf, out.filePath(QStringLiteral("minutes-page"))}) == 0 &&
       ok;
  return ok ? 0 : 1;
}
