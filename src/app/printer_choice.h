#pragma once

#include "reports/print_settings.h"

#include <functional>

class QPrinter;

namespace murmex {

// Sets up a printer with the kept choice (a printer that no longer exists leaves the default).
void ApplyPrintSettings(const PrintSettings& settings, QPrinter& printer);
// The choice a printer holds.
PrintSettings ReadPrintSettings(const QPrinter& printer);

// The printer settings command: runs the dialog on a printer set up with the kept choice and
// keeps what the operator confirmed. runDialog answers true when the operator confirmed.
// Answers whether the choice was kept.
bool ChoosePrinter(PrintSettings& settings, const std::function<bool(QPrinter&)>& runDialog);

}  // namespace murmex
