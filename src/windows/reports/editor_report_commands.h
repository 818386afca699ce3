#pragma once

#include "reports/report_layouts.h"

#include <QString>

#include <optional>

class QWidget;

namespace murmex {

class ReportService;
class DelegateDatabase;

// The print and export commands of the data editors and the delegate unit test window, with
// ReportHeader from the report service's settings. Print items run the print dialog, export
// items the save dialog (PDF is offered beside the named format).

// Seating list editor: by seat or by name, exported as rich text.
bool PrintSeatingReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm, bool byName);
std::optional<QString> ExportSeatingReport(ReportService& reports, QWidget* parent,
                                           DelegateDatabase& dm, bool byName);

// Delegate register: the delegate list as the register shows it (filter and order), exported as
// rich text or as a spreadsheet.
bool PrintDelegateListReport(ReportService& reports, QWidget* parent, DelegateDatabase& dm);
std::optional<QString> ExportDelegateListReport(ReportService& reports, QWidget* parent,
                                                DelegateDatabase& dm, bool spreadsheet);

// Delegate unit test: the results the window holds (header and print time are filled in here).
bool PrintUnitTestReport(ReportService& reports, QWidget* parent, const UnitTestReportInput& in);
std::optional<QString> ExportUnitTestReport(ReportService& reports, QWidget* parent,
                                            const UnitTestReportInput& in, bool spreadsheet);

}  // namespace murmex
