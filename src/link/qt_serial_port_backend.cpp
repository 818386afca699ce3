#include "link/link_log.h"
#include "link/serial_port_backend.h"

#include <QSerialPort>

namespace murmex {
namespace {

class QtSerialPortBackend final : public SerialPortBackend {
 public:
  QtSerialPortBackend() {
    QObject::connect(&port_, &QSerialPort::readyRead, [this] { NotifyActivity(); });
    QObject::connect(&port_, &QSerialPort::bytesWritten, [this] { NotifyActivity(); });
    QObject::connect(&port_, &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError error) { OnError(error); });
  }

  bool Open(const QString& device) override {
    port_.setPortName(device);
    if (!port_.open(QIODevice::ReadWrite))
      return false;
    const bool configured =
        port_.setBaudRate(QSerialPort::Baud9600) && port_.setDataBits(QSerialPort::Data8) &&
        port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
        port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
      port_.close();
      return false;
    }
    // Pseudo-terminals and some adapters have no modem lines; holding them off is best effort.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    Purge();
    return true;
  }

  void Close() override {
    if (port_.isOpen())
      port_.close();
  }
  bool IsOpen() const override { return port_.isOpen(); }
  QString ErrorText() const override { return port_.errorString(); }

  void Purge() override {
    port_.clear(QSerialPort::Output);
    port_.clear(QSerialPort::Input);
  }

  bool WritePending() override { return port_.bytesToWrite() > 0; }

  void StartWrite(const std::uint8_t* bytes, int n) override {
    port_.write(reinterpret_cast<const char*>(bytes), n);
  }

  int Read(std::uint8_t* out, int max) override {
    const qint64 n = port_.read(reinterpret_cast<char*>(out), max);
    return n > 0 ? static_cast<int>(n) : 0;
  }

 private:
  void OnError(QSerialPort::SerialPortError error) {
    // Devices without modem lines (pseudo-terminals) refuse the DTR and RTS settings.
    if (error == QSerialPort::NoError || error == QSerialPort::UnsupportedOperationError ||
        !port_.isOpen() || handlingError_)
      return;
    handlingError_ = true;  // the steps below may fail and report again
    qCWarning(lcLink) << "serial port error" << error << port_.errorString();
    if (error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
        error == QSerialPort::WriteError) {
      // The device is gone or unusable (an adapter pulled out): it would report the same error
      // on every pass. The transport notices the closed device and opens it again.
      port_.close();
      handlingError_ = false;
      NotifyActivity();
      return;
    }
    // A line error: what the driver holds is unreliable; frames already parsed stay.
    port_.clear(QSerialPort::Input);
    port_.clearError();
    handlingError_ = false;
  }

  QSerialPort port_;
  bool handlingError_ = false;
};

}  // namespace

std::unique_ptr<SerialPortBackend> MakeQtSerialPortBackend() {
  return std::make_unique<QtSerialPortBackend>();
}

}  // namespace murmex
