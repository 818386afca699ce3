/*
 * Test doubles for the seating and register editor host interfaces. Each override returns a fixed
 * value or a public field, or records the call in a public counter or flag. Tests set the
 * conference and printer state beforehand and read afterwards how often the form asked for
 * rebuilds, prints or exports and whether it reported itself shown. The seating host never offers
 * a printer and ignores print and export requests.
 */
#pragma once

#include "windows/register/register_editor_host.h"
#include "windows/register/seating_editor_host.h"

namespace murmex::test {

class FakeSeatingHost : public SeatingEditorHost {
 public:
  bool ConferenceRunning() const override { return running; }
  QString ConferenceClockText() const override { return QStringLiteral("09:30:00"); }
  void RebuildSeatInfo() override { ++rebuilds; }
  void SeatingEditorShown(bool on) override { shown = on; }
  bool PrinterAvailable() const override { return false; }
  void PrintParticipants(bool) override {}
  void ExportParticipants(bool) override {}

  bool running = false;
  bool shown = false;
  int rebuilds = 0;
};

class FakeRegisterHost : public RegisterEditorHost {
 public:
  void RebuildSeatInfo() override { ++rebuilds; }
  void RegisterEditorShown(bool on) override { shown = on; }
  bool PrinterAvailable() const override { return printer; }
  void PrintRegister() override { ++prints; }
  void ExportRegister(bool) override { ++exports; }

  bool printer = false;
  int prints = 0;
  int exports = 0;
  bool shown = false;
  int rebuilds = 0;
};

}  // namespace murmex::test
