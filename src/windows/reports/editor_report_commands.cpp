/*
 * Command functions that connect the data editors and the unit test window to ReportService. Each
 * passes a lambda that builds the report only when the service calls it, which is after the
 * operator confirms its dialog. The builders stamp each report with ReportHeader from the
 * service's settings and the time of building. Export commands pick the save dialog title from a
 * menu string and name one format, to which the service adds PDF.
 */
#include "windows/reports/editor_report_commands.h"

#include "common/string_table.h"
#include "reports/report_sources.h"
#include "windows/reports/report_service.h"

#include <QDateTime>

namespace murmex {
namespace {

// A menu caption as a dialog title: without its accelerator mark and surrounding blanks.
QString DialogTitle(int id) {
  // For example, " &Export... " becomes "Export...".
  return Str(id).remove(u'&').trimmed();
}

// A spreadsheet maps to Xlsx; anything else maps to rich text.
ReportFormat FileFormat(bool spreadsheet) {
  return spreadsheet ? ReportFormat::Xlsx : ReportFormat::Rtf;
}

// The time is read when the builder runs, not when the command was chosen. byName picks both the
// name-ordered reader and the name-ordered layout.
ReportDocument Seating(const ReportService& reports, DelegateDatabase& dm, bool byName) {
  const QString header = reports.Settings().reportHeader;
  const QDateTime now = QDateTime::currentDateTime();
  if (byName)
    return SeatingByNameReport(header, now, ReadSeatingByName(dm));
  return SeatingBySeatReport(header, now, ReadSeatingBySeat(dm));
}

ReportDocument DelegateList(const ReportService& reports, DelegateDatabase& dm) {
  return DelegateListReport(reports.Settings().reportHeader, QDateTime::currentDateTime(),
                            ReadDelegateList(dm));
}

// The input is taken by value, so the header and time written here leave the caller's copy
// unchanged.
ReportDocument UnitTest(const ReportService& reports, UnitTestReportInput in) {
  in.reportHeader = reports.Settings().reportHeader;
  in.printedAt = QDateTime::currentDateTime();
  return UnitTestReport(in);
}

}  // namespace

bool PrintSeatingReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm,
                        bool byName) {
  // The lambda captures the arguments by reference and is run inside Print, before this function
  // returns.
  return reports.Print(parent, [&] { return Seating(reports, dm, byName); });
}

std::optional<QString> ExportSeatingReport(ReportService& reports, QWidget* parent,
                                           DelegateDatabase& dm, bool byName) {
  // Seating exports name only rich text; byName picks the title string.
  return reports.Export(parent, DialogTitle(byName ? 11163 : 11162), {ReportFormat::Rtf},
                        [&] { return Seating(reports, dm, byName); });
}

bool PrintDelegateListReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm) {
  return reports.Print(parent, [&] { return DelegateList(reports, dm); });
}

std::optional<QString> ExportDelegateListReport(ReportService& reports, QWidget* parent,
                                                DelegateDatabase& dm, bool spreadsheet) {
  return reports.Export(parent, DialogTitle(spreadsheet ? 10312 : 10308), {FileFormat(spreadsheet)},
                        [&] { return DelegateList(reports, dm); });
}

bool PrintUnitTestReport(ReportService& reports, QWidget* parent, const UnitTestReportInput& in) {
  return reports.Print(parent, [&] { return UnitTest(reports, in); });
}

std::optional<QString> ExportUnitTestReport(ReportService& reports, QWidget* parent,
                                            const UnitTestReportInput& in, bool spreadsheet) {
  return reports.Export(parent, DialogTitle(spreadsheet ? 17035 : 17034), {FileFormat(spreadsheet)},
                        [&] { return UnitTest(reports, in); });
}

}  // namespace murmex
