#pragma once

#include "reports/report_document.h"

#include <QPageLayout>

#include <functional>

class QPagedPaintDevice;

namespace murmex {

// Told the share done (0 to 100) after each band; answering false cancels the run.
using ReportProgress = std::function<bool(int percent)>;

// The page set-up of every report: A4 in millimetres with the report margins, in the given
// orientation (portrait unless the operator's printer settings say otherwise).
QPageLayout ReportPageLayout(QPageLayout::Orientation orientation = QPageLayout::Portrait);

// The base font: Arial 10 pt (a metric-compatible face stands in where Arial is not installed).
QFont ReportBaseFont();

// Paints the report page by page onto device, whose page layout must already be set; answers the
// number of pages, or 0 when painting could not start or end (the device refused the pages) or
// progress cancelled the run.
int RenderReport(const ReportDocument& doc, QPagedPaintDevice& device,
                 const ReportProgress& progress = {});

// The report as a PDF file (through a temporary file, so a failed run leaves nothing).
bool WritePdfReport(const ReportDocument& doc, const QString& path, QString* error,
                    const ReportProgress& progress = {});

}  // namespace murmex
