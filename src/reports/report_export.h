#pragma once

#include "reports/report_document.h"
#include "reports/report_format.h"
#include "reports/report_renderer.h"

namespace murmex {

// Writes the report into path in the given format; false with the reason in error when the file
// cannot be written (nothing is left at path then).
bool ExportReport(const ReportDocument& doc, const QString& path, ReportFormat format,
                  QString* error, const ReportProgress& progress = {});

}  // namespace murmex
