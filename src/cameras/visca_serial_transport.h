#pragma once

#include "cameras/visca_ip_transport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>

class QSerialPort;
class QTimer;

namespace murmex {

// Sends VISCA commands to cameras on serial lines (9600 baud, 8N1, one camera per device at
// VISCA address 1), without waiting: the port is opened without blocking, a command is written
// at once and the camera's acknowledge and completion arrive as signals. As over IP only the
// newest command of a camera matters, a camera that does not answer within the answer time is
// reported once and its command sent again every retry interval; a device that cannot be opened
// counts as a camera that does not answer and is opened again on each retry.
class ViscaSerialTransport : public QObject {
  Q_OBJECT
 public:
  static constexpr int kBaudRate = 9600;
  // Bytes kept of a reply without its terminator before they are dropped as noise.
  static constexpr int kMaxReplyBytes = 64;

  explicit ViscaSerialTransport(ViscaIpTransport::Timing timing, QObject* parent = nullptr);
  ~ViscaSerialTransport() override;

  void AddCamera(int camera, const QString& device);
  // Sends a VISCA packet (ViscaRecallPreset) to a camera added before.
  void Send(int camera, const QByteArray& packet);

 signals:
  void commandDone(int camera);
  void commandRefused(int camera, int error);
  void cameraSilent(int camera);
  void cameraAnswering(int camera);

 private:
  struct Camera {
    QString device;
    QSerialPort* port = nullptr;
    QByteArray pending;
    QByteArray received;
    bool silent = false;
    QTimer* deadline = nullptr;
  };

  bool OpenPort(int camera, Camera& state);
  void Transmit(int camera, Camera& state);
  void Read(int camera);
  void TimedOut(int camera);

  ViscaIpTransport::Timing timing_;
  std::map<int, Camera> cameras_;
};

}  // namespace murmex
