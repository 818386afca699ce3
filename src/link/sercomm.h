#pragma once

#include "link/frame.h"
#include "link/frame_rings.h"
#include "link/serial_port_backend.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace murmex {

class TransportThread;

// The one serial link to the central unit. A transport thread owns the serial device, writes the
// bytes of the transmit ring to it and parses what arrives into checked frames, which wait in the
// receive ring for the reader (the controller, or the user-interface thread while the controller
// is paused). The link keeps one error code for the system status window.
//
// Threads: the rings are single-producer/single-consumer, the flags and indices atomic; callers
// that wait (receive, open and close requests) sleep on a condition variable that the transport
// thread signals, so no time-out or order changes against a 10 ms poll.
//
// The transport starts suspended: sending, receiving and the open and close requests fail at
// once until Resume. OpenSerialPort works in either state.
//
// A device that a read, write or resource error closed (an adapter pulled out and plugged in
// again) is opened again under the same name every ReopenInterval until it opens; the loss and
// the return are logged once, not every try. Meanwhile the link still counts as open, sends are
// refused (so exchanges fail at once with their usual error) and bytes waiting to be sent are
// dropped; frames already received stay.
class Sercomm {
 public:
  static constexpr std::uint8_t kAnyType = 0x55;  // expected type that accepts every frame
  static constexpr std::chrono::milliseconds kReopenInterval{2000};

  // Link error codes; the status window shows string 9650 + code.
  enum ErrorCode : std::uint8_t {
    kNoError = 0,
    kBufferError = 3,
    kLengthError = 4,
    kChecksumError = 5,
    kMessageTypeError = 6,
  };

  explicit Sercomm(SerialPortBackendFactory factory = &MakeQtSerialPortBackend);
  // Resumes if suspended, closes the link, stops the thread and closes the device.
  ~Sercomm();
  Sercomm(const Sercomm&) = delete;
  Sercomm& operator=(const Sercomm&) = delete;

  // Opens the named port ("COM1" … "COM4", an absolute device path or "SIM"); a device opened
  // before is closed first. False when the name is unknown or the device cannot be opened or
  // configured; nothing is then open.
  bool OpenSerialPort(const QString& name);
  // Closes the device (used when the configuration dialog replaces the port).
  void ClosePort();
  // How long after a lost device, and between tries, it is opened again.
  void SetReopenInterval(std::chrono::milliseconds interval) {
    reopenIntervalMs_.store(static_cast<int>(interval.count()), std::memory_order_release);
  }
  std::chrono::milliseconds ReopenInterval() const {
    return std::chrono::milliseconds(reopenIntervalMs_.load(std::memory_order_acquire));
  }
  // True while the device is lost and being opened again.
  bool IsDeviceLost() const { return deviceLost_.load(std::memory_order_acquire); }

  void Resume();
  void Suspend();
  bool IsSuspended() const { return suspended_.load(std::memory_order_acquire); }

  // Open and close the link: handshakes with the transport thread. RequestOpen does nothing when
  // the link is open, RequestClose nothing when it is not; both do nothing while suspended.
  void RequestOpen();
  void RequestClose();
  bool IsLinkOpen() const { return linkOpen_.load(std::memory_order_acquire); }

  // Builds a frame for a 24-bit address and 1 to 32 payload bytes and puts it whole into the
  // transmit ring. False when the frame is invalid or PutBytes refuses it.
  bool SendFrame(std::uint32_t address, std::span<const std::uint8_t> payload);
  // Refused when the link is not open, while suspended, or when the waiting bytes plus n would
  // reach 1024.
  bool PutBytes(const std::uint8_t* bytes, int n);
  int PendingTransmitBytes() const { return transmit_.Used(); }

  // Waits for a frame (time-out in ms, 0 = no limit) and takes the oldest one. True when
  // expectedType is kAnyType or the frame's type; a frame of another type is consumed all the
  // same. False at once while suspended, and after the time-out with no frame.
  bool ReceiveFrame(rxframe& frame, int timeoutMs, std::uint8_t expectedType);
  // Drops every waiting frame.
  void ClearReceiveRing() { receive_.Clear(); }

  // Records code, replacing one not yet taken.
  void ReportError(std::uint8_t code) { error_.store(code, std::memory_order_release); }
  // The error code, which is reset to 0.
  std::uint8_t TakeError() { return error_.exchange(kNoError, std::memory_order_acq_rel); }

  // Asks the transport thread for a pass; safe from any thread. Used by the device backend when
  // bytes arrive or a write completes.
  void Wake();

 private:
  friend class TransportWorker;

  enum Handshake : int { kIdle = 0, kOpen = 1, kClose = 2, kDone = 3 };

  // Transport thread side.
  void Service(SerialPortBackend& port);
  // The device the port was opened on went away: start opening it again.
  void DeviceLost(SerialPortBackend& port);
  // One try to open the lost device again; true when it is open.
  bool TryReopen(SerialPortBackend& port);
  bool Reopening() const { return reopening_; }
  void ServicePortCommand(SerialPortBackend& port);
  void ServiceLinkRequest(SerialPortBackend& port);
  void Transfer(SerialPortBackend& port);
  void Parse(std::uint8_t byte, bool& stored);
  // Keeps the first parser error until it is taken.
  void RecordError(std::uint8_t code);
  void NotifyWaiters();

  // Caller side: writes the request, wakes the thread and waits until it answered kDone.
  void RunHandshake(std::atomic<int>& word, int request);

  std::unique_ptr<TransportThread> thread_;

  std::atomic<bool> suspended_{true};
  std::atomic<bool> linkOpen_{false};
  std::atomic<bool> wakePending_{false};
  std::atomic<int> linkRequest_{kIdle};
  std::atomic<int> portCommand_{kIdle};
  bool portResult_ = false;  // published by portCommand_
  QString portDevice_;       // published by portCommand_
  std::atomic<std::uint8_t> error_{kNoError};
  std::atomic<bool> deviceLost_{false};
  std::atomic<int> reopenIntervalMs_{static_cast<int>(kReopenInterval.count())};
  // Transport thread: the device last opened (portDevice_ may already name the next one).
  QString openedDevice_;
  bool portWanted_ = false;  // transport thread: the device is meant to be open
  bool reopening_ = false;   // transport thread

  ReceiveRing receive_;
  TransmitRing transmit_;
  FrameParser parser_;  // transport thread only

  std::mutex waitMutex_;
  std::condition_variable waitCondition_;
};

}  // namespace murmex
