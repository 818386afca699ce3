#pragma once

#include "link/conference_controller.h"
#include "link/sercomm.h"
#include "link/serial_port_backend.h"
#include "link/vcl_synch_thread.h"

#include <QString>

#include <array>
#include <functional>

namespace murmex {

class SettingsStore;
struct ConferenceStartupSettings;

// The three worker threads of the console (transport, call queue, controller) and the
// conversations the user-interface thread itself holds with the central unit: the connection
// at start-up and around the configuration dialog, and the shutdown messages. Plain class, no
// windows, so start-up and shutdown order can be tested against the simulator.
class ConsoleLink {
 public:
  // Connection states kept by the main window.
  static constexpr int kConnected = ConferenceController::kConnected;
  static constexpr int kNotConnected = ConferenceController::kNoContact;
  static constexpr int kFirmwareTooOld = ConferenceController::kFirmwareTooOld;
  static constexpr int kConnectionPending = -1;

  // Shutdown modes: whether the delegate units are switched off when the program ends.
  static constexpr int kShutDownAlways = 0;
  static constexpr int kShutDownNever = 1;
  static constexpr int kShutDownAsk = 2;

  // The call queue is created on the calling (user-interface) thread; transport and controller
  // threads start suspended.
  explicit ConsoleLink(ControllerEvents& events,
                       SerialPortBackendFactory factory = &MakeQtSerialPortBackend);
  ~ConsoleLink();
  ConsoleLink(const ConsoleLink&) = delete;
  ConsoleLink& operator=(const ConsoleLink&) = delete;

  Sercomm& link() { return link_; }
  VCLSynchThread& queue() { return queue_; }
  ConferenceController& controller() { return controller_; }

  // Sets the 500 ms tick handler and resumes the call queue.
  void StartQueue(std::function<void()> tickHandler);
  // The conference settings in their loading order; the blocked channels are read once.
  void ApplyConferenceSettings(const ConferenceStartupSettings& settings,
                               const std::array<bool, 3>& blockedChannels);

  // Opens the named port and, on success, resumes the transport and opens the link.
  bool OpenPort(const QString& name);
  QString PortInForce() const { return port_; }
  bool PortOpen() const { return portOpen_; }
  // Closes the link and the port and opens another; the transport runs again on success and
  // stays stopped (no port open) on failure. The name is in force only on success.
  bool ReplacePort(const QString& name);
  // Opens the port in force again after a failed replacement.
  bool ReopenPort();

  // Connects to the central unit (controller paused or not yet running). When connected, the
  // requests are cleared and vote mode is switched off.
  int Connect(SettingsStore& settings, bool delegateUnitPowerOffEnabled);
  // Gives control back to the central unit; the state becomes not connected.
  void Disconnect(bool restoreCentralUnit);
  int ConnectionState() const { return connectionState_; }
  // A central unit answered the last connection on the port in force.
  bool CentralUnitAnswered() const { return centralUnitAnswered_; }
  // Sends the power-switch permission (0x28 01) and waits for the acknowledgement.
  bool SendPowerSwitch(bool delegateUnitPowerOffEnabled);
  bool IsConnected() const { return connectionState_ == kConnected; }

  // Resumes the controller thread (start-up step after the connection).
  void StartController() { controller_.Start(); }

  // Close: the tick timer off, the call queue's thread ended.
  void StopQueue();
  // Destroy: the controller stopped; when connected the shutdown messages (0x26 only with
  // shutdown mode 0) and the disconnection; then the transport stopped last.
  void Shutdown(int shutdownMode, bool restoreCentralUnit);
  bool IsShutDown() const { return shutDown_; }

 private:
  // Sends and waits for the acknowledgement; the answer is not examined.
  void SendAndWait(std::initializer_list<std::uint8_t> payload);
  void WaitForTransmitRing();

  Sercomm link_;
  VCLSynchThread queue_;
  ConferenceController controller_;
  LinkExchange exchange_;
  QString port_;
  bool portOpen_ = false;
  bool centralUnitAnswered_ = false;
  int connectionState_ = kConnectionPending;
  bool queueStopped_ = false;
  bool shutDown_ = false;
};

}  // namespace murmex
