#pragma once

#include "rules/meeting/roll_call_dash_host.h"

#include <cstdint>
#include <memory>

namespace murmex {

class MessageSink;
class TMainForm;
class TRollCallDashForm;

// The roll-call dashboard's view of the main window, and the dashboard itself: created with the
// main window, opened modally by its roll-call command, and given the controller's requests and
// the main window's tick.
class RollCallAdapter final : public RollCallDashHost {
 public:
  RollCallAdapter(TMainForm& form, MessageSink& messages);
  ~RollCallAdapter() override;
  RollCallAdapter(const RollCallAdapter&) = delete;
  RollCallAdapter& operator=(const RollCallAdapter&) = delete;

  TRollCallDashForm& Dashboard() { return *dash_; }
  // The roll-call command: the dashboard, modally.
  void ControlRollCallMenuClick();
  void RequestReceived(std::uint32_t unit);
  void Tick();

  bool ProtectConnectIDRollCall() const override;
  bool AskPassword() override;
  bool ShowNamesAtFreeArrival() const override;
  void SetDisplayWelcomeText(const QString& text) override;
  void SetRollCallRunning(bool running) override;
  void RebuildSeatInfo() override;
  bool ConferenceRunning() const override;
  QString ConferenceClockText() const override;

 private:
  TMainForm& form_;
  std::unique_ptr<TRollCallDashForm> dash_;
};

}  // namespace murmex
