#pragma once

#include "link/serial_port_backend.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace murmex::testing {

// The state of a fake serial device, shared between the test (any thread) and the backend the
// transport thread drives. Bytes fed here are what the device "receives"; what the transport
// writes is recorded and handed to an optional peer.
class FakePort {
 public:
  using Peer = std::function<void(std::span<const std::uint8_t> written)>;

  // Factory for Sercomm: each backend it makes drives this state.
  SerialPortBackendFactory Factory();

  void Feed(std::span<const std::uint8_t> bytes);
  void Feed(std::initializer_list<std::uint8_t> bytes) {
    Feed(std::span(bytes.begin(), bytes.size()));
  }
  // Waits until the transport has read every byte fed so far (and so has parsed it).
  bool WaitDrained(std::chrono::milliseconds timeout = std::chrono::seconds(5));

  // While stalled, a started write never completes.
  void StallWrites(bool stall);
  void FailOpen(bool fail);
  // The next n opens fail (a device that is not back yet).
  void FailNextOpens(int n);
  // A device error closes the device, as the real backend does after a read, write or resource
  // error, and the transport is woken.
  void LoseDevice();
  // Opens tried so far, successful or not.
  int OpenCount() const;
  void SetPeer(Peer peer);
  // A long run keeps no record of the bytes written.
  void RecordWrites(bool record);

  std::vector<std::uint8_t> Written() const;
  QString OpenedDevice() const;
  bool IsOpen() const;

 private:
  friend class FakeBackend;
  void Wake() const;

  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::deque<std::uint8_t> rx_;
  std::vector<std::uint8_t> written_;
  std::uint64_t fed_ = 0;
  std::uint64_t drainedAt_ = 0;
  bool recordWrites_ = true;
  bool stall_ = false;
  bool writePending_ = false;
  bool failOpen_ = false;
  int failNextOpens_ = 0;
  int openCount_ = 0;
  bool open_ = false;
  QString device_;
  Peer peer_;
  std::function<void()> wake_;
};

}  // namespace murmex::testing
