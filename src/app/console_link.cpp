/*
 * Builds the transport, call queue and controller together, opens or swaps the serial port,
 * connects and releases the central unit, and tears everything down in one fixed order. Shutdown
 * runs at most once, either from the owner or from the destructor. It stops the controller, then
 * the call queue, then sends the closing messages while the transport still runs. It then waits
 * briefly for the transmit ring to drain and finally closes the link and the port. Messages sent
 * from this thread go through the exchange and wait for an acknowledgement whose content is
 * ignored.
 */
#include "app/console_link.h"

#include "app/app_logging.h"
#include "settings/settings_store.h"
#include "settings/startup_settings.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace murmex {

namespace {

// How long the last frames may take to leave the transmit ring at shutdown.
constexpr int kTransmitDrainMs = 500;

}  // namespace

// The members are built in their declaration order, so the controller and the exchange receive a
// transport and a call queue that already exist.
ConsoleLink::ConsoleLink(ControllerEvents& events, SerialPortBackendFactory factory)
    : link_(std::move(factory)), controller_(link_, queue_, events), exchange_(link_) {}

// An owner that never called Shutdown gets one here with kShutDownNever and no restoration of the
// central unit, so the 0x26 message is not sent.
ConsoleLink::~ConsoleLink() {
  if (!shutDown_)
    Shutdown(kShutDownNever, false);
}

void ConsoleLink::StartQueue(std::function<void()> tickHandler) {
  // The handler is set before the queue resumes and the timer starts, so the first tick already
  // finds it.
  queue_.SetTickHandler(std::move(tickHandler));
  queue_.Resume();
  queue_.SetTickTimerEnabled(true);
}

void ConsoleLink::ApplyConferenceSettings(const ConferenceStartupSettings& s,
                                          const std::array<bool, 3>& blockedChannels) {
  controller_.SetBlockedChannels(blockedChannels);
  // A stored value out of range is refused and the controller keeps its default.
  controller_.SetChairmanUnit(static_cast<std::uint32_t>(s.ChairmanUnit));
  controller_.SetPriorityUnit(static_cast<std::uint32_t>(s.PriorityUnit));
  controller_.SetSpeakerListControl(s.SpeakerListControl, s.PriviligedSpeakersAutomatic);
  controller_.SetChairmanMode(s.ChairmanMode);
  controller_.SetVoteMode(s.VoteMode);
  controller_.SetVoteType(s.VoteType);
  controller_.SetSpeakerListSize(s.SpeakerListSize);
  controller_.SetDelegateVoteTime(s.DelegateVoteTime);
  controller_.SetSpeakerTimeWarningSound(s.SpeakerTimeWarningSound);
  controller_.SetUseSpeakerTimeWarning(s.UseSpeakerTimeWarning);
  controller_.SetInterruptSpeakerAutomatically(s.InterruptSpeakerAutomatically);
  controller_.SetSpeakerTimeForewarning(s.SpeakerTimeForewarning);
  controller_.SetLimitReplyTime(s.LimitReplyTime);
  controller_.SetReplyFunction(s.ReplyFunction);
  controller_.SetReplyListSize(s.ReplyListSize);
  controller_.SetNumberOfConcSpeakers(s.NumberOfConcSpeakers);
}

bool ConsoleLink::OpenPort(const QString& name) {
  port_ = name;
  // The name is kept even when opening fails, so a later ReopenPort tries this same name again.
  portOpen_ = link_.OpenSerialPort(name);
  if (!portOpen_) {
    qCWarning(lcAppShell) << "serial port" << name << "not opened";
    return false;
  }
  link_.Resume();
  link_.RequestOpen();
  return true;
}

bool ConsoleLink::ReplacePort(const QString& name) {
  link_.RequestClose();
  link_.Suspend();
  link_.ClosePort();
  // Cleared before the attempt, so a failed replacement leaves CentralUnitAnswered false. On
  // failure port_ still holds the old name, which is what ReopenPort reopens.
  centralUnitAnswered_ = false;
  portOpen_ = link_.OpenSerialPort(name);
  if (!portOpen_) {
    qCWarning(lcAppShell) << "serial port" << name << "not opened";
    return false;
  }
  port_ = name;
  link_.TakeError();
  link_.Resume();
  link_.RequestOpen();
  return true;
}

bool ConsoleLink::ReopenPort() {
  portOpen_ = link_.OpenSerialPort(port_);
  if (!portOpen_)
    return false;
  link_.TakeError();
  link_.Resume();
  link_.RequestOpen();
  return true;
}

int ConsoleLink::Connect(SettingsStore& settings, bool delegateUnitPowerOffEnabled) {
  connectionState_ = controller_.ConnectCentralUnit(settings, delegateUnitPowerOffEnabled);
  if (connectionState_ == kConnected) {
    // Two fixed messages, each waited for in turn; they are sent only when the controller reports
    // kConnected.
    SendAndWait({0x09});
    SendAndWait({0x10, 0x00});
  }
  // True for every state except kNotConnected, so a central unit reported as kFirmwareTooOld still
  // counts as having answered.
  centralUnitAnswered_ = connectionState_ != kNotConnected;
  qCInfo(lcAppShell) << "connection state" << connectionState_;
  return connectionState_;
}

void ConsoleLink::Disconnect(bool restoreCentralUnit) {
  controller_.DisconnectCentralUnit(restoreCentralUnit);
  connectionState_ = kNotConnected;
}

bool ConsoleLink::SendPowerSwitch(bool delegateUnitPowerOffEnabled) {
  const std::uint8_t allowed = delegateUnitPowerOffEnabled ? 1 : 0;
  return exchange_.Acknowledged(0, {0x28, 0x01, allowed});
}

void ConsoleLink::StopQueue() {
  if (queueStopped_)
    return;
  // The tick timer goes off before the queue thread ends, so no tick fires into a terminated
  // queue; the flag makes a second call do nothing.
  queue_.SetTickTimerEnabled(false);
  queue_.Terminate();
  queueStopped_ = true;
}

void ConsoleLink::Shutdown(int shutdownMode, bool restoreCentralUnit) {
  if (shutDown_)
    return;
  shutDown_ = true;
  // The controller must stop before the call queue goes: its last posts are dropped.
  if (controller_.IsSuspended())
    controller_.Start();
  controller_.Pause();
  controller_.Terminate();
  StopQueue();

  // Only kShutDownAlways adds the 0x26 message; kShutDownAsk is treated like kShutDownNever at
  // this point.
  if (IsConnected()) {
    if (shutdownMode == kShutDownAlways)
      SendAndWait({0x26});
    SendAndWait({0x01, 0x00, 0x01});
    SendAndWait({0x09});
    SendAndWait({0x10, 0x00});
    Disconnect(restoreCentralUnit);
  }
  WaitForTransmitRing();

  // The transport is resumed if it was suspended, so RequestClose runs on a live link before the
  // final Suspend and ClosePort.
  if (link_.IsSuspended())
    link_.Resume();
  link_.RequestClose();
  link_.Suspend();
  link_.ClosePort();
  portOpen_ = false;
  qCInfo(lcAppShell) << "link stopped";
}

void ConsoleLink::SendAndWait(std::initializer_list<std::uint8_t> payload) {
  exchange_.Acknowledged(0, payload);
}

void ConsoleLink::WaitForTransmitRing() {
  QElapsedTimer timer;
  timer.start();
  // Polls every 10 ms and gives up after kTransmitDrainMs, so there are at most about 50 checks.
  // Bytes still pending after that are not waited for.
  while (link_.PendingTransmitBytes() > 0 && timer.elapsed() < kTransmitDrainMs)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace murmex
