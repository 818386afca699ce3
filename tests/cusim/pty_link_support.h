#pragma once

#include "link/frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSerialPort>

#include <optional>
#include <vector>

namespace murmex {

// The console's side of a simulated line: a serial port on the pseudo-terminal's slave side.
class ConsolePort {
 public:
  bool Open(const QString& path) {
    // The serial port's notifiers want an application object on the test's thread.
    static int argc = 1;
    static char name[] = "cusim-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    port_.setPortName(path);
    if (!port_.open(QIODevice::ReadWrite))
      return false;
    return port_.setBaudRate(9600) && port_.setDataBits(QSerialPort::Data8) &&
           port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
           port_.setFlowControl(QSerialPort::NoFlowControl);
  }
  void Close() { port_.close(); }

  // Sends a command and waits up to 2 s for one good frame back.
  std::optional<rxframe> Exchange(std::uint32_t address, std::vector<std::uint8_t> payload) {
    const std::vector<std::uint8_t> bytes = EncodeFrame(address, payload);
    port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    port_.waitForBytesWritten(1000);
    return Receive(2000);
  }
  std::optional<rxframe> Receive(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
      if (port_.bytesAvailable() == 0 &&
          !port_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        continue;
      for (char c : port_.readAll())
        if (parser_.Feed(static_cast<std::uint8_t>(c)) == FrameParser::Result::Frame)
          return parser_.frame();
    }
    return std::nullopt;
  }

 private:
  QSerialPort port_;
  FrameParser parser_;
};

}  // namespace murmex
