/*
 * Moves the printer choice between a PrintSettings value and a QPrinter: ChoosePrinter loads the
 * kept choice into a fresh printer, lets the dialog edit it, and copies it back only on
 * confirmation.
 */
#include "app/printer_choice.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace murmex {

void ApplyPrintSettings(const PrintSettings& settings, QPrinter& printer) {
  if (!settings.printerName.isEmpty() &&
      QPrinterInfo::availablePrinterNames().contains(settings.printerName))
    printer.setPrinterName(settings.printerName);
  // Copies are clamped to at least one, so 0 or -3 prints a single copy.
  printer.setCopyCount(std::max(1, settings.copies));
  printer.setPageOrientation(settings.orientation);
}

PrintSettings ReadPrintSettings(const QPrinter& printer) {
  PrintSettings settings;
  settings.printerName = printer.printerName();
  settings.copies = std::max(1, printer.copyCount());
  settings.orientation = printer.pageLayout().orientation();
  return settings;
}

bool ChoosePrinter(PrintSettings& settings, const std::function<bool(QPrinter&)>& runDialog) {
  QPrinter printer;
  ApplyPrintSettings(settings, printer);
  if (!runDialog(printer))
    return false;
  settings = ReadPrintSettings(printer);
  return true;
}

}  // namespace murmex
