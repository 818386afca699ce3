#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>

class QPrinter;

namespace murmex {

// The printer the operator chose in the printer settings, with the number of copies and the
// orientation: kept by the main window and used by every later print.
struct PrintSettings {
  QString printerName;  // empty: the system's default printer
  int copies = 1;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;

  bool operator==(const PrintSettings&) const = default;
};

// Sets up a printer with the kept choice (a printer that no longer exists leaves the default).
void ApplyPrintSettings(const PrintSettings& settings, QPrinter& printer);
// The choice a printer holds.
PrintSettings ReadPrintSettings(const QPrinter& printer);

// The printer settings command: runs the dialog on a printer set up with the kept choice and
// keeps what the operator confirmed. runDialog answers true when the operator confirmed.
// Answers whether the choice was kept.
bool ChoosePrinter(PrintSettings& settings, const std::function<bool(QPrinter&)>& runDialog);

}  // namespace murmex
