#pragma once

#include "rules/units/unit_test_run.h"

#include <cstdint>
#include <vector>

namespace murmex {

class UserPrompts;

// What the delegate unit test window needs from the main window and the controller.
class UnitTestHost {
 public:
  virtual ~UnitTestHost() = default;

  // The seats of the published seat information that have a unit; with onlyPresent only the
  // present voting ones.
  virtual std::vector<UnitTestSeat> UnitTestSeats(bool onlyPresent) = 0;
  // Sends the call message to one unit (the controller's waiting request).
  virtual void SendUnitTestCommand(std::uint32_t unit) = 0;
  virtual UserPrompts& Prompts() = 0;
  // Milliseconds of a steady clock.
  virtual std::int64_t NowMs() const = 0;

  // The test report: printed only with a printer installed, exported as rich text or spreadsheet.
  virtual bool PrinterAvailable() const = 0;
  virtual void PrintUnitTestReport() = 0;
  virtual void ExportUnitTestReportAsRtf() = 0;
  virtual void ExportUnitTestReportAsExcel() = 0;
};

}  // namespace murmex
