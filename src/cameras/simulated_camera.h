#pragma once

#include "cameras/visca.h"

#include <QHostAddress>
#include <QObject>

#include <cstdint>

class QUdpSocket;

namespace murmex {

// A camera that speaks VISCA over IP on a UDP port: it acknowledges and completes every command,
// resets its sequence on the control command and reports each command it receives. Silent, it
// receives and reports but answers nothing (a camera that is switched off or unplugged).
class SimulatedCamera : public QObject {
  Q_OBJECT
 public:
  explicit SimulatedCamera(QObject* parent = nullptr);

  // Listens on the address and port (0: a free one); false when the port is taken.
  [[nodiscard]] bool Listen(const QHostAddress& address, quint16 port);
  quint16 Port() const;
  void SetSilent(bool silent);

 signals:
  void commandReceived(const murmex::ViscaCommand& command, std::uint32_t sequence);

 private:
  void ReadDatagrams();

  QUdpSocket* socket_ = nullptr;
  bool silent_ = false;
};

// One line of the simulated camera's log: "recall-preset 7 camera 1 sequence 4", or
// "command 81 01 04 07 02 ff camera 1 sequence 5" for any other command.
QString SimulatedCameraLogLine(const ViscaCommand& command, std::uint32_t sequence);

}  // namespace murmex
