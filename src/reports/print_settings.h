#pragma once

#include <QPageLayout>
#include <QString>

namespace murmex {

// The printer settings the main window keeps for every printed report (its printer settings
// command changes them; a print dialog starts from them).
struct PrintSettings {
  QString printerName;  // empty: the system's default printer
  int copies = 1;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QString outputFileName;  // set when the print dialog's "print to file" was chosen (PDF)

  bool operator==(const PrintSettings&) const = default;
};

}  // namespace murmex
