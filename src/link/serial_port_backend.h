#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace murmex {

// The serial device as the transport thread sees it. Created, used and destroyed on the
// transport thread only. The real one wraps QSerialPort; tests put a fake in its place that can
// be fed bytes, stall writes or refuse to open.
class SerialPortBackend {
 public:
  virtual ~SerialPortBackend() = default;

  // Opens the device (9600 baud, 8N1, no flow control, DTR and RTS off) and empties its buffers.
  // False when the device cannot be opened or configured; the device is then closed again and
  // ErrorText says why.
  virtual bool Open(const QString& device) = 0;
  virtual void Close() = 0;
  // False once a read, write or resource error has closed the device (an adapter pulled out, a
  // line that went away); the backend then notifies activity so the transport sees it at once.
  // Line errors (parity, framing, overrun) only purge the driver's receive buffer.
  virtual bool IsOpen() const = 0;
  virtual QString ErrorText() const { return {}; }
  // Discards what the driver holds, transmit side first.
  virtual void Purge() = 0;
  // True while a started write has not completed.
  virtual bool WritePending() = 0;
  virtual void StartWrite(const std::uint8_t* bytes, int n) = 0;
  // Copies up to max waiting bytes into out without blocking; 0 when nothing waits.
  virtual int Read(std::uint8_t* out, int max) = 0;

  // The backend calls this (from any thread) when bytes arrive or a write completes.
  void SetActivityCallback(std::function<void()> callback) { activity_ = std::move(callback); }

 protected:
  void NotifyActivity() const {
    if (activity_)
      activity_();
  }

 private:
  std::function<void()> activity_;
};

using SerialPortBackendFactory = std::function<std::unique_ptr<SerialPortBackend>()>;

// The factory of the real serial port.
std::unique_ptr<SerialPortBackend> MakeQtSerialPortBackend();

}  // namespace murmex
